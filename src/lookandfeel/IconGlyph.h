#pragma once

#include <juce_graphics/juce_graphics.h>

// Icons are glyphs of the embedded FontAwesome font, addressed by codepoint
// (all in U+F000 ... U+F2FF). An icon button is an ordinary button whose text
// is one icon character; the symbol look-and-feels draw it with this typeface.
namespace Icons
{
constexpr juce::juce_wchar ok = 0xf00c;
constexpr juce::juce_wchar remove = 0xf00d;
constexpr juce::juce_wchar cog = 0xf013;
constexpr juce::juce_wchar heart = 0xf004;
constexpr juce::juce_wchar arrowLeft = 0xf060;
constexpr juce::juce_wchar arrowRight = 0xf061;
constexpr juce::juce_wchar arrowUp = 0xf062;
constexpr juce::juce_wchar arrowDown = 0xf063;
constexpr juce::juce_wchar folderOpen = 0xf07c;
constexpr juce::juce_wchar twitter = 0xf099;
constexpr juce::juce_wchar facebook = 0xf09a;
constexpr juce::juce_wchar globe = 0xf0ac;
constexpr juce::juce_wchar caretDown = 0xf0d7;
constexpr juce::juce_wchar caretUp = 0xf0d8;
constexpr juce::juce_wchar exclamation = 0xf12a;
constexpr juce::juce_wchar question = 0xf128;
constexpr juce::juce_wchar trash = 0xf1f8;
constexpr juce::juce_wchar glyphF27e = 0xf27e;
} // namespace Icons

// The process-wide icon typeface: made once, on first use from any thread,
// and kept until the process exits (fonts holding it keep it alive longer).
juce::Typeface::Ptr getIconTypeface();

// A font on the icon typeface; the height is limited to 0.1 ... 10000 like
// every font's, and carries the caller's UI scale already.
juce::Font getIconFont (float height);

// Draws one icon in g's current colour, centred in area; only g's font changes.
// An icon wider than area (by more than 1 px) is dropped, not squeezed.
void drawIconGlyph (juce::Graphics& g, juce::juce_wchar codepoint, float height, juce::Rectangle<float> area);
