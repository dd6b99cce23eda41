# A library whose text changed under a patch must stop configuring with an
# error that names that patch, not give a copy built without the correction:
#   cmake -DMODULES=<the library's modules folder> -DWORK=<scratch folder> -P JucePatchesCheck.cmake
# Changes the line the LV2 teardown patch corrects; the patch before it still applies.
include("${CMAKE_CURRENT_LIST_DIR}/JucePatches.cmake")

set(original "${MODULES}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp")
file(READ "${original}" text)
string(REPLACE "delete static_cast<LV2UIInstance*> (ui);" "delete static_cast<LV2UIInstance*>(ui);" changed "${text}")
if(changed STREQUAL text)
    message(FATAL_ERROR "The line this check changes is no longer in ${original}.")
endif()
file(WRITE "${WORK}/juce_LV2_Client.cpp" "${changed}")

vqx_apply_library_patches("${WORK}/juce_LV2_Client.cpp" "${WORK}/juce_LV2_Client_patched.cpp"
    lv2-unconnected-side-chain.patch
    lv2-editor-teardown.patch)
message("Every patch applied to the changed library.")
