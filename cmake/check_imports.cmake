# Checks that Windows programs start on the oldest Windows of their
# architecture: every function they import is in the allow-list with a
# Windows no newer than that one (so only DLLs that ship with Windows are
# named, and copying the .exe alone is enough), and the header's subsystem
# version is that Windows' own.
#
#   cmake -DOBJDUMP=<objdump for the target> -DPROGRAMS="a.exe;b.exe" -DARCH=i686|x86_64
#         -DOLDEST=5.1 -DALLOWED=windows-imports.txt -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)

foreach(variable OBJDUMP PROGRAMS ARCH OLDEST ALLOWED)
    if(NOT ${variable})
        message(FATAL_ERROR "usage: cmake -DOBJDUMP=... -DPROGRAMS=... -DARCH=... -DOLDEST=... "
            "-DALLOWED=... -P check_imports.cmake")
    endif()
endforeach()

# The allow-list: allowed/<dll>/<function> holds its oldest Windows, for
# this architecture.
file(STRINGS ${ALLOWED} rows REGEX "^[^#]")
foreach(row IN LISTS rows)
    string(REGEX MATCHALL "[^ \t]+" fields "${row}")
    list(LENGTH fields count)
    if(count LESS 3 OR count GREATER 4)
        message(FATAL_ERROR "${ALLOWED}: not a row of 3 or 4 columns: ${row}")
    endif()
    list(GET fields 0 dll)
    list(GET fields 1 function)
    list(GET fields 2 version)
    if(count EQUAL 4)
        list(GET fields 3 only)
        if(NOT only STREQUAL ARCH)
            continue()
        endif()
    endif()
    set("allowed/${dll}/${function}" ${version})
endforeach()

set(failed FALSE)
foreach(program IN LISTS PROGRAMS)
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${OBJDUMP} -p ${program}
        OUTPUT_FILE ${name}.imports RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(SEND_ERROR "${OBJDUMP} -p ${program} failed")
        set(failed TRUE)
        continue()
    endif()
    file(STRINGS ${name}.imports lines)

    # "MajorSubsystemVersion 5" and "MinorSubsystemVersion 1".
    set(subsystem "")
    foreach(part Major Minor)
        set(found ${lines})
        list(FILTER found INCLUDE REGEX "^${part}SubsystemVersion")
        string(REGEX REPLACE "^${part}SubsystemVersion[ \t]+" "" number "${found}")
        list(APPEND subsystem "${number}")
    endforeach()
    list(JOIN subsystem "." subsystem)
    if(NOT subsystem STREQUAL OLDEST)
        message(SEND_ERROR "${name}: subsystem version '${subsystem}', expected ${OLDEST}")
        set(failed TRUE)
    endif()

    # The import table: "DLL Name: KERNEL32.dll", then one line a function,
    # "<hint-name RVA> <hint> <name>", until an empty line.
    set(dll "")
    set(imports 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*DLL Name: *([^ \t]+)")
            string(TOLOWER "${CMAKE_MATCH_1}" dll)
        elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([^ \t]+)")
            set(function ${CMAKE_MATCH_1})
            math(EXPR imports "${imports} + 1")
            set(version "${allowed/${dll}/${function}}")
            if(NOT version)
                message(SEND_ERROR "${name} imports ${dll} ${function}, which is not in ${ALLOWED}")
                set(failed TRUE)
            elseif(version VERSION_GREATER OLDEST)
                message(SEND_ERROR "${name} imports ${dll} ${function}, which needs Windows "
                    "${version}: newer than ${OLDEST}, the oldest Windows for ${ARCH}")
                set(failed TRUE)
            endif()
        elseif(line STREQUAL "")
            set(dll "")
        endif()
    endforeach()
    if(imports EQUAL 0)
        message(SEND_ERROR "${name}: no imported function found in the dump")
        set(failed TRUE)
    endif()
    message(STATUS "${name}: ${imports} imported functions, subsystem version ${subsystem}")
endforeach()
if(failed)
    message(FATAL_ERROR "a program would not start on Windows ${OLDEST} (${ARCH})")
endif()
