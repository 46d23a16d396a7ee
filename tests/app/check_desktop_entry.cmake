cmake_minimum_required(VERSION 3.25)
# Fails unless the desktop entry ENTRY starts EXECUTABLE with the folder it
# is given (a folder dropped on its launcher), or asking for one when it is
# started from the menu, claims no file type, is listed, names it as its
# StartupWMClass, is titled with the application's title and found by the
# project's name in English and in Russian (Keywords); and unless its
# action "tags" starts EXECUTABLE the same way with --tags, under a name in
# English and one in Russian.
file(READ "${ENTRY}" content)
set(content "\n${content}\n")

# The [Desktop Entry] group, up to the first action's group.
string(FIND "${content}" "\n[Desktop Action " actions_at)
if(actions_at LESS 0)
    message(FATAL_ERROR "${ENTRY}: no [Desktop Action ...] group")
endif()
string(SUBSTRING "${content}" 0 ${actions_at} entry)
set(entry "${entry}\n")
if(NOT entry MATCHES "^\n\\[Desktop Entry\\]\n")
    message(FATAL_ERROR "${ENTRY}: the file does not start with [Desktop Entry]")
endif()

set(expected
    "Name=Borvek iTunes ver 1.1"
    "Exec=${EXECUTABLE} --choose %f"
    "StartupWMClass=${EXECUTABLE}"
    "Icon=${EXECUTABLE}")
foreach(line IN LISTS expected)
    string(FIND "${entry}" "\n${line}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "${ENTRY}: no line \"${line}\" in [Desktop Entry]")
    endif()
endforeach()
# Menus that search only Name, GenericName and Keywords find the entry by
# the project's name, which its title does not hold.
foreach(key Keywords Keywords[ru])
    string(REGEX REPLACE "([][])" "\\\\\\1" pattern "${key}")
    if(NOT entry MATCHES "\n${pattern}=([^\n]*)\n")
        message(FATAL_ERROR "${ENTRY}: no line ${key}= in [Desktop Entry]")
    endif()
    set(keywords "${CMAKE_MATCH_1}")
    foreach(keyword Drumo "Drumo iTunesdb")
        string(FIND ";${keywords}" ";${keyword};" at)
        if(at LESS 0)
            message(FATAL_ERROR "${ENTRY}: ${key} does not hold \"${keyword}\": ${keywords}")
        endif()
    endforeach()
endforeach()
# A file type of its own would make it the default opener of folders on a
# desktop without one; the file managers' actions offer it instead.
if(content MATCHES "\n(MimeType=[^\n]*)")
    message(FATAL_ERROR "${ENTRY}: \"${CMAKE_MATCH_1}\": folders must keep their own opener")
endif()
if(content MATCHES "\n(NoDisplay=true|Hidden=true)\n")
    message(FATAL_ERROR "${ENTRY}: \"${CMAKE_MATCH_1}\": the menu and Open With must list it")
endif()

# The action that lists the songs under their tags: named in the entry's
# Actions (a group that is not named there is ignored), and asking for the
# card's folder as the entry itself does.
if(NOT entry MATCHES "\nActions=([^\n]*)\n")
    message(FATAL_ERROR "${ENTRY}: no Actions line in [Desktop Entry]")
endif()
string(REPLACE ";" "\n" actions "\n${CMAKE_MATCH_1}\n")
string(FIND "${actions}" "\ntags\n" at)
if(at LESS 0)
    message(FATAL_ERROR "${ENTRY}: the Actions line does not name the action \"tags\"")
endif()
set(header "\n[Desktop Action tags]\n")
string(FIND "${content}" "${header}" at)
if(at LESS 0)
    message(FATAL_ERROR "${ENTRY}: no group [Desktop Action tags]")
endif()
string(LENGTH "${header}" length)
math(EXPR at "${at} + ${length} - 1")
string(SUBSTRING "${content}" ${at} -1 action)
string(FIND "${action}" "\n[" end)
if(end GREATER_EQUAL 0)
    string(SUBSTRING "${action}" 0 ${end} action)
endif()
set(action "${action}\n")
string(FIND "${action}" "\nExec=${EXECUTABLE} --choose --tags %f\n" at)
if(at LESS 0)
    message(FATAL_ERROR "${ENTRY}: [Desktop Action tags] has no line "
        "\"Exec=${EXECUTABLE} --choose --tags %f\"")
endif()
if(NOT action MATCHES "\nName=([^\n]+)\n")
    message(FATAL_ERROR "${ENTRY}: [Desktop Action tags] has no Name")
endif()
set(name "${CMAKE_MATCH_1}")
if(NOT action MATCHES "\nName\\[ru\\]=([^\n]+)\n")
    message(FATAL_ERROR "${ENTRY}: [Desktop Action tags] has no Russian name (Name[ru])")
endif()
if(CMAKE_MATCH_1 STREQUAL name)
    message(FATAL_ERROR "${ENTRY}: [Desktop Action tags]: Name[ru] is the English name")
endif()
