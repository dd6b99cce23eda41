# Strict warnings for the project's own sources only: JUCE's module sources are
# compiled into the same targets and must not be held to them.
set(VQX_WARNING_FLAGS -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
    -Wno-sign-conversion)

function(vqx_project_warnings target)
    get_target_property(srcs ${target} SOURCES)
    foreach(src IN LISTS srcs)
        get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        string(FIND "${abs}" "${PROJECT_SOURCE_DIR}/" pos)
        if(pos EQUAL 0)
            set_property(SOURCE "${src}" DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
                APPEND PROPERTY COMPILE_OPTIONS ${VQX_WARNING_FLAGS})
        endif()
    endforeach()
endfunction()

# JUCE's headers are not ours: include them as system headers so the flags
# above report only on our code.
function(vqx_juce_as_system target)
    get_target_property(juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    target_include_directories(${target} SYSTEM BEFORE PRIVATE "${juce_modules}")
endfunction()
