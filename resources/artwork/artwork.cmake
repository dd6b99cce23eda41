# The panel artwork, button faces, displays, lamps, textures and vector paths are
# painted by our own generator at build time; nothing is committed or fetched.
# The generator links only juce_core and juce_graphics and needs no display.
juce_add_console_app(vqx_artwork PRODUCT_NAME "vqx_artwork")
target_sources(vqx_artwork PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/ArtworkMain.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ArtworkCommon.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/PanelArt.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ButtonArt.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/LampArt.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/SurfaceArt.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/PathArt.cpp")
# The panel places its knob scales with the knob painters' own geometry.
target_include_directories(vqx_artwork PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_compile_definitions(vqx_artwork PRIVATE JUCE_USE_CURL=0 JUCE_WEB_BROWSER=0 JUCE_STANDALONE_APPLICATION=1)
target_link_libraries(vqx_artwork PRIVATE juce::juce_core juce::juce_graphics juce::juce_recommended_config_flags)
vqx_project_warnings(vqx_artwork)
vqx_juce_as_system(vqx_artwork)

set(VQX_ARTWORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/artwork")
set(VQX_ARTWORK_OUTPUTS)
foreach(family background vuFaceLit vuFace buttonOn buttonOff brightButtonOn brightButtonOff
        greyButtonOn greyButtonOff bigButtonOn bigButtonOff comboBackground lampStrip)
    foreach(member "" 125 150)
        list(APPEND VQX_ARTWORK_OUTPUTS "${VQX_ARTWORK_DIR}/${family}${member}.png")
    endforeach()
endforeach()
foreach(single noiseTexture.png knobHighlight.png dottedTexture.png tesmarLogoPathData varneskLogoPathData mousePathData)
    list(APPEND VQX_ARTWORK_OUTPUTS "${VQX_ARTWORK_DIR}/${single}")
endforeach()

# juce_add_binary_data insists that its inputs exist when CMake runs; empty
# stand-ins satisfy it, and are older than the generator, so the first build
# paints over them.
foreach(output IN LISTS VQX_ARTWORK_OUTPUTS)
    if(NOT EXISTS "${output}")
        file(WRITE "${output}" "")
    endif()
endforeach()

add_custom_command(OUTPUT ${VQX_ARTWORK_OUTPUTS}
    COMMAND vqx_artwork "${VQX_ARTWORK_DIR}"
    DEPENDS vqx_artwork
    COMMENT "Painting the artwork"
    VERBATIM)
set_source_files_properties(${VQX_ARTWORK_OUTPUTS} PROPERTIES GENERATED TRUE)
list(APPEND VQX_NAMED_RESOURCES ${VQX_ARTWORK_OUTPUTS})

# The binary-data step depends only on its list of file names; once it exists
# (at the end of this directory), make it wait for the painted files too.
function(vqx_artwork_feeds_binary_data)
    set(first "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_vqx_binary_data/JuceLibraryCode/BinaryData1.cpp")
    if(NOT TARGET vqx_binary_data)
        message(FATAL_ERROR "the artwork expects the vqx_binary_data target")
    endif()
    add_custom_command(OUTPUT "${first}" APPEND DEPENDS ${VQX_ARTWORK_OUTPUTS})
endfunction()
cmake_language(DEFER CALL vqx_artwork_feeds_binary_data)

# Two runs of the generator must give the same bytes.
if(VQX_BUILD_TESTS)
    enable_testing()
    add_test(NAME ArtworkTwoRunsAreByteIdentical
        COMMAND "${CMAKE_COMMAND}"
            -DGENERATOR=$<TARGET_FILE:vqx_artwork>
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/artwork-runs
            -DEXPECTED_FILES=45
            -P "${CMAKE_CURRENT_LIST_DIR}/CompareRuns.cmake")
endif()
