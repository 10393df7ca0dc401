#!/usr/bin/env bash
# run.sh's set-up: installs the Debian packages that are missing, then
# configures and builds the Release build in build/ (the linux preset).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"

cmake --preset linux
cmake --build --preset linux -j"$(nproc)"
