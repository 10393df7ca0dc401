#!/usr/bin/env bash
# Builds the intro as one self-contained web page, build-web/velkarion.html,
# with Debian's Emscripten. Installs what is missing first (as root, or
# through sudo). FreeType, libxmp and Highway's runtime are built with emcc
# from Debian's own source packages, fetched through a source list and apt
# state of our own under build-web/ (the machine's package configuration
# stays as it is), once: later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The native build: its asset tools run while the page is built, and the
# tests compare the page's frames with its capture tool.
scripts/setup.sh --for-tests
scripts/install-packages.sh emscripten nodejs dpkg-dev fonts-wine

# Debian's emscripten finds its JavaScript modules (acorn, terser, ...)
# through Debian's Node module folder, which Node does not search by itself.
export NODE_PATH=/usr/share/nodejs

web=$root/build-web
deps=$web/deps
mkdir -p "$deps"

# --- Debian's source packages -------------------------------------------------
apt_dir=$web/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State=$apt_dir/state"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::State::status=/var/lib/dpkg/status"
  # The work tree may be out of reach of apt's own download user.
  -o "APT::Sandbox::User=root"
)
fetch_sources() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt_dir/sources.list"
  apt-get "${apt_options[@]}" update
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get "${apt_options[@]}" source "$@")
}
source_dir() { find "$deps/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

if [ ! -f "$deps/.sources" ]; then
  rm -rf "$deps/src"
  fetch_sources freetype libxmp highway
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
emcmake cmake -S . -B "$web/cmake" -DCMAKE_BUILD_TYPE=Release \
  -DVELKARION_WEB_DEPS="$deps" -DVELKARION_HOST_BUILD="$root/build"
cmake --build "$web/cmake" -j"$jobs"
cp "$web/cmake/velkarion.html" "$web/velkarion.html"
echo "Wrote build-web/velkarion.html ($(stat -c %s "$web/velkarion.html") bytes)"
