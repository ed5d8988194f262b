# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the scalable application icon: the logo cut to the box of its lens, as the icon
# manifest renders the PNG sizes, with the name's letters left out.
#   cmake -DLOGO=<logo.svg> -DMANIFEST=<icons.txt> -DOUTPUT=<icon.svg> -P lensicon.cmake
file(READ "${LOGO}" svg)
file(STRINGS "${MANIFEST}" boxes REGEX "viewbox=")
list(GET boxes 0 box)
string(REGEX REPLACE ".*viewbox=([0-9.]+),([0-9.]+),([0-9.]+),([0-9.]+).*" "\\1 \\2 \\3 \\4" view "${box}")
string(REGEX REPLACE "^[0-9.]+ [0-9.]+ ([0-9.]+) ([0-9.]+)$" "\\1;\\2" size "${view}")
list(GET size 0 width)
list(GET size 1 height)

# The letters are the group after the lens inside the logo's one outer group.
set(letters "<g fill=\"none\"")
string(FIND "${svg}" "${letters}" cut)
string(FIND "${svg}" "</g>" outer_end REVERSE)
string(REGEX MATCH "<svg [^>]*>" root "${svg}")
if(cut LESS 0 OR outer_end LESS cut OR NOT root)
    message(FATAL_ERROR "${LOGO}: the lens and the letters are no longer where lensicon.cmake looks")
endif()
string(SUBSTRING "${svg}" 0 ${cut} head)
string(SUBSTRING "${svg}" ${outer_end} -1 tail)
string(REGEX REPLACE "[ \t\r\n]+$" "" head "${head}")
string(REGEX REPLACE "<!--[^>]*-->" "<!-- Scopora's application icon: the lens of its logo -->" head "${head}")
string(REGEX REPLACE " width=\"[^\"]*\"" " width=\"${width}\"" new_root "${root}")
string(REGEX REPLACE " height=\"[^\"]*\"" " height=\"${height}\"" new_root "${new_root}")
string(REGEX REPLACE " viewBox=\"[^\"]*\"" " viewBox=\"${view}\"" new_root "${new_root}")
string(REPLACE "${root}" "${new_root}" head "${head}")
file(WRITE "${OUTPUT}" "${head}\n  ${tail}")
