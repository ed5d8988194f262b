# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its packages with (dpkg-buildflags, hardening=+all), for
# every build but the sanitizer and fuzz ones: the program parses pictures from cameras,
# sticks and the web, so a smashed stack, an overrun of a checked libc call or a write to
# the relocation tables should stop it. The sanitizers catch those faults their own way
# and do not mix with FORTIFY.
if(SCOPORA_SANITIZE OR SCOPORA_FUZZ)
    return()
endif()

# Executables are linked as PIE too, not only compiled as position-independent code.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)

add_compile_options(-fstack-protector-strong -fstack-clash-protection
    -Wformat -Werror=format-security)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    add_compile_options(-fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    add_compile_options(-mbranch-protection=standard)
endif()
# FORTIFY only checks optimised code, and warns without optimisation. A compiler that
# defines it already (some distributions' do) would warn of a redefinition: undefine first.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>"
                    "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
