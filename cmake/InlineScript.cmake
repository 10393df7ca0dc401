# cmake -DTEMPLATE=<page> -DSCRIPT=<script> -DVERSION=<version> -DOUTPUT=<page>
#       -P InlineScript.cmake
#
# Writes the page with the script in place of the template's one line
# "@VELKARION_SCRIPT@", so the page needs no other file, and the version
# in place of "@VELKARION_VERSION@".
file(READ ${TEMPLATE} page)
string(FIND "${page}" "@VELKARION_VERSION@" version_slot)
if(version_slot EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no @VELKARION_VERSION@")
endif()
string(REPLACE "@VELKARION_VERSION@" "${VERSION}" page "${page}")
file(READ ${SCRIPT} script)
# The script goes inside a <script> element: text that would end the
# element early would break the page.
string(FIND "${script}" "</script" early_end)
if(NOT early_end EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds </script and cannot be inlined")
endif()
string(FIND "${page}" "@VELKARION_SCRIPT@" slot)
if(slot EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no @VELKARION_SCRIPT@")
endif()
string(SUBSTRING "${page}" 0 ${slot} before)
math(EXPR after_start "${slot} + 18")
string(SUBSTRING "${page}" ${after_start} -1 after)
file(WRITE ${OUTPUT} "${before}${script}${after}")
