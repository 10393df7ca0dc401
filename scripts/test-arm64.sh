#!/usr/bin/env bash
# Cross-builds the whole project for ARM64 in build-arm64/ and runs its tests
# under qemu-user. Installs what is missing first (as root, or through
# sudo), adding arm64 as a foreign architecture of this Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."

HOST_PACKAGES=(
  cmake make g++-aarch64-linux-gnu qemu-user
  fonts-wine fonts-dejavu-core
)
ARM64_PACKAGES=(
  pkgconf:arm64
  libsdl2-dev:arm64 libfreetype-dev:arm64 libfontconfig-dev:arm64
  libxmp-dev:arm64 libpng-dev:arm64 libx11-dev:arm64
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
ctest --output-on-failure -j"$(nproc)"
