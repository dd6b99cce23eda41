#include "editor/overlays/PresetDialogLayouts.h"

namespace PresetDialogLayouts
{
namespace
{
// Cancel sits left of the confirm button with a small gap.
juce::Rectangle<int> cancelLeftOf (juce::Rectangle<int> confirm, int y, float s)
{
    return { confirm.getX() - t (2.5f, s) - t (80.5f, s), y, t (80.5f, s), t (26.5f, s) };
}

// The wide confirm button at the bottom right of the name dialogs.
juce::Rectangle<int> bottomRightConfirm (int w, int h, float s)
{
    return { w - margin (s) - t (120.5f, s), h - t (13.5f, s) - t (25.5f, s), t (120.5f, s), t (26.5f, s) };
}

// The delete and revert questions: the button is placed 105.5 from the margin but
// is 110.5 wide, so it reaches into the right margin.
Question yesDeleteQuestion (int w, int h, float s, int messageBaseline, int messageWidth)
{
    const int m = margin (s);
    const juce::Rectangle<int> confirm { w - m - t (105.5f, s), h - m - t (23.5f, s), t (110.5f, s), t (26.5f, s) };
    return { confirm, cancelLeftOf (confirm, h - t (23.5f, s) - m, s), messageBaseline, messageWidth };
}
} // namespace

NameDialog nameDialog (int w, int h, float s)
{
    const int m = margin (s);
    const auto confirm = bottomRightConfirm (w, h, s);
    return { { w - m - t (232.5f, s), t (66.5f, s), t (230.5f, s), t (20.5f, s) },
             confirm,
             cancelLeftOf (confirm, confirm.getY(), s),
             { m, t (67.5f, s), t (110.5f, s), t (21.5f, s) },
             t (30.5f, s),
             w - t (30.5f, s) };
}

Question overwriteDefault (int w, int h, float s)
{
    const auto confirm = bottomRightConfirm (w, h, s);
    return { confirm, cancelLeftOf (confirm, confirm.getY(), s), t (30.5f, s), contentWidth (s) };
}

Question deleteUserPreset (int w, int h, float s)
{
    // The message baseline is 30 px whatever the scale.
    return yesDeleteQuestion (w, h, s, 30, contentWidth (s));
}

Question revertDefault (int w, int h, float s)
{
    return yesDeleteQuestion (w, h, s, t (30.5f, s), w - t (30.5f, s));
}

Question cannotCreate (int w, int h, float s)
{
    const int m = margin (s);
    return { { w - m - t (80.5f, s), h - m - t (22.5f, s), t (80.5f, s), t (22.5f, s) }, {}, t (30.5f, s), w - t (30.5f, s) };
}

Share share (int w, int h, float s)
{
    const int buttonWidth = (w - t (45.5f, s)) / 2;
    const juce::Rectangle<int> copy { t (15.5f, s), h - t (41.5f, s), buttonWidth, t (26.5f, s) };
    return { { t (15.5f, s), t (75.5f, s), w - t (30.5f, s), t (20.5f, s) },
             copy,
             { copy.getRight() + t (15.5f, s), copy.getY(), buttonWidth, t (26.5f, s) },
             { t (12.5f, s), t (104.5f, s), w - t (24.5f, s), t (215.5f, s) },
             t (15.5f, s),
             t (30.5f, s),
             t (49.5f, s),
             w - t (30.5f, s) };
}
} // namespace PresetDialogLayouts
