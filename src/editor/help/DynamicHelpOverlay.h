#pragma once

#include "editor/help/DynamicHelpTip.h"
#include "editor/help/HelpSeams.h"
#include "editor/help/HelpSources.h"
#include "editor/overlays/AbstractOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// One explained area of the editor.
struct HelpRegion
{
    juce::Rectangle<int> area; // overlay coordinates (the overlay lies at the editor's origin)
    juce::String key;
    int side = helpSideBelow;  // HelpSide
};

// What the overlay reads and shows besides its own components. The default is
// the real plug-in: embedded texts, the user's help file, the desktop, and a
// message box for a bad user file. Tests replace single parts.
struct HelpOverlayEnvironment
{
    HelpOverlayEnvironment();

    HelpResourceLookup resources;
    juce::File userHelpFile;
    std::shared_ptr<const HelpPointerSource> pointer;
    std::shared_ptr<const HelpDisplayAreas> displays;
    std::function<void (const juce::String& message, juce::Component* associated)> showError;
    // The bubble gets a desktop window of its own; off only for tests that draw it.
    bool bubbleOnDesktop = true;
};

// The "Help.json Error" box, asynchronous (modal loops are off).
void showHelpFileError (const juce::String& message, juce::Component* associated);

// The context help: an invisible overlay over the whole editor that polls the
// pointer ten times a second and shows a speech bubble beside the region the
// pointer rests on.
//
// Message thread only. The editor creates it when help is switched on, adds its
// regions (again on every frame, so they follow the layout), and deletes it when
// help goes off. It never closes itself and never reacts to the mouse; the
// bubble window is its member and lives exactly as long.
class DynamicHelpOverlay : public AbstractOverlay,
                           public juce::Timer
{
public:
    DynamicHelpOverlay();
    explicit DynamicHelpOverlay (HelpOverlayEnvironment environment);
    ~DynamicHelpOverlay() override;

    static constexpr int tickMs = 100;

    void addHelpRegion (juce::Rectangle<int> area, const juce::String& key, int side);
    void clearHelpRegions();
    const juce::Array<HelpRegion>& getHelpRegions() const noexcept { return regions; }

    // As the base, then (also when unchanged) the looks, the bubble and its text.
    void setScale (float newScale) override;

    // One polling tick; the timer calls it, tests call it directly.
    void timerCallback() override;

    // Fills the bubble for the hovered region and shows it.
    void showTipAt();

    DynamicHelpTip& getTip() noexcept { return tip; }
    const DynamicHelpTip& getTip() const noexcept { return tip; }
    int getHoveredRegion() const noexcept { return hoveredRegion; }
    int getShownRegion() const noexcept { return shownRegion; }
    // Shown as far as the tick goes: visible, or silenced by a "*BLIND*" title.
    bool isBubbleShown() const noexcept { return tip.isVisible() || silenced; }
    bool isBubbleSilenced() const noexcept { return silenced; }

    void resized() override;
    void paint (juce::Graphics&) override {}
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

private:
    void placeBubble();
    void hideBubble();

    HelpOverlayEnvironment environment;

    DynamicHelpTip tip;
    juce::Point<int> lastMousePosition;
    std::unique_ptr<HelpSources> sources;
    juce::Array<HelpRegion> regions;
    int lastClickCount = 0, lastWheelCount = 0;
    int hoveredRegion = -1, shownRegion = -1;
    int restTicks = 0;
    int hiddenTicks = 0; // ticks ending with the bubble invisible since the rest rule last showed one
    bool silenced = false; // the shown region's title is "*BLIND*": tracked, no window

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicHelpOverlay)
};
