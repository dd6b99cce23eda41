#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Geometry of the settings dialog as plain functions of its size and UI scale. A
// design value v becomes trunc (v x scale) in single precision; a sum of design
// values is the sum of its separately truncated terms (so 15.5, 22.5 and 34.5 carry
// their half only at scales where it makes a pixel). Any thread.
namespace SettingsLayout
{
inline int truncatedPx (float designPx, float scale) noexcept { return (int) (designPx * scale); }

// Page indices, shared by the titles, the page containers and the page buttons.
enum Page
{
    sliders,
    graphics,
    processing,
    aaxConfig,
    localData,
    updates,
    help,
    about,
    numPages
};

juce::Point<int> dialogSize (float scale);

struct SlidersPage
{
    juce::Rectangle<int> continuousDragLabel, velocityButton, linearButton, sensitivityLabel, sensitivitySlider,
        mouseConfigLabel, invertButtonsToggle, mouseToggleButton;
};

struct GraphicsPage
{
    juce::Rectangle<int> uiScaleLabel, scale100Button, scale125Button, scale150Button, framerateLabel, framerateSlider;
};

struct ProcessingPage
{
    juce::Rectangle<int> processingLabel, processingInfoText, highestQualityToggle;
};

// Only the heading and the introduction get a place, and only under the AAX wrapper;
// the page button never gets one, so the page stays out of reach.
struct AaxPage
{
    juce::Rectangle<int> aaxLabel, aaxInfoText;
};

struct HelpPage
{
    juce::Rectangle<int> helpLabel, manualButton, videoTutorialButton, reportBugButton, supportButton;
};

struct UpdatesPage
{
    juce::Rectangle<int> updatesLabel, updateStatusText, checkUpdatesButton, downloadLatestButton,
        automaticLookupsLabel, dailyUpdateCheckToggle;
};

struct LocalDataPage
{
    juce::Rectangle<int> localDataLabel, deleteLocalDataButton, viewLocalDataButton, localDataInfoText, exportLabel,
        exportInfoText, exportZipButton, importLabel, importInfoText, importZipButton;
};

// aboutText reaches 5 px below the page and is clipped there.
struct AboutPage
{
    juce::Rectangle<int> logoButton, productNameLabel, websiteButton, facebookButton, twitterButton, aboutText;
};

struct Layout
{
    std::array<juce::Rectangle<int>, numPages> pageButtons;  // the AAX one stays empty
    juce::Rectangle<int> updateMarker, pageArea;
    juce::Rectangle<int> page;  // every page container, relative to pageArea
    SlidersPage sliders;
    GraphicsPage graphics;
    ProcessingPage processing;
    AaxPage aax;
    HelpPage help;
    UpdatesPage updates;
    LocalDataPage localData;
    AboutPage about;
    float textFontHeight;   // Regular face, not truncated
    int scrollBarThickness; // the About text's scroll bars
};

// The layout of a dialog of width x height (its current size) at the scale.
Layout layoutDialog (int width, int height, float scale, bool aaxWrapper);
} // namespace SettingsLayout
