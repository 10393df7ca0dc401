#!/usr/bin/env bash
# Cross-builds velkarion.exe for 64-bit Windows with Debian's MinGW-w64, in
# build-windows/ (the windows-x64 preset). The program's own code compiles
# against the toolchain's real windows.h, d3d8.h and GDI headers; of our
# platform layer only the module player comes along (libxmp, sound through
# wave-out). libxmp is built for Windows from Debian's own source package
# (scripts/debian-source.sh), once, and kept in build-windows/libxmp; the
# asset tools run from the native build (build/, the host-tools build
# preset). Installs what is missing first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
jobs=$(nproc)

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

# A static libxmp for MinGW-w64, installed under build-windows/libxmp.
build_libxmp() {
  local source
  rm -rf "$out/libxmp-source"
  scripts/debian-source.sh "$out/libxmp-source" libxmp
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
  build_libxmp
fi

# The asset tools run on this machine; the program is built for Windows.
cmake --preset linux
cmake --build --preset host-tools -j"$jobs"
cmake --preset windows-x64
cmake --build --preset windows-x64 -j"$jobs"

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
