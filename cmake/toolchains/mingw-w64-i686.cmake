# Cross-build for 32-bit Windows (i686) with Debian's MinGW-w64 compilers,
# for Windows XP SP3 and later.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DRUMO_WINDOWS_OLDEST 5.1)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Test programs run under the 32-bit Wine that scripts/wine32.sh sets up (its
# loader runs Wine under QEMU's qemu-i386): scripts/windows.sh gives its path
# as DRUMO_WINE. Without it the tests are not built.
set(DRUMO_WINE "" CACHE FILEPATH "The 32-bit Wine loader (scripts/wine32.sh prints it)")
include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
