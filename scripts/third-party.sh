#!/usr/bin/env bash
# scripts/third-party.sh PREFIX LIBRARY...
#
# The one recipe for the third-party libraries a target needs built: SDL2,
# FreeType, libxmp and Highway's runtime, static, from Debian's own source
# packages (scripts/debian-source.sh), installed under PREFIX (lib/,
# include/), each once. The build that needs them runs it while it is
# configured (cmake/ThirdParty.cmake), with its own compilers in the
# environment:
#   CC CXX AR    the target's compilers and archiver
#   HOST         the target's GNU triplet (the C compiler's -dumpmachine)
#   TOOLCHAIN    the CMake toolchain file of a cross build, or empty
#   CFLAGS       for the C libraries; CXXFLAGS for Highway
# LIBRARY is sdl2, freetype, libxmp or highway.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath -m "$1")
shift
jobs=$(nproc)
: "${CC:?} ${CXX:?} ${AR:?} ${HOST:?} ${CFLAGS?} ${CXXFLAGS?} ${TOOLCHAIN?}"
mkdir -p "$prefix/lib" "$prefix/include"
source "$here/packages.sh"
"$here/install-packages.sh" "${THIRD_PARTY_PACKAGES[@]}"

declare -A package=([sdl2]=libsdl2 [freetype]=freetype [libxmp]=libxmp [highway]=highway)
wanted=()
for library in "$@"; do
  [ -n "${package[$library]:-}" ] || { echo "third-party: no recipe for $library" >&2; exit 2; }
  wanted+=("${package[$library]}")
done
if [ ! -f "$prefix/.sources" ]; then
  rm -rf "$prefix/src"
  "$here/debian-source.sh" "$prefix/src" "${wanted[@]}"
  touch "$prefix/.sources"
fi
source_dir() { find "$prefix/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

cmake_target=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$CFLAGS")
[ -z "$TOOLCHAIN" ] || cmake_target+=(-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN")
# Emscripten's configure and make wrappers tell autotools what a program
# for the page is. configure links a test program for most of its checks,
# and Emscripten optimises each link as the flags say: unoptimised, they
# take a third less time, and the static archive links nothing itself.
case $HOST in
  wasm32-*) autotools=(emconfigure) make=(emmake make) configure_link=(LDFLAGS=-O0) ;;
  *) autotools=() make=(make) configure_link=() ;;
esac

build_sdl2() {
  # Upstream's defaults for a desktop: X11, Wayland, OpenGL, ALSA,
  # PulseAudio and PipeWire, each loaded at run time from what the machine
  # has; the dummy and disk drivers for the tests. Nothing else of sound or
  # video, and no libsamplerate, so that every machine converts alike.
  rm -rf "$prefix/build/sdl2"
  cmake -S "$(source_dir libsdl2)" -B "$prefix/build/sdl2" "${cmake_target[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_CCACHE=OFF \
    -DSDL_X11=ON -DSDL_X11_SHARED=ON -DSDL_WAYLAND=ON -DSDL_WAYLAND_SHARED=ON \
    -DSDL_ALSA=ON -DSDL_ALSA_SHARED=ON -DSDL_PULSEAUDIO=ON -DSDL_PULSEAUDIO_SHARED=ON \
    -DSDL_PIPEWIRE=ON -DSDL_PIPEWIRE_SHARED=ON \
    -DSDL_OSS=OFF -DSDL_JACK=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_SNDIO=OFF \
    -DSDL_KMSDRM=OFF -DSDL_RPI=OFF -DSDL_VIVANTE=OFF -DSDL_LIBSAMPLERATE=OFF
  cmake --build "$prefix/build/sdl2" -j"$jobs"
  cmake --install "$prefix/build/sdl2"
}

build_freetype() {
  # As Debian configures it (debian/rules: no bzip2, no HarfBuzz), and
  # without the compressed and colour font formats a TrueType face never
  # needs, which would want zlib, libpng and Brotli built too.
  rm -rf "$prefix/build/freetype"
  cmake -S "$(source_dir freetype)" -B "$prefix/build/freetype" "${cmake_target[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$prefix/build/freetype" -j"$jobs"
  cmake --install "$prefix/build/freetype"
}

build_libxmp() {
  # Its makefiles build only inside the source tree: a copy of it, then.
  # The programs play one module of their own, an uncompressed XM: the
  # depackers (compressed files) and ProWizard (Amiga packers' formats)
  # would be almost half the library's code, never run.
  rm -rf "$prefix/build/libxmp"
  mkdir -p "$prefix/build"
  cp -r "$(source_dir libxmp)" "$prefix/build/libxmp"
  (cd "$prefix/build/libxmp" &&
    "${autotools[@]}" ./configure --host="$HOST" --prefix="$prefix" --enable-static --disable-shared \
      --disable-depackers --disable-prowizard CC="$CC" AR="$AR" CFLAGS="$CFLAGS" "${configure_link[@]}" &&
    "${make[@]}" -j"$jobs" && "${make[@]}" install)
}

build_highway() {
  # Highway is headers plus a small runtime (target detection, aborts,
  # aligned allocation); its own build would make its tests too.
  local source objects=()
  source=$(source_dir highway)
  rm -rf "$prefix/build/highway" "$prefix/include/hwy"
  mkdir -p "$prefix/build/highway"
  for file in targets aligned_allocator per_target print; do
    # shellcheck disable=SC2086 # the flags are words
    "$CXX" $CXXFLAGS -std=c++17 -I"$source" -c "$source/hwy/$file.cc" -o "$prefix/build/highway/$file.o"
    objects+=("$prefix/build/highway/$file.o")
  done
  rm -f "$prefix/lib/libhwy.a"
  "$AR" rcsD "$prefix/lib/libhwy.a" "${objects[@]}"
  (cd "$source" && find hwy -name '*.h' -not -path '*/tests/*' -exec cp --parents {} "$prefix/include" \;)
}

for library in "$@"; do
  if [ ! -f "$prefix/.$library" ]; then
    "build_$library"
    touch "$prefix/.$library"
  fi
done
