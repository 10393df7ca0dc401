# Sourced by the scripts: the Debian packages each job needs, listed once.

# The libraries the program, its tools and its tests link.
LIBRARY_PACKAGES=(
  libsdl2-dev libfreetype-dev libfontconfig-dev libxmp-dev libpng-dev libhwy-dev
  libgtest-dev libbenchmark-dev libx11-dev
)
# The native build (build/): the tool chain, the libraries, the fonts the
# program finds (and embeds the Tahoma-metric bold face of), and the X
# server and tools of the end-to-end tests.
BUILD_PACKAGES=(
  build-essential cmake pkg-config "${LIBRARY_PACKAGES[@]}"
  fonts-wine fonts-dejavu-core
  xvfb xauth xdotool x11-apps
)
# What only the tests use: ffmpeg, to check velkarion-capture's videos;
# libopenmpt, a second player for the song; a private PulseAudio server to
# stop mid-play; Xephyr, an X server whose screen can be resized.
TEST_PACKAGES=(ffmpeg libopenmpt-dev pulseaudio xserver-xephyr)

# The ARM64 cross build: the cross compiler, the emulator and what the
# tests use as they are (fonts through fontconfig, ffmpeg), and the arm64
# builds of the libraries, with pkgconf:arm64 to find them.
ARM64_PACKAGES=(
  cmake make g++-aarch64-linux-gnu qemu-user
  fonts-wine fonts-dejavu-core ffmpeg
  pkgconf:arm64 "${LIBRARY_PACKAGES[@]/%/:arm64}"
)
# The 32-bit x86 Linux build (scripts/test-i686.sh), which holds the
# 32-bit arithmetic to the other targets' frames and song: as ARM64, with
# the i386 builds of the libraries and qemu-i386 to run the tests.
I686_PACKAGES=(
  cmake make g++-i686-linux-gnu qemu-user
  fonts-wine fonts-dejavu-core ffmpeg
  pkgconf:i386 "${LIBRARY_PACKAGES[@]/%/:i386}"
)
# The static Linux builds (scripts/build-static.sh): SDL2 is built from
# Debian's source with the headers of every desktop system it loads at run
# time; Debian's static archives of the other libraries are linked in.
STATIC_LIBRARY_PACKAGES=(
  libx11-dev libxext-dev libxcursor-dev libxi-dev libxfixes-dev libxrandr-dev libxss-dev
  libwayland-dev libxkbcommon-dev libdecor-0-dev libegl-dev libgl-dev libgles-dev
  libasound2-dev libpulse-dev libpipewire-0.3-dev libdbus-1-dev libudev-dev libibus-1.0-dev
  libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev libexpat1-dev libbrotli-dev
)
STATIC_PACKAGES=(
  build-essential cmake pkg-config libwayland-bin "${STATIC_LIBRARY_PACKAGES[@]}"
  fonts-wine fonts-dejavu-core xvfb xauth xdotool ffmpeg
)
# The static ARM64 build: the cross compiler, qemu-user to check it, and
# the arm64 builds of the same libraries.
STATIC_ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user pkgconf:arm64 "${STATIC_LIBRARY_PACKAGES[@]/%/:arm64}"
)
# The fuzzing build: Debian's clang with its sanitizer and libFuzzer
# runtimes, and the face the platform layer it links embeds.
FUZZ_PACKAGES=(clang libclang-rt-14-dev cmake make pkg-config "${LIBRARY_PACKAGES[@]}" fonts-wine)
# The web page: Debian's Emscripten, Node.js (which runs it) and the face
# the page embeds; its tests open the page in Chromium.
WEB_PACKAGES=(emscripten nodejs fonts-wine)
WEB_TEST_PACKAGES=(chromium ffmpeg)
# The Windows builds, 64- and 32-bit: MinGW-w64 with the Win32 thread
# model, whose runtime needs nothing Windows XP lacks. Their tests run
# under Wine with OpenGL on Mesa's software rasteriser: 64-bit Wine, and
# 32-bit Wine (wine32, i386) only where the machine runs i386 programs.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64
  g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
)
WINDOWS_TEST_PACKAGES=(wine wine64 libgl1 libglx-mesa0 libgl1-mesa-dri)
WINDOWS_X86_TEST_PACKAGES=(wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386)
# The release (scripts/release.sh, check-release.sh): zip and unzip,
# ffmpeg for the video, and the text of the embedded face's licence.
RELEASE_PACKAGES=(zip unzip ffmpeg fonts-wine base-files)
# Fetching Debian's source packages (scripts/debian-source.sh).
SOURCE_PACKAGES=(dpkg-dev debian-archive-keyring)
# Building them (scripts/third-party.sh): Ninja runs the checks of SDL2's
# and FreeType's CMake projects in two thirds of make's time.
THIRD_PARTY_PACKAGES=(ninja-build)
