# Installs the build into a fresh prefix and runs tst_installedtree from the installed
# program's folder.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DAPPDIR=<rel> -DBINDIR=<rel> -DDATADIR=<rel>
#         -DPROBE=<tst_installedtree> -P installtree.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

# What the desktop looks for.
foreach(f applications/scopora.desktop icons/hicolor/48x48/apps/scopora.png
          icons/hicolor/128x128/apps/scopora.png icons/hicolor/256x256/apps/scopora.png)
    if(NOT EXISTS "${PREFIX}/${DATADIR}/${f}")
        message(FATAL_ERROR "not installed: ${DATADIR}/${f}")
    endif()
endforeach()
file(STRINGS "${PREFIX}/${DATADIR}/applications/scopora.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=scopora")
    message(FATAL_ERROR "the desktop entry starts \"${exec}\", not the installed command")
endif()

get_filename_component(probe_name "${PROBE}" NAME)
file(COPY "${PROBE}" DESTINATION "${PREFIX}/${APPDIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env
            "SCOPORA_INSTALLED_APPDIR=${PREFIX}/${APPDIR}"
            "SCOPORA_INSTALLED_COMMAND=${PREFIX}/${BINDIR}/scopora"
            "${PREFIX}/${APPDIR}/${probe_name}"
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tst_installedtree failed in the installed tree: ${rc}")
endif()
