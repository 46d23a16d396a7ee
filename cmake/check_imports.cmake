# Checks that Windows programs import only DLLs that ship with Windows, so
# that copying the .exe alone is enough.
#
#   cmake -DOBJDUMP=<objdump for the target> -DPROGRAMS="a.exe;b.exe" -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)

set(system_dlls
    kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll comctl32.dll
    comdlg32.dll ole32.dll oleaut32.dll uxtheme.dll version.dll shlwapi.dll ntdll.dll)

if(NOT OBJDUMP OR NOT PROGRAMS)
    message(FATAL_ERROR "usage: cmake -DOBJDUMP=... -DPROGRAMS=... -P check_imports.cmake")
endif()

set(failed FALSE)
foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND ${OBJDUMP} -p ${program}
        OUTPUT_VARIABLE dump RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(SEND_ERROR "${OBJDUMP} -p ${program} failed")
        set(failed TRUE)
        continue()
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
    if(NOT lines)
        message(SEND_ERROR "${program}: no imported DLL found in the dump")
        set(failed TRUE)
    endif()
    set(imports "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" lower)
        list(APPEND imports ${dll})
        if(NOT lower IN_LIST system_dlls)
            message(SEND_ERROR "${program} imports ${dll}, which Windows does not ship")
            set(failed TRUE)
        endif()
    endforeach()
    list(JOIN imports ", " shown)
    get_filename_component(name ${program} NAME)
    message(STATUS "${name} imports ${shown}")
endforeach()
if(failed)
    message(FATAL_ERROR "a program needs a DLL that Windows does not ship")
endif()
