# Cross build for 32-bit x86 Linux with Debian's cross compiler and the
# i386 multiarch -dev packages (scripts/test-i686.sh installs both). It
# holds the 32-bit arithmetic of the 32-bit Windows build to the other
# targets' frames and song, on a machine that runs no 32-bit Windows.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
include(${CMAKE_CURRENT_LIST_DIR}/X86Sse2.cmake)

# pkgconf:i386 reads the i386 .pc files under /usr/lib/i386-linux-gnu.
set(PKG_CONFIG_EXECUTABLE i686-linux-gnu-pkg-config CACHE FILEPATH "")

# Build-time tools, tests and test discovery run through qemu-user, named
# here so that nothing depends on binfmt_misc being set up.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-i386)
