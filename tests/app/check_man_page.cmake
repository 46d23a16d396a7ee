cmake_minimum_required(VERSION 3.25)
# Fails unless the manual page PAGE (as installed, compressed) renders
# without a warning, as lintian checks it, and names PROGRAM in its NAME
# section, headed HEADING (NAME unless given: a translation heads it in its
# own language).
#
# With ENGLISH (the English page of the same program, for a translation):
# fails unless PAGE names every option that ENGLISH names, and nothing of
# the source's @VARIABLES@ is left unsubstituted in either.
#
# With MAN_TREE (the folder that holds man1/ and the languages' folders, as
# installed) and LOCALE: fails unless man, searching MAN_TREE under LOCALE
# (compiled into LOCPATH when given), picks PAGE for PROGRAM.
if(NOT DEFINED HEADING)
    set(HEADING NAME)
endif()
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
if(NOT text MATCHES "\n${HEADING}\n +${PROGRAM} +- ")
    message(FATAL_ERROR "${PAGE}: no ${HEADING} line for ${PROGRAM} in\n${text}")
endif()

# The options a page's source names: --long ones and -x ones, as written in
# roff (\-\-tags, \-C).
function(page_source page out)
    execute_process(COMMAND gzip -dc ${page} OUTPUT_VARIABLE source RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${page}: gzip -dc exited with ${status}")
    endif()
    set(${out} "${source}" PARENT_SCOPE)
endfunction()
function(page_options source out)
    string(REGEX MATCHALL "[ [(](\\\\-\\\\-[a-z][a-z\\\\-]*|\\\\-[a-zA-Z])[] ,=\n|)]" found "${source}")
    set(options "")
    foreach(option IN LISTS found)
        string(REGEX REPLACE "^.(.*).$" "\\1" option "${option}")
        string(REPLACE "\\-" "-" option "${option}")
        list(APPEND options "${option}")
    endforeach()
    list(REMOVE_DUPLICATES options)
    list(SORT options)
    set(${out} "${options}" PARENT_SCOPE)
endfunction()
if(DEFINED ENGLISH)
    page_source(${PAGE} translated)
    page_source(${ENGLISH} english)
    foreach(source IN ITEMS translated english)
        if(${source} MATCHES "@[A-Z_]+@")
            message(FATAL_ERROR "${PAGE}: ${CMAKE_MATCH_0} is left in the ${source} page")
        endif()
    endforeach()
    page_options("${english}" english_options)
    page_options("${translated}" translated_options)
    if(english_options STREQUAL "")
        message(FATAL_ERROR "${ENGLISH}: no option found")
    endif()
    set(missing "")
    foreach(option IN LISTS english_options)
        if(NOT option IN_LIST translated_options)
            list(APPEND missing "${option}")
        endif()
    endforeach()
    if(NOT missing STREQUAL "")
        message(FATAL_ERROR "${PAGE}: the options ${missing} of ${ENGLISH} are not described")
    endif()
endif()

if(DEFINED MAN_TREE)
    set(ENV{LC_ALL} "")
    set(ENV{LC_MESSAGES} "")
    set(ENV{LANGUAGE} "")
    set(ENV{LANG} ${LOCALE})
    if(DEFINED LOCPATH)
        set(ENV{LOCPATH} ${LOCPATH})
    endif()
    # man -M searches no language's folder; MANPATH is searched as the
    # folders found from PATH are.
    set(ENV{MANPATH} ${MAN_TREE})
    execute_process(COMMAND ${MAN} -w ${PROGRAM}
        RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE warnings
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT found STREQUAL PAGE)
        message(FATAL_ERROR "man -w ${PROGRAM} under LANG=${LOCALE} in ${MAN_TREE} "
            "exited with ${status} and found \"${found}\", not ${PAGE}:\n${warnings}")
    endif()
endif()
