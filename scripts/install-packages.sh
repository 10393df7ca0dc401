#!/usr/bin/env bash
# Installs those of the Debian packages named as arguments (name or
# name:arch) that are missing: as root, or through sudo. An architecture
# named that the machine does not have yet is added to it first
# (dpkg --add-architecture).
set -euo pipefail

# One query for them all: a query each took seconds for a job's list.
native=$(dpkg --print-architecture)
declare -A installed=()
while read -r package status; do
  if [[ $status == ii* ]]; then installed[$package]=1; fi
done < <(dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Abbrev}\n' "${@%%:*}" 2>/dev/null || true)
missing=()
for package in "$@"; do
  [[ $package == *:* ]] || package+=:$native
  name=${package%%:*}
  [ -n "${installed[$package]:-}${installed[$name:all]:-}" ] || missing+=("${package%:"$native"}")
done
((${#missing[@]})) || exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Velkarion needs these Debian packages: ${missing[*]}" >&2
  echo "Run this script as root, or install sudo, to have them installed." >&2
  exit 1
fi

known=$(dpkg --print-architecture; dpkg --print-foreign-architectures)
for package in "${missing[@]}"; do
  case $package in
    *:*)
      architecture=${package##*:}
      if ! grep -qx "$architecture" <<<"$known"; then
        "${as_root[@]}" dpkg --add-architecture "$architecture"
        known+=$'\n'$architecture
      fi
      ;;
  esac
done

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
# --no-remove: a package for another architecture may upgrade its installed
# twin to the same version, but must never take a package off the machine.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends --no-remove "${missing[@]}"
