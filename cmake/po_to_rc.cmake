# Makes the Windows programs' catalogue from po/: a string table per
# language in a resource script, and the English texts in the order that
# gives each its place in the tables.
#
#   cmake -DPOT=po/drumo-itunesdb.pot -DPO_FILES="po/ru.po" \
#         -DRC=messages.rc -DIDS=message_ids.inc -P cmake/po_to_rc.cmake
#
# The n-th text of the template (n from 0) has the string ids 4n to 4n+3:
# its translation, or the forms of a plural one in the order of the
# language's plural rule. A text that a catalogue leaves untranslated or
# marks fuzzy has no string there, and the program shows its English. The
# texts stay in the C escapes of the .po files, which a C++ string literal
# and, but for the quote, a resource script read alike.

# The Windows language of each catalogue, by the .po file's name.
set(language_ru "LANG_RUSSIAN")

# Reads a .po file into <prefix>_count and, for each entry n, <prefix>_<n>_id
# (the msgid, in C escapes), <prefix>_<n>_plural (1 or 0), <prefix>_<n>_fuzzy
# and <prefix>_<n>_str<k> (msgstr or msgstr[k]). The header entry (empty
# msgid) and obsolete entries ("#~") are left out.
function(read_po file prefix)
    file(READ "${file}" text)
    string(REPLACE "\r" "" text "${text}")
    set(count 0)
    set(field "")
    set(fuzzy 0)
    # A last empty line closes the last entry.
    string(APPEND text "\n\n")
    while(NOT text STREQUAL "")
        string(FIND "${text}" "\n" end)
        string(SUBSTRING "${text}" 0 ${end} line)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${text}" ${end} -1 text)

        if(line MATCHES "^#,.*fuzzy")
            set(fuzzy 1)
        elseif(line MATCHES "^(msgid|msgid_plural|msgstr|msgstr\\[([0-9])\\]) \"(.*)\"$")
            set(keyword "${CMAKE_MATCH_1}")
            set(value "${CMAKE_MATCH_3}")
            if(keyword STREQUAL "msgid")
                set(id "")
                set(plural 0)
                set(forms "")
                set(field id)
            elseif(keyword STREQUAL "msgid_plural")
                set(plural 1)
                set(field ignored)
            elseif(keyword STREQUAL "msgstr")
                set(field str0)
                list(APPEND forms 0)
            else()
                set(field str${CMAKE_MATCH_2})
                list(APPEND forms ${CMAKE_MATCH_2})
            endif()
            set(${field} "${value}")
        elseif(line MATCHES "^\"(.*)\"$")
            string(APPEND ${field} "${CMAKE_MATCH_1}")
        elseif(line STREQUAL "" AND NOT field STREQUAL "")
            if(NOT id STREQUAL "")
                set(${prefix}_${count}_id "${id}" PARENT_SCOPE)
                set(${prefix}_${count}_plural ${plural} PARENT_SCOPE)
                set(${prefix}_${count}_fuzzy ${fuzzy} PARENT_SCOPE)
                set(${prefix}_${count}_forms "${forms}" PARENT_SCOPE)
                foreach(k IN LISTS forms)
                    set(${prefix}_${count}_str${k} "${str${k}}" PARENT_SCOPE)
                endforeach()
                math(EXPR count "${count} + 1")
            endif()
            set(field "")
            set(fuzzy 0)
        endif()
    endwhile()
    set(${prefix}_count ${count} PARENT_SCOPE)
endfunction()

read_po("${POT}" pot)
if(pot_count EQUAL 0)
    message(FATAL_ERROR "${POT} holds no text")
endif()
math(EXPR last "${pot_count} - 1")

set(ids "// Made from ${POT} by po_to_rc.cmake: the English texts in their order.\n")
foreach(n RANGE ${last})
    string(APPEND ids "\"${pot_${n}_id}\",\n")
endforeach()

set(rc "// Made from the catalogues under po/ by po_to_rc.cmake.\n#pragma code_page(65001)\n\n#include <windows.h>\n")
foreach(po IN LISTS PO_FILES)
    get_filename_component(name "${po}" NAME_WE)
    if(NOT DEFINED language_${name})
        message(FATAL_ERROR "${po}: no Windows language is known for '${name}'")
    endif()
    read_po("${po}" po)
    string(APPEND rc "\nLANGUAGE ${language_${name}}, SUBLANG_NEUTRAL\nSTRINGTABLE\nBEGIN\n")
    foreach(n RANGE ${last})
        # The catalogue's entry for the template's n-th text.
        set(found "")
        math(EXPR po_last "${po_count} - 1")
        foreach(m RANGE ${po_last})
            if(po_${m}_id STREQUAL pot_${n}_id)
                set(found ${m})
                break()
            endif()
        endforeach()
        if(found STREQUAL "" OR po_${found}_fuzzy)
            continue()
        endif()
        foreach(k IN LISTS po_${found}_forms)
            set(value "${po_${found}_str${k}}")
            if(value STREQUAL "")
                continue()
            endif()
            string(REPLACE "\\\"" "\"\"" value "${value}")
            math(EXPR id "${n} * 4 + ${k}")
            string(APPEND rc "    ${id} \"${value}\"\n")
        endforeach()
    endforeach()
    string(APPEND rc "END\n")
endforeach()

# Written only when changed, so that an unchanged catalogue rebuilds nothing.
file(CONFIGURE OUTPUT "${IDS}" CONTENT "${ids}" @ONLY)
file(CONFIGURE OUTPUT "${RC}" CONTENT "${rc}" @ONLY)
