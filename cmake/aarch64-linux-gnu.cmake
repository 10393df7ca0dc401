# Cross build for ARM64 (aarch64) with Debian's cross compiler and the arm64
# multiarch -dev packages (scripts/test-arm64.sh installs both).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# pkgconf:arm64 reads the arm64 .pc files under /usr/lib/aarch64-linux-gnu.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")

# Build-time tools, tests and test discovery run through qemu-user, named
# here so that nothing depends on binfmt_misc being set up.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64)
