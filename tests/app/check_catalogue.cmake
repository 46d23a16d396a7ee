# Every text the sources show through Translated or TranslatedPlural is in
# the template (and nothing else is), and every catalogue translates each of
# them: none missing, none left empty, none marked fuzzy.
#
#   cmake -DXGETTEXT=… -DMSGCMP=… "-DXGETTEXT_ARGS=…" -DSOURCE_DIR=… \
#         -DWORK_DIR=… -P check_catalogue.cmake
set(po_dir ${SOURCE_DIR}/po)
set(fresh ${WORK_DIR}/fresh.pot)
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
    COMMAND ${XGETTEXT} ${XGETTEXT_ARGS} --directory=${SOURCE_DIR}
        --files-from=${po_dir}/POTFILES.in --output=${fresh}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "xgettext failed")
endif()

function(compare definitions reference what)
    execute_process(COMMAND ${MSGCMP} ${ARGN} ${definitions} ${reference}
        RESULT_VARIABLE failed ERROR_VARIABLE errors)
    if(failed)
        message(SEND_ERROR "${what}:\n${errors}")
    endif()
endfunction()

compare(${po_dir}/drumo-itunesdb.pot ${fresh}
    "texts of the sources missing from po/drumo-itunesdb.pot (make drumo_update_po)"
    --use-untranslated)
compare(${fresh} ${po_dir}/drumo-itunesdb.pot
    "texts of po/drumo-itunesdb.pot that no source shows any more (make drumo_update_po)"
    --use-untranslated)
file(STRINGS ${po_dir}/LINGUAS languages REGEX "^[^#]")
foreach(language IN LISTS languages)
    compare(${po_dir}/${language}.po ${fresh} "texts without a translation in po/${language}.po")
endforeach()
