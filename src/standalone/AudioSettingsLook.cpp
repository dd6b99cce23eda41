#include "standalone/AudioSettingsLook.h"

#include "lookandfeel/EmbeddedFonts.h"

namespace vqx::standalone
{
AudioSettingsLook::AudioSettingsLook()
    : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getLightColourScheme())
{
}

juce::Typeface::Ptr AudioSettingsLook::getTypefaceForFont (const juce::Font& font)
{
    // Without the font data the library's choice is better than none.
    if (auto* fonts = EmbeddedFonts::getInstance(); fonts != nullptr && fonts->regularTypeface != nullptr)
        return fonts->regularTypeface;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
} // namespace vqx::standalone
