#!/usr/bin/env bash
# Builds the intro as one self-contained web page, build-web/velkarion.html,
# with Debian's Emscripten (the web preset). Installs what is missing first
# (as root, or through sudo). FreeType, libxmp and Highway's runtime are
# built with emcc from Debian's own source packages, once, as the preset is
# configured (scripts/third-party.sh); the asset tools run from the native
# build (build/, the host-tools build preset).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

# Debian's emscripten finds its JavaScript modules (acorn, terser, ...)
# through Debian's Node module folder, which Node does not search by itself
# (the web preset sets the same for its builds).
export NODE_PATH=/usr/share/nodejs

scripts/workflow.sh host-tools web
echo "Wrote build-web/velkarion.html ($(stat -c %s build-web/velkarion.html) bytes)"
