#include "product_editor/ProductImages.h"

#include "ProductGuiTest.h"

#include <BinaryData.h>

#include <png.h>

#include <vector>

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
    // The rows below the corner are never read.
    const auto whole = juce::ImageFileFormat::loadFrom (noise, (size_t) size);
    const auto fromHalf = ProductImages::decodeTopLeft (noise, (size_t) size / 2, 64, 64);
    EXPECT_TRUE (fromHalf.isValid() && samePixels (fromHalf, whole)) << "corner of the first half";

    // Through the store: a corner first, the whole image only when asked for.
    ProductImages::Holder holder;
    EXPECT_EQ (ProductImages::topLeftFromMemory (noise, size, 170).getWidth(), 256);
    EXPECT_EQ (ProductImages::topLeftFromMemory (noise, size, 300).getWidth(), 512);
    EXPECT_EQ (ProductImages::topLeftFromMemory (noise, size, 700).getWidth(), 800);
}
} // namespace

namespace
{
struct PngOptions
{
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA, bitDepth = 8, interlace = PNG_INTERLACE_NONE;
    bool transparency = false, palette = false;
};

void appendToVector (png_structp png, png_bytep data, png_size_t length)
{
    auto& out = *static_cast<std::vector<char>*> (png_get_io_ptr (png));
    out.insert (out.end(), data, data + length);
}

// A 40 x 30 PNG of varied pixels in the given form.
std::vector<char> writePng (const PngOptions& o)
{
    constexpr int width = 40, height = 30;
    const int channels = o.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : o.colourType == PNG_COLOR_TYPE_RGB        ? 3
                       : o.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
    const auto rowBytes = (size_t) (width * channels * o.bitDepth / 8);
    std::vector<png_byte> pixels (rowBytes * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (png_byte) ((i * 37 + i / 5) % 251);
    std::vector<png_bytep> rows;
    for (size_t y = 0; y < height; ++y)
        rows.push_back (pixels.data() + y * rowBytes);

    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = { (png_byte) i, (png_byte) (255 - i), (png_byte) (i * 7) };
    png_byte alphas[4] = { 0, 80, 160, 240 };
    png_color_16 transparent {};
    transparent.red = transparent.gray = 3;

    std::vector<char> out;
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);
    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, &info);
        return {};
    }
    png_set_write_fn (png, &out, appendToVector, nullptr);
    png_set_IHDR (png, info, width, height, o.bitDepth, o.colourType, o.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                  PNG_FILTER_TYPE_DEFAULT);
    if (o.palette || o.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE (png, info, colours, 256);
    if (o.transparency)
        png_set_tRNS (png, info, alphas, o.colourType == PNG_COLOR_TYPE_PALETTE ? 4 : 0, &transparent);
    png_write_info (png, info);
    png_write_image (png, rows.data());
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return out;
}

// The corner reader takes the forms whose rows the library's decoder keeps as they
// are; every other form, and an interlaced one whose top rows need the whole
// image, is left to that decoder, and the store then gives the whole image.
TEST_F (ProductImagesTest, FormsTheCornerReaderLeavesToTheLibrary)
{
    struct Case
    {
        const char* name;
        PngOptions options;
        bool readAsCorner;
    };
    const Case cases[] = {
        { "RGBA", {}, true },
        { "RGB", { PNG_COLOR_TYPE_RGB }, true },
        { "RGB with a suggested palette", { PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, true }, true },
        { "RGBA interlaced", { PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7 }, false },
        { "RGB with a transparent colour", { PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true }, false },
        { "RGBA of 16 bits", { PNG_COLOR_TYPE_RGB_ALPHA, 16 }, false },
        { "grey", { PNG_COLOR_TYPE_GRAY }, false },
        { "grey and alpha", { PNG_COLOR_TYPE_GRAY_ALPHA }, false },
        { "palette", { PNG_COLOR_TYPE_PALETTE }, false },
        { "palette with transparency", { PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, true }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto png = writePng (c.options);
        ASSERT_FALSE (png.empty());
        const auto whole = juce::ImageFileFormat::loadFrom (png.data(), png.size());
        ASSERT_TRUE (whole.isValid());

        const auto corner = ProductImages::decodeTopLeft (png.data(), png.size(), 17, 9);
        EXPECT_EQ (corner.isValid(), c.readAsCorner);
        if (corner.isValid())
        {
            EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (17, 9));
            EXPECT_TRUE (samePixels (corner, whole));
        }

        ProductImages::Holder holder;
        const auto stored = ProductImages::topLeftFromMemory (png.data(), (int) png.size(), 16);
        EXPECT_TRUE (samePixels (stored, whole));
    }
}
} // namespace
