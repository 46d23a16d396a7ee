cmake_minimum_required(VERSION 3.25)
# Fails unless the desktop entry ENTRY starts EXECUTABLE with the folder it
# is given (a folder dropped on its launcher), or asking for one when it is
# started from the menu, claims no file type, is listed, names it as its
# StartupWMClass, and is titled with the application's title.
file(READ "${ENTRY}" content)
set(content "\n${content}\n")
set(expected
    "Name=Borvek iTunes ver 1.1"
    "Exec=${EXECUTABLE} --choose %f"
    "StartupWMClass=${EXECUTABLE}"
    "Icon=${EXECUTABLE}")
foreach(line IN LISTS expected)
    string(FIND "${content}" "\n${line}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "${ENTRY}: no line \"${line}\"")
    endif()
endforeach()
# A file type of its own would make it the default opener of folders on a
# desktop without one; the file managers' actions offer it instead.
if(content MATCHES "\n(MimeType=[^\n]*)")
    message(FATAL_ERROR "${ENTRY}: \"${CMAKE_MATCH_1}\": folders must keep their own opener")
endif()
if(content MATCHES "\n(NoDisplay=true|Hidden=true)\n")
    message(FATAL_ERROR "${ENTRY}: \"${CMAKE_MATCH_1}\": the menu and Open With must list it")
endif()
