#!/usr/bin/env bash
# Builds velkarion.exe (scripts/build-windows.sh) and tests it under 64-bit
# Wine on Xvfb: the intro on screen and Escape, its music (the box without
# a sound output, wave-out with one), the start-up failures
# through real Direct3D 8 faults, and frames drawn by Wine's Direct3D 8
# held to velkarion-capture's (tests/windows). The Linux side of those
# tests has a build folder of its own, build-windows/wine-tests (the
# windows-x64-wine preset), so build/ stays the Linux build of ./test.sh.
# Installs what is missing first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-windows

scripts/build-windows.sh

# Wine; the X server and tools the tests drive it with come with the
# native build's packages.
source scripts/packages.sh
scripts/install-packages.sh "${WINDOWS_TEST_PACKAGES[@]}" "${BUILD_PACKAGES[@]}"

# Two Wine prefixes of our own: wine/ without a sound driver, so that the
# music's failure path runs the same on every machine, and wine-alsa/
# with ALSA only, which the sound test points at a file. Wine's call
# trace, when a test turns it on, shows MessageBoxA only, with its text.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
prepare_prefix() {
  export WINEPREFIX=$1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine wineboot --init
  fi
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "$2" /f
  wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d user32.MessageBoxA /f
  wineserver -w
}
prepare_prefix "$out/wine" ""
prepare_prefix "$out/wine-alsa" alsa

cmake --preset windows-x64-wine
cmake --build --preset windows-x64-wine -j"$(nproc)"
ctest --preset windows-x64-wine
