#include "EditorTestSupport.h"

using namespace vqx::editortest;

namespace
{
class EditorScreenshotTest : public EditorTest
{
};

// The product editor on the base at the three scales, with and without a
// banner, and the settings dialog: written for review; the probes check what
// must hold.
TEST_F (EditorScreenshotTest, EditorAndDialogAtTheThreeScales)
{
    struct Case { float scale; const char* tag; int width, height; };
    for (const auto& c : { Case { 1.0f, "100", 669, 395 }, Case { 1.25f, "125", 837, 495 }, Case { 1.5f, "150", 1004, 593 } })
    {
        reset();
        storeSetting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey, juce::String (c.scale));
        auto& e = openEditor();
        ASSERT_EQ (e.getWidth(), c.width);
        ASSERT_EQ (e.getHeight(), c.height);

        // The curtain hides everything until the fourth frame.
        frames (e, 1);
        auto covered = e.createComponentSnapshot (e.getLocalBounds());
        EXPECT_EQ (covered.getPixelAt (c.width / 2, c.height / 2), juce::Colour (0xff000000u));
        EXPECT_EQ (covered.getPixelAt (e.undoButton.getX() + 5, e.undoButton.getY() + 5), juce::Colour (0xff000000u));
        frames (e, 3);

        const auto plain = e.createComponentSnapshot (e.getLocalBounds());
        EXPECT_TRUE (writePng (plain, juce::String ("editor_") + c.tag + ".png"));
        // The panel below the toolbar is no longer black.
        EXPECT_NE (plain.getPixelAt (c.width / 2, e.toolbarHeight + 60), juce::Colour (0xff000000u));

        e.showInfoBanner (juce::Colours::yellowgreen, "Version 1.0.6 now available! Click here to open the product page.",
                          "updateNotificationBanner_download", 0, false);
        const auto withBanner = e.createComponentSnapshot (e.getLocalBounds());
        EXPECT_TRUE (writePng (withBanner, juce::String ("editor_banner_") + c.tag + ".png"));
        EXPECT_EQ (withBanner.getPixelAt (2, 2), juce::Colour (0xffddeebau));
        EXPECT_EQ (withBanner.getPixelAt (2, e.toolbarHeight + 2), plain.getPixelAt (2, e.toolbarHeight + 2))
            << "the banner covers the toolbar row only";

        // The settings notices at their longest names: the text whole, left of the close symbol.
        struct Notice { const char* tag; juce::String text; };
        for (const auto& n : { Notice { "kept_aside", EditorRules::keptAsideBannerText ("VQX Gravik.conf2.unreadable") },
                               Notice { "not_saved", EditorRules::writeRefusedBannerText ("VQX Gravik.conf") } })
        {
            e.showInfoBanner (juce::Colours::orange, n.text, {}, 0, false);
            EXPECT_TRUE (writePng (e.createComponentSnapshot (e.getLocalBounds()),
                                   juce::String ("editor_notice_") + n.tag + "_" + c.tag + ".png"));
            const auto textWidth = EmbeddedFonts::getRegularFont (15.5f * c.scale).getStringWidthFloat (n.text);
            EXPECT_LT (6.0f + textWidth, (float) e.infoBanner->closeButton.getX()) << n.tag;
        }

        e.buttonClicked (&e.settingsButton);
        ASSERT_NE (e.dialog, nullptr);
        const auto dialog = e.dialog->createComponentSnapshot (e.dialog->getLocalBounds());
        EXPECT_TRUE (writePng (dialog, juce::String ("settings_dialog_") + c.tag + ".png"));
        closeEditor (e);
    }
}
} // namespace
