#!/usr/bin/env bash
# Installs what is missing, builds, and starts the intro. Escape ends it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/velkarion
