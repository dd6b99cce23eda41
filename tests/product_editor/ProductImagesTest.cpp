#include "product_editor/ProductImages.h"

#include "ProductGuiTest.h"

#include <BinaryData.h>

namespace
{
class ProductImagesTest : public ProductGuiTest
{
};

// Decoded once while an editor holds the store, and nothing kept after the
// last holder: no cache outlives the editors (the library's would keep a
// purge timer running into the host's unload).
TEST_F (ProductImagesTest, HoldersShareOneDecodeAndTheLastOneFreesIt)
{
    const auto* png = BinaryData::noiseTexture_png;
    const int size = BinaryData::noiseTexture_pngSize;

    const auto loose = ProductImages::fromMemory (png, size);
    ASSERT_TRUE (loose.isValid());
    EXPECT_NE (ProductImages::fromMemory (png, size).getPixelData(), loose.getPixelData()) << "no holder: no cache";

    juce::Image kept;
    {
        ProductImages::Holder first;
        {
            ProductImages::Holder second;
            kept = ProductImages::fromMemory (png, size);
        }
        EXPECT_EQ (ProductImages::fromMemory (png, size).getPixelData(), kept.getPixelData());
    }
    EXPECT_EQ (kept.getReferenceCount(), 1) << "the store let go of its copy";
}
} // namespace

namespace
{
bool samePixels (const juce::Image& part, const juce::Image& whole)
{
    if (part.getFormat() != whole.getFormat())
        return false;
    for (int y = 0; y < part.getHeight(); ++y)
        for (int x = 0; x < part.getWidth(); ++x)
            if (part.getPixelAt (x, y).getARGB() != whole.getPixelAt (x, y).getARGB())
                return false;
    return true;
}

// The knobs draw the noise texture's corner from a part decoded alone: it must
// hold exactly what the whole decode holds there, for every artwork PNG and
// for corners that end inside a row, on its last pixel and beyond it.
TEST_F (ProductImagesTest, ACornerDecodedAloneEqualsTheWholeImageThere)
{
    struct Case
    {
        const char* name;
        int columns, rows;
    };
    const Case cases[] = { { "noiseTexture_png", 256, 256 }, { "noiseTexture_png", 1, 1 }, { "noiseTexture_png", 800, 3 },
                           { "background_png", 669, 367 },   { "vuFaceLit_png", 100, 900 }, { "buttonOn_png", 57, 2 } };
    for (const auto& c : cases)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (c.name, size);
        ASSERT_NE (data, nullptr) << c.name;
        const auto whole = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        const auto part = ProductImages::decodeTopLeft (data, (size_t) size, c.columns, c.rows);
        ASSERT_TRUE (part.isValid()) << c.name;
        EXPECT_EQ (part.getWidth(), juce::jmin (c.columns, whole.getWidth())) << c.name;
        EXPECT_EQ (part.getHeight(), juce::jmin (c.rows, whole.getHeight())) << c.name;
        EXPECT_TRUE (samePixels (part, whole)) << c.name << " " << c.columns << " x " << c.rows;
    }

    // Anything else is left to the library's decoder.
    const char notPng[] = "\x89PNG\r\n\x1a\n but nothing after";
    EXPECT_FALSE (ProductImages::decodeTopLeft (notPng, sizeof (notPng), 8, 8).isValid());
    int size = 0;
    const auto* noise = BinaryData::getNamedResource ("noiseTexture_png", size);
    EXPECT_FALSE (ProductImages::decodeTopLeft (noise, (size_t) size / 2, 800, 800).isValid()) << "cut short";

    // Through the store: a corner first, the whole image only when asked for.
    ProductImages::Holder holder;
    EXPECT_EQ (ProductImages::topLeftFromMemory (noise, size, 170).getWidth(), 256);
    EXPECT_EQ (ProductImages::topLeftFromMemory (noise, size, 300).getWidth(), 512);
    EXPECT_EQ (ProductImages::topLeftFromMemory (noise, size, 700).getWidth(), 800);
}
} // namespace
