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
    # A copy patched again is our own output, not an input of the configure step.
    if(NOT original STREQUAL patched)
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
    endif()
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
# It also writes the host's "enabled" port into the bypass parameter before
# every block, so the editor's bypass button was undone at once; the copy
# passes the port on only when the host changes it (enabled at the start).
# And it deletes the editor with the host's thread standing in as the message
# thread, then hands the queue back to its own thread. Deleting the editor
# posts updates (the mouse's fake move); a host that frees the plug-in right
# after stops that thread before it has run them, and the library's shutdown
# then deletes them pending off the message thread. The copy runs them before
# the editor's cleanup returns.
function(vqx_patch_lv2_wrapper)
    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(patched "${CMAKE_BINARY_DIR}/juce_patches/juce_audio_plugin_client_LV2.cpp")
    vqx_patched_copy("${juce_modules}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp"
        "audio.copyFrom (i, 0, ports.getBufferForAudioInput (i), audio.getNumSamples());"
        "if (const auto* in = ports.getBufferForAudioInput (i)) audio.copyFrom (i, 0, in, audio.getNumSamples()); else audio.clear (i, 0, audio.getNumSamples());"
        "${patched}"
        side_chain_applied)
    if(NOT side_chain_applied)
        return()
    endif()
    vqx_patched_copy("${patched}"
        "delete static_cast<LV2UIInstance*> (ui);"
        "delete static_cast<LV2UIInstance*> (ui);\r\n               #if JUCE_LINUX || JUCE_BSD\r\n                messageThread->processPendingEvents();\r\n               #endif"
        "${patched}"
        teardown_applied)
    # The library's LV2 host embeds our window in a window of its own that
    # takes its size from our window's ConfigureNotify events, which it hears
    # only once it has taken the window. The editor's window gets its size and
    # is mapped inside the UI's instantiation, before that: the host's window
    # stayed 1 x 1, our window hidden in it, so the editor stayed black (and
    # got no expose) until input (the pointer's entry, a click) made the host
    # look again. While the parent window is smaller than ours, the copy grows
    # our window by a pixel and back on idle calls (30 at most), so that the
    # host hears its size once it listens. Events those round trips read off
    # the connection are dispatched at once: polling no longer shows them.
    vqx_patched_copy("${patched}"
        "#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>"
        "#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>\n#if JUCE_LINUX || JUCE_BSD\n #include <juce_events/native/juce_linux_EventLoopInternal.h>\n#endif"
        "${patched}"
        size_include_applied)
    if(size_include_applied)
        vqx_patched_copy("${patched}"
            "    void idleCallback()"
            "    void idleCallback()\n    {\n        dispatchHostDrivenEvents();\n        announceSizeToEmbedder();\n    }\n\n    void announceSizeToEmbedder()\n    {\n       #if JUCE_LINUX || JUCE_BSD\n        auto* peer = getPeer();\n        auto* display = XWindowSystem::getInstance()->getDisplay();\n        if (sizeAnnouncementsLeft <= 0 || peer == nullptr || display == nullptr)\n            return;\n\n        auto* x11 = X11Symbols::getInstance();\n        const auto window = (::Window) peer->getNativeHandle();\n        bool queued = false;\n        {\n            XWindowSystemUtilities::ScopedXLock xLock;\n            ::Window root = 0, parentWindow = 0;\n            ::Window* children = nullptr;\n            unsigned int numChildren = 0;\n            XWindowAttributes own {}, outer {};\n\n            if (x11->xQueryTree (display, window, &root, &parentWindow, &children, &numChildren) != 0\n                && parentWindow != root\n                && x11->xGetWindowAttributes (display, window, &own) != 0\n                && x11->xGetWindowAttributes (display, parentWindow, &outer) != 0)\n            {\n                if (outer.width >= own.width && outer.height >= own.height)\n                {\n                    sizeAnnouncementsLeft = 0;\n                }\n                else\n                {\n                    --sizeAnnouncementsLeft;\n                    x11->xResizeWindow (display, window, (unsigned int) own.width, (unsigned int) own.height + 1);\n                    x11->xResizeWindow (display, window, (unsigned int) own.width, (unsigned int) own.height);\n                    x11->xFlush (display);\n                }\n            }\n\n            if (children != nullptr)\n                x11->xFree (children);\n\n            queued = x11->xEventsQueued (display, QueuedAlready) > 0;\n        }\n\n        if (queued)\n            LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x11->xConnectionNumber (display));\n       #endif\n    }\n\n    int sizeAnnouncementsLeft = 30;\n\n    void dispatchHostDrivenEvents()"
            "${patched}"
            size_applied)
    endif()
    vqx_patched_copy("${patched}"
        "    lv2_shared::AtomForge forge;\n    PortIndices indices;"
        "    bool takeEnabledChange() noexcept { const auto now = isEnabled(); const auto changed = now != lastEnabled; lastEnabled = now; return changed; }\n    bool lastEnabled = true;\n\n    lv2_shared::AtomForge forge;\n    PortIndices indices;"
        "${patched}"
        enabled_state_applied)
    if(enabled_state_applied)
        vqx_patched_copy("${patched}"
            "param->setValueNotifyingHost (isEnabled ? 0.0f : 1.0f);"
            "if (ports.takeEnabledChange()) param->setValueNotifyingHost (isEnabled ? 0.0f : 1.0f);"
            "${patched}"
            bypass_applied)
    endif()
    # A host asks for the parameters' current values with patch:Get (all of
    # them, or the one named by patch:property); the wrapper ignored it, so
    # hosts showed 0 for every parameter the plug-in had not changed itself.
    # The copy marks the asked values as changed; the same pass that reports
    # the plug-in's own changes then answers with one patch:Set each, within
    # the notify port's declared size and without allocating.
    vqx_patched_copy("${patched}"
        "    template <typename Callback>\n    void forEachChangedParameter (Callback&& callback)"
        "    void requestValue (LV2_URID urid) noexcept\n    {\n        const auto it = uridToIndexMap.find (urid);\n\n        if (it != uridToIndexMap.end())\n            stateCache.setBits (it->second, newClientValue);\n    }\n\n    void requestAllValues() noexcept\n    {\n        for (size_t i = 0; i < stateCache.size(); ++i)\n            stateCache.setBits (i, newClientValue);\n    }\n\n    template <typename Callback>\n    void forEachChangedParameter (Callback&& callback)"
        "${patched}"
        request_applied)
    vqx_patched_copy("${patched}"
        "    X (LV2_STATE__StateChanged)\n   #undef X\n"
        "    X (LV2_STATE__StateChanged)\n    X (LV2_ATOM__Blank)\n    X (LV2_ATOM__Object)\n    X (LV2_PATCH__Get)\n    X (LV2_PATCH__property)\n    X (LV2_PATCH__subject)\n   #undef X\n\n    void answerPatchGet (const LV2_Atom_Event* event) noexcept\n    {\n        if (event->body.type != mLV2_ATOM__Object && event->body.type != mLV2_ATOM__Blank)\n            return;\n\n        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);\n\n        if (object->body.otype != mLV2_PATCH__Get)\n            return;\n\n        const LV2_Atom* subject = nullptr;\n        const LV2_Atom* property = nullptr;\n        LV2_Atom_Object_Query query[] { { mLV2_PATCH__subject, &subject },\n                                        { mLV2_PATCH__property, &property },\n                                        LV2_ATOM_OBJECT_QUERY_END };\n        lv2_atom_object_query (object, query);\n\n        if (! patchSetHelper.isPlugin (subject))\n            return;\n\n        if (property == nullptr)\n            parameters.requestAllValues();\n        else if (property->type == patchSetHelper.mLV2_ATOM__URID)\n            parameters.requestValue (reinterpret_cast<const LV2_Atom_URID*> (property)->body);\n    }\n"
        "${patched}"
        answer_applied)
    if(request_applied AND answer_applied)
        vqx_patched_copy("${patched}"
            "patchSetHelper.processPatchSet (event, Callback { *this });"
            "patchSetHelper.processPatchSet (event, Callback { *this });\n            answerPatchGet (event);"
            "${patched}"
            patch_get_applied)
    endif()
    set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES "${patched}")
endfunction()

# The Standalone's Audio/MIDI Settings dialog is the library's component,
# drawn by the process-wide default look-and-feel, which the editor makes its
# overlay look: labels came out boxed and combo box texts cut ("ACK" for
# JACK). The copy gives the dialog's content the Standalone's own plain look
# (`vqx::standalone::audioSettingsLook()`, defined by the application).
# The application source includes the window header from its own folder, so
# both are copied, their relative includes made module paths.
function(vqx_patch_standalone_window target)
    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(original "${juce_modules}/juce_audio_plugin_client/Standalone")
    set(patch_root "${CMAKE_BINARY_DIR}/juce_patches/standalone")
    set(patched "${patch_root}/juce_audio_plugin_client/Standalone")
    vqx_patched_copy("${original}/juce_StandaloneFilterWindow.h"
        "        o.content.setOwned (content.release());"
        "        content->setLookAndFeel (&::vqx::standalone::audioSettingsLook());\r\n        o.content.setOwned (content.release());"
        "${patched}/juce_StandaloneFilterWindow.h"
        look_applied)
    if(NOT look_applied)
        return()
    endif()
    vqx_patched_copy("${patched}/juce_StandaloneFilterWindow.h"
        "#include \"../utility/juce_CreatePluginFilter.h\""
        "#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>"
        "${patched}/juce_StandaloneFilterWindow.h"
        unused)
    file(READ "${original}/juce_StandaloneFilterApp.cpp" text)
    string(REGEX REPLACE "#include \"\\.\\./utility/([A-Za-z_]+\\.h)\"" "#include <juce_audio_plugin_client/utility/\\1>" text "${text}")
    file(WRITE "${patched}/juce_StandaloneFilterApp.cpp" "${text}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${original}/juce_StandaloneFilterApp.cpp")
    target_include_directories(${target} BEFORE PRIVATE "${patch_root}")
endfunction()
