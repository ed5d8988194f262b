# Configures the project afresh in a scratch folder with the folders a distribution moves:
# the program's installed folder and the folder the font packages are taken from (here a
# copy of the configured one with one font file changed). The manual page must name the
# moved program folder and the fonts compiled in must be the copy's.
#   cmake -DSOURCE_DIR=<source> -DWORK_DIR=<scratch> -DGENERATOR=<generator>
#         -DMAKE_PROGRAM=<ninja> -DC_COMPILER=<cc> -DCXX_COMPILER=<c++>
#         -DFONT_PACKAGES=<folder> -P configuredfolders.cmake
cmake_minimum_required(VERSION 3.19)

file(REMOVE_RECURSE "${WORK_DIR}")
set(fonts "${WORK_DIR}/font packages")
file(COPY "${FONT_PACKAGES}/" DESTINATION "${fonts}")
set(changed "${fonts}/@expo-google-fonts/quicksand/700Bold/Quicksand_700Bold.ttf")
if(NOT EXISTS "${changed}")
    message(FATAL_ERROR "no ${changed} in the copy of ${FONT_PACKAGES}")
endif()
file(APPEND "${changed}" "taken from the copy")

set(appdir "share/games/scopora-moved")
set(build "${WORK_DIR}/build")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_C_COMPILER=${C_COMPILER}"
        "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DSCOPORA_BUILD_TESTS=OFF
        "-DSCOPORA_INSTALL_APPDIR=${appdir}" "-DSCOPORA_FONT_PACKAGE_DIR=${fonts}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring with the folders moved failed: ${rc}\n${out}")
endif()

file(READ "${build}/packaging/doc/scopora.1" page)
if(NOT page MATCHES "\n\\.IR ${appdir}/ ")
    message(FATAL_ERROR "the manual page does not name the program's folder ${appdir}:\n${page}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --target scopora_fonts scopora_licenses
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the fonts from ${fonts} failed: ${rc}\n${out}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${changed}"
        "${build}/resources/fonts/Quicksand Bold.ttf"
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the font compiled in is not the one of ${fonts}")
endif()
if(NOT EXISTS "${build}/bin/licenses/Quicksand-OFL.txt")
    message(FATAL_ERROR "the fonts' licences were not taken from ${fonts}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
