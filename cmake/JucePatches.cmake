# Small corrections to Debian's JUCE 7.0.5 sources, applied to copies in the
# build tree; each is skipped when the faulty text is no longer there.

# Writes `original` with `bad` replaced by `good` to `patched`; sets `applied`.
function(vqx_patched_copy original bad good patched applied)
    file(READ "${original}" text)
    string(FIND "${text}" "${bad}" pos)
    if(pos EQUAL -1)
        message(STATUS "${original} needs no patch")
        set(${applied} FALSE PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "${bad}" "${good}" text "${text}")
    file(WRITE "${patched}" "${text}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
    set(${applied} TRUE PARENT_SCOPE)
endfunction()

# The VST3 wrapper copies a channel map (a std::vector) for every bus on every
# audio block, which allocates on the audio thread. The wrapper includes that
# header with angle brackets, so a corrected copy placed ahead in the include
# path replaces it for the VST3 target only.
function(vqx_patch_vst3_wrapper target)
    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(patch_root "${CMAKE_BINARY_DIR}/juce_patches")
    vqx_patched_copy("${juce_modules}/juce_audio_processors/format_types/juce_VST3Common.h"
        "const auto mapping = map[busIndex];"
        "const auto& mapping = map[busIndex];"
        "${patch_root}/juce_audio_processors/format_types/juce_VST3Common.h"
        applied)
    if(applied)
        target_include_directories(${target} BEFORE PRIVATE "${patch_root}")
    endif()
endfunction()

# The LV2 wrapper reads optional side-chain ports unchecked: a host that leaves
# them unconnected crashes the plug-in. The wrapper source is swapped for a
# copy that feeds silence instead.
function(vqx_patch_lv2_wrapper)
    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(patched "${CMAKE_BINARY_DIR}/juce_patches/juce_audio_plugin_client_LV2.cpp")
    vqx_patched_copy("${juce_modules}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp"
        "audio.copyFrom (i, 0, ports.getBufferForAudioInput (i), audio.getNumSamples());"
        "if (const auto* in = ports.getBufferForAudioInput (i)) audio.copyFrom (i, 0, in, audio.getNumSamples()); else audio.clear (i, 0, audio.getNumSamples());"
        "${patched}"
        applied)
    if(applied)
        set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES "${patched}")
    endif()
endfunction()
