# Follows the README as a new user would: removes every file the build makes that is
# installed, rebuilds only what the run command (scripts/run.sh) builds, installs into a
# fresh prefix, checks the installed tree and runs tst_installedtree from the installed
# program's folder.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -DNINJA=<ninja> -DPREFIX=<prefix>
#         -DAPPDIR=<rel> -DBINDIR=<rel> -DDATADIR=<rel> -DMANDIR=<rel> -DDESKTOP_ID=<id>
#         -DVERSION=<version> -DPROBE=<tst_installedtree> -DDESKTOP_FILE_VALIDATE=<tool>
#         -DAPPSTREAMCLI=<tool> -DMANDOC=<tool> -DGZIP=<tool> -P installtree.cmake
cmake_minimum_required(VERSION 3.19)
include("${CMAKE_CURRENT_LIST_DIR}/probe.cmake")

# The files the install rules copy out of the build tree, through every folder's script.
set(scripts "${BUILD_DIR}/cmake_install.cmake")
set(installed)
while(scripts)
    list(POP_FRONT scripts script)
    file(READ "${script}" text)
    string(REGEX MATCHALL "include\\(\"[^\"]*cmake_install\\.cmake\"\\)" includes "${text}")
    foreach(inc IN LISTS includes)
        string(REGEX REPLACE "^include\\(\"(.*)\"\\)$" "\\1" inc "${inc}")
        list(APPEND scripts "${inc}")
    endforeach()
    string(REGEX MATCHALL "file\\(INSTALL (\"[^\"]*\"|[^\")])*\\)" rules "${text}")
    foreach(rule IN LISTS rules)
        string(REGEX MATCHALL "\"[^\"]+\"" paths "${rule}")
        foreach(p IN LISTS paths)
            string(REPLACE "\"" "" p "${p}")
            string(FIND "${p}" "${BUILD_DIR}/" at)
            if(at EQUAL 0)
                list(APPEND installed "${p}")
            endif()
        endforeach()
    endforeach()
endwhile()

# Of those, the ones a build rule makes (the rest are written when the build is configured).
execute_process(COMMAND "${NINJA}" -C "${BUILD_DIR}" -t targets all
    RESULT_VARIABLE rc OUTPUT_VARIABLE targets)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ninja -t targets failed: ${rc}")
endif()
string(REGEX MATCHALL "(^|\n)[^:\n]+:" outputs "${targets}")
set(built)
foreach(out IN LISTS outputs)
    string(REGEX REPLACE "^\n?(.*):$" "\\1" out "${out}")
    if(NOT IS_ABSOLUTE "${out}")
        set(out "${BUILD_DIR}/${out}")
    endif()
    list(APPEND built "${out}")
endforeach()
set(generated)
foreach(f IN LISTS installed)
    if(f IN_LIST built)
        list(APPEND generated "${f}")
    endif()
endforeach()
list(REMOVE_DUPLICATES generated)
if(NOT "${BUILD_DIR}/bin/scopora" IN_LIST generated)
    message(FATAL_ERROR "found no installed program among the build's outputs: ${generated}")
endif()

# The targets the run command builds, as it names them.
file(STRINGS "${SOURCE_DIR}/scripts/run.sh" build_line REGEX "^[^#]*cmake --build .* --target ")
string(REGEX REPLACE ".* --target +" "" run_targets "${build_line}")
separate_arguments(run_targets UNIX_COMMAND "${run_targets}")
if(NOT run_targets)
    message(FATAL_ERROR "scripts/run.sh names no build target")
endif()

list(LENGTH generated count)
message(STATUS "removing the ${count} installed files the build makes, then building ${run_targets}")
file(REMOVE ${generated})
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target ${run_targets}
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building ${run_targets} failed: ${rc}")
endif()
foreach(f IN LISTS generated)
    if(NOT EXISTS "${f}")
        message(FATAL_ERROR "installed, but not built by the run command's targets (${run_targets}): ${f}")
    endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

scopora_check_tree("${PREFIX}")
scopora_run_probe("${PREFIX}")
