#!/usr/bin/env bash
# windows-imports.sh EXE...: checks that each Windows exe imports only
# what Windows XP provides (SP3 for 32-bit, the x64 Edition for 64-bit):
# every "dll function" it imports must be on the list in
# windows-xp-sp3-imports.txt, beside this script, which says where each
# entry was checked; those marked x64 only for a 64-bit exe. An import that
# is not on the list fails the check by name: look it up at the source the
# list gives, and add it there only if that Windows has it.
set -euo pipefail
list=$(dirname "$0")/windows-xp-sp3-imports.txt

status=0
for exe in "$@"; do
  case $(x86_64-w64-mingw32-objdump -f "$exe" | awk '/file format/ { print $NF }') in
    pei-i386) windows="Windows XP SP3" known=$(awk '!/^#/ && NF == 2' "$list" | sort -u) ;;
    pei-x86-64) windows="Windows XP x64" known=$(awk '!/^#/ && NF' "$list" | cut -d' ' -f1,2 | sort -u) ;;
    *)
      echo "windows-imports: $exe is no Windows exe for x86 or x64" >&2
      status=1
      continue
      ;;
  esac
  # objdump -p lists each DLL ("DLL Name: KERNEL32.dll"), then one line per
  # function imported by name: address, hint, name.
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '
    /^\tDLL Name: / { dll = tolower($3); next }
    /^\tvma: +Hint/ { next }
    dll != "" && /^\t[0-9a-f]+[ \t]+[0-9]+ +[^ ]+$/ { print dll, $3 }
    /^$/ { dll = "" }' | sort -u)
  if [ -z "$imports" ]; then
    echo "windows-imports: found no imports in $exe" >&2
    status=1
    continue
  fi
  unknown=$(comm -23 <(echo "$imports") <(echo "$known"))
  if [ -n "$unknown" ]; then
    echo "windows-imports: $exe imports what the list does not hold for $windows:" >&2
    echo "$unknown" | sed 's/^/  /' >&2
    status=1
  else
    echo "windows-imports: $exe ($(stat -c %s "$exe") bytes) imports $(echo "$imports" | wc -l)" \
      "functions, all in $windows, from:" $(echo "$imports" | cut -d' ' -f1 | uniq)
  fi
done
exit $status
