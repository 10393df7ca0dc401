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
# they appear in the WebAssembly name section. The optimiser inlines some
# of them (the linker then warns that they match nothing); they are listed
# all the same, for the builds that keep them.
set(VELKARION_PAGE_SUSPENDING_FUNCTIONS
  main EntryRoutine* ComposeFrame* Shutdown* CreateDisplayDevice* OpenMusic* PlayMusic*
  MessageBoxA* PlayerPlaySong* player::StartPlaying*
  platform::d3d8::Device::Present* *CanvasPresenter::Show*
  *PageOutput::Play* *PageBackend::ShowMessageBox*
  platform::web::*)
list(JOIN VELKARION_PAGE_SUSPENDING_FUNCTIONS "','" suspending)
target_link_options(velkarion PRIVATE
  -sENVIRONMENT=web -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
  -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_ADD=['${suspending}']")

set(page_template ${CMAKE_SOURCE_DIR}/platform/web/page/velkarion.html)
set(page ${CMAKE_BINARY_DIR}/velkarion.html)
add_custom_command(
  OUTPUT ${page}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${page_template} -DSCRIPT=$<TARGET_FILE:velkarion> -DOUTPUT=${page}
    -P ${CMAKE_SOURCE_DIR}/cmake/InlineScript.cmake
  DEPENDS velkarion ${page_template} ${CMAKE_SOURCE_DIR}/cmake/InlineScript.cmake
  COMMENT "Writing velkarion.html"
  VERBATIM)
add_custom_target(velkarion_page ALL DEPENDS ${page})
