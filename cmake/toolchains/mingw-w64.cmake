# What both Windows cross-builds share; included by mingw-w64-i686.cmake and
# mingw-w64-x86_64.cmake after they set CMAKE_SYSTEM_PROCESSOR and
# DRUMO_WINDOWS_OLDEST, the oldest Windows the programs run on (major.minor).
#
# Debian's MinGW-w64 compilers of the win32 thread model: those of the posix
# model link winpthreads, which imports GetTickCount64 (Windows Vista and
# later), so that Windows XP refuses to start the programs. Nothing here
# needs threads; GoogleTest's one need is met in tests/googletest/.
set(CMAKE_SYSTEM_NAME Windows)
set(drumo_triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${drumo_triplet}-gcc-win32)
set(CMAKE_CXX_COMPILER ${drumo_triplet}-g++-win32)
set(CMAKE_RC_COMPILER ${drumo_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${drumo_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The headers declare only what the oldest Windows has (most newer
# functions and flags then do not compile; the import check of tests/
# catches the rest), and the programs' headers say which Windows they need:
# Windows refuses a program whose subsystem version is newer than itself.
string(REPLACE "." ";" drumo_version "${DRUMO_WINDOWS_OLDEST}")
list(GET drumo_version 0 drumo_major)
list(GET drumo_version 1 drumo_minor)
math(EXPR drumo_winnt "${drumo_major} * 256 + ${drumo_minor}" OUTPUT_FORMAT HEXADECIMAL)
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=${drumo_winnt} -DWINVER=${drumo_winnt}")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,--major-subsystem-version,${drumo_major},--minor-subsystem-version,${drumo_minor}")
