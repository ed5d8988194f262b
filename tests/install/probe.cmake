# Shared by installtree.cmake and debpackage.cmake: checks an installed tree under <root>
# with the files desktops and distributions read, then runs tst_installedtree from the
# installed program's folder.

# scopora_check_tree(<root>): the scripts' APPDIR, BINDIR, DATADIR, MANDIR and DESKTOP_ID
# name the folders and files below <root>.
function(scopora_check_tree root)
    set(share "${root}/${DATADIR}")
    set(entry "${share}/applications/${DESKTOP_ID}.desktop")
    set(metainfo "${share}/metainfo/${DESKTOP_ID}.metainfo.xml")
    set(man "${root}/${MANDIR}/man1/scopora.1.gz")
    foreach(f "${entry}" "${metainfo}" "${man}" "${share}/icons/hicolor/scalable/apps/${DESKTOP_ID}.svg"
              "${root}/${APPDIR}/licenses/Scopora-LICENSE.txt" "${share}/doc/scopora/copyright")
        if(NOT EXISTS "${f}")
            message(FATAL_ERROR "not installed: ${f}")
        endif()
    endforeach()
    file(STRINGS "${entry}" exec REGEX "^Exec=")
    if(NOT exec STREQUAL "Exec=scopora")
        message(FATAL_ERROR "the desktop entry starts \"${exec}\", not the installed command")
    endif()
    file(READ "${metainfo}" meta)
    if(NOT meta MATCHES "<release version=\"${VERSION}\"")
        message(FATAL_ERROR "${metainfo} names no release ${VERSION}")
    endif()

    # What desktops, software centres and man check, word for word: any remark fails, but
    # two kinds of appstreamcli's, both information. The desktop id is www.brenlow.example
    # reversed, and "example", reserved for examples, is no top-level domain appstream
    # knows, so it remarks that the id may not be a reversed domain. The metadata names its
    # developer in both AppStream 1.0's form and 0.16's, and each release remarks on the
    # form it does not take: 0.16 knows no <developer>, 1.0 calls <developer_name> old.
    execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${entry}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate ${entry}: ${rc}\n${out}")
    endif()
    execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --no-color "${metainfo}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REPLACE "." "\\." id_pattern "${DESKTOP_ID}")
    string(REGEX MATCHALL "(^|\n)[A-Z]: [^\n]*" remarks "${out}")
    set(unexpected)
    foreach(remark IN LISTS remarks)
        string(STRIP "${remark}" remark)
        if(NOT remark MATCHES "^I: ${id_pattern}:[0-9]+: cid-maybe-not-rdns ${id_pattern}$"
           AND NOT remark MATCHES "^I: ${id_pattern}:[0-9]+: (unknown-tag developer|developer-name-tag-deprecated)$")
            list(APPEND unexpected "${remark}")
        endif()
    endforeach()
    if(NOT rc EQUAL 0 OR unexpected)
        message(FATAL_ERROR "appstreamcli validate ${metainfo}: ${rc}\n${out}")
    endif()
    # The manual page names the program's folder as it is installed.
    execute_process(COMMAND "${GZIP}" -dc "${man}" RESULT_VARIABLE rc OUTPUT_VARIABLE page)
    if(NOT rc EQUAL 0 OR NOT page MATCHES "\n\\.IR ${APPDIR}/ ")
        message(FATAL_ERROR "${man} does not name the program's folder ${APPDIR}")
    endif()
    execute_process(COMMAND "${MANDOC}" -T lint "${man}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
        message(FATAL_ERROR "mandoc -T lint ${man}: ${rc}\n${out}")
    endif()
endfunction()

# scopora_run_probe(<root>): copies tst_installedtree into the installed program's folder
# and runs it there.
function(scopora_run_probe root)
    get_filename_component(probe_name "${PROBE}" NAME)
    file(COPY "${PROBE}" DESTINATION "${root}/${APPDIR}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env
                "SCOPORA_INSTALLED_APPDIR=${root}/${APPDIR}"
                "SCOPORA_INSTALLED_COMMAND=${root}/${BINDIR}/scopora"
                "SCOPORA_INSTALLED_DATADIR=${root}/${DATADIR}"
                "SCOPORA_DESKTOP_ID=${DESKTOP_ID}"
                "SCOPORA_VERSION=${VERSION}"
                "${root}/${APPDIR}/${probe_name}"
        RESULT_VARIABLE rc)
    file(REMOVE "${root}/${APPDIR}/${probe_name}")
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "tst_installedtree failed in the installed tree ${root}: ${rc}")
    endif()
endfunction()
