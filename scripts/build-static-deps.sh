#!/usr/bin/env bash
# scripts/build-static-deps.sh DEPS [HOST]
#
# Builds the static libraries of the static Linux builds into DEPS (lib/,
# include/), from Debian's own source packages (scripts/debian-source.sh),
# each once: SDL2, libxmp and Highway, which Debian ships no static archive
# of that fits (its libSDL2.a links X11, ALSA, PulseAudio and Wayland in
# place of loading them). HOST is the GNU triplet to cross-build for
# (aarch64-linux-gnu); none builds for this machine. FreeType, fontconfig,
# libpng and the rest are Debian's own static archives, linked as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$(realpath -m "$1")
host=${2:-}
jobs=$(nproc)
mkdir -p "$deps"

if [ -n "$host" ]; then
  cc=$host-gcc cxx=$host-g++ ar=$host-ar
  cmake_cross=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/$host.cmake")
  configure_cross=(--host="$host")
else
  cc=gcc cxx=g++ ar=ar cmake_cross=() configure_cross=()
fi
# No path of this machine's in the libraries' code: a build elsewhere makes
# the same bytes.
flags="-O2 -ffile-prefix-map=$root=."

source_dir() { find "$deps/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

if [ ! -f "$deps/.sources" ]; then
  rm -rf "$deps/src"
  scripts/debian-source.sh "$deps/src" libsdl2 libxmp highway
  touch "$deps/.sources"
fi

if [ ! -f "$deps/.sdl2" ]; then
  # Upstream's defaults for a desktop: X11, Wayland, OpenGL, ALSA,
  # PulseAudio and PipeWire, each loaded at run time from what the machine
  # has; the dummy and disk drivers for the tests. Nothing else of sound or
  # video, and no libsamplerate, so that every machine converts alike.
  rm -rf "$deps/build/sdl2"
  cmake -S "$(source_dir libsdl2)" -B "$deps/build/sdl2" "${cmake_cross[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
    -DCMAKE_C_FLAGS="$flags" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_CCACHE=OFF \
    -DSDL_X11=ON -DSDL_X11_SHARED=ON -DSDL_WAYLAND=ON -DSDL_WAYLAND_SHARED=ON \
    -DSDL_ALSA=ON -DSDL_ALSA_SHARED=ON -DSDL_PULSEAUDIO=ON -DSDL_PULSEAUDIO_SHARED=ON \
    -DSDL_PIPEWIRE=ON -DSDL_PIPEWIRE_SHARED=ON \
    -DSDL_OSS=OFF -DSDL_JACK=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_SNDIO=OFF \
    -DSDL_KMSDRM=OFF -DSDL_RPI=OFF -DSDL_VIVANTE=OFF -DSDL_LIBSAMPLERATE=OFF
  cmake --build "$deps/build/sdl2" -j"$jobs"
  cmake --install "$deps/build/sdl2"
  touch "$deps/.sdl2"
fi

if [ ! -f "$deps/.libxmp" ]; then
  # Its makefiles build only inside the source tree: a copy of it, then.
  rm -rf "$deps/build/libxmp"
  mkdir -p "$deps/build"
  cp -r "$(source_dir libxmp)" "$deps/build/libxmp"
  (cd "$deps/build/libxmp" &&
    ./configure "${configure_cross[@]}" --prefix="$deps" --enable-static --disable-shared \
      CC="$cc" CFLAGS="$flags" &&
    make -j"$jobs" && make install)
  touch "$deps/.libxmp"
fi

if [ ! -f "$deps/.highway" ]; then
  # Highway is headers plus a small runtime (target detection, aborts,
  # aligned allocation); its own build would make its tests too.
  hwy_src=$(source_dir highway)
  rm -rf "$deps/build/highway" "$deps/include/hwy" "$deps/lib/libhwy.a"
  mkdir -p "$deps/build/highway" "$deps/include" "$deps/lib"
  objects=()
  for source in targets aligned_allocator per_target print; do
    "$cxx" $flags -std=c++17 -I"$hwy_src" -c "$hwy_src/hwy/$source.cc" -o "$deps/build/highway/$source.o"
    objects+=("$deps/build/highway/$source.o")
  done
  "$ar" rcsD "$deps/lib/libhwy.a" "${objects[@]}"
  (cd "$hwy_src" && find hwy -name '*.h' -not -path '*/tests/*' -exec cp --parents {} "$deps/include" \;)
  touch "$deps/.highway"
fi
