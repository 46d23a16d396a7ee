cmake_minimum_required(VERSION 3.25)
# Makes the Debian package of the build in BUILD_DIR with CPack in OUT_DIR
# and fails when lintian reports an error in it.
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
