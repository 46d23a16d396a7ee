cmake_minimum_required(VERSION 3.25)
# Makes the Debian package of the build in BUILD_DIR with CPack in OUT_DIR
# and fails when lintian reports an error in it, or when its launchers or
# manual pages are not as below.
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
    WORKING_DIRECTORY ${OUT_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages ${OUT_DIR}/*.deb)
list(LENGTH packages count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack exited with ${status} and made ${count} packages:\n${output}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error ${packages}
    RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("${report}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian exited with ${status} on ${packages}")
endif()

# Installed by the package into /usr/bin, the program is on every PATH: the
# menu entry and the file managers' actions start it by its bare name, and
# the manual pages are there in English and in Russian.
set(root ${OUT_DIR}/root)
execute_process(COMMAND ${DPKG_DEB} -x ${packages} ${root} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x exited with ${status} on ${packages}")
endif()
# The tag reader, the only program that loads TagLib, lies where the two
# programs look for it, and the package depends on TagLib's for it.
if(NOT EXISTS ${root}/usr/libexec/drumo-itunesdb/drumo-itunesdb-tags)
    message(FATAL_ERROR "the package has no /usr/libexec/drumo-itunesdb/drumo-itunesdb-tags")
endif()
execute_process(COMMAND ${DPKG_DEB} -f ${packages} Depends OUTPUT_VARIABLE depends
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT depends MATCHES "(^|, )libtag1v5( |,|$)")
    message(FATAL_ERROR "the package does not depend on libtag1v5: ${depends}")
endif()

foreach(launcher
        applications/drumo-itunesdb.desktop
        file-manager/actions/drumo-itunesdb.desktop
        kio/servicemenus/drumo-itunesdb.desktop
        nemo/actions/drumo-itunesdb.nemo_action)
    set(file ${root}/usr/share/${launcher})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "the package has no /usr/share/${launcher}")
    endif()
    file(STRINGS ${file} execs REGEX "^Exec=")
    if(execs STREQUAL "")
        message(FATAL_ERROR "/usr/share/${launcher} in the package has no Exec line")
    endif()
    foreach(exec IN LISTS execs)
        if(NOT exec MATCHES "^Exec=drumo-itunesdb ")
            message(FATAL_ERROR "/usr/share/${launcher} in the package: \"${exec}\" "
                "does not start drumo-itunesdb by its bare name")
        endif()
    endforeach()
endforeach()
# The desktop's caches are shared with every other package and made by the
# system's triggers: one shipped in the package would go with its removal.
file(GLOB_RECURSE caches ${root}/mimeinfo.cache ${root}/icon-theme.cache)
if(caches)
    message(FATAL_ERROR "the package holds shared caches: ${caches}")
endif()
foreach(page
        man1/drumo-itunesdb.1.gz man1/drumo-itunesdb-cli.1.gz
        ru/man1/drumo-itunesdb.1.gz ru/man1/drumo-itunesdb-cli.1.gz)
    if(NOT EXISTS ${root}/usr/share/man/${page})
        message(FATAL_ERROR "the package has no /usr/share/man/${page}")
    endif()
endforeach()
