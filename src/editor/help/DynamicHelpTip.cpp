#include "editor/help/DynamicHelpTip.h"

#include "lookandfeel/EmbeddedFonts.h"

namespace
{
// The inset of the body and the arrow's length: plain pixels at every scale.
constexpr float bodyInset = 14.0f;

const juce::Colour bodyColour { 0xffffffffu };
const juce::Colour titleColour { 0xff000000u };
const juce::Colour nearShadowColour { 0x30000000u };
const juce::Colour farShadowColour { 0x15000000u };

enum class ArrowSide { left, right, top, bottom };

ArrowSide findArrowSide (juce::Point<int> target, juce::Rectangle<int> window)
{
    if (target.x < window.getX() || target.x > window.getRight())
        return target.x < window.getX() + window.getWidth() / 2 ? ArrowSide::left : ArrowSide::right;
    return target.y < window.getY() + window.getHeight() / 2 ? ArrowSide::top : ArrowSide::bottom;
}
} // namespace

DynamicHelpTip::DynamicHelpTip()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);

    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReadOnly (true);
    descriptionEditor.setCaretVisible (false);
    descriptionEditor.setScrollbarsShown (false);
    descriptionEditor.setIndents (0, 0);
    descriptionEditor.setLookAndFeel (&bubbleLookAndFeel);
    descriptionEditor.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (descriptionEditor);
}

DynamicHelpTip::~DynamicHelpTip()
{
    descriptionEditor.setLookAndFeel (nullptr);
}

juce::Rectangle<int> DynamicHelpTip::layoutTip()
{
    HelpTipGeometry geometry;
    geometry.targetArea = targetArea;
    geometry.side = side;
    geometry.maxWidth = maxWidth;
    geometry.scale = scale;
    geometry.editorWidth = descriptionEditor.getWidth();
    geometry.editorHeight = descriptionEditor.getHeight();
    if (owner != nullptr)
    {
        geometry.topLevel = owner->getTopLevelComponent()->getBounds();
        geometry.ownerOnScreen = owner->localPointToGlobal (juce::Point<int>());
    }
    if (displays != nullptr)
        geometry.userAreas = displays->getUserAreas();

    const auto placement = placeHelpTip (geometry);

    descriptionEditor.setIndents (0, 0);
    descriptionEditor.setTopLeftPosition (placement.editorPosition);
    arrowOffset = placement.arrowOffset;
    return placement.body;
}

void DynamicHelpTip::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = scale;
    const auto a = (float) (helpRoundedPx (8.0f, s) / 2);
    const auto dx = (float) arrowOffset.x, dy = (float) arrowOffset.y;

    const auto centre = targetArea.getCentre();
    const auto target = owner != nullptr ? owner->localPointToGlobal (centre) : centre;

    juce::Path bubble;
    switch (findArrowSide (target, getScreenBounds()))
    {
        case ArrowSide::left:
            bubble.addTriangle (bodyInset, h / 2 - a - dy, bodyInset, h / 2 + a - dy, 0.0f, h / 2 - dy);
            break;
        case ArrowSide::right:
            bubble.addTriangle (w - bodyInset, h / 2 - a - dy, w - bodyInset, h / 2 + a - dy, w, h / 2 - dy);
            break;
        case ArrowSide::top:
            bubble.addTriangle (w / 2 - a - dx, bodyInset, w / 2 + a - dx, bodyInset, w / 2 - dx, 0.0f);
            break;
        case ArrowSide::bottom:
            bubble.addTriangle (w / 2 - a - dx, h - bodyInset, w / 2 + a - dx, h - bodyInset, w / 2 - dx, h);
            break;
    }
    bubble.addRoundedRectangle (bodyInset, bodyInset, juce::jmax (w - 2 * bodyInset, 0.0f),
                                juce::jmax (h - 2 * bodyInset, 0.0f), (float) helpRoundedPx (4.0f, s));

    const auto o = (float) std::floor (0.5f - s);
    const auto k = (float) helpRoundedPx (1.0f, s);
    const auto k2 = (float) helpRoundedPx (2.0f, s);
    const auto fillAt = [&] (float x, float y) { g.fillPath (bubble, juce::AffineTransform::translation (x, y)); };

    g.setColour (nearShadowColour);
    fillAt (0.0f, o);
    fillAt (o, 0.0f);
    fillAt (k, 0.0f);
    g.setColour (farShadowColour);
    fillAt (0.0f, k);
    fillAt (k, k);
    fillAt (k2, k2);

    g.setColour (bodyColour);
    g.fillPath (bubble);

    g.setColour (titleColour);
    g.setFont (EmbeddedFonts::getSemiBoldFont ((float) helpRoundedPx (16.0f, s)));
    g.drawText (title,
                juce::Rectangle<int> (helpRoundedPx (24.0f, s), helpRoundedPx (22.0f, s),
                                      getWidth() - 2 * helpRoundedPx (23.0f, s), helpRoundedPx (20.0f, s)),
                juce::Justification::centredLeft, true);
}
