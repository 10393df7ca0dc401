#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds a Release build in build/.
# With --for-tests it also installs what only the tests use (ffmpeg, to
# check velkarion-capture's videos), so the intro alone stays lean.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libxmp-dev libpng-dev libhwy-dev
  fonts-wine fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps libx11-dev
)
if [ "${1:-}" = --for-tests ]; then
  PACKAGES+=(ffmpeg)
fi

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' \
    || missing+=("$package")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "Velkarion needs these Debian packages: ${missing[*]}" >&2
    echo "Run this script as root, or install sudo, to have them installed." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
