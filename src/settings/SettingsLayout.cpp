/*
 * Turns design pixel values into the settings dialog's rectangles, each scaled and truncated
 * through t. The page buttons are stacked in a column on the left. Each page's controls are placed
 * relative to pageArea, mostly as full-width rows stepped by the row pitch r or the button pitch
 * h. The result depends only on size, scale and whether the AAX wrapper is present.
 */
#include "settings/SettingsLayout.h"

namespace SettingsLayout
{
// At scale 1 this gives 460 x 360; at 1.5, trunc (690.75) = 690 and trunc (540.75) = 540.
juce::Point<int> dialogSize (float scale)
{
    return { truncatedPx (460.5f, scale), truncatedPx (360.5f, scale) };
}

Layout layoutDialog (int width, int height, float scale, bool aaxWrapper)
{
    const auto t = [scale] (float designPx) { return truncatedPx (designPx, scale); };
    Layout l {};

    // The column skips the AAX page: its button keeps an empty rectangle.
    int y = t (15.5f);
    // At scale 1 the buttons sit at y 15, 38, 61 and so on, each 22 high with a 1 px gap;
    // localData follows processing directly.
    for (const auto page : { sliders, graphics, processing, localData, updates, help, about })
    {
        l.pageButtons[(size_t) page] = { t (15.5f), y, t (100.5f), t (22.5f) };
        y += t (23.5f);
    }
    const auto& updatesButton = l.pageButtons[(size_t) updates];
    // At scale 1 the marker is 10 x 10, at x 66 and 6 px below the Updates button's top.
    l.updateMarker = { t (66.5f), updatesButton.getY() + t (6.5f), t (10.5f), t (10.5f) };
    // At scale 1, pageArea starts at x 120 and leaves 15 px on the right and 5 px at the bottom.
    l.pageArea = { t (120.5f), t (15.5f), width - t (135.5f), height - t (20.5f) };

    const int vw = l.pageArea.getWidth();
    const int vh = l.pageArea.getHeight();
    const int r = t (34.5f);   // row pitch
    const int h = t (24.5f);   // pitch of stacked push buttons
    const int row = t (22.5f); // height of a heading, button or check box
    const auto line = [vw, row] (int top) { return juce::Rectangle<int> (0, top, vw, row); };

    l.page = { 0, 0, vw, vh };
    l.textFontHeight = 14.0f * scale;
    l.scrollBarThickness = t (8.5f);

    auto& s = l.sliders;
    s.continuousDragLabel = line (0);
    s.velocityButton = { 0, r, t (110.5f), row };
    s.linearButton = { s.velocityButton.getRight(), r, t (64.5f), row };
    s.sensitivityLabel = line (2 * r);
    s.sensitivitySlider = { 0, 3 * r, t (60.5f), t (18.5f) };
    s.mouseConfigLabel = line (4 * r);
    s.invertButtonsToggle = line (5 * r);
    s.mouseToggleButton = { 0, 6 * r, vw / 2 + t (30.5f), t (56.5f) };

    auto& g = l.graphics;
    const int scaleStep = t (28.5f);
    g.uiScaleLabel = line (0);
    g.scale100Button = line (r);
    g.scale125Button = line (r + scaleStep);
    g.scale150Button = line (r + scaleStep + scaleStep);
    // At scale 1, f = 34 + 28 + 28 + 34 + 10 = 134.
    const int f = r + scaleStep + scaleStep + r + t (10.5f);
    g.framerateLabel = line (f);
    g.framerateSlider = { 0, f + r, t (60.5f), row };

    auto& p = l.processing;
    p.processingLabel = line (0);
    p.processingInfoText = { 0, r, vw, t (45.5f) };
    p.highestQualityToggle = line (r + t (55.5f));

    // Without the wrapper, the AAX rectangles stay empty from the value-initialised Layout.
    if (aaxWrapper)
    {
        l.aax.aaxLabel = line (0);
        l.aax.aaxInfoText = { 0, r, vw, t (35.5f) };
    }

    auto& hp = l.help;
    hp.helpLabel = line (0);
    hp.manualButton = line (r);
    hp.videoTutorialButton = line (r + h);
    hp.reportBugButton = line (2 * r + h);
    hp.supportButton = line (2 * r + 2 * h);

    auto& u = l.updates;
    const int statusGap = t (45.5f);
    u.updatesLabel = line (0);
    u.updateStatusText = { 0, r, vw, t (35.5f) };
    u.checkUpdatesButton = line (r + statusGap);
    u.downloadLatestButton = line (r + statusGap + h);
    u.automaticLookupsLabel = line (2 * r + statusGap + h);
    u.dailyUpdateCheckToggle = line (2 * r + statusGap + 2 * h);

    auto& d = l.localData;
    const int iconWidth = t (26.5f);
    d.localDataLabel = line (0);
    // At scale 1 the two icons start 56 and 28 px from the right edge and are 26 wide, leaving a 2
    // px gap.
    d.deleteLocalDataButton = { vw - t (56.5f), 0, iconWidth, row };
    d.viewLocalDataButton = { vw - t (28.5f), 0, iconWidth, row };
    d.localDataInfoText = { 0, r, vw, t (85.5f) };
    const int e = r + t (98.5f);
    d.exportLabel = { 0, e, t (240.5f), row };
    d.exportInfoText = { 0, e + h, vw, t (30.5f) };
    const int b = e + h + t (35.5f);
    d.exportZipButton = { 0, b, vw - t (100.5f), row };
    const int i = b + r;
    d.importLabel = line (i);
    d.importInfoText = { 0, i + h, vw, t (30.5f) };
    d.importZipButton = line (i + h + t (35.5f));

    auto& a = l.about;
    a.logoButton = { 0, 0, iconWidth, t (25.5f) };
    a.productNameLabel = { t (32.5f), 1, vw - t (84.5f), row };
    a.websiteButton = { vw - t (84.5f), 0, iconWidth, row };
    a.facebookButton = { vw - t (56.5f), 0, iconWidth, row };
    a.twitterButton = { vw - t (28.5f), 0, iconWidth, row };
    const int aboutTop = h + t (10.5f);
    // At scale 1, aboutTop = 24 + 10 = 34.
    a.aboutText = { 0, aboutTop, vw, vh - aboutTop + 5 };

    return l;
}
} // namespace SettingsLayout
