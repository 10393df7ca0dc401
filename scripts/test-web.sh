#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh) and tests it against this
# machine's build (the web test preset: tests/e2e/page_build_test.cpp):
# - the intro's WebAssembly under Node draws the same frames and plays the
#   same soundtrack, byte for byte, as the native velkarion-capture;
# - headless Chromium opens the page from disk: with sound allowed the
#   intro runs; with sound held back the start prompt shows, a key starts
#   the intro and Escape ends it; without Web Audio the music's message box
#   shows and, after OK, the intro runs silently.
# Installs what is missing first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
source scripts/packages.sh
scripts/install-packages.sh "${TEST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
scripts/workflow.sh web-checks
