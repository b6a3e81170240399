# Debian's JUCE with the product's patches (tools/juce/*.patch), from a copy of its modules in the
# build folder: the system's files are never changed, and the repository holds only the patches.
# Used in place of find_package(JUCE); defines the same juce:: targets and helpers.
#
# The copy is remade when a patch, or the JUCE it was made from, changes. A patch that no longer
# applies stops the configuration: it is written against one JUCE version, and a silent fallback
# would build a plug-in that costs more per block than the product promises.

set(VELD_JUCE_VERSION 7.0.5)

find_file(VELD_JUCE_CONFIG JUCEConfig.cmake
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/JUCE-${VELD_JUCE_VERSION}
          /usr/lib/cmake/JUCE-${VELD_JUCE_VERSION}
    NO_DEFAULT_PATH)
if(NOT VELD_JUCE_CONFIG)
    message(FATAL_ERROR "Debian's JUCE ${VELD_JUCE_VERSION} was not found: tools/setup installs it "
                        "(juce-modules-source, juce-tools).")
endif()
get_filename_component(veld_juce_config_dir "${VELD_JUCE_CONFIG}" DIRECTORY)

file(READ "${VELD_JUCE_CONFIG}" veld_juce_config)
if(NOT veld_juce_config MATCHES "set\\(JUCE_MODULES_DIR \"([^\"]+)\"")
    message(FATAL_ERROR "${VELD_JUCE_CONFIG} does not name its modules folder as expected; "
                        "tools/juce/PatchedJuce.cmake needs updating for this JUCE.")
endif()
set(veld_juce_system_modules "${CMAKE_MATCH_1}")

find_program(VELD_PATCH_PROGRAM patch REQUIRED)
file(GLOB veld_juce_patches "${CMAKE_CURRENT_LIST_DIR}/*.patch")
list(SORT veld_juce_patches)

set(veld_juce_copy "${CMAKE_BINARY_DIR}/juce")
set(veld_juce_stamp_text "${veld_juce_system_modules} ${VELD_JUCE_VERSION}")
file(TIMESTAMP "${veld_juce_system_modules}/juce_core/juce_core.h" veld_juce_installed UTC)
string(APPEND veld_juce_stamp_text " ${veld_juce_installed}")
foreach(patch IN LISTS veld_juce_patches)
    file(SHA256 "${patch}" patch_hash)
    string(APPEND veld_juce_stamp_text " ${patch_hash}")
endforeach()

set(veld_juce_stamp_file "${veld_juce_copy}/stamp")
set(veld_juce_stamp_old "")
if(EXISTS "${veld_juce_stamp_file}")
    file(READ "${veld_juce_stamp_file}" veld_juce_stamp_old)
endif()

if(NOT veld_juce_stamp_old STREQUAL veld_juce_stamp_text)
    message(STATUS "Copying JUCE's modules into ${veld_juce_copy} and applying tools/juce/*.patch")
    file(REMOVE_RECURSE "${veld_juce_copy}")
    file(COPY "${veld_juce_system_modules}/" DESTINATION "${veld_juce_copy}/modules")
    foreach(patch IN LISTS veld_juce_patches)
        execute_process(
            COMMAND "${VELD_PATCH_PROGRAM}" --batch --forward --fuzz=0 -p1 -d "${veld_juce_copy}/modules" -i "${patch}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            file(REMOVE_RECURSE "${veld_juce_copy}")
            message(FATAL_ERROR "${patch} no longer applies to ${veld_juce_system_modules} "
                                "(JUCE ${VELD_JUCE_VERSION} expected):\n${output}")
        endif()
    endforeach()

    # JUCE's package file with its module paths pointed at the copy; everything else it includes
    # stays where Debian put it.
    string(REPLACE "${veld_juce_system_modules}" "${veld_juce_copy}/modules" veld_juce_config "${veld_juce_config}")
    string(REPLACE "\${CMAKE_CURRENT_LIST_DIR}" "${veld_juce_config_dir}" veld_juce_config "${veld_juce_config}")
    file(WRITE "${veld_juce_copy}/JUCEConfig.cmake" "${veld_juce_config}")
    file(WRITE "${veld_juce_stamp_file}" "${veld_juce_stamp_text}")
endif()

include("${veld_juce_copy}/JUCEConfig.cmake")
if(NOT JUCE_MODULES_DIR STREQUAL "${veld_juce_copy}/modules")
    message(FATAL_ERROR "JUCE's modules were not taken from the patched copy in ${veld_juce_copy}.")
endif()
