# The web build (Emscripten; scripts/build-web.sh): the libraries the
# platform layer stands on, built for WebAssembly from Debian's sources;
# Highway's runtime with WebAssembly SIMD.
include(cmake/ThirdParty.cmake)
velkarion_third_party(C_FLAGS "-O3" CXX_FLAGS "-O3 -msimd128" LIBRARIES freetype libxmp highway)
velkarion_third_party_library(Web::FreeType libfreetype.a ${VELKARION_THIRD_PARTY}/include/freetype2)
velkarion_third_party_library(Web::Xmp libxmp.a)
velkarion_third_party_library(Web::Hwy libhwy.a)
# xmp.h includes emscripten.h inside its extern "C" block under Emscripten,
# which C++ cannot compile; with this it takes its GCC/Clang branch, which
# only marks the calls visible, as the library itself was built.
set_target_properties(Web::Xmp PROPERTIES INTERFACE_COMPILE_DEFINITIONS XMP_SYM_VISIBILITY)
set(VELKARION_PLATFORM_DEPENDENCIES Web::FreeType Web::Xmp Web::Hwy)

# WebAssembly SIMD for the rasteriser's kernels and whatever else
# vectorises; conversions of floats to integers in one instruction, without
# the range checks the first WebAssembly needed; memory.fill and
# memory.copy for clearing and copying buffers. Every browser with SIMD has
# the other two.
add_compile_options(-msimd128 -mnontrapping-fptoint -mbulk-memory)
add_link_options(-mnontrapping-fptoint -mbulk-memory)
