# Cross-build for Windows (i686) with Debian's MinGW-w64 compilers. The
# -posix variants carry the thread support that std::mutex and GoogleTest need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under the 32-bit Wine that scripts/wine32.sh sets up (its
# loader runs Wine under QEMU's qemu-i386): scripts/windows.sh gives its path
# as DRUMO_WINE. Without it the tests are not built.
set(DRUMO_WINE "" CACHE FILEPATH "The 32-bit Wine loader (scripts/wine32.sh prints it)")
include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
