# cmake -DTEMPLATE=<page> -DSCRIPT=<script> -DOUTPUT=<page> -P InlineScript.cmake
#
# Writes the page with the script in place of the template's one line
# "@VELKARION_SCRIPT@", so the page needs no other file.
file(READ ${TEMPLATE} page)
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
