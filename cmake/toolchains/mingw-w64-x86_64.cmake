# Cross-build for 64-bit Windows (x86_64) with Debian's MinGW-w64 compilers,
# for Windows XP x64 and Server 2003 SP2, the first 64-bit Windows, and later.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DRUMO_WINDOWS_OLDEST 5.2)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Test programs run under Wine's 64-bit loader, which scripts/windows.sh
# gives as DRUMO_WINE (scripts/deps.sh finds it: Debian keeps it out of
# PATH). Without it the tests are not built.
set(DRUMO_WINE "" CACHE FILEPATH "Wine's 64-bit loader (drumo_wine64 of scripts/deps.sh)")
include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
