/*
 * Drives the context help from a timer: each tick reads the pointer through the environment's
 * HelpPointerSource, finds the first registered region under it and decides whether the bubble, a
 * DynamicHelpTip member, should appear, jump to another region or hide. Texts come from a
 * HelpSources built once in the constructor from the embedded resources and the user's file, whose
 * parse error goes to the environment's showError. hoveredRegion, shownRegion, restTicks and
 * hiddenTicks carry the state from tick to tick; both region fields are indices into the region
 * list. The bubble window is re-placed on every tick while the editor has focus.
 */
#include "editor/help/DynamicHelpOverlay.h"

#include "lookandfeel/EmbeddedFonts.h"

namespace
{
// A user's title that hides the bubble of its key.
const char* const blindTitle = "*BLIND*";

// Ticks at rest over a region before its bubble shows (it shows on the next one),
// and the longest gap between regions that still shows the next bubble at once.
constexpr int restTicksBeforeShowing = 5;
constexpr int shortGapTicks = 2;
} // namespace

// Wires the desktop implementations: embedded resources, the user file's path, live pointer and
// display sources and the message box.
HelpOverlayEnvironment::HelpOverlayEnvironment()
    : resources (readEmbeddedHelpResource),
      userHelpFile (getUserHelpFile()),
      pointer (std::make_shared<DesktopPointerSource>()),
      displays (std::make_shared<DesktopDisplayAreas>()),
      showError (showHelpFileError)
{
}

void showHelpFileError (const juce::String& message, juce::Component* associated)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, "Help.json Error", message, "Ok",
                                            associated);
}

DynamicHelpOverlay::DynamicHelpOverlay() : DynamicHelpOverlay (HelpOverlayEnvironment()) {}

DynamicHelpOverlay::DynamicHelpOverlay (HelpOverlayEnvironment env) : environment (std::move (env))
{
    // The overlay covers the whole editor, so clicks must pass through to the controls beneath; it
    // learns of clicks only through the desktop's counters.
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (false);

    // The user file is read before the sources are built because its parsed JSON becomes their
    // last source; its error is reported after, and only when a reporter is set.
    auto user = readUserHelpFile (environment.userHelpFile);
    sources = std::make_unique<HelpSources> (environment.resources, std::move (user.json));
    if (user.error.isNotEmpty() && environment.showError != nullptr)
        environment.showError (user.error, this);

    // tip.displays is a raw pointer into the environment's shared object; environment is declared
    // before tip, so it outlives the bubble.
    tip.owner = this;
    tip.displays = environment.displays.get();
    if (environment.bubbleOnDesktop)
    {
        tip.setAlwaysOnTop (true);
        // The bubble gets a desktop window that ignores mouse and keys, so it never takes input
        // from the editor's window.
        tip.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks
                              | juce::ComponentPeer::windowIgnoresKeyPresses,
                          nullptr);
    }
    // Started last, so the first tick finds the sources and the bubble ready.
    startTimer (tickMs);
}

DynamicHelpOverlay::~DynamicHelpOverlay()
{
    // The timer stops first so no tick runs while the regions and sources are torn down.
    stopTimer();
    regions.clear();
    sources.reset();
}

void DynamicHelpOverlay::addHelpRegion (juce::Rectangle<int> area, const juce::String& key, int side)
{
    // Regions are kept in adding order; where two overlap, the earlier one wins because the tick's
    // search stops at its first match.
    regions.add ({ area, key, side });
}

// Leaves hoveredRegion and shownRegion as they are; showTipAt checks its index against the new
// list size.
void DynamicHelpOverlay::clearHelpRegions() { regions.clear(); }

void DynamicHelpOverlay::setScale (float newScale)
{
    AbstractOverlay::setScale (newScale);

    overlayLookAndFeel.setScale (newScale);
    tip.scale = newScale;
    // The title's glyphs are cached, so the new font needs a fresh title layout; the description
    // font is applied to the text already in the editor.
    tip.titleFont = EmbeddedFonts::getSemiBoldFont ((float) helpRoundedPx (16.0f, newScale));
    tip.layOutTitle();
    const auto font = EmbeddedFonts::getRegularFont ((float) helpRoundedPx (14.0f, newScale));
    tip.descriptionEditor.applyFontToAllText (font, true);
    tip.repaint();
}

void DynamicHelpOverlay::resized()
{
    tip.maxWidth = helpMaxWidthFor (getWidth()); // 600 px give 250
    repaint();
    // Region coordinates may no longer match after a resize, so both indices are dropped.
    hoveredRegion = shownRegion = -1;
}

void DynamicHelpOverlay::placeBubble()
{
    // layoutTip returns the body in overlay coordinates; the margin makes room around it, and the
    // result is turned into screen coordinates for the bubble's own window.
    tip.setBounds (localAreaToGlobal (tip.layoutTip().expanded (helpWindowMargin (scale))));
}

void DynamicHelpOverlay::hideBubble()
{
    tip.setVisible (false);
    // Clearing silenced as well makes isBubbleShown false even for a region whose bubble was
    // silenced.
    silenced = false;
}

void DynamicHelpOverlay::timerCallback()
{
    const auto& pointer = *environment.pointer;

    // Without keyboard focus everything resets, so no bubble stays over another window.
    if (! pointer.hasKeyboardFocus (*this))
    {
        hideBubble();
        hoveredRegion = shownRegion = -1;
        restTicks = 0;
        return;
    }

    const auto clicks = pointer.getClickCounter();
    const auto wheels = pointer.getWheelCounter();
    // Any rise of either counter since the last tick counts as a click; the wheel hides the bubble
    // just as a click does. On the first tick both stored counts are 0, so a desktop counter that
    // is already positive reads as a click then.
    const bool clicked = clicks > lastClickCount || wheels > lastWheelCount;
    lastClickCount = clicks;
    lastWheelCount = wheels;

    // Regions are in overlay coordinates, so the screen position is mapped into them.
    const auto p = getLocalPoint (nullptr, pointer.getScreenPosition().roundToInt());

    // Every tick, so the bubble follows the editor window when it moves.
    placeBubble();

    // shownRegion stays set, so the tick at 164 stops this region from showing again until the
    // pointer leaves it.
    if (clicked)
        hideBubble();

    // Regions are searched only when the pointer moved; a resting pointer keeps its hovered
    // region.
    if (p != lastMousePosition)
    {
        lastMousePosition = p;

        int i = -1;
        for (int r = 0; r < regions.size(); ++r)
            if (regions.getReference (r).area.contains (p))
            {
                i = r;
                break;
            }

        if (i != hoveredRegion)
        {
            // Leaving all regions, or entering one with a button down, drops both indices and the
            // arrow offset.
            if (i == -1 || pointer.isButtonDown())
            {
                hideBubble();
                hoveredRegion = shownRegion = -1;
                tip.arrowOffset = {};
            }
            else
            {
                hoveredRegion = i;
                if (shownRegion == -1)
                {
                    // Entering a region with no bubble shown starts the rest count from zero.
                    restTicks = 0;
                }
                else
                {
                    // From one shown bubble straight into the next region: no rest.
                    shownRegion = i;
                    showTipAt();
                }
            }
        }
    }

    // Nothing to decide when no region is hovered, this region already had its turn, or a bubble
    // is up or silenced; each tick ending hidden adds to hiddenTicks.
    if (hoveredRegion == -1 || hoveredRegion == shownRegion || isBubbleShown())
    {
        if (! isBubbleShown())
            ++hiddenTicks;
        return;
    }

    // Example: the pointer leaves a shown bubble's region, rests in a gap for two ticks
    // (hiddenTicks 1 then 2) and enters another region on the third; 2 <= shortGapTicks, so that
    // bubble shows on the entering tick. After a longer gap restTicks counts 1 to 6, showing on
    // the seventh tick counted from the entering one.
    if (restTicks > restTicksBeforeShowing || hiddenTicks <= shortGapTicks)
    {
        restTicks = hiddenTicks = 0;
        shownRegion = hoveredRegion;
        showTipAt();
    }
    else
    {
        ++restTicks;
    }
}

void DynamicHelpOverlay::showTipAt()
{
    // The region list can be cleared or refilled between ticks, so the index is checked first.
    if (! juce::isPositiveAndBelow (hoveredRegion, regions.size()))
        return;

    const auto& region = regions.getReference (hoveredRegion);
    // An empty key or a key with no title shows nothing; the caller has already set shownRegion,
    // so the tick does not retry until another region is hovered.
    if (region.key.isEmpty())
        return;

    const auto text = sources->find (region.key);
    if (text.title.isEmpty())
        return;

    // A silenced region shows no window at all (a transparent one would still
    // show where the window system ignores opacity); it counts as shown.
    if (text.title == blindTitle)
    {
        tip.setVisible (false);
        silenced = true;
        return;
    }

    tip.side = region.side;
    tip.targetArea = region.area;
    tip.setTexts (text.title, text.description);

    // setTexts has just sized the description editor, and layoutTip builds the body from that
    // size.
    placeBubble();
    tip.layOutTitle(); // for this title, also when the window kept its size

    silenced = false;
    tip.setVisible (true);
    tip.descriptionEditor.setVisible (true);
    tip.repaint();
}
