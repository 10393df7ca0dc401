#!/usr/bin/env bash
# linux-needs.sh PROGRAM...: checks that each Linux program built by
# scripts/build-static.sh needs of the machine only what we state: glibc
# (libc, libm and the loader) and the X client library, libX11. Prints
# each program's needs and the newest glibc version it asks for; fails on
# any other shared library, naming it.
set -euo pipefail

status=0
for program in "$@"; do
  case $(readelf -h "$program" | sed -n 's/^ *Machine: *//p') in
    "Advanced Micro Devices X86-64") loader=ld-linux-x86-64.so.2 ;;
    AArch64) loader=ld-linux-aarch64.so.1 ;;
    *)
      echo "linux-needs: $program is no x86-64 or ARM64 program" >&2
      status=1
      continue
      ;;
  esac
  allowed="libX11.so.6 libc.so.6 libm.so.6 $loader"
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
  for library in $needed; do
    if ! tr ' ' '\n' <<<"$allowed" | grep -qxF -- "$library"; then
      echo "linux-needs: $program needs $library" >&2
      status=1
    fi
  done
  glibc=$(readelf -V "$program" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1)
  echo "$program: $(stat -c %s "$program") bytes; needs ${needed}; newest glibc symbol $glibc"
done
exit "$status"
