# Writes the papyra manual page from the program's own --help text.
# Usage: cmake -DPROGRAM=... -DVERSION=... -DOUTPUT=... -P ManPage.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "papyra --help failed (${result})")
endif()
# roff: backslashes are escaped, and no line may start with a control character.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE ${OUTPUT} ".TH PAPYRA 1 \"\" \"Papyra ${VERSION}\" \"User Commands\"
.SH NAME
papyra \\- command-line tool of the Papyra wallpaper suite
.SH SYNOPSIS
.B papyra
.I VERB
.RI [ ARGS ...]
.SH DESCRIPTION
.nf
${help}.fi
")
