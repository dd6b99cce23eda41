#pragma once

#include <juce_graphics/juce_graphics.h>

// Sizes and child rectangles of the preset, instance-name and share dialogs as
// functions of the overlay's own size and scale. Design values at scale 1 are
// multiplied by the scale and truncated toward zero in single precision, which
// gives the same pixels at the three scales. Any thread.
namespace PresetDialogLayouts
{
inline int t (float designPx, float scale) noexcept { return (int) (designPx * scale); }

// Inner margin and content text width of every dialog panel.
inline int margin (float scale) noexcept { return t (14.5f, scale); }
inline int contentWidth (float scale) noexcept { return t (420.5f, scale) - 2 * margin (scale); }

// Design sizes (px at scale 1, the .5 makes the truncation round).
struct DesignSize
{
    float width, height;
    juce::Point<int> at (float scale) const noexcept { return { t (width, scale), t (height, scale) }; }
};
constexpr DesignSize nameDialogSize { 360.5f, 140.5f };       // create, overwrite, rename instance
constexpr DesignSize overwriteDefaultSize { 330.5f, 140.5f }; // once scaled
constexpr DesignSize overwriteDefaultBuiltSize { 360.5f, 140.5f }; // until its first scale
constexpr DesignSize deleteUserPresetSize { 320.5f, 110.5f };
constexpr DesignSize revertDefaultSize { 360.5f, 140.5f };
constexpr DesignSize cannotCreateSize { 320.5f, 110.5f };
constexpr DesignSize shareSize { 440.5f, 370.5f };

// A dialog with a message, a name field with its label and two buttons. The
// message is drawn at x = margin.
struct NameDialog
{
    juce::Rectangle<int> field, confirm, cancel, label;
    int messageBaseline, messageWidth;
};
NameDialog nameDialog (int width, int height, float scale);

// A question with a confirm and a cancel button (the notice has only its Ok
// button, as confirm). The message is drawn at x = margin.
struct Question
{
    juce::Rectangle<int> confirm, cancel;
    int messageBaseline, messageWidth;
};
Question overwriteDefault (int width, int height, float scale);
Question deleteUserPreset (int width, int height, float scale);
Question revertDefault (int width, int height, float scale);
Question cannotCreate (int width, int height, float scale);

struct Share
{
    juce::Rectangle<int> presetName, copy, email, code;
    int textX, firstBaseline, secondBaseline, textWidth;
};
Share share (int width, int height, float scale);
} // namespace PresetDialogLayouts
