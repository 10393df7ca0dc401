# The static Linux builds (scripts/build-static.sh): programs that run on
# any Linux desktop of the same processor, needing only glibc and libX11.
# SDL2, libxmp and Highway, which Debian ships no fitting archive of (its
# libSDL2.a links X11, ALSA, PulseAudio and Wayland in place of loading
# them), come built from Debian's sources; FreeType, fontconfig, libpng and
# what they stand on are Debian's static archives. SDL2 loads the desktop's
# X11, Wayland, OpenGL and sound libraries itself at run time.
include(cmake/ThirdParty.cmake)
# No path of this machine's in the libraries' code (the preset's prefix
# map): a build elsewhere makes the same bytes.
velkarion_third_party(C_FLAGS "-O2 ${CMAKE_C_FLAGS}" CXX_FLAGS "-O2 ${CMAKE_CXX_FLAGS}"
  LIBRARIES sdl2 libxmp highway)

# The one shared library beside glibc: our window code calls Xlib itself.
find_package(PkgConfig REQUIRED)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# From here on every library found is an archive.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
find_package(SDL2 REQUIRED CONFIG PATHS ${VELKARION_THIRD_PARTY} NO_DEFAULT_PATH)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(EXPAT REQUIRED)
find_library(VELKARION_BROTLIDEC brotlidec REQUIRED)
find_library(VELKARION_BROTLICOMMON brotlicommon REQUIRED)
# Debian's FreeType reads PNG and Brotli-compressed faces; fontconfig parses
# its XML with expat. Their archives do not say so themselves.
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  PNG::PNG ${VELKARION_BROTLIDEC} ${VELKARION_BROTLICOMMON})
set_property(TARGET Fontconfig::Fontconfig APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  Freetype::Freetype EXPAT::EXPAT)

velkarion_third_party_library(Static::Xmp libxmp.a)
velkarion_third_party_library(Static::Hwy libhwy.a)

set(VELKARION_PLATFORM_DEPENDENCIES
  SDL2::SDL2-static Freetype::Freetype Fontconfig::Fontconfig Static::Xmp Static::Hwy PkgConfig::X11)

# The C++ runtime linked in; no library named that nothing calls; symbols
# stripped.
add_link_options(-static-libstdc++ -static-libgcc -Wl,--as-needed -s)
