# The intro as one web page: the velkarion program linked as a script with
# its WebAssembly inside (SINGLE_FILE), put into our page template as one
# file, velkarion.html, that needs nothing beside it.
#
# Asyncify lets the program's own loop stay as it is: it is suspended
# where the page waits (the next animation frame after Present, the start
# prompt before the music plays, a message box) and resumed by the browser.
# Only the functions on those paths are instrumented; the calls through
# pointers (the rasteriser's kernels among them) are taken never to
# suspend, which keeps the hot paths as fast as without Asyncify. Names as
# they appear in the WebAssembly name section.
#
# A name that matches nothing (a function renamed) would leave its path
# uninstrumented and the page broken at run time: the link fails on it.
# The optimiser inlines the second list's into their callers (the linker
# then warns that they match nothing); they are listed all the same, for
# the builds that keep them.
set(VELKARION_PAGE_SUSPENDING_FUNCTIONS
  main Shutdown* MessageBoxA*
  platform::d3d8::Device::Present* *CanvasPresenter::Show*
  *PageOutput::Play* *PageBackend::ShowMessageBox*)
set(VELKARION_PAGE_INLINED_SUSPENDING_FUNCTIONS
  EntryRoutine* ComposeFrame* CreateDisplayDevice* OpenMusic* PlayMusic*
  PlayerPlaySong* player::StartPlaying* platform::web::*)
# The linker cannot hold the second list to anything, so the sources do: each
# name there must still be a function (or, ending in ::, a namespace) of ours.
file(GLOB_RECURSE page_sources ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/music/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/*.cpp)
set(page_source_text "")
foreach(source ${page_sources})
  file(READ ${source} text)
  string(APPEND page_source_text "${text}")
endforeach()
foreach(name ${VELKARION_PAGE_INLINED_SUSPENDING_FUNCTIONS})
  string(REGEX REPLACE "\\*$" "" stem "${name}")
  if(stem MATCHES "^(.*)::$")
    set(declaration "namespace ${CMAKE_MATCH_1} {")
  else()
    string(REGEX REPLACE ".*::" "" function "${stem}")
    set(declaration " ${function}(")
  endif()
  string(FIND "${page_source_text}" "${declaration}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}, listed as suspending for Asyncify, names nothing in the sources")
  endif()
endforeach()

list(JOIN VELKARION_PAGE_SUSPENDING_FUNCTIONS "','" suspending)
list(JOIN VELKARION_PAGE_INLINED_SUSPENDING_FUNCTIONS "','" inlined)
list(JOIN VELKARION_PAGE_INLINED_SUSPENDING_FUNCTIONS " " may_be_missing)
target_link_options(velkarion PRIVATE
  -sENVIRONMENT=web -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
  -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_ADD=['${suspending}','${inlined}']")
set_target_properties(velkarion PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/asyncify_checked_link.sh;${may_be_missing}")

set(page_template ${CMAKE_SOURCE_DIR}/platform/backend/page/velkarion.html)
set(page ${CMAKE_BINARY_DIR}/velkarion.html)
add_custom_command(
  OUTPUT ${page}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${page_template} -DSCRIPT=$<TARGET_FILE:velkarion>
    -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page}
    -P ${CMAKE_SOURCE_DIR}/cmake/InlineScript.cmake
  DEPENDS velkarion ${page_template} ${CMAKE_SOURCE_DIR}/cmake/InlineScript.cmake
  COMMENT "Writing velkarion.html"
  VERBATIM)
add_custom_target(velkarion_page ALL DEPENDS ${page})
