# The two programs load no TagLib (only the tag reader does): readelf -d
# names no libtag among what either needs, and ldd of the command line
# lists neither libtag nor libz (the window's Qt needs libz itself).
#
#   cmake -DREADELF=… -DLDD=… -DWINDOW=… -DCLI=… -P check_no_taglib.cmake
foreach(program IN ITEMS ${WINDOW} ${CLI})
    execute_process(COMMAND ${READELF} -d ${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
    if(failed OR NOT dynamic MATCHES "NEEDED")
        message(FATAL_ERROR "readelf -d ${program} failed")
    endif()
    if(dynamic MATCHES "libtag")
        message(SEND_ERROR "${program} needs TagLib:\n${dynamic}")
    endif()
endforeach()
execute_process(COMMAND ${LDD} ${CLI} OUTPUT_VARIABLE loaded RESULT_VARIABLE failed)
if(failed OR NOT loaded MATCHES "libc\\.so")
    message(FATAL_ERROR "ldd ${CLI} failed")
endif()
if(loaded MATCHES "libtag|libz\\.")
    message(SEND_ERROR "${CLI} loads TagLib or zlib:\n${loaded}")
endif()
