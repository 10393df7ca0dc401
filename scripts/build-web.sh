#!/usr/bin/env bash
# Builds the intro as one self-contained web page, build-web/velkarion.html,
# with Debian's Emscripten (the web preset). Installs what is missing first
# (as root, or through sudo). FreeType, libxmp and Highway's runtime are
# built with emcc from Debian's own source packages
# (scripts/debian-source.sh), once, and kept in build-web/deps; the asset
# tools run from the native build (build/, the host-tools build preset).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

# Debian's emscripten finds its JavaScript modules (acorn, terser, ...)
# through Debian's Node module folder, which Node does not search by itself
# (the web preset sets the same for its builds).
export NODE_PATH=/usr/share/nodejs

web=$root/build-web
deps=$web/deps
mkdir -p "$deps"

# --- Debian's source packages -------------------------------------------------
source_dir() { find "$deps/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

if [ ! -f "$deps/.sources" ]; then
  rm -rf "$deps/src"
  scripts/debian-source.sh "$deps/src" freetype libxmp highway
  touch "$deps/.sources"
fi

# --- The libraries, built once ------------------------------------------------
jobs=$(nproc)

if [ ! -f "$deps/.freetype" ]; then
  # As Debian configures it (debian/rules: no bzip2, no HarfBuzz), and
  # without the compressed and colour font formats a TrueType face never
  # needs, which would want zlib, libpng and Brotli built too.
  emcmake cmake -S "$(source_dir freetype)" -B "$deps/build/freetype" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$deps/build/freetype" -j"$jobs"
  cmake --install "$deps/build/freetype"
  touch "$deps/.freetype"
fi

if [ ! -f "$deps/.libxmp" ]; then
  rm -rf "$deps/build/libxmp"
  cp -r "$(source_dir libxmp)" "$deps/build/libxmp"
  (cd "$deps/build/libxmp" &&
    CFLAGS=-O3 emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$deps" \
      --disable-shared --enable-static &&
    emmake make -j"$jobs" && emmake make install)
  touch "$deps/.libxmp"
fi

if [ ! -f "$deps/.highway" ]; then
  # Highway is headers plus a small runtime (target detection, aborts,
  # aligned allocation), compiled here for WebAssembly with SIMD.
  hwy_src=$(source_dir highway)
  rm -rf "$deps/build/highway" "$deps/include/hwy"
  mkdir -p "$deps/build/highway" "$deps/include" "$deps/lib"
  objects=()
  for source in targets aligned_allocator per_target print; do
    em++ -O3 -msimd128 -std=c++17 -I"$hwy_src" -c "$hwy_src/hwy/$source.cc" -o "$deps/build/highway/$source.o"
    objects+=("$deps/build/highway/$source.o")
  done
  emar rcs "$deps/lib/libhwy.a" "${objects[@]}"
  (cd "$hwy_src" && find hwy -name '*.h' -not -path '*/tests/*' -exec cp --parents {} "$deps/include" \;)
  touch "$deps/.highway"
fi

# --- The page ---------------------------------------------------------------
cmake --preset linux
cmake --build --preset host-tools -j"$jobs"
cmake --preset web
cmake --build --preset web -j"$jobs"
echo "Wrote build-web/velkarion.html ($(stat -c %s "$web/velkarion.html") bytes)"
