#!/usr/bin/env bash
# Builds velkarion.exe (scripts/build-windows.sh) and tests it under 64-bit
# Wine on Xvfb: the intro on screen and Escape, its music (the box without
# a sound output, wave-out with one), the start-up failures
# through real Direct3D 8 faults, and frames drawn by Wine's Direct3D 8
# held to velkarion-capture's (tests/windows). The Linux side of those
# tests is built in build/, the Linux build of ./test.sh, which CI has
# built already; the Wine tests are switched on there only while this
# script runs, so ./test.sh stays Linux-only. Installs what is missing
# first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows

scripts/build-windows.sh

# Wine with OpenGL on Mesa's software rasteriser for its Direct3D; the X
# server and tools the tests drive it with; what the Linux build needs.
source scripts/packages.sh
scripts/install-packages.sh wine wine64 libgl1 libglx-mesa0 libgl1-mesa-dri "${BUILD_PACKAGES[@]}"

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

trap 'cmake -S "$root" -B "$root/build" -DVELKARION_WINDOWS_BUILD= >/dev/null' EXIT
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELKARION_WINDOWS_BUILD="$out"
cmake --build build -j"$(nproc)" --target wine_tests
cd build
ctest --output-on-failure -R '^(IntroUnderWine|FramesUnderWine)\.'
