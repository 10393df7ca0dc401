# The Windows builds (MinGW-w64; scripts/build-windows.sh): the system's
# own Win32, Direct3D 8 and GDI are the platform layer, with our module
# player on libxmp, built for Windows from Debian's source.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VELKARION_WINDOWS_ARCH x64)
else()
  set(VELKARION_WINDOWS_ARCH x86)
endif()

# Windows XP SP3 and later: the headers then declare nothing newer, and
# scripts/windows-imports.sh holds what the exes import to that version.
add_compile_definitions(_WIN32_WINNT=0x0501)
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
# the thread library linked in, symbols stripped; no link time in the
# header, so the same sources give the same exe.
add_link_options(-static -static-libgcc -static-libstdc++ -s -Wl,--no-insert-timestamp)
