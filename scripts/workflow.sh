#!/usr/bin/env bash
# scripts/workflow.sh PRESET...
#
# Runs each CMake workflow preset (CMakePresets.json: configure, build and,
# where it has one, test) in turn, building and testing on every core.
set -euo pipefail
cd "$(dirname "$0")/.."
CMAKE_BUILD_PARALLEL_LEVEL=$(nproc)
CTEST_PARALLEL_LEVEL=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL
for preset in "$@"; do
  cmake --workflow --preset "$preset"
done
