cmake_minimum_required(VERSION 3.25)
# Fails unless the manual page PAGE (as installed, compressed) renders
# without a warning, as lintian checks it, and names PROGRAM in its NAME
# section.
set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANROFFSEQ} "")
set(ENV{MANWIDTH} 80)
execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z ${PAGE}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${PAGE}: man exited with ${status}:\n${warnings}")
endif()
execute_process(COMMAND ${MAN} -P cat -l ${PAGE}
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${PAGE}: man exited with ${status}:\n${warnings}")
endif()
if(NOT text MATCHES "\nNAME\n +${PROGRAM} +- ")
    message(FATAL_ERROR "${PAGE}: no NAME line for ${PROGRAM} in\n${text}")
endif()
