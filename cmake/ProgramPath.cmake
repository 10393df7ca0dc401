# velkarion_program_path(<variable> <target>)
#
# Sets <variable> to the path a test starts the program <target> by, as a
# child process. That is the program itself, except in a cross build with
# an emulator (cmake/aarch64-linux-gnu.cmake): this machine's kernel cannot
# start the target's binary without binfmt_misc, so the path is then a
# launcher script, written at generate time, that runs it through the
# emulator with the same arguments.
function(velkarion_program_path variable target)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${variable} $<TARGET_FILE:${target}> PARENT_SCOPE)
    return()
  endif()
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  set(launcher ${CMAKE_CURRENT_BINARY_DIR}/emulated/${target})
  file(GENERATE OUTPUT ${launcher}
    CONTENT "#!/bin/sh\nexec ${emulator} $<TARGET_FILE:${target}> \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${variable} ${launcher} PARENT_SCOPE)
endfunction()
