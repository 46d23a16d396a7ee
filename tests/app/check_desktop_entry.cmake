cmake_minimum_required(VERSION 3.25)
# Fails unless the desktop entry ENTRY starts EXECUTABLE and names it as
# its StartupWMClass, and is titled with the application's title.
file(STRINGS "${ENTRY}" lines)
set(expected
    "Name=Borvek iTunes ver 1.1"
    "Exec=${EXECUTABLE}"
    "StartupWMClass=${EXECUTABLE}"
    "Icon=${EXECUTABLE}")
foreach(line IN LISTS expected)
    if(NOT line IN_LIST lines)
        message(FATAL_ERROR "${ENTRY}: no line \"${line}\"")
    endif()
endforeach()
