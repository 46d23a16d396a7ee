# drumo_program_path(TARGET DEFINITION PROGRAM)
#
# Tells TARGET's sources where the program built by the target PROGRAM lies,
# as the string DEFINITION: on Linux its full path; on Windows its path
# relative to TARGET's own folder, with "\" between the names, to be joined to
# the running program's folder (the build machine's paths mean nothing under
# Wine, nor on the Windows machine the build is copied to). TARGET is built
# after PROGRAM.
function(drumo_program_path target definition program)
    if(DRUMO_PLATFORM STREQUAL "win32")
        get_target_property(folder ${program} RUNTIME_OUTPUT_DIRECTORY)
        if(NOT folder)
            get_target_property(folder ${program} BINARY_DIR)
        endif()
        get_target_property(from ${target} BINARY_DIR)
        file(RELATIVE_PATH relative ${from} ${folder}/${program}${CMAKE_EXECUTABLE_SUFFIX})
        string(REPLACE "/" "\\\\" relative "${relative}")
        target_compile_definitions(${target} PRIVATE ${definition}="${relative}")
    else()
        target_compile_definitions(${target} PRIVATE ${definition}="$<TARGET_FILE:${program}>")
    endif()
    add_dependencies(${target} ${program})
endfunction()
