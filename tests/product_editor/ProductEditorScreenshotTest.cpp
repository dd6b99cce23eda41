#include "ProductEditorTestSupport.h"

#include "product_editor/ProductCaptions.h"
#include "product_editor/ProductLookMetrics.h"

using namespace vqx::producteditortest;

namespace
{
class ProductEditorScreenshot : public ProductEditorTest
{
protected:
    bool write (const juce::Image& image, const juce::String& name)
    {
        auto file = productScreenshotFolder().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    static int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    }
};

// The editor as the user sees it at each scale and in both languages, written
// for review; the probes check what must hold: the curtain is gone, captions
// fit their labels, and a reduction moves the needle.
TEST_F (ProductEditorScreenshot, FaceAtTheThreeScalesInBothLanguages)
{
    struct Case
    {
        float scale;
        const char* tag;
    };
    for (const auto& c : { Case { 1.0f, "100" }, Case { 1.25f, "125" }, Case { 1.5f, "150" } })
    {
        for (int language : { 0, 1 })
        {
            reset();
            storeSetting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey, juce::String (c.scale, 2));
            if (language == 1)
                storeSetting (SettingsKeys::languageSection, SettingsKeys::langKey, "ru");
            ScriptedProcessor* p = nullptr;
            auto& e = openScripted (p);
            frames (e, 30); // curtain gone, face lit
            for (int i = 0; i < 100 && e.vuBackground.isFading(); ++i)
                e.vuBackground.fadeStep();
            frames (e, 1);

            const auto name = juce::String ("product_editor_") + c.tag + (language == 1 ? "_ru" : "_en");
            const auto silent = e.createComponentSnapshot (e.getLocalBounds());
            EXPECT_TRUE (write (silent, name + ".png"));

            // Every caption fits the text area of its label at the font the
            // caption look draws: none ends in an ellipsis.
            const auto font = EmbeddedFonts::getSemiBoldFont (14.0f * c.scale);
            for (auto* label : e.controlLabels)
            {
                const auto area = productlook::captionTextArea (label->getWidth(), label->getHeight(), label->getBorderSize());
                EXPECT_LE (font.getStringWidthFloat (label->getText()), (float) area.getWidth())
                    << label->getText() << " at " << c.scale;
            }

            // Nothing of the face is black any more.
            EXPECT_NE (silent.getPixelAt (e.getWidth() / 2, e.getHeight() - 10), juce::Colour (0xff000000u));

            p->script[Id::gainId] = std::pow (10.0, -4.0 / 20.0);
            p->script[Id::detectorLevelId] = -6.0;
            frames (e, 2);
            const auto loud = e.createComponentSnapshot (e.getLocalBounds());
            EXPECT_TRUE (write (loud, name + "_reduction.png"));
            EXPECT_GT (differingPixels (silent, loud, e.vuMeter.getBounds()), 100) << "the needle moved";
            EXPECT_GT (differingPixels (silent, loud, e.thresholdSlider.getBounds()), 20) << "the level arc shows";
            closeEditor (e);
        }
    }
}
} // namespace
