#!/usr/bin/env bash
# Makes the release users download, dist/velkarion-VERSION/ and
# dist/velkarion-VERSION.zip, from the presets' builds:
#   velkarion-x86.exe, velkarion-x64.exe      scripts/build-windows.sh
#   velkarion.html                             scripts/build-web.sh
#   velkarion-linux-x86_64, -arm64             scripts/build-static.sh x64, arm64
#   velkarion.mp4, velkarion.png               velkarion-capture
#   velkarion.xm                               assets/song.xm, as it is
#   velkarion.nfo                              docs/velkarion.nfo.in
#   fonts-wine-LICENSE.txt, SHA256SUMS
# VERSION is the project's one version number (CMakeLists.txt).
#
#   scripts/release.sh [--video-seconds S]
#
# The video is the song's first pass unless S says otherwise (CI makes a
# short one with the same settings). The same commit gives the same bytes:
# every date in the bundle is the commit's (SOURCE_DATE_EPOCH), and the zip
# holds its files in one order, with fixed modes and no extra fields.
# Installs what is missing first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

video_seconds=
case "${1:-}" in
  "") ;;
  --video-seconds) video_seconds=${2:?--video-seconds needs a number of seconds} ;;
  *)
    echo "usage: scripts/release.sh [--video-seconds S]" >&2
    exit 2
    ;;
esac

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"

version=$(scripts/project-version.sh)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
name=velkarion-$version
bundle=$root/dist/$name

scripts/build-windows.sh
scripts/build-web.sh
scripts/build-static.sh x64
scripts/build-static.sh arm64
# The capture tool and the composer, from the native build.
cmake --preset linux
cmake --build --preset linux -j"$(nproc)" --target velkarion-capture composer

rm -rf "$bundle" "$bundle.zip"
mkdir -p "$bundle"
cp build-windows/x86/velkarion-x86.exe build-windows/x64/velkarion-x64.exe "$bundle/"
cp build-web/velkarion.html "$bundle/"
cp build-static/velkarion "$bundle/velkarion-linux-x86_64"
cp build-arm64-static/velkarion "$bundle/velkarion-linux-arm64"

capture=build/app/capture/velkarion-capture
seconds=${video_seconds:-$(build/tools/composer/composer --seconds)}
"$capture" --mp4 "$bundle/velkarion.mp4" --size 1920x1080 --seconds "$seconds"
shot=$(mktemp -d)
trap 'rm -rf "$shot"' EXIT
"$capture" --frames "$shot" --from 8.5 --seconds 0.01
cp "$shot/frame-000510.png" "$bundle/velkarion.png"

# The soundtrack, for trackers' listeners to open in a player of their own.
cp assets/song.xm "$bundle/velkarion.xm"

# The licence of the face built into the Linux programs and the page.
{
  cat /usr/share/doc/fonts-wine/copyright
  printf '\n\n'
  cat /usr/share/common-licenses/LGPL-2.1
} >"$bundle/fonts-wine-LICENSE.txt"

# The credits as the logo band shows them, each line of the program's own.
credits=$(sed -n 's/.*kCreditLines\[[0-9]*\] = {\(.*\)};/\1/p' effects/logo_effect.cpp |
  grep -o '"[^"]*"' | tr -d '"' | grep -v '^$' | sed 's/^/    /')
# The newest glibc either Linux program asks for is the oldest it runs on.
glibc=$(readelf -V "$bundle"/velkarion-linux-* | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1 | cut -d_ -f2)
awk -v version="$version" -v glibc="$glibc" -v credits="$credits" '
  { gsub(/@VERSION@/, version); gsub(/@GLIBC@/, glibc) }
  /^@CREDITS@$/ { print credits; next }
  { print }' docs/velkarion.nfo.in >"$bundle/velkarion.nfo"

(cd "$bundle" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS)

# Fixed modes and dates, one order: the zip is the same bytes every time.
find "$bundle" -type f -exec chmod 644 {} +
chmod 755 "$bundle"/velkarion-linux-*
find "$bundle" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd dist && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q "$name.zip" -@)

echo "release: $bundle.zip"
for file in "$bundle"/* "$bundle.zip"; do
  printf '  %-26s %12d bytes\n' "$(basename "$file")" "$(stat -c %s "$file")"
done
