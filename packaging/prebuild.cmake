# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the tree is staged and stripped: adds what only the package carries,
# not a plain install (file(INSTALL) would add the DESTDIR that cpack still has set), and
# takes the compilers' version notes out of its programs and libraries.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/lintian-overrides"
    "${staged}/share/lintian/overrides/scopora" COPYONLY)

file(GLOB_RECURSE files LIST_DIRECTORIES false "${staged}/*")
foreach(f IN LISTS files)
    if(IS_SYMLINK "${f}")
        continue()
    endif()
    file(READ "${f}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    execute_process(COMMAND "${CPACK_SCOPORA_OBJCOPY}" --remove-section=.comment "${f}"
        RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "objcopy --remove-section=.comment ${f} failed: ${rc}\n${err}")
    endif()
endforeach()
