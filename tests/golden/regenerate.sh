#!/usr/bin/env bash
# Makes the golden files in this directory again, after a change that is
# meant to alter the intro's picture or its song. Run it through the build,
# which passes the tools:
#   cmake --build build --target regenerate_goldens
# then look at the new frames and commit them with the change.
set -euo pipefail
capture=$1
fnv1a64=$2
golden=$(cd "$(dirname "$0")" && pwd)

# Seconds at 60 frames per second; why each is in README.md.
seconds=(0 0.5 7 8.5 14 35.5 61)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for s in "${seconds[@]}"; do
  "$capture" --frames "$work" --rasteriser reference --from "$s" --seconds 0.01
done
"$capture" --wav "$work/song.wav" --seconds 20

rm -f "$golden"/frame-*.png
mv "$work"/frame-*.png "$golden"/
"$fnv1a64" "$work/song.wav" > "$golden/song-20s.fnv1a64"
ls -l "$golden"/frame-*.png "$golden/song-20s.fnv1a64"
