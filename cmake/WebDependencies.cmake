# The web build (Emscripten; scripts/build-web.sh): the libraries the
# platform layer stands on, built for WebAssembly from Debian's sources.
set(VELKARION_WEB_DEPS "" CACHE PATH "FreeType, libxmp and Highway built for WebAssembly")
if(NOT IS_DIRECTORY "${VELKARION_WEB_DEPS}/lib")
  message(FATAL_ERROR "The web build needs VELKARION_WEB_DEPS (see scripts/build-web.sh)")
endif()

function(velkarion_web_library target file)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${VELKARION_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
velkarion_web_library(Web::FreeType libfreetype.a ${VELKARION_WEB_DEPS}/include/freetype2)
velkarion_web_library(Web::Xmp libxmp.a ${VELKARION_WEB_DEPS}/include)
velkarion_web_library(Web::Hwy libhwy.a ${VELKARION_WEB_DEPS}/include)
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
