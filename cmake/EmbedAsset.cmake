# velkarion_embed(<target> <symbol> <input file> [WRITABLE])
#
# Turns a file into a C++ byte array named <symbol> (and <symbol>Size) that
# is compiled into <target>. The bytes come from the file at build time, never
# from hand-edited source. WRITABLE leaves the array in writable memory for a
# caller that converts the data in place.
function(velkarion_embed target symbol input)
  cmake_parse_arguments(EMBED "WRITABLE" "" "" ${ARGN})
  if(EMBED_WRITABLE)
    set(mode writable)
  else()
    set(mode const)
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND embed_bytes ${input} ${output} ${symbol} ${mode}
    DEPENDS embed_bytes ${input}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
