# Open Sans (Apache-2.0) and FontAwesome 4.7 (OFL-1.1) come from Debian's font
# packages, copied under the names whose symbols the code uses.
function(vqx_copy_font source name out)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "${source} is missing: install fonts-open-sans and fonts-font-awesome")
    endif()
    configure_file("${source}" "${CMAKE_CURRENT_BINARY_DIR}/fonts/${name}" COPYONLY)
    set(${out} "${CMAKE_CURRENT_BINARY_DIR}/fonts/${name}" PARENT_SCOPE)
endfunction()

vqx_copy_font(/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf OpenSansRegular.ttf regular)
vqx_copy_font(/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf OpenSansSemiBold.ttf semibold)
vqx_copy_font(/usr/share/fonts/opentype/font-awesome/FontAwesome.otf FontAwesome.otf icons)

list(APPEND VQX_NAMED_RESOURCES "${regular}" "${semibold}")
list(APPEND VQX_ICON_FONT_RESOURCES "${icons}")
