#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh) and tests it:
# - the intro's WebAssembly under Node draws the same frames and plays the
#   same soundtrack, byte for byte, as the native velkarion-capture;
# - headless Chromium opens the page from disk: with sound allowed the
#   intro runs; with sound held back the start prompt shows, a key starts
#   the intro and Escape ends it; without Web Audio the music's message box
#   shows and, after OK, the intro runs silently.
# Installs what is missing first (as root, or through sudo). The native
# capture's progress goes to build-web/test/native/capture.log, the browser's
# screenshots to build-web/test/browser/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
source scripts/packages.sh
scripts/install-packages.sh "${WEB_TEST_PACKAGES[@]}"
# The native capture the page's frames and soundtrack are held to.
cmake --build --preset linux -j"$(nproc)" --target velkarion-capture

work=build-web/test
rm -rf "$work"
mkdir -p "$work/native" "$work/web"
capture=build/app/capture/velkarion-capture
web_capture=build-web/tests/web/velkarion-web-capture.js

# Frames at 60 per second: the first; the scroll's first lines rising; its
# whole text in the window; deep in the scroll, with a credit line in the
# band.
frames=(0 200 1500 7000)
music_seconds=10

node "$web_capture" "$work/web" "$music_seconds" "${frames[@]}"

failed=0
for frame in "${frames[@]}"; do
  from=$(awk -v n="$frame" 'BEGIN { printf "%.9f", n / 60 }')
  rm -rf "$work/native/frames"
  "$capture" --frames "$work/native/frames" --from "$from" --seconds 0.016 2>>"$work/native/capture.log"
  name=$(printf 'frame-%06d' "$frame")
  ffmpeg -loglevel error -y -i "$work/native/frames/$name.png" -f rawvideo -pix_fmt bgr24 "$work/native/$name.bgr"
  if cmp -s "$work/native/$name.bgr" "$work/web/$name.bgr"; then
    echo "frame $frame: identical"
  else
    echo "frame $frame: DIFFERS ($(cmp -l "$work/native/$name.bgr" "$work/web/$name.bgr" | wc -l) bytes)"
    failed=1
  fi
done

"$capture" --wav "$work/native/music.wav" --seconds "$music_seconds" 2>>"$work/native/capture.log"
# The WAV's samples follow its 44-byte header.
tail -c +45 "$work/native/music.wav" >"$work/native/music.s16"
if cmp -s "$work/native/music.s16" "$work/web/music.s16"; then
  echo "soundtrack, first $music_seconds s: identical"
else
  echo "soundtrack, first $music_seconds s: DIFFERS ($(cmp -l "$work/native/music.s16" "$work/web/music.s16" | wc -l) bytes)"
  failed=1
fi

node tests/web/browser_test.js build-web/velkarion.html "$work/browser" "$(scripts/project-version.sh)"

exit "$failed"
