#!/usr/bin/env bash
# Prints the project's version, as CMakeLists.txt states it once.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Velkarion VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "project-version: no version in CMakeLists.txt's project()" >&2
  exit 1
fi
echo "$version"
