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
# native build's packages, as its fnv1a64 takes the song's hash.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
arch=${1:-x64}
jobs=$(nproc)

source scripts/packages.sh
case $arch in
  x64)
    preset=linux-static out=build-static
    loader=ld-linux-x86-64.so.2 run=()
    scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${STATIC_PACKAGES[@]}"
    ;;
  arm64)
    preset=arm64-static out=build-arm64-static
    loader=ld-linux-aarch64.so.1 run=(qemu-aarch64)
    scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${STATIC_PACKAGES[@]}" "${STATIC_ARM64_PACKAGES[@]}"
    ;;
  *)
    echo "usage: scripts/build-static.sh [x64|arm64]" >&2
    exit 2
    ;;
esac

cmake --preset "$preset"
cmake --build --preset "$preset" -j"$jobs"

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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The capture's progress goes to the log, shown if it fails.
capture_in=()
capture() {
  "${capture_in[@]}" "${run[@]}" "$out/app/capture/velkarion-capture" "$@" 2>"$work/capture.log" ||
    { cat "$work/capture.log" >&2; fail "velkarion-capture $* failed"; }
}

# The golden frame, pixel for pixel (PNG's bytes depend on the zlib that
# packs them), drawn as on a machine with no fonts at all: fontconfig's
# configuration empty, and Wine's font folder covered, in a mount
# namespace of the capture's own, so the face built in draws the text.
printf '<fontconfig></fontconfig>\n' >"$work/fonts.conf"
capture_in=(env FONTCONFIG_FILE="$work/fonts.conf"
  unshare -rm sh -c 'mount -t tmpfs none /usr/share/wine/fonts && exec "$@"' sh)
capture --frames "$work" --from 8.5 --seconds 0.01
capture_in=()
ffmpeg -v error -i "$work/frame-000510.png" -f rawvideo -pix_fmt rgb24 "$work/drawn.rgb"
ffmpeg -v error -i tests/golden/frame-000510.png -f rawvideo -pix_fmt rgb24 "$work/golden.rgb"
[ "$(stat -c %s "$work/golden.rgb")" -eq $((640 * 480 * 3)) ] || fail "cannot read the golden frame"
cmp -s "$work/drawn.rgb" "$work/golden.rgb" || fail "frame 510 differs from tests/golden/frame-000510.png"
echo "frame 510: the golden picture"

# The golden song: its hash as tests/golden holds it, taken by the
# project's own fnv1a64, from the native build.
cmake --preset linux >/dev/null
cmake --build --preset linux -j"$jobs" --target fnv1a64 >/dev/null
capture --wav "$work/song.wav" --seconds 20
hash=$(build/tests/golden/fnv1a64 "$work/song.wav")
[ "$hash" = "$(cat tests/golden/song-20s.fnv1a64)" ] || fail "the song's hash is $hash, not the golden one"
echo "song, 20 s: the golden hash $hash"

# The live intro under the emulator is too slow for a deadline; on x64 it
# starts, takes the focus and ends with code 0 on Escape.
if [ "$arch" = x64 ]; then
  xvfb-run -a -s '-screen 0 640x480x24' bash -c '
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null timeout 20 "$1" & intro=$!
    timeout 10 bash -c "until [ \"\$(xdotool getwindowfocus getwindowname 2>/dev/null)\" = Velkarion ]; do sleep 0.2; done" ||
      echo "the window never took the focus" >&2
    sleep 2
    xdotool key Escape
    wait $intro' bash "$out/velkarion" || fail "velkarion under Xvfb did not end with code 0 on Escape"
  echo "velkarion under Xvfb: ended with code 0 on Escape"
fi
