# The third-party libraries a target needs built (the static Linux
# programs, the page, the Windows exes), made by the one recipe,
# scripts/third-party.sh, with this build's own compilers while it is
# configured, once, into <build>/third-party.
set(VELKARION_THIRD_PARTY ${CMAKE_BINARY_DIR}/third-party)

# velkarion_third_party(C_FLAGS <flags> CXX_FLAGS <flags> LIBRARIES <name>...)
function(velkarion_third_party)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "C_FLAGS;CXX_FLAGS" "LIBRARIES")
  execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpmachine
    OUTPUT_VARIABLE host OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  message(STATUS "Third-party libraries for ${host}: ${arg_LIBRARIES} (made once; see ${CMAKE_BINARY_DIR}/third-party.log)")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
      CC=${CMAKE_C_COMPILER} CXX=${CMAKE_CXX_COMPILER} AR=${CMAKE_AR} HOST=${host}
      "TOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}" "CFLAGS=${arg_C_FLAGS}" "CXXFLAGS=${arg_CXX_FLAGS}"
      ${PROJECT_SOURCE_DIR}/scripts/third-party.sh ${VELKARION_THIRD_PARTY} ${arg_LIBRARIES}
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/third-party.log ERROR_FILE ${CMAKE_BINARY_DIR}/third-party.log
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Building ${arg_LIBRARIES} failed (${status}); see ${CMAKE_BINARY_DIR}/third-party.log")
  endif()
endfunction()

# velkarion_third_party_library(<target> <archive> [<include folder>...])
# An archive the recipe built, as a target to link; its headers in
# <prefix>/include unless the folders are named.
function(velkarion_third_party_library target archive)
  set(includes ${ARGN})
  if(NOT includes)
    set(includes ${VELKARION_THIRD_PARTY}/include)
  endif()
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${VELKARION_THIRD_PARTY}/lib/${archive}
    INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()
