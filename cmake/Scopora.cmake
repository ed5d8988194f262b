# SPDX-License-Identifier: GPL-3.0-or-later
# Shared build helpers.

set(SCOPORA_WARNINGS -Wall -Wextra)
if(SCOPORA_WERROR)
    list(APPEND SCOPORA_WARNINGS -Werror)
endif()

# Everything the program needs beside its executable at run time (text tables,
# camera library, licence texts) hangs off this target.
add_custom_target(scopora_runtime)

# Everything installed outside the program's folder (desktop entry, icons, metadata,
# manual page, package documents) hangs off this target. The program depends on it and on
# scopora_runtime, so building the program builds all that is installed.
add_custom_target(scopora_system_files)

# An installed program keeps the build's layout: everything it reads at run time lies
# beside the executable, in its own folder, and a link on the command path starts it.
# Both folders are relative to the install prefix.
set(SCOPORA_INSTALL_APPDIR "${CMAKE_INSTALL_LIBDIR}/scopora" CACHE STRING
    "Folder of the installed program and everything it reads beside itself")

# Links <bindir>/scopora to the program in its own folder. The program finds its folder
# through the link, since the system hands it the executable's real path.
function(scopora_install_command_link)
    file(RELATIVE_PATH target "/${CMAKE_INSTALL_BINDIR}" "/${SCOPORA_INSTALL_APPDIR}/scopora")
    set(link "${CMAKE_BINARY_DIR}/install/scopora")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/install")
    file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
    install(FILES "${link}" DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Runs tools/artgen at build time, headless. In a sanitizer build LeakSanitizer stays off
# here: its tracer in this toolchain crashes at exit on some renders ("Tracer caught signal
# 11" while it walks thread-local blocks), every time, which stopped the build. Address and
# undefined-behaviour checking stay on; artgen's leak checks run in its tests.
set(SCOPORA_ARTGEN ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
    $<TARGET_FILE:artgen>)

# The libFuzzer programs (built in a clang build with SCOPORA_FUZZ) hang off this target.
add_custom_target(scopora_fuzzers)

# scopora_add_folder_library(<name> QT <modules...> [SOURCES <files...>])
# The static library of one folder of the program. It links (PUBLIC) the Qt modules its
# own code uses (Core, Gui, Widgets, Svg, PrintSupport), and the folder links only the
# libraries of the folders it includes, so a lower folder's tests do not link a call
# into a higher one.
function(scopora_add_folder_library name)
    cmake_parse_arguments(L "" "" "QT;SOURCES" ${ARGN})
    if(NOT L_QT OR L_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "scopora_add_folder_library(${name} QT <modules...> [SOURCES <files...>])")
    endif()
    add_library(${name} STATIC ${L_SOURCES})
    # The generated headers (the project's version) are included as if they lay in the source.
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${SCOPORA_GENERATED_INCLUDE_DIR})
    list(TRANSFORM L_QT PREPEND Qt5::)
    target_link_libraries(${name} PUBLIC ${L_QT})
    target_compile_options(${name} PRIVATE ${SCOPORA_WARNINGS})
    # With Ninja, CMake 3.25 does not rescan for Q_OBJECT headers added to a target until
    # its stamp is gone; adding a file reconfigures, so dropping the stamp here is enough.
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp")
endfunction()

# scopora_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test program, run headless by ctest from the folder of the executables. It links
# Qt Test and the libraries LIBS names: the library of the folder it mirrors, and more only
# where it uses more.
function(scopora_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    scopora_add_headless_program(${name} ${CMAKE_BINARY_DIR}/bin ${SCOPORA_TEST_TIMEOUT}
        SOURCES ${T_SOURCES} LIBS ${T_LIBS})
    target_link_libraries(${name} PRIVATE Qt5::Test)
endfunction()

# scopora_add_bench(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <seconds>]
#                   [WORKING_DIRECTORY <dir>])
# One benchmark program, run headless by ctest under the label "bench" (reported, not
# judged: the test command fails it only when it crashes or prints no ratio line). It runs
# from the folder of the executables unless WORKING_DIRECTORY says otherwise; its TIMEOUT
# (240 seconds unless given) is scaled as the tests' are.
function(scopora_add_bench name)
    cmake_parse_arguments(B "" "TIMEOUT;WORKING_DIRECTORY" "SOURCES;LIBS" ${ARGN})
    if(NOT B_TIMEOUT)
        set(B_TIMEOUT 240)
    endif()
    if(NOT B_WORKING_DIRECTORY)
        set(B_WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    endif()
    scopora_add_headless_program(${name} ${B_WORKING_DIRECTORY} ${B_TIMEOUT}
        SOURCES ${B_SOURCES} LIBS ${B_LIBS})
    set_property(TEST ${name} PROPERTY LABELS bench)
endfunction()

# scopora_add_headless_program(<name> <working dir> <seconds> SOURCES <files...>
#                              LIBS <targets...>)
# What a test and a benchmark share: the program, which must name the libraries it links,
# and ctest running it offscreen from the folder given, within a time limit noted for
# scaling.
function(scopora_add_headless_program name dir seconds)
    cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT P_LIBS)
        message(FATAL_ERROR "${name}: name the libraries it links (LIBS)")
    endif()
    add_executable(${name} ${P_SOURCES})
    target_link_libraries(${name} PRIVATE ${P_LIBS})
    target_compile_options(${name} PRIVATE ${SCOPORA_WARNINGS})
    add_dependencies(${name} scopora_runtime)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${dir})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        TIMEOUT ${seconds})
    scopora_scale_test_limits_here()
endfunction()

# Time limits of the tests. TIMEOUT (seconds) is what a program may take in the sanitizer
# build on a quiet two-core machine; QtTest's limit for one function is a share of it, so a
# hung function is named before ctest kills the program. At test time both are multiplied
# by SCOPORA_TEST_TIME_FACTOR, the factor the tests' own waits use (tests/testtime.h), and
# SCOPORA_CAMERA_STRESS_SECONDS, which lengthens one test's loop, is added to both.
set(SCOPORA_TEST_TIMEOUT 300)
set(SCOPORA_TEST_FUNCTION_SHARE_PERCENT 80)

# Notes the limits of every test of the calling folder once the folder is read (tests set
# their TIMEOUT after adding them). Called for every test and benchmark added above; folders
# that add tests otherwise call it themselves.
function(scopora_scale_test_limits_here)
    get_directory_property(done SCOPORA_TEST_LIMITS_NOTED)
    if(NOT done)
        set_directory_properties(PROPERTIES SCOPORA_TEST_LIMITS_NOTED ON)
        cmake_language(DEFER CALL scopora_note_test_limits)
    endif()
endfunction()

function(scopora_note_test_limits)
    get_directory_property(tests TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT seconds)
        if(seconds)
            set_property(GLOBAL APPEND PROPERTY SCOPORA_TEST_LIMITS "${test}=${seconds}")
        endif()
    endforeach()
endfunction()

# Writes the file ctest reads last (see cmake/testlimits), which sets every noted test's
# limits from the environment ctest runs in. ctest has no multiplier of its own (3.25).
function(scopora_write_test_limits file)
    get_property(limits GLOBAL PROPERTY SCOPORA_TEST_LIMITS)
    set(text [=[
# Written by the build: every test's limits, scaled at test time.
set(factor "$ENV{SCOPORA_TEST_TIME_FACTOR}")
set(hundredths 100)
if(factor MATCHES "^([0-9]+)(\\.([0-9]?)([0-9]?))?")
    set(whole "${CMAKE_MATCH_1}")
    set(tenth "0${CMAKE_MATCH_3}")
    set(hundredth "0${CMAKE_MATCH_4}")
    math(EXPR hundredths "${whole} * 100 + ${tenth} * 10 + ${hundredth}")
    if(hundredths LESS 100)
        set(hundredths 100)
    endif()
endif()
set(stress 0)
if("$ENV{SCOPORA_CAMERA_STRESS_SECONDS}" MATCHES "^[0-9]+$")
    set(stress "$ENV{SCOPORA_CAMERA_STRESS_SECONDS}")
endif()
function(scopora_limit test seconds)
    math(EXPR scaled "${seconds} * ${hundredths} / 100 + ${stress}")
    math(EXPR function_ms "(${seconds} * ${hundredths} / 100 * @SCOPORA_TEST_FUNCTION_SHARE_PERCENT@ / 100 + ${stress}) * 1000")
    set_tests_properties(${test} PROPERTIES TIMEOUT ${scaled}
        ENVIRONMENT_MODIFICATION "QTEST_FUNCTION_TIMEOUT=set:${function_ms}")
endfunction()
]=])
    foreach(limit IN LISTS limits)
        string(REPLACE "=" " " limit "${limit}")
        string(APPEND text "scopora_limit(${limit})\n")
    endforeach()
    file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
endfunction()

# Compiled-in resource collections ("main", "microscope", "slide").
#
# scopora_add_resources(<collection> PREFIX <alias prefix> BASE <dir> FILES <files...>
#                       [DEPENDS <targets...>] [UNCOMPRESSED])
# adds files to a collection under "<prefix>/<path relative to BASE>". Files may be
# generated at build time; DEPENDS names the targets that make them. UNCOMPRESSED keeps
# them as they are, for files compressed already that are read in place.
function(scopora_add_resources collection)
    cmake_parse_arguments(R "UNCOMPRESSED" "PREFIX;BASE" "FILES;DEPENDS" ${ARGN})
    set(attributes "")
    if(R_UNCOMPRESSED)
        set(attributes " compression-algorithm=\"none\"")
    endif()
    foreach(f ${R_FILES})
        get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        file(RELATIVE_PATH rel "${R_BASE}" "${abs}")
        if(R_PREFIX)
            set(rel "${R_PREFIX}/${rel}")
        endif()
        set_property(GLOBAL APPEND PROPERTY SCOPORA_QRC_${collection}_ENTRIES "${rel}|${abs}|${attributes}")
    endforeach()
    if(R_DEPENDS)
        set_property(GLOBAL APPEND PROPERTY SCOPORA_QRC_DEPENDS ${R_DEPENDS})
    endif()
endfunction()

# Writes each collection's .qrc and compiles it once every folder has added its files.
# The objects are interface sources of the ground floor's library for executables only,
# so each program that links any folder of the program links them directly and they
# register before main() runs. A program that makes resources (the picture generator)
# sets SCOPORA_MAKES_RESOURCES and goes without them.
function(scopora_finish_resources)
    set(outputs)
    foreach(collection main microscope slide)
        get_property(entries GLOBAL PROPERTY SCOPORA_QRC_${collection}_ENTRIES)
        list(SORT entries)
        set(xml "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
        set(deps)
        foreach(e ${entries})
            string(REPLACE "|" ";" pair "${e}")
            list(GET pair 0 alias)
            list(GET pair 1 path)
            list(GET pair 2 attributes)
            string(APPEND xml "  <file alias=\"${alias}\"${attributes}>${path}</file>\n")
            list(APPEND deps "${path}")
        endforeach()
        string(APPEND xml "</qresource>\n</RCC>\n")
        set(qrc "${CMAKE_BINARY_DIR}/resources/${collection}.qrc")
        file(CONFIGURE OUTPUT "${qrc}" CONTENT "${xml}" @ONLY)
        set(cpp "${CMAKE_BINARY_DIR}/resources/qrc_${collection}.cpp")
        add_custom_command(OUTPUT "${cpp}"
            COMMAND Qt5::rcc --name ${collection} --output "${cpp}" "${qrc}"
            DEPENDS "${qrc}" ${deps}
            COMMENT "Compiling resource collection ${collection}"
            VERBATIM)
        list(APPEND outputs "${cpp}")
    endforeach()
    add_library(scopora_resources OBJECT ${outputs})
    target_link_libraries(scopora_resources PRIVATE Qt5::Core)
    get_property(gen GLOBAL PROPERTY SCOPORA_QRC_DEPENDS)
    if(gen)
        list(REMOVE_DUPLICATES gen)
        add_dependencies(scopora_resources ${gen})
    endif()
    set(takes_resources "$<AND:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,$<NOT:$<BOOL:$<TARGET_PROPERTY:SCOPORA_MAKES_RESOURCES>>>>")
    target_sources(scoporacore INTERFACE
        "$<${takes_resources}:$<TARGET_OBJECTS:scopora_resources>>")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL scopora_finish_resources)

# scopora_manifest_entries(<manifest> <out var>)
# The pictures an artgen manifest lists, as "alias|source" items; comments and lines
# shorter than "collection alias source width height" are skipped (artgen checks the rest).
function(scopora_manifest_entries manifest out)
    file(STRINGS "${manifest}" manifest_lines)
    set(entries)
    foreach(line IN LISTS manifest_lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(REGEX MATCHALL "[^ \t\r]+" fields "${line}")
        list(LENGTH fields count)
        if(count LESS 5)
            continue()
        endif()
        list(GET fields 1 alias)
        list(GET fields 2 source)
        list(APPEND entries "${alias}|${source}")
    endforeach()
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# scopora_copy_to_runtime(<target name> <destination dir> <files...>)
# Copies files beside the executables at build time.
function(scopora_copy_to_runtime name dest)
    set(outs)
    foreach(f ${ARGN})
        get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(fname "${abs}" NAME)
        set(out "${dest}/${fname}")
        add_custom_command(OUTPUT "${out}"
            COMMAND ${CMAKE_COMMAND} -E copy_if_different "${abs}" "${out}"
            DEPENDS "${abs}" VERBATIM)
        list(APPEND outs "${out}")
    endforeach()
    add_custom_target(${name} ALL DEPENDS ${outs})
    add_dependencies(scopora_runtime ${name})
endfunction()
