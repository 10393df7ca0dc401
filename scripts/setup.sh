#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds a Release build in build/.
# With --for-tests it also installs what only the tests use, so the intro
# alone stays lean.
set -euo pipefail

source "$(dirname "$0")"/packages.sh
PACKAGES=("${BUILD_PACKAGES[@]}")
if [ "${1:-}" = --for-tests ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

"$(dirname "$0")"/install-packages.sh "${PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
