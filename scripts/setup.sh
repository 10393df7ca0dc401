#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds a Release build in build/.
# With --for-tests it also installs what only the tests use (ffmpeg, to
# check velkarion-capture's videos; libopenmpt, a second player for the
# song), so the intro alone stays lean.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libxmp-dev libpng-dev libhwy-dev
  fonts-wine fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps libx11-dev
)
if [ "${1:-}" = --for-tests ]; then
  PACKAGES+=(ffmpeg libopenmpt-dev)
fi

"$(dirname "$0")"/install-packages.sh "${PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
