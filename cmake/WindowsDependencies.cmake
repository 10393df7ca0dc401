# The Windows build (MinGW-w64; scripts/build-windows.sh): the system's
# own Win32, Direct3D 8 and GDI are the platform layer, with our module
# player on libxmp, built for Windows from Debian's source.
set(VELKARION_LIBXMP "" CACHE PATH "The install prefix of libxmp built for Windows")
if(NOT EXISTS "${VELKARION_LIBXMP}/lib/libxmp.a")
  message(FATAL_ERROR "The Windows build needs VELKARION_LIBXMP (see scripts/build-windows.sh)")
endif()
add_library(Windows::Xmp STATIC IMPORTED)
set_target_properties(Windows::Xmp PROPERTIES
  IMPORTED_LOCATION ${VELKARION_LIBXMP}/lib/libxmp.a
  INTERFACE_INCLUDE_DIRECTORIES ${VELKARION_LIBXMP}/include
  INTERFACE_COMPILE_DEFINITIONS BUILDING_STATIC)
set(VELKARION_PLATFORM_DEPENDENCIES Windows::Xmp)

# Programs that need nothing beside Windows itself: the C++ runtime and
# the thread library linked in, symbols stripped.
add_link_options(-static -static-libgcc -static-libstdc++ -s)
