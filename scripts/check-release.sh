#!/usr/bin/env bash
# Makes the release with a short video (the same settings as the full
# one) and checks the bundle as a user would get it: every file there and
# nothing else, the checksums true, the Linux programs' needs, the exes'
# imports, the nfo's version and credits, the page's size, the video's
# length, size and sound, the module the same bytes as the programs'
# song, no path of this machine in any program; then makes it again and
# checks that every file, the zip included, came out the same bytes. CI
# runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=10

scripts/release.sh --video-seconds "$seconds"
version=$(scripts/project-version.sh)
bundle=dist/velkarion-$version
failed=0
fail() {
  echo "check-release: $*" >&2
  failed=1
}

expected="SHA256SUMS
fonts-wine-LICENSE.txt
velkarion-linux-arm64
velkarion-linux-x86_64
velkarion-x64.exe
velkarion-x86.exe
velkarion.html
velkarion.mp4
velkarion.nfo
velkarion.png
velkarion.xm"
present=$(cd "$bundle" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
[ "$present" = "$expected" ] || fail "the bundle holds: $(echo $present), not: $(echo $expected)"
(cd "$bundle" && sha256sum --quiet -c SHA256SUMS) || fail "a checksum is wrong"
unzip -Z1 "$bundle.zip" | sed "s|^velkarion-$version/||" | LC_ALL=C sort | cmp -s - <(echo "$expected") ||
  fail "the zip does not hold the bundle's files"

scripts/linux-needs.sh "$bundle/velkarion-linux-x86_64" "$bundle/velkarion-linux-arm64" || fail "a Linux program needs more than stated"
scripts/windows-imports.sh "$bundle/velkarion-x86.exe" "$bundle/velkarion-x64.exe" || fail "an exe imports more than stated"
for program in "$bundle"/velkarion-linux-* "$bundle"/*.exe "$bundle/velkarion.html"; do
  if grep -q -a -F "$root" "$program"; then fail "$program holds this machine's path $root"; fi
done

# The nfo names the version and the credits the logo band shows.
grep -q "version $version\$" "$bundle/velkarion.nfo" || fail "the nfo does not name version $version"
for credit in "Code: Tamrek" "Gfx: Olvanix" "Zik: Sumbrelo"; do
  grep -qxF "    $credit" "$bundle/velkarion.nfo" || fail "the nfo lacks the credit \"$credit\""
done

# The module: the song the programs embed, byte for byte.
cmp -s "$bundle/velkarion.xm" assets/song.xm || fail "velkarion.xm is not assets/song.xm"

# The page: one file, small enough to mail (the README states 8 MB).
page_size=$(stat -c %s "$bundle/velkarion.html")
[ "$page_size" -le 8000000 ] || fail "the page is $page_size bytes"

# The video: its length, picture size and codecs, and sound in it.
probe=$(ffprobe -v error -show_entries format=duration:stream=codec_name,width,height -of compact=nokey=1 "$bundle/velkarion.mp4")
echo "$probe" | grep -q '^stream|h264|1920|1080$' || fail "the video's picture: $probe"
echo "$probe" | grep -q '^stream|aac' || fail "the video has no AAC sound: $probe"
duration=$(echo "$probe" | sed -n 's/^format|//p')
awk -v d="$duration" -v s="$seconds" 'BEGIN { exit !(d > s - 0.1 && d < s + 0.1) }' ||
  fail "the video lasts $duration s, not $seconds"
loudest=$(ffmpeg -nostdin -v info -i "$bundle/velkarion.mp4" -map 0:a -af volumedetect -f null - 2>&1 |
  sed -n 's/.*max_volume: \(-\?[0-9.]*\) dB/\1/p')
awk -v v="$loudest" 'BEGIN { exit !(v != "" && v > -20) }' || fail "the video's sound peaks at ${loudest:-nothing} dB"

# Made again from the same commit: the same bytes.
first=$(mktemp -d)
trap 'rm -rf "$first"' EXIT
cp -a "$bundle" "$bundle.zip" "$first/"
scripts/release.sh --video-seconds "$seconds" >/dev/null
for file in "$first/velkarion-$version"/* "$first/velkarion-$version.zip"; do
  made=${file#"$first/"}
  cmp -s "$file" "dist/$made" || fail "dist/$made differs between two runs"
done

if [ "$failed" = 0 ]; then echo "check-release: the bundle is as stated, and the same bytes twice"; fi
exit "$failed"
