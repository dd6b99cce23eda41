/*
 * Checks the settings dialog's pure layout functions against hand-computed rectangles at the three
 * UI scales. For each scale, dialogSize gives the dialog's pixel size. layoutDialog turns that
 * size, the scale and an AAX flag into one struct: the page area, the page rectangle, the
 * page-selector column and the control rectangles of every page. Pages are placed in the page
 * area's own coordinates, so their controls are compared relative to the page, not the dialog.
 * Further tests cover the AAX-only page and show that the layout follows an arbitrary dialog size,
 * not the scale alone.
 */
#include "settings/SettingsLayout.h"

#include <gtest/gtest.h>

using R = juce::Rectangle<int>;

namespace
{
// One row per scale holds the expected dialog size and every checked rectangle, each as x, y,
// width and height in pixels. The page controls are given in their page's own coordinates.
struct LayoutCase
{
    float scale;
    juce::Point<int> dialog;
    R pageArea;
    // Only the top of each column button is kept here, in the order named; the first button's full
    // rectangle is checked separately through pageButton0.
    int pageButtonY[7];  // Sliders, Graphics, Processing, Local Data, Updates, Help, About
    R pageButton0, updateMarker;
    R velocity, linear, sensitivitySlider, mouseToggle;
    R scale150, framerateLabel, framerateSlider;
    R processingInfo, highestQuality;
    R supportButton, updateStatus, dailyToggle;
    R deleteButton, exportInfo, exportZip, importZip;
    R productName, websiteButton, aboutText;
};

// Every value worked out by hand from the design values, each term truncated on its own.
const LayoutCase layoutCases[] = {
    { 1.0f, { 460, 360 }, { 120, 15, 325, 340 }, { 15, 38, 61, 84, 107, 130, 153 },
      { 15, 15, 100, 22 }, { 66, 113, 10, 10 },
      { 0, 34, 110, 22 }, { 110, 34, 64, 22 }, { 0, 102, 60, 18 }, { 0, 204, 192, 56 },
      { 0, 90, 325, 22 }, { 0, 134, 325, 22 }, { 0, 168, 60, 22 },
      { 0, 34, 325, 45 }, { 0, 89, 325, 22 },
      { 0, 116, 325, 22 }, { 0, 34, 325, 35 }, { 0, 161, 325, 22 },
      { 269, 0, 26, 22 }, { 0, 156, 325, 30 }, { 0, 191, 225, 22 }, { 0, 284, 325, 22 },
      { 32, 1, 241, 22 }, { 241, 0, 26, 22 }, { 0, 34, 325, 311 } },
    { 1.25f, { 575, 450 }, { 150, 19, 406, 425 }, { 19, 48, 77, 106, 135, 164, 193 },
      { 19, 19, 125, 28 }, { 83, 143, 13, 13 },
      { 0, 43, 138, 28 }, { 138, 43, 80, 28 }, { 0, 129, 75, 23 }, { 0, 258, 241, 70 },
      { 0, 113, 406, 28 }, { 0, 169, 406, 28 }, { 0, 212, 75, 28 },
      { 0, 43, 406, 56 }, { 0, 112, 406, 28 },
      { 0, 146, 406, 28 }, { 0, 43, 406, 44 }, { 0, 202, 406, 28 },
      { 336, 0, 33, 28 }, { 0, 196, 406, 38 }, { 0, 240, 281, 28 }, { 0, 357, 406, 28 },
      { 40, 1, 301, 28 }, { 301, 0, 33, 28 }, { 0, 43, 406, 387 } },
    { 1.5f, { 690, 540 }, { 180, 23, 487, 510 }, { 23, 58, 93, 128, 163, 198, 233 },
      { 23, 23, 150, 33 }, { 99, 172, 15, 15 },
      { 0, 51, 165, 33 }, { 165, 51, 96, 33 }, { 0, 153, 90, 27 }, { 0, 306, 288, 84 },
      { 0, 135, 487, 33 }, { 0, 201, 487, 33 }, { 0, 252, 90, 33 },
      { 0, 51, 487, 68 }, { 0, 134, 487, 33 },
      { 0, 174, 487, 33 }, { 0, 51, 487, 53 }, { 0, 242, 487, 33 },
      { 403, 0, 39, 33 }, { 0, 234, 487, 45 }, { 0, 287, 337, 33 }, { 0, 427, 487, 33 },
      { 48, 1, 361, 33 }, { 361, 0, 39, 33 }, { 0, 51, 487, 464 } },
};
} // namespace

TEST (SettingsOverlayLayout, EveryPageFollowsTheTruncationRuleAtTheThreeScales)
{
    using namespace SettingsLayout;
    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE (c.scale);
        // The dialog's size comes from the scale alone: 460 by 360 at 1.0, and each side
        // multiplied by the scale in the other rows.
        const auto size = dialogSize (c.scale);
        EXPECT_EQ (size, c.dialog);
        // The last argument is false, so the AAX page is not laid out here; the next test covers
        // it.
        const auto l = layoutDialog (size.x, size.y, c.scale, false);

        EXPECT_EQ (l.pageArea, c.pageArea);
        // Pages are children of the page area, so the page rectangle is the page area moved to its
        // own origin: 0, 0, 325, 340 at scale 1.0.
        EXPECT_EQ (l.page, R (0, 0, c.pageArea.getWidth(), c.pageArea.getHeight()));
        // k walks pageButtonY in step with the page list below, so both must keep the same order;
        // streaming the page names the failing enum value.
        int k = 0;
        for (const auto page : { sliders, graphics, processing, localData, updates, help, about })
            EXPECT_EQ (l.pageButtons[(size_t) page].getY(), c.pageButtonY[k++]) << page;
        EXPECT_EQ (l.pageButtons[sliders], c.pageButton0);
        EXPECT_EQ (l.updateMarker, c.updateMarker);

        EXPECT_EQ (l.sliders.velocityButton, c.velocity);
        EXPECT_EQ (l.sliders.linearButton, c.linear);
        EXPECT_EQ (l.sliders.sensitivitySlider, c.sensitivitySlider);
        EXPECT_EQ (l.sliders.mouseToggleButton, c.mouseToggle);
        EXPECT_EQ (l.graphics.scale150Button, c.scale150);
        EXPECT_EQ (l.graphics.framerateLabel, c.framerateLabel);
        EXPECT_EQ (l.graphics.framerateSlider, c.framerateSlider);
        EXPECT_EQ (l.processing.processingInfoText, c.processingInfo);
        EXPECT_EQ (l.processing.highestQualityToggle, c.highestQuality);
        EXPECT_EQ (l.help.supportButton, c.supportButton);
        EXPECT_EQ (l.updates.updateStatusText, c.updateStatus);
        EXPECT_EQ (l.updates.dailyUpdateCheckToggle, c.dailyToggle);
        EXPECT_EQ (l.localData.deleteLocalDataButton, c.deleteButton);
        EXPECT_EQ (l.localData.exportInfoText, c.exportInfo);
        EXPECT_EQ (l.localData.exportZipButton, c.exportZip);
        EXPECT_EQ (l.localData.importZipButton, c.importZip);
        EXPECT_EQ (l.about.productNameLabel, c.productName);
        EXPECT_EQ (l.about.websiteButton, c.websiteButton);
        EXPECT_EQ (l.about.aboutText, c.aboutText);
        // The font height is the plain product and is not truncated: 17.5 at 1.25 and 21 at 1.5.
        EXPECT_FLOAT_EQ (l.textFontHeight, 14.0f * c.scale);
    }
}

TEST (SettingsOverlayLayout, TheAaxPageIsNeverInTheColumnAndLaidOutOnlyUnderAax)
{
    for (const float scale : { 1.0f, 1.25f, 1.5f })
    {
        const auto size = SettingsLayout::dialogSize (scale);
        const auto other = SettingsLayout::layoutDialog (size.x, size.y, scale, false);
        const auto aax = SettingsLayout::layoutDialog (size.x, size.y, scale, true);
        // The AAX page gets no button in the column at any scale, with or without AAX.
        EXPECT_TRUE (other.pageButtons[SettingsLayout::aaxConfig].isEmpty());
        EXPECT_TRUE (aax.pageButtons[SettingsLayout::aaxConfig].isEmpty());
        // Outside AAX the AAX heading and introduction get empty rectangles.
        EXPECT_TRUE (other.aax.aaxLabel.isEmpty());
        EXPECT_TRUE (other.aax.aaxInfoText.isEmpty());
        // Under AAX the heading spans the page width, and its height goes through truncatedPx; at
        // scale 1.0 this turns 22.5 into the 22 px row height used in the table above.
        EXPECT_EQ (aax.aax.aaxLabel, R (0, 0, aax.page.getWidth(), SettingsLayout::truncatedPx (22.5f, scale)));
        EXPECT_EQ (aax.aax.aaxInfoText.getY(), SettingsLayout::truncatedPx (34.5f, scale));
    }
}

TEST (SettingsOverlayLayout, ThePageAreaFollowsTheDialogSize)
{
    // The page area, and so every page, takes the dialog's width and height as they are.
    const auto l = SettingsLayout::layoutDialog (500, 400, 1.0f, false);
    // The left and top margins stay at 120 and 15 and the right and bottom ones at 15 and 5, as at
    // 460 by 360, so all extra size goes to the page area: 500 - 135 = 365 and 400 - 20 = 380.
    EXPECT_EQ (l.pageArea, R (120, 15, 365, 380));
    // The mouse toggle is half the page width, integer-divided, plus 30: 182 + 30 = 212 here, and
    // 162 + 30 = 192 in the 325-wide table row.
    EXPECT_EQ (l.sliders.mouseToggleButton.getWidth(), 365 / 2 + 30);
    // The about text starts at 34 and reaches 5 px below the page's bottom: 380 - 34 + 5 = 351
    // here, matching 340 - 34 + 5 = 311 at 460 by 360.
    EXPECT_EQ (l.about.aboutText, R (0, 34, 365, 380 - 34 + 5));
}
