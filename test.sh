#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the linux workflow:
# configure, build, test).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
scripts/workflow.sh linux
