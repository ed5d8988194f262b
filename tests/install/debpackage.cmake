# Builds the Debian package of the build with cpack, as the README says, twice (the runs
# must give the same bytes), has lintian check it, unpacks it with dpkg-deb into a scratch
# folder and runs tst_installedtree from the unpacked program's folder.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DAPPDIR=<rel> -DBINDIR=<rel>
#         -DDATADIR=<rel> -DMANDIR=<rel> -DDESKTOP_ID=<id> -DVERSION=<version>
#         -DPROBE=<tst_installedtree> -DCPACK=<cpack> -DLINTIAN=<tool> -DDPKG_DEB=<tool>
#         -DREADELF=<tool> -DDESKTOP_FILE_VALIDATE=<tool> -DAPPSTREAMCLI=<tool>
#         -DMANDOC=<tool> -DGZIP=<tool> -P debpackage.cmake
cmake_minimum_required(VERSION 3.19)
include("${CMAKE_CURRENT_LIST_DIR}/probe.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")

# cpack_deb(<folder> <out var>): the one package cpack makes in <folder>.
function(cpack_deb dir out)
    file(MAKE_DIRECTORY "${dir}")
    execute_process(COMMAND "${CPACK}" -G DEB -B "${dir}" --config "${BUILD_DIR}/CPackConfig.cmake"
        WORKING_DIRECTORY "${BUILD_DIR}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    file(GLOB debs "${dir}/*.deb")
    list(LENGTH debs count)
    if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
        message(FATAL_ERROR "cpack -G DEB failed: ${rc}\n${log}")
    endif()
    set(${out} "${debs}" PARENT_SCOPE)
endfunction()

cpack_deb("${WORK_DIR}" deb)
get_filename_component(deb_name "${deb}" NAME)
if(NOT deb_name MATCHES "^scopora_${VERSION}_[a-z0-9]+\\.deb$")
    message(FATAL_ERROR "unexpected package name ${deb_name}")
endif()

# Reproducible: a second run on the same build gives the same bytes.
cpack_deb("${WORK_DIR}/again" again)
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${deb}" "${again}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "two cpack runs of one build gave different packages: ${deb} ${again}")
endif()
message(STATUS "${deb_name}: two cpack runs, the same bytes")

# Errors and warnings fail, and so does any hardening tag, although lintian gives most of
# them as information only; the package's own overrides name the few tags that do not
# apply to it, each with its reason. Overridden tags are shown (as "O:", which lintian
# would count as failures of their own level) and hardening ones fail too, but for the
# camera library's fortify one: it calls nothing that has a checked variant.
execute_process(COMMAND "${LINTIAN}" --display-info --show-overrides --fail-on none "${deb}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "(^|\n)[A-Z]: [^\n]*hardening-[^\n]*" hardening "${out}")
list(TRANSFORM hardening STRIP)
list(REMOVE_ITEM hardening "O: scopora: hardening-no-fortify-functions [usr/${APPDIR}/libnexicam.so]")
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: " OR hardening)
    message(FATAL_ERROR "lintian ${deb_name}: ${rc}\n${out}")
endif()
message(STATUS "lintian ${deb_name}: no errors, no warnings, no hardening tags")

# dpkg-shlibdeps found the libraries the program links: it depends on the packages of this
# release that hold them (libexiv2-27 on Debian 12, libexiv2-28 on Debian 13, ...).
execute_process(COMMAND "${DPKG_DEB}" --field "${deb}" Depends
    RESULT_VARIABLE rc OUTPUT_VARIABLE depends)
execute_process(COMMAND "${READELF}" -d -W "${BUILD_DIR}/bin/scopora" RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic)
find_program(DPKG_QUERY dpkg-query REQUIRED)
foreach(pattern "libc\\.so\\.[0-9]+" "libQt5Widgets\\.so\\.[0-9]+" "libexiv2\\.so\\.[0-9.]+")
    if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[(${pattern})\\]")
        message(FATAL_ERROR "the program does not link ${pattern}:\n${dynamic}")
    endif()
    set(soname "${CMAKE_MATCH_1}")
    execute_process(COMMAND "${DPKG_QUERY}" -S "*/${soname}" RESULT_VARIABLE rc OUTPUT_VARIABLE owners)
    string(REGEX MATCHALL "(^|\n)[a-z0-9.+-]+" owners "${owners}")
    set(found FALSE)
    foreach(owner ${owners})
        string(STRIP "${owner}" owner)
        if(depends MATCHES "(^|[ ,])${owner}( |,|$)")
            set(found TRUE)
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "the package depends on no package holding ${soname} (${owners}): ${depends}")
    endif()
    message(STATUS "depends on the package holding ${soname}")
endforeach()

set(root "${WORK_DIR}/root")
execute_process(COMMAND "${DPKG_DEB}" -x "${deb}" "${root}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb_name} failed: ${rc}")
endif()
set(root "${root}/usr")

# Stripped: no debug sections, no symbol table beyond what the dynamic linker reads, and
# no compilers' notes.
foreach(f "${root}/${APPDIR}/scopora" "${root}/${APPDIR}/libnexicam.so")
    execute_process(COMMAND "${READELF}" -S -W "${f}" RESULT_VARIABLE rc OUTPUT_VARIABLE sections)
    if(NOT rc EQUAL 0 OR sections MATCHES "\\.debug_|\\.symtab|\\.comment")
        message(FATAL_ERROR "not stripped: ${f}\n${sections}")
    endif()
endforeach()

scopora_check_tree("${root}")
scopora_run_probe("${root}")
