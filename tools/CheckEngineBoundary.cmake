# Fails when a source of the engine (events, dsp, processor) includes an editor header, the
# editor's images or a JUCE GUI module directly. juce_audio_processors still brings JUCE's GUI
# modules in behind the scenes; what this guards is that the engine's own code never uses them.
# Usage: cmake -DSOURCE_DIR=<project> -P CheckEngineBoundary.cmake
file(GLOB_RECURSE engine_files
    ${SOURCE_DIR}/events/*.h ${SOURCE_DIR}/events/*.cpp
    ${SOURCE_DIR}/dsp/*.h ${SOURCE_DIR}/dsp/*.cpp
    ${SOURCE_DIR}/processor/*.h ${SOURCE_DIR}/processor/*.cpp)

set(offences "")
foreach(file ${engine_files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        if(line MATCHES "[\"<](editor/|wave_editor/|VeldResources|juce_gui_basics|juce_gui_extra|juce_graphics)")
            file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
            list(APPEND offences "${name}: ${line}")
        endif()
    endforeach()
endforeach()

if(offences)
    list(JOIN offences "\n  " text)
    message(FATAL_ERROR "The engine includes editor or GUI headers:\n  ${text}")
endif()
list(LENGTH engine_files count)
message(STATUS "${count} engine files include no editor or GUI header")
