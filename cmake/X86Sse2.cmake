# 32-bit x86 computes floating point with SSE2, as every other target does,
# not with the x87 unit, whose 80-bit registers would round some values
# differently: the frames and the song come out the same on every target.
# (Set, not appended: CMake reads a toolchain file more than once.)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
