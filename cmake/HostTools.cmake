# The asset tools (embed_bytes, png_to_r5g6b5, logo_layout) run while the
# program is built. A build whose programs this machine cannot run (the
# web page, Windows) takes them from a native build of this project: the
# linux preset's, which the target's script builds first. (The ARM64 build
# runs its own through the emulator its toolchain file names.)
set(VELKARION_HOST_TOOLS "" CACHE PATH "The tools/ folder of a native build, whose asset tools this build runs")
foreach(tool embed_bytes star/png_to_r5g6b5 logo/logo_layout)
  if(NOT EXISTS "${VELKARION_HOST_TOOLS}/${tool}")
    message(FATAL_ERROR "No ${VELKARION_HOST_TOOLS}/${tool}: VELKARION_HOST_TOOLS names a native build's tools/ "
      "with its asset tools built (cmake --build --preset host-tools)")
  endif()
  get_filename_component(name ${tool} NAME)
  add_executable(${name} IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${VELKARION_HOST_TOOLS}/${tool})
endforeach()
