#include "lookandfeel/LibraryComponentLook.h"

#include "lookandfeel/EmbeddedFonts.h"

LibraryComponentLook::LibraryComponentLook()
    : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getLightColourScheme())
{
}

juce::Typeface::Ptr LibraryComponentLook::getTypefaceForFont (const juce::Font& font)
{
    // Without the font data the library's choice is better than none.
    if (auto* fonts = EmbeddedFonts::getInstance(); fonts != nullptr && fonts->regularTypeface != nullptr)
        return fonts->regularTypeface;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
