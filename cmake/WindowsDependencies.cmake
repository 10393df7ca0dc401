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
# libxmp with the same arithmetic as the program (for 32-bit, SSE2:
# cmake/X86Sse2.cmake).
include(cmake/ThirdParty.cmake)
velkarion_third_party(C_FLAGS "-O2 ${CMAKE_C_FLAGS}" CXX_FLAGS "-O2 ${CMAKE_CXX_FLAGS}" LIBRARIES libxmp)
velkarion_third_party_library(Windows::Xmp libxmp.a)
set_target_properties(Windows::Xmp PROPERTIES INTERFACE_COMPILE_DEFINITIONS BUILDING_STATIC)
set(VELKARION_PLATFORM_DEPENDENCIES Windows::Xmp)

# Programs that need nothing beside Windows itself: the C++ runtime and
# the thread library linked in, symbols stripped; no link time in the
# header, so the same sources give the same exe.
add_link_options(-static -static-libgcc -static-libstdc++ -s -Wl,--no-insert-timestamp)
