#!/usr/bin/env bash
# Cross-builds the whole project for ARM64 in build-arm64/ and runs its tests
# under qemu-user. Installs what is missing first (as root, or through
# sudo), adding arm64 as a foreign architecture of this Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."

# This machine's own: the cross compiler, the emulator, and what the tests
# use as they are (fonts through fontconfig, ffmpeg for the capture videos).
HOST_PACKAGES=(
  cmake make g++-aarch64-linux-gnu qemu-user
  fonts-wine fonts-dejavu-core ffmpeg
)
# What the arm64 build links, with pkgconf:arm64 to find it.
ARM64_PACKAGES=(
  pkgconf:arm64
  libsdl2-dev:arm64 libfreetype-dev:arm64 libfontconfig-dev:arm64
  libxmp-dev:arm64 libpng-dev:arm64 libx11-dev:arm64 libhwy-dev:arm64
  libgtest-dev:arm64 libbenchmark-dev:arm64
)

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  "${as_root[@]}" dpkg --add-architecture arm64
fi
scripts/install-packages.sh "${HOST_PACKAGES[@]}" "${ARM64_PACKAGES[@]}"

cmake -S . -B build-arm64 -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
cmake --build build-arm64 -j"$(nproc)"
cd build-arm64
# IntroUnderX stays with ./test.sh: it drives the live intro under Xvfb
# against deadlines (Escape ends it within two seconds) that the intro,
# slowed many times over by the emulator, can miss on a busy machine; what
# it checks beyond the other tests is the X session, not the CPU.
# LongRunTest stays too: it bounds the growth of the process's peak memory,
# and under the emulator that includes the emulator's own cache of
# translated code, which grows as new code runs.
ctest --output-on-failure -j"$(nproc)" -E '^(IntroUnderX|LongRunTest)\.'
