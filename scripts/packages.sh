# Sourced by the scripts: the Debian packages each job needs, listed once.

# The libraries the program, its tools and its tests link.
LIBRARY_PACKAGES=(
  libsdl2-dev libfreetype-dev libfontconfig-dev libxmp-dev libpng-dev libhwy-dev
  libgtest-dev libbenchmark-dev libx11-dev
)
# The native build (build/): the tool chain, the libraries, the fonts the
# program finds, and the X server and tools of the end-to-end tests.
BUILD_PACKAGES=(
  build-essential cmake pkg-config "${LIBRARY_PACKAGES[@]}"
  fonts-wine fonts-dejavu-core
  xvfb xauth xdotool x11-apps
)
# What only the tests use: ffmpeg, to check velkarion-capture's videos;
# libopenmpt, a second player for the song.
TEST_PACKAGES=(ffmpeg libopenmpt-dev)

# The ARM64 cross build: the cross compiler, the emulator and what the
# tests use as they are (fonts through fontconfig, ffmpeg), and the arm64
# builds of the libraries, with pkgconf:arm64 to find them.
ARM64_PACKAGES=(
  cmake make g++-aarch64-linux-gnu qemu-user
  fonts-wine fonts-dejavu-core ffmpeg
  pkgconf:arm64 "${LIBRARY_PACKAGES[@]/%/:arm64}"
)
# The fuzzing build: Debian's clang with its sanitizer and libFuzzer
# runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev cmake make pkg-config "${LIBRARY_PACKAGES[@]}")
# The web page: Debian's Emscripten, Node.js (which runs it) and the face
# the page embeds; its tests open the page in Chromium.
WEB_PACKAGES=(emscripten nodejs fonts-wine)
WEB_TEST_PACKAGES=(chromium ffmpeg)
# The Windows build: MinGW-w64 with the POSIX thread model; its tests run
# it under 64-bit Wine with OpenGL on Mesa's software rasteriser.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
WINDOWS_TEST_PACKAGES=(wine wine64 libgl1 libglx-mesa0 libgl1-mesa-dri)
# Fetching Debian's source packages (scripts/debian-source.sh).
SOURCE_PACKAGES=(dpkg-dev debian-archive-keyring)
