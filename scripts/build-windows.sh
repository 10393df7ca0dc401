#!/usr/bin/env bash
# Cross-builds velkarion.exe for 64-bit Windows with Debian's MinGW-w64, in
# build-windows/. The program's own code compiles against the toolchain's
# real windows.h, d3d8.h and GDI headers; of our platform layer only the
# module player comes along (libxmp, sound through wave-out). libxmp is
# built for Windows from Debian's own source package, fetched through a
# private apt configuration under build-windows/apt so that the machine's
# package configuration stays as it is; it is built once and kept.
# Installs what is missing first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
jobs=$(nproc)

scripts/install-packages.sh \
  cmake make pkg-config g++ libpng-dev \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  dpkg-dev debian-archive-keyring

# libxmp's source, from the suite this machine runs on, through the mirror
# its own apt configuration names.
fetch_libxmp_source() {
  local apt_dir=$out/apt codename uri
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    awk -v suite="$codename" '$2 == suite && $3 == "main" { print $1; exit }')
  if [ -z "$uri" ]; then
    echo "build-windows: no apt source for $codename main on this machine" >&2
    exit 1
  fi
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $codename main" \
    >"$apt_dir/sources.list"
  local apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
  )
  apt-get "${apt_options[@]}" update
  rm -rf "$out/libxmp-source" && mkdir -p "$out/libxmp-source"
  (cd "$out/libxmp-source" && apt-get "${apt_options[@]}" source libxmp)
}

# A static libxmp for MinGW-w64, installed under build-windows/libxmp.
build_libxmp() {
  local source
  source=$(find "$out/libxmp-source" -mindepth 1 -maxdepth 1 -type d -name 'libxmp-*' | head -n 1)
  # Its makefiles build only inside the source tree: a copy of it, then.
  rm -rf "$out/libxmp-build" && cp -r "$source" "$out/libxmp-build"
  (cd "$out/libxmp-build" &&
    ./configure --host=x86_64-w64-mingw32 --prefix="$out/libxmp" \
      --enable-static --disable-shared CC=x86_64-w64-mingw32-gcc-posix &&
    make -j"$jobs" &&
    make install)
}

if [ ! -f "$out/libxmp/lib/libxmp.a" ]; then
  fetch_libxmp_source
  build_libxmp
fi

# The asset tools run on this machine; the program is built for Windows.
cmake -S platform/windows/host_tools -B "$out/host-tools" -DCMAKE_BUILD_TYPE=Release
cmake --build "$out/host-tools" -j"$jobs" --target embed_bytes png_to_r5g6b5 logo_layout

cmake -S platform/windows -B "$out/cross" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.cmake" \
  -DVELKARION_HOST_TOOLS="$out/host-tools" \
  -DVELKARION_LIBXMP="$out/libxmp" \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out"
cmake --build "$out/cross" -j"$jobs"

# Only DLLs that every Windows has: no C++ runtime, no thread library.
imports=$(x86_64-w64-mingw32-objdump -p "$out/velkarion.exe" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
for dll in $imports; do
  case $dll in
    kernel32.dll | user32.dll | gdi32.dll | ole32.dll | winmm.dll | d3d8.dll | msvcrt.dll) ;;
    api-ms-win-crt-*.dll | ucrtbase.dll) ;;
    *)
      echo "build-windows: velkarion.exe imports $dll, which Windows does not have" >&2
      exit 1
      ;;
  esac
done
echo "build-windows: $out/velkarion.exe ($(stat -c %s "$out/velkarion.exe") bytes), imports:" $imports
