cmake_minimum_required(VERSION 3.25)
# Removes what `cmake --install` of this build put in place: the files that
# install_manifest.txt beside this script lists (the last install's, the
# menu entry and the file managers' actions among them). Then it refreshes
# the desktop's caches that other programs share, never deleting them: the
# desktop database (mimeinfo.cache) of each applications folder that held
# a menu entry of ours, and the icon cache of each icon theme that held an
# icon of ours, each only where it exists, as the install does. Folders
# stay, bin, share/applications and the like being shared, but for one of
# our own name (share/doc/drumo-itunesdb) left empty. A missing tool is no
# error; a file that cannot be removed is (sudo for /usr/local).
#
#   cmake -P BUILD_DIR/uninstall.cmake

set(manifest "${CMAKE_CURRENT_LIST_DIR}/install_manifest.txt")
set(record "${CMAKE_CURRENT_LIST_DIR}/install_destdir.txt")
if(NOT EXISTS "${manifest}" OR NOT EXISTS "${record}")
    message(FATAL_ERROR "Nothing to remove: this build has not been installed "
        "(no ${manifest} or ${record})")
endif()
# After a staged install the manifest names files that this build did not
# put there (those of an installed package, maybe): nothing is removed.
file(READ "${record}" destdir)
if(NOT destdir STREQUAL "")
    message(FATAL_ERROR "Nothing removed: the last install of this build was staged "
        "under DESTDIR ${destdir} (as cpack stages the package), and ${manifest} "
        "lists the files as a package would install them. Install again "
        "(cmake --install), then remove.")
endif()

# Takes the first line of the variable TEXT_VAR into LINE_VAR. Lines, not
# CMake lists: a path may hold "[" or "]", which lists treat apart.
function(drumo_take_line text_var line_var)
    set(text "${${text_var}}")
    string(FIND "${text}" "\n" at)
    if(at LESS 0)
        set(line "${text}")
        set(text "")
    else()
        string(SUBSTRING "${text}" 0 ${at} line)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${text}" ${at} -1 text)
    endif()
    set(${line_var} "${line}" PARENT_SCOPE)
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# Adds LINE to the lines of the variable SET_VAR unless it is there.
function(drumo_add_line set_var line)
    string(FIND "\n${${set_var}}" "\n${line}\n" at)
    if(at LESS 0)
        set(${set_var} "${${set_var}}${line}\n" PARENT_SCOPE)
    endif()
endfunction()

file(READ "${manifest}" files)
set(applications "")
set(themes "")
while(NOT files STREQUAL "")
    drumo_take_line(files file)
    if(file STREQUAL "")
        continue()
    endif()
    if(NOT IS_ABSOLUTE "${file}")
        message(WARNING "Left alone, not an absolute path: ${file}")
        continue()
    endif()
    if(IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
        message(WARNING "Left alone, a folder: ${file}")
        continue()
    endif()
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(STATUS "Removing: ${file}")
        file(REMOVE "${file}")
        if(EXISTS "${file}" OR IS_SYMLINK "${file}")
            message(SEND_ERROR "Cannot remove ${file}")
        endif()
    else()
        message(STATUS "Already gone: ${file}")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(name "${folder}" NAME)
    if(name STREQUAL "drumo-itunesdb" AND IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
        # rmdir leaves a folder that is not empty.
        execute_process(COMMAND rmdir -- "${folder}" RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0)
            message(STATUS "Removing: ${folder}")
        endif()
    endif()
    if(file MATCHES "^(.+/applications)/[^/]+\\.desktop$")
        drumo_add_line(applications "${CMAKE_MATCH_1}")
    elseif(file MATCHES "^(.+/icons/[^/]+)/.+$")
        drumo_add_line(themes "${CMAKE_MATCH_1}")
    endif()
endwhile()

find_program(DRUMO_UPDATE_DESKTOP_DATABASE update-desktop-database)
while(NOT applications STREQUAL "")
    drumo_take_line(applications folder)
    if(DRUMO_UPDATE_DESKTOP_DATABASE AND EXISTS "${folder}/mimeinfo.cache")
        message(STATUS "Refreshing: ${folder}/mimeinfo.cache")
        execute_process(COMMAND "${DRUMO_UPDATE_DESKTOP_DATABASE}" -q "${folder}"
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(WARNING "update-desktop-database ${folder}: ${status}")
        endif()
    endif()
endwhile()

# Icon lookups notice a theme folder that changed.
find_program(DRUMO_UPDATE_ICON_CACHE NAMES gtk-update-icon-cache gtk4-update-icon-cache)
while(NOT themes STREQUAL "")
    drumo_take_line(themes theme)
    file(TOUCH_NOCREATE "${theme}")
    if(DRUMO_UPDATE_ICON_CACHE AND EXISTS "${theme}/icon-theme.cache")
        message(STATUS "Refreshing: ${theme}/icon-theme.cache")
        execute_process(COMMAND "${DRUMO_UPDATE_ICON_CACHE}" -q -t -f "${theme}"
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(WARNING "${DRUMO_UPDATE_ICON_CACHE} ${theme}: ${status}")
        endif()
    endif()
endwhile()
