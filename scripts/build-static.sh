#!/usr/bin/env bash
# scripts/build-static.sh [x64|arm64]
#
# Builds velkarion and velkarion-capture for Linux desktops other than this
# one: everything but glibc and libX11 linked in, SDL2 loading the
# desktop's X11, Wayland, OpenGL and sound libraries at run time. x64 (the
# default) is the linux-static preset in build-static/; arm64 is the
# arm64-static preset in build-arm64-static/, cross-built and checked under
# qemu-user. The libraries Debian ships no fitting archive of are built
# once as the preset is configured (scripts/third-party.sh). Then each program
# is checked: the shared libraries it names, the newest glibc symbol it
# takes (scripts/linux-needs.sh), no path of this machine's in it,
# stripped; the capture's golden frame, drawn with no fonts on the machine,
# and song; and on x64 the live intro under Xvfb, ended by Escape.
# Installs what is missing first (as root, or through sudo), with the
# native build's packages, as its tests check the capture.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
arch=${1:-x64}

source scripts/packages.sh
case $arch in
  x64)
    preset=linux-static out=build-static
    scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${STATIC_PACKAGES[@]}"
    ;;
  arm64)
    preset=arm64-static out=build-arm64-static
    scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${STATIC_PACKAGES[@]}" "${STATIC_ARM64_PACKAGES[@]}"
    ;;
  *)
    echo "usage: scripts/build-static.sh [x64|arm64]" >&2
    exit 2
    ;;
esac

scripts/workflow.sh "$preset"

fail() {
  echo "build-static: $*" >&2
  exit 1
}

for binary in "$out/velkarion" "$out/app/capture/velkarion-capture"; do
  readelf -S "$binary" | grep -q '\.symtab' && fail "$binary is not stripped"
  if strings "$binary" | grep -F "$root"; then
    fail "$binary holds the path of the build"
  fi
done
scripts/linux-needs.sh "$out/velkarion" "$out/app/capture/velkarion-capture" ||
  fail "a program needs more of the machine than glibc and libX11"

# The capture's golden frame, drawn with no fonts on the machine, and
# song, and on x64 the live intro under Xvfb ended by Escape (under the
# emulator it is too slow for that test's deadline): this machine's tests,
# run on the programs built here.
scripts/workflow.sh "$preset-checks"
