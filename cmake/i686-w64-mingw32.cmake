# Cross build for 32-bit Windows with Debian's MinGW-w64 (the Win32 thread
# model, like the 64-bit build); scripts/build-windows.sh installs it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/X86Sse2.cmake)
# Windows calls back (the window procedure, a thread's start) with the
# stack aligned to 4 bytes only: code that keeps SSE values on the stack
# aligns it itself.
string(APPEND CMAKE_C_FLAGS_INIT " -mincoming-stack-boundary=2")
string(APPEND CMAKE_CXX_FLAGS_INIT " -mincoming-stack-boundary=2")
