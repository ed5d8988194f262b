# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it packages: its Debian generator takes the times of the package's
# files and archives from SOURCE_DATE_EPOCH. One set by whoever runs cpack is kept.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SCOPORA_SOURCE_DATE_EPOCH}")
endif()
