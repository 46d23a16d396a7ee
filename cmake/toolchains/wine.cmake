# Test programs of a Windows cross-build run under Wine (DRUMO_WINE, the
# loader), each through scripts/wine-run.sh: it runs a program again when
# Wine failed to start it, and only then.
if(DRUMO_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    get_filename_component(drumo_wine_run "${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine-run.sh" ABSOLUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${drumo_wine_run} ${DRUMO_WINE})
endif()
