/*
 * Builds, lays out and draws the help bubble. setTexts caps title and description by character
 * count, breaks long unbroken runs, trims the description to a height limit and leaves the
 * description editor sized to its text; layoutTip hands that size, the target region and the
 * screens to placeHelpTip and moves the editor into the returned body; layOutTitle caches the
 * title's glyphs for the current width. paint fills one path made of the body and an arrow whose
 * edge findHelpArrow picks from the window's screen bounds, so it lays out no text. The owner sets
 * the public fields before calling these.
 */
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

juce::String cutWithEllipsis (const juce::String& text, int length)
{
    // Cuts by characters and trims trailing white space so the ellipsis sits on the last word:
    // "one two three" cut at 8 gives "one two…".
    return text.substring (0, length).trimEnd() + juce::String::charToString ((juce::juce_wchar) 0x2026);
}

// The first `limit` characters, the rest replaced by an ellipsis. Reads no
// further than the limit, however long the text.
juce::String limitedText (const juce::String& text, int limit)
{
    // Advances at most limit characters: with limit 3, "abc" comes back whole (the end is reached
    // exactly at the limit) while "abcd" becomes "abc…".
    auto end = text.getCharPointer();
    for (int i = 0; i < limit; ++i)
        if (end.getAndAdvance() == 0)
            return text;
    return end.isEmpty() ? text : cutWithEllipsis (text, limit);
}

// A space after every maxRun characters without white space: the text editor
// wraps a longer word by laying out its whole rest again for every line, which
// grows with the square of the word's length.
juce::String breakLongRuns (const juce::String& text, int maxRun)
{
    juce::String result;
    // Room for the UTF-8 bytes, one space for each possible break and one more byte.
    result.preallocateBytes (text.getNumBytesAsUTF8() + (size_t) (text.length() / maxRun) + 1);
    int run = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // White space resets the run; the character that forces a break starts a new run of 1.
        // With maxRun 4, "abcdefghij" becomes "abcd efgh ij".
        run = juce::CharacterFunctions::isWhitespace (c) ? 0 : run + 1;
        if (run > maxRun)
        {
            result += ' ';
            run = 1;
        }
        result += c;
    }
    return result;
}
} // namespace

DynamicHelpTip::DynamicHelpTip()
{
    // Not opaque: the corners, the arrow's surroundings and the shadows are transparent.
    setOpaque (false);
    setInterceptsMouseClicks (false, false);

    // A read-only, caret-less, scroll-less editor that ignores the mouse: it only lays out and
    // shows the description.
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReadOnly (true);
    descriptionEditor.setCaretVisible (false);
    descriptionEditor.setScrollbarsShown (false);
    descriptionEditor.setIndents (0, 0);
    descriptionEditor.setLookAndFeel (&bubbleLookAndFeel);
    descriptionEditor.setInterceptsMouseClicks (false, false);
    // Drawn once after each change; later repaints of the bubble reuse the picture.
    descriptionEditor.setBufferedToImage (true);
    addAndMakeVisible (descriptionEditor);

    // Font for scale 1; setScale replaces it.
    titleFont = EmbeddedFonts::getSemiBoldFont ((float) helpRoundedPx (16.0f, scale));
}

DynamicHelpTip::~DynamicHelpTip()
{
    // Detaches the member look-and-feel from the editor before the members are destroyed.
    descriptionEditor.setLookAndFeel (nullptr);
}

void DynamicHelpTip::setTexts (const juce::String& newTitle, const juce::String& description)
{
    title = limitedText (newTitle, helpMaxTitleChars);

    auto& editor = descriptionEditor;
    const auto width = helpDescriptionWidth (maxWidth, scale);
    const auto heightLimit = helpRoundedPx (helpMaxDescriptionHeight, scale);
    // The final width is set before the text so that the lines wrap at it and getTextHeight
    // measures them.
    editor.setBounds (0, 0, width, (int) (200.5f * scale)); // lays the text out at this width

    // The character cap comes first, so breakLongRuns never walks more than that many characters.
    const auto text = breakLongRuns (limitedText (description, helpMaxDescriptionChars), helpMaxUnbrokenChars);
    editor.setText (text, true);

    // Cut at the first line below the limit; when the ellipsis wraps onto a line
    // of its own, give up the last word (a few times at most).
    if (editor.getTextHeight() > heightLimit)
    {
        // The text index at the height limit marks the first line that no longer fits. Each
        // attempt cuts there with an ellipsis; if still too tall, the cut moves back to the last
        // white space before it, or one character when none. Example: a cut at 8 in "aa bb cc dd"
        // gives "aa bb cc…", then the head "aa bb cc" breaks at 5, giving "aa bb…". After four
        // attempts the last cut stays.
        auto end = editor.getTextIndexAt (0, heightLimit);
        for (int attempt = 0; attempt < 4 && end > 0; ++attempt)
        {
            editor.setText (cutWithEllipsis (text, end), true);
            if (editor.getTextHeight() <= heightLimit)
                break;
            const auto head = text.substring (0, end).trimEnd();
            const auto lastBreak = head.lastIndexOfAnyOf (" \t\r\n");
            end = lastBreak > 0 ? lastBreak : head.length() - 1;
        }
    }

    // Height fitted to whatever text remained, plus 2 px; the width stays.
    editor.setBounds (0, 0, width, editor.getTextHeight() + 2);
    editor.setScrollbarsShown (false);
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
    // Without an owner, the top-level bounds and the owner's screen origin keep their defaults.
    if (owner != nullptr)
    {
        geometry.topLevel = owner->getTopLevelComponent()->getBounds();
        geometry.ownerOnScreen = owner->localPointToGlobal (juce::Point<int>());
    }
    // With no displays the screen list stays empty, which placeHelpTip counts as fitting
    // everywhere.
    if (displays != nullptr)
        geometry.userAreas = displays->getUserAreas();

    const auto placement = placeHelpTip (geometry);

    descriptionEditor.setIndents (0, 0);
    descriptionEditor.setTopLeftPosition (placement.editorPosition);
    // The shift placeHelpTip used to keep the body on screen; paint moves the arrow back by it.
    arrowOffset = placement.arrowOffset;
    return placement.body;
}

void DynamicHelpTip::layOutTitle()
{
    // As Graphics::drawText with an ellipsis: one line, centred vertically, left-aligned.
    const juce::Rectangle<float> box ((float) helpRoundedPx (24.0f, scale), (float) helpRoundedPx (22.0f, scale),
                                      (float) (getWidth() - 2 * helpRoundedPx (23.0f, scale)),
                                      (float) helpRoundedPx (20.0f, scale));
    titleGlyphs.clear();
    // An empty title or a bubble narrower than the insets leaves no glyphs, so paint draws no
    // title.
    if (title.isEmpty() || box.getWidth() <= 0.0f)
        return;
    titleGlyphs.addCurtailedLineOfText (titleFont, title, 0.0f, 0.0f, box.getWidth(), true);
    titleGlyphs.justifyGlyphs (0, titleGlyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                               juce::Justification::centredLeft);
}

void DynamicHelpTip::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = scale;
    // Half the arrow base, from the 8 px width rounded at this scale.
    const auto a = (float) (helpRoundedPx (8.0f, s) / 2);

    const auto centre = targetArea.getCentre();
    // findHelpArrow compares against the window's screen bounds, so the region centre goes to
    // screen coordinates too.
    const auto target = owner != nullptr ? owner->localPointToGlobal (centre) : centre;
    const auto arrow = findHelpArrow (getScreenBounds(), target, arrowOffset);
    const auto tip = arrow.tip;

    juce::Path bubble;
    // The arrow's tip lies on the window edge minus arrowOffset, and its base on the body edge
    // bodyInset inside; if the body was pushed down by 30 px, the tip sits 30 px above the middle,
    // still facing the region.
    switch (arrow.edge)
    {
        case HelpArrow::left:
            bubble.addTriangle (bodyInset, tip.y - a, bodyInset, tip.y + a, tip.x, tip.y);
            break;
        case HelpArrow::right:
            bubble.addTriangle (w - bodyInset, tip.y - a, w - bodyInset, tip.y + a, tip.x, tip.y);
            break;
        case HelpArrow::top:
            bubble.addTriangle (tip.x - a, bodyInset, tip.x + a, bodyInset, tip.x, tip.y);
            break;
        case HelpArrow::bottom:
            bubble.addTriangle (tip.x - a, h - bodyInset, tip.x + a, h - bodyInset, tip.x, tip.y);
            break;
    }
    // Triangle and rounded body share one path, so they fill as a single shape.
    bubble.addRoundedRectangle (bodyInset, bodyInset, juce::jmax (w - 2 * bodyInset, 0.0f),
                                juce::jmax (h - 2 * bodyInset, 0.0f), (float) helpRoundedPx (4.0f, s));

    // Example: s = 1 gives floor(-0.5) = -1, s = 2 gives -2, so the near shadows fall one scaled
    // pixel up and left.
    const auto o = (float) std::floor (0.5f - s);
    const auto k = (float) helpRoundedPx (1.0f, s);
    const auto k2 = (float) helpRoundedPx (2.0f, s);
    const auto fillAt = [&] (float x, float y) { g.fillPath (bubble, juce::AffineTransform::translation (x, y)); };

    // The same path, translated and filled in two shadow colours, makes the shadow before the body
    // covers its middle.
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
    titleGlyphs.draw (g);
}
