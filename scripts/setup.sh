#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds the Release build in build/ (the
# linux preset). With --for-tests it also installs what only the tests
# use, so the intro alone stays lean.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
PACKAGES=("${BUILD_PACKAGES[@]}")
if [ "${1:-}" = --for-tests ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

scripts/install-packages.sh "${PACKAGES[@]}"

cmake --preset linux
cmake --build --preset linux -j"$(nproc)"
