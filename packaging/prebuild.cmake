# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the tree is staged: adds what only the package carries, not a plain
# install. (file(INSTALL) would add the DESTDIR that cpack still has set.)
configure_file("${CMAKE_CURRENT_LIST_DIR}/lintian-overrides"
    "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides/scopora"
    COPYONLY)
