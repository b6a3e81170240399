# The Windows build, cross-compiled on Debian with MinGW-w64 (tools/build-windows).

# xsimd is header-only and the same for every target; its folder is offered alone, since the rest
# of the system's /usr/include is Linux's.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xsimd-include)
file(CREATE_LINK /usr/include/xsimd ${CMAKE_BINARY_DIR}/xsimd-include/xsimd SYMBOLIC)
set(VELD_XSIMD_INCLUDE_DIR ${CMAKE_BINARY_DIR}/xsimd-include CACHE PATH "xsimd's headers" FORCE)

set(VELD_WINDOWS_DEPS "" CACHE PATH "The image libraries built by tools/windows/image-libraries")
if(NOT EXISTS "${VELD_WINDOWS_DEPS}/lib/libpng.a" OR NOT EXISTS "${VELD_WINDOWS_DEPS}/lib/libjpeg.a")
    message(FATAL_ERROR "No libpng and libjpeg for Windows in '${VELD_WINDOWS_DEPS}': "
                        "tools/build-windows builds them.")
endif()
find_library(VELD_WINDOWS_ZLIB NAMES libz.a REQUIRED)
set(veld_jpeglib_shim ${CMAKE_CURRENT_LIST_DIR}/jpeglib-shim)

# What JUCE's modules link on Windows: the image libraries built by tools/windows/image-libraries,
# MinGW's zlib, and the Windows libraries JUCE's modules name. Everything is linked statically, so
# that the built files import Windows' own DLLs only and need no MinGW runtime beside them; the
# libraries are PUBLIC, so that every module linking JUCE takes the static zlib, not its import
# library.
function(veld_link_juce_for_windows target)
    target_compile_definitions(${target} PUBLIC
        JUCE_INCLUDE_ZLIB_CODE=0
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0)
    # The shim goes first: it includes the real jpeglib.h.
    target_include_directories(${target} SYSTEM BEFORE PUBLIC ${veld_jpeglib_shim} ${VELD_WINDOWS_DEPS}/include)
    # JUCE's module sources have more sections than the default object format holds.
    target_compile_options(${target} PUBLIC -Wa,-mbig-obj)
    target_link_libraries(${target} PUBLIC
        ${VELD_WINDOWS_DEPS}/lib/libpng.a
        ${VELD_WINDOWS_DEPS}/lib/libjpeg.a
        ${VELD_WINDOWS_ZLIB}
        uuid wsock32 wininet version ole32 ws2_32 oleaut32 imm32 comdlg32 shlwapi rpcrt4 winmm dxgi)
    target_link_options(${target} PUBLIC -static -static-libgcc -static-libstdc++)
endfunction()
