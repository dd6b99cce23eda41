# Small corrections to Debian's JUCE 7.0.5 sources. Each is a unified diff in
# cmake/juce-patches/ against the library's file, which says in its header why
# it is needed; they are applied in order at configure time to copies in the
# build tree, and configuring stops naming the patch when one no longer applies.

set(VQX_JUCE_PATCH_DIR "${CMAKE_CURRENT_LIST_DIR}/juce-patches")
find_program(VQX_PATCH_PROGRAM patch)

# Writes `source` to `work` with the patches named after it (files in
# cmake/juce-patches/) applied in that order; stops configuring, naming the
# first that does not apply. Needs no project, so a script can call it.
function(vqx_apply_library_patches source work)
    if(NOT VQX_PATCH_PROGRAM)
        message(FATAL_ERROR "The program 'patch' (Debian package patch) is needed to apply the library patches.")
    endif()

    # The library's files have CRLF line ends, which file(READ) gives as LF:
    # the patches are made against that text and the copies keep it.
    file(READ "${source}" text)
    file(WRITE "${work}" "${text}")

    foreach(patch_name IN LISTS ARGN)
        # No fuzz: a hunk whose context changed is an error, not a guess.
        execute_process(
            COMMAND "${VQX_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch
                    --reject-file=- --silent "${work}" "${VQX_JUCE_PATCH_DIR}/${patch_name}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "The library patch ${VQX_JUCE_PATCH_DIR}/${patch_name} no longer applies to "
                "${source}:\n${output}Update the patch for this version of the library.")
        endif()
    endforeach()
endfunction()

# Writes the library's file `original` (relative to its modules folder) to
# `patched` with the patches named after it applied in that order.
function(vqx_patched_copy original patched)
    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(source "${juce_modules}/${original}")
    set(work "${CMAKE_BINARY_DIR}/CMakeFiles/juce_patches/${original}")
    vqx_apply_library_patches("${source}" "${work}" ${ARGN})

    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    foreach(patch_name IN LISTS ARGN)
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
            "${VQX_JUCE_PATCH_DIR}/${patch_name}")
    endforeach()

    # Unchanged copies keep their time, so configuring again rebuilds nothing.
    get_filename_component(patched_dir "${patched}" DIRECTORY)
    file(MAKE_DIRECTORY "${patched_dir}")
    file(COPY_FILE "${work}" "${patched}" ONLY_IF_DIFFERENT)
endfunction()

# The VST3 wrapper includes the corrected header with angle brackets: a copy
# placed ahead in the include path replaces it for the VST3 target only.
function(vqx_patch_vst3_wrapper target)
    set(patch_root "${CMAKE_BINARY_DIR}/juce_patches")
    vqx_patched_copy(juce_audio_processors/format_types/juce_VST3Common.h
        "${patch_root}/juce_audio_processors/format_types/juce_VST3Common.h"
        vst3-channel-map-by-reference.patch)
    target_include_directories(${target} BEFORE PRIVATE "${patch_root}")
endfunction()

# The LV2 wrapper's source is swapped for a corrected copy.
function(vqx_patch_lv2_wrapper)
    set(patched "${CMAKE_BINARY_DIR}/juce_patches/juce_audio_plugin_client_LV2.cpp")
    vqx_patched_copy(juce_audio_plugin_client/LV2/juce_LV2_Client.cpp "${patched}"
        lv2-unconnected-side-chain.patch
        lv2-editor-teardown.patch
        lv2-size-announcement.patch
        lv2-enabled-port-changes.patch
        lv2-patch-get.patch)
    set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES "${patched}")
endfunction()

# The Standalone's window header is corrected; the application source that
# includes it from its own folder is copied beside it. Both take module paths
# for their relative includes.
function(vqx_patch_standalone_window target)
    set(patch_root "${CMAKE_BINARY_DIR}/juce_patches/standalone")
    set(patched "${patch_root}/juce_audio_plugin_client/Standalone")
    vqx_patched_copy(juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h
        "${patched}/juce_StandaloneFilterWindow.h"
        standalone-settings-look.patch
        standalone-window-module-includes.patch)
    vqx_patched_copy(juce_audio_plugin_client/Standalone/juce_StandaloneFilterApp.cpp
        "${patched}/juce_StandaloneFilterApp.cpp"
        standalone-app-module-includes.patch)
    target_include_directories(${target} BEFORE PRIVATE "${patch_root}")
endfunction()

# A module is compiled from one file that includes its parts by paths relative
# to itself. Its copy includes the corrected parts (placed beside it under
# `root`, by vqx_patched_copy) and every other part from the module by its
# module path; every target that links the module compiles the copy.
function(vqx_compile_module_with_corrected_parts module root)
    set(corrected ${ARGN})
    get_target_property(juce_modules juce::${module} INTERFACE_JUCE_MODULE_PATH)
    set(unit "${juce_modules}/${module}/${module}.cpp")
    file(READ "${unit}" text)
    string(REGEX REPLACE "#include \"([^\"]+)\"" "#include <${module}/\\1>" text "${text}")
    foreach(part IN LISTS corrected)
        string(FIND "${text}" "#include <${module}/${part}>" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${unit} no longer includes ${part}: the corrected copy would not be compiled.")
        endif()
        string(REPLACE "#include <${module}/${part}>" "#include \"${part}\"" text "${text}")
    endforeach()

    set(work "${CMAKE_BINARY_DIR}/CMakeFiles/juce_patches/${module}/${module}.cpp")
    file(WRITE "${work}" "${text}")
    file(COPY_FILE "${work}" "${root}/${module}.cpp" ONLY_IF_DIFFERENT)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${unit}")

    set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES "${root}/${module}.cpp")
endfunction()

function(vqx_patch_core)
    set(root "${CMAKE_BINARY_DIR}/juce_patches/core/juce_core")
    vqx_patched_copy(juce_core/text/juce_String.cpp "${root}/text/juce_String.cpp"
        core-string-counted-copy.patch)
    vqx_patched_copy(juce_core/native/juce_linux_CommonFile.cpp "${root}/native/juce_linux_CommonFile.cpp"
        core-directory-names-utf8.patch)
    vqx_patched_copy(juce_core/xml/juce_XmlDocument.cpp "${root}/xml/juce_XmlDocument.cpp"
        core-xml-instruction-in-text.patch
        core-xml-whole-characters.patch)
    vqx_compile_module_with_corrected_parts(juce_core "${root}"
        text/juce_String.cpp native/juce_linux_CommonFile.cpp xml/juce_XmlDocument.cpp)
endfunction()

function(vqx_patch_gui_basics)
    set(root "${CMAKE_BINARY_DIR}/juce_patches/gui_basics/juce_gui_basics")
    vqx_patched_copy(juce_gui_basics/native/x11/juce_linux_XWindowSystem.cpp
        "${root}/native/x11/juce_linux_XWindowSystem.cpp"
        gui-x11-window-behind.patch)
    vqx_compile_module_with_corrected_parts(juce_gui_basics "${root}" native/x11/juce_linux_XWindowSystem.cpp)
endfunction()
