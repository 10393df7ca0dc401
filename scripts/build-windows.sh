#!/usr/bin/env bash
# Cross-builds the intro for Windows with Debian's MinGW-w64:
# build-windows/x64/velkarion-x64.exe (the windows-x64 preset) and
# build-windows/x86/velkarion-x86.exe (windows-x86), each with
# velkarion-frames.exe beside it for the Wine tests. The program's own
# code compiles against the toolchain's real windows.h, d3d8.h and GDI
# headers; of our platform layer only the module player comes along
# (libxmp, sound through wave-out). libxmp is built for each from Debian's
# own source package, once, as its preset is configured
# (scripts/third-party.sh); the asset tools run from the native build
# (build/, the host-tools build preset). Then every function
# both exes import is checked against Windows XP SP3
# (scripts/windows-imports.sh), and each exe's version resource against
# the project's version. Installs what is missing first (as root,
# or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-windows
version=$(scripts/project-version.sh)

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

# The asset tools run on this machine; the program is built for Windows.
scripts/workflow.sh host-tools

for arch in x64 x86; do
  case $arch in
    x64) format=pei-x86-64 ;;
    x86) format=pei-i386 ;;
  esac
  scripts/workflow.sh "windows-$arch"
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
