# JUCE 7.0.5's VST3 wrapper copies a channel map (a std::vector) for every bus
# on every audio block, which allocates on the audio thread. The wrapper
# includes that header with angle brackets, so a corrected copy placed ahead
# in the include path replaces it for the VST3 target only.
function(vqx_patch_vst3_wrapper target)
    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(original "${juce_modules}/juce_audio_processors/format_types/juce_VST3Common.h")
    set(patch_root "${CMAKE_BINARY_DIR}/juce_patches")
    set(patched "${patch_root}/juce_audio_processors/format_types/juce_VST3Common.h")

    file(READ "${original}" text)
    set(bad "const auto mapping = map[busIndex];")
    string(FIND "${text}" "${bad}" pos)
    if(pos EQUAL -1)
        message(STATUS "juce_VST3Common.h needs no channel-map patch")
        return()
    endif()
    string(REPLACE "${bad}" "const auto& mapping = map[busIndex];" text "${text}")
    file(WRITE "${patched}" "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
    target_include_directories(${target} BEFORE PRIVATE "${patch_root}")
endfunction()

# JUCE 7.0.5's LV2 wrapper declares the side-chain ports optional but reads
# them unchecked: a host that leaves them unconnected crashes the plug-in.
# The wrapper source is swapped for a copy that feeds silence instead.
function(vqx_patch_lv2_wrapper)
    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(original "${juce_modules}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp")
    set(patched "${CMAKE_BINARY_DIR}/juce_patches/juce_audio_plugin_client_LV2.cpp")

    file(READ "${original}" text)
    set(bad "audio.copyFrom (i, 0, ports.getBufferForAudioInput (i), audio.getNumSamples());")
    string(FIND "${text}" "${bad}" pos)
    if(pos EQUAL -1)
        message(STATUS "juce_LV2_Client.cpp needs no port patch")
        return()
    endif()
    string(REPLACE "${bad}"
        "if (const auto* in = ports.getBufferForAudioInput (i)) audio.copyFrom (i, 0, in, audio.getNumSamples()); else audio.clear (i, 0, audio.getNumSamples());"
        text "${text}")
    file(WRITE "${patched}" "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
    set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES "${patched}")
endfunction()
