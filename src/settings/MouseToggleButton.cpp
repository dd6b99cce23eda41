/*
 * Draws the mouse toggle from its current size. The word pair is drawn twice, a highlight copy
 * then the text copy, on either side of the embedded mouse path. Which word sits on which side
 * swaps with the toggle state.
 */
#include "settings/MouseToggleButton.h"

#include "BinaryData.h"
#include "lookandfeel/EmbeddedFonts.h"

namespace
{
enum class Ink
{
    highlight,
    text,
    mouse,
    numInks
};
constexpr juce::uint32 inks[] = { 0xffffffff, 0xff000000, 0xff202020 };
static_assert (std::size (inks) == (size_t) Ink::numInks, "one colour per ink");

juce::Colour ink (Ink which) { return juce::Colour (inks[(size_t) which]); }
} // namespace

// For 200 x 60: font height 15, baselines 20 and 19, anchors 60 and 140, picture area at x 40, 120
// wide, full height. The font height uses integer division, so a height of 62 still gives 15.
MouseToggleButton::Geometry MouseToggleButton::layout (int width, int height)
{
    const auto w = (float) width;
    return { (float) (height / 4),
             height / 3,
             height / 3 - 1,
             (int) (0.3f * w),
             (int) (0.7f * w),
             { (int) (0.2f * w), 0, (int) (0.6f * w), height } };
}

MouseToggleButton::MouseToggleButton()
{
    picture.loadPathFromData (BinaryData::mousePathData, BinaryData::mousePathDataSize);
    setRepaintsOnMouseActivity (true);
}

MouseToggleButton::~MouseToggleButton() = default;

void MouseToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto geometry = layout (getWidth(), getHeight());
    const bool on = getToggleState();
    const juce::String leftWord (on ? "Continuous" : "Stepped");
    const juce::String rightWord (on ? "Stepped" : "Continuous");

    g.setFont (EmbeddedFonts::getRegularFont (geometry.fontHeight));
    const auto words = [&] (Ink which, int baseline)
    {
        g.setColour (ink (which));
        g.drawSingleLineText (leftWord, geometry.leftAnchor, baseline, juce::Justification::right);
        g.drawSingleLineText (rightWord, geometry.rightAnchor, baseline, juce::Justification::left);
    };
    // The highlight copy goes first, one pixel higher, so the text copy covers it except for a
    // one-pixel edge above.
    words (Ink::highlight, geometry.whiteBaseline);
    words (Ink::text, geometry.blackBaseline);

    g.setColour (ink (Ink::mouse));
    // The path keeps its proportions and is centred in pictureArea at any size.
    g.fillPath (picture, picture.getTransformToScaleToFit (geometry.pictureArea.toFloat(), true,
                                                           juce::Justification::centred));
}
