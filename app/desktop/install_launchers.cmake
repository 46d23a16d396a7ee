# Part of the install (included by cmake_install.cmake): installs the menu
# entry and the file managers' actions with the command they start written
# for the place the program is installed in.
#
# The rule: they start the program by its bare name when its folder is one
# that the PATH of every desktop session holds, /usr/bin, /bin or
# /usr/local/bin (Debian's /etc/profile and login.defs, and systemd's user
# manager, which starts the sessions' launchers, all list these); anywhere
# else (~/.local/bin, /opt/drumo/bin) by its absolute path, because a
# launcher searches the session's PATH, not the shell's, and a per-user or
# private prefix is seldom on it. The folder is the install prefix's bin
# folder as the program will run from it: DESTDIR, which only stages the
# files (CPack does so for the Debian package, with the prefix /usr), takes
# no part, so the package keeps the bare name and a staged /opt install
# names its final place.
#
# Set before: DRUMO_BINDIR and DRUMO_DATADIR (GNUInstallDirs' folders, maybe
# relative to the prefix), DRUMO_PROGRAM (the program's file name) and
# DRUMO_LAUNCHER_STAGE (a folder of the build tree for the rewritten files).

foreach(variable DRUMO_BINDIR DRUMO_DATADIR DRUMO_PROGRAM DRUMO_LAUNCHER_STAGE)
    if("${${variable}}" STREQUAL "")
        message(FATAL_ERROR "install_launchers.cmake: ${variable} is not set")
    endif()
endforeach()

# The folders searched by every session's launcher.
set(drumo_session_path_folders /usr/bin /bin /usr/local/bin)

# Makes an absolute, normalized folder of a GNUInstallDirs folder.
function(drumo_installed_folder folder out)
    if(NOT IS_ABSOLUTE "${folder}")
        set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
    endif()
    cmake_path(NORMAL_PATH folder)
    string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The program as the Exec keys write it: a bare name, or an absolute path,
# quoted as the desktop entry format asks when it holds a reserved
# character (inside the quotes ", `, $ and \ take a backslash; then every
# backslash is doubled, as in any string value, and % is written %%).
# (No IN_LIST: cmake_install.cmake sets no policies.)
drumo_installed_folder("${DRUMO_BINDIR}" drumo_bin)
list(FIND drumo_session_path_folders "${drumo_bin}" drumo_at)
if(drumo_at GREATER_EQUAL 0)
    set(drumo_exec_program "${DRUMO_PROGRAM}")
else()
    set(drumo_exec_program "${drumo_bin}/${DRUMO_PROGRAM}")
    if(drumo_exec_program MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" drumo_exec_program "${drumo_exec_program}")
        set(drumo_exec_program "\"${drumo_exec_program}\"")
    endif()
    string(REPLACE "\\" "\\\\" drumo_exec_program "${drumo_exec_program}")
    string(REPLACE "%" "%%" drumo_exec_program "${drumo_exec_program}")
endif()
message(STATUS "The menu entry and the file managers' actions start: ${drumo_exec_program}")

# Installs SOURCE as DATADIR/FOLDER/NAME with each "Exec=<program>" line
# starting the program as above, listed in install_manifest.txt as every
# installed file is (file(INSTALL) notes it in the calling scope's
# CMAKE_INSTALL_MANIFEST_FILES, here the function's, which is handed back).
# The rewritten copy is kept in the build tree and only written when it
# changes, so that a second install of the same prefix finds the files up
# to date.
function(drumo_install_launcher source folder name)
    file(READ "${source}" content)
    set(bare "\nExec=${DRUMO_PROGRAM}")
    string(FIND "\n${content}" "${bare} " at)
    if(at LESS 0)
        message(FATAL_ERROR "${source}: no line \"Exec=${DRUMO_PROGRAM} ...\"")
    endif()
    string(REPLACE "${bare} " "\nExec=${drumo_exec_program} " content "\n${content}")
    string(SUBSTRING "${content}" 1 -1 content)
    string(SHA1 key "${drumo_exec_program}")
    string(SUBSTRING "${key}" 0 12 key)
    set(staged "${DRUMO_LAUNCHER_STAGE}/${key}/${folder}/${name}")
    set(old "")
    if(EXISTS "${staged}")
        file(READ "${staged}" old)
    endif()
    if(NOT old STREQUAL content)
        file(WRITE "${staged}" "${content}")
    endif()
    drumo_installed_folder("${DRUMO_DATADIR}/${folder}" destination)
    file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${staged}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
