#!/usr/bin/env bash
# Cross-builds the intro for Windows with Debian's MinGW-w64:
# build-windows/x64/velkarion-x64.exe (the windows-x64 preset) and
# build-windows/x86/velkarion-x86.exe (windows-x86), each with
# velkarion-frames.exe beside it for the Wine tests. The program's own
# code compiles against the toolchain's real windows.h, d3d8.h and GDI
# headers; of our platform layer only the module player comes along
# (libxmp, sound through wave-out). libxmp is built for each from Debian's
# own source package (scripts/debian-source.sh), once, and kept in
# build-windows/libxmp-x64 and libxmp-x86; the asset tools run from the
# native build (build/, the host-tools build preset). Then every function
# both exes import is checked against Windows XP SP3
# (scripts/windows-imports.sh), and each exe's version resource against
# the project's version. Installs what is missing first (as root,
# or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-windows
jobs=$(nproc)
version=$(scripts/project-version.sh)

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

# A static libxmp for MinGW-w64 on `host`, installed under `prefix`.
build_libxmp() {
  local host=$1 prefix=$2 source work=$out/libxmp-build
  rm -rf "$out/libxmp-source"
  scripts/debian-source.sh "$out/libxmp-source" libxmp
  source=$(find "$out/libxmp-source" -mindepth 1 -maxdepth 1 -type d -name 'libxmp-*' | head -n 1)
  # Its makefiles build only inside the source tree: a copy of it, then.
  rm -rf "$work" && cp -r "$source" "$work"
  (cd "$work" &&
    ./configure --host="$host" --prefix="$prefix" --enable-static --disable-shared \
      CC="$host-gcc-win32" CFLAGS="-O2 $3" &&
    make -j"$jobs" &&
    make install)
  rm -rf "$work" "$out/libxmp-source"
}

# The asset tools run on this machine; the program is built for Windows.
cmake --preset linux
cmake --build --preset host-tools -j"$jobs"

# The same SSE2 arithmetic for the 32-bit library as for the 32-bit program
# (cmake/X86Sse2.cmake).
for arch in x64 x86; do
  case $arch in
    x64) host=x86_64-w64-mingw32 flags="" format=pei-x86-64 ;;
    x86) host=i686-w64-mingw32 flags="-msse2 -mfpmath=sse" format=pei-i386 ;;
  esac
  if [ ! -f "$out/libxmp-$arch/lib/libxmp.a" ]; then
    build_libxmp "$host" "$out/libxmp-$arch" "$flags"
  fi
  cmake --preset "windows-$arch"
  cmake --build --preset "windows-$arch" -j"$jobs"
  exe=$out/$arch/velkarion-$arch.exe
  if ! x86_64-w64-mingw32-objdump -f "$exe" | grep -q "file format $format\$"; then
    echo "build-windows: $exe is not $format" >&2
    exit 1
  fi
  # The resource's strings are UTF-16: each name, then its value.
  for field in FileVersion ProductVersion; do
    found=$(strings -el "$exe" | grep -A1 -x "$field" | sed -n 2p || true)
    if [ "$found" != "$version" ]; then
      echo "build-windows: $exe has $field \"$found\", not \"$version\"" >&2
      exit 1
    fi
  done
done

scripts/windows-imports.sh "$out/x64/velkarion-x64.exe" "$out/x86/velkarion-x86.exe"
