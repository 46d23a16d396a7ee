cmake_minimum_required(VERSION 3.25)
# Fails unless the desktop entry ENTRY starts EXECUTABLE with the folder it
# is given (a folder opened with it in a file manager, or dropped on its
# launcher), offers it for folders without claiming to be their first
# choice, names it as its StartupWMClass, and is titled with the
# application's title.
file(READ "${ENTRY}" content)
set(content "\n${content}\n")
set(expected
    "Name=Borvek iTunes ver 1.1"
    "Exec=${EXECUTABLE} %f"
    "StartupWMClass=${EXECUTABLE}"
    "Icon=${EXECUTABLE}")
foreach(line IN LISTS expected)
    string(FIND "${content}" "\n${line}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "${ENTRY}: no line \"${line}\"")
    endif()
endforeach()
if(NOT content MATCHES "\nMimeType=inode/directory;?\n")
    message(FATAL_ERROR "${ENTRY}: no line \"MimeType=inode/directory;\"")
endif()
# A preference would make it the folders' default opener in some file
# managers; the user chooses it with Open With instead.
if(content MATCHES "\n(InitialPreference=[^\n]*)")
    message(FATAL_ERROR "${ENTRY}: \"${CMAKE_MATCH_1}\": folders must keep their own opener")
endif()
