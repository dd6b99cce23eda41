#include "product_editor/ProductImages.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace ProductImages
{
struct Store
{
    Store() { active = this; }
    ~Store() { active = nullptr; }

    std::map<const void*, juce::Image> images;
    // Top-left parts, by data address; a part covering the whole PNG is the whole image.
    std::map<const void*, juce::Image> corners;
    static inline Store* active = nullptr;
};

Holder::Holder() = default;
Holder::~Holder() = default;

namespace
{
juce::Image decodeWhole (const void* pngData, int pngSize)
{
    return juce::ImageFileFormat::loadFrom (pngData, (size_t) juce::jmax (0, pngSize));
}

struct PngSource
{
    const juce::uint8* data;
    size_t size, position;
};

void readFromMemory (png_structp png, png_bytep destination, png_size_t length)
{
    auto& source = *static_cast<PngSource*> (png_get_io_ptr (png));
    if (length > source.size - source.position)
        png_error (png, "data cut short");
    std::memcpy (destination, source.data + source.position, length);
    source.position += length;
}

[[noreturn]] void failDecode (png_structp png, png_const_charp) { png_longjmp (png, 1); }
void ignoreWarning (png_structp, png_const_charp) {}

// libpng reports errors by a jump back to here; no object with a destructor is made
// between the jump and its target.
bool readInfo (png_structp png, png_infop info, PngSource& source)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;
    png_set_read_fn (png, &source, readFromMemory);
    png_read_info (png, info);
    return true;
}

bool readRows (png_structp png, png_bytep row, int rows, const juce::Image::BitmapData& out, int columns, bool hasAlpha)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    // Converted as the library's decoder converts its rows.
    for (int y = 0; y < rows; ++y)
    {
        png_read_row (png, row, nullptr);
        const auto* src = row;
        auto* dest = out.getLinePointer (y);
        for (int x = 0; x < columns; ++x, src += hasAlpha ? 4 : 3, dest += out.pixelStride)
        {
            if (hasAlpha)
            {
                reinterpret_cast<juce::PixelARGB*> (dest)->setARGB (src[3], src[0], src[1], src[2]);
                reinterpret_cast<juce::PixelARGB*> (dest)->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0, src[0], src[1], src[2]);
            }
        }
    }
    return true;
}

struct PngReader
{
    PngReader()
    {
        png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, failDecode, ignoreWarning);
        if (png != nullptr)
            info = png_create_info_struct (png);
    }
    ~PngReader() { png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr); }

    png_structp png = nullptr;
    png_infop info = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PngReader)
};
} // namespace

juce::Image decodeTopLeft (const void* pngData, size_t pngSize, int columns, int rows)
{
    if (pngData == nullptr || columns <= 0 || rows <= 0)
        return {};

    PngReader reader;
    PngSource source { static_cast<const juce::uint8*> (pngData), pngSize, 0 };
    if (reader.info == nullptr || ! readInfo (reader.png, reader.info, source))
        return {};

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR (reader.png, reader.info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    // 8 bits, RGB or RGBA, rows in order: the library's decoder changes nothing
    // else in these. Transparency chunks it would turn into alpha.
    if (bitDepth != 8 || (colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGB_ALPHA)
        || interlace != PNG_INTERLACE_NONE || png_get_valid (reader.png, reader.info, PNG_INFO_tRNS) != 0
        || width == 0 || height == 0)
        return {};

    columns = juce::jmin (columns, (int) juce::jmin (width, (png_uint_32) std::numeric_limits<int>::max()));
    rows = juce::jmin (rows, (int) juce::jmin (height, (png_uint_32) std::numeric_limits<int>::max()));

    // As the library's decoder makes it: premultiplied ARGB when the PNG has
    // alpha, else RGB; cleared first only with alpha.
    const bool hasAlpha = colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, columns, rows, hasAlpha);
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
    if (image.hasAlphaChannel() != hasAlpha)
        return {};
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);

    // Only the rows asked for are read; the rest of the data is never inflated.
    std::vector<png_byte> row (png_get_rowbytes (reader.png, reader.info));
    if (! readRows (reader.png, row.data(), rows, out, columns, hasAlpha))
        return {};
    return image;
}

juce::Image fromMemory (const void* pngData, int pngSize)
{
    auto* store = Store::active;
    if (store == nullptr)
        return decodeWhole (pngData, pngSize);

    auto& image = store->images[pngData];
    if (! image.isValid())
        image = decodeWhole (pngData, pngSize);
    return image;
}

juce::Image topLeftFromMemory (const void* pngData, int pngSize, int side)
{
    auto* store = Store::active;
    if (store != nullptr)
    {
        const auto whole = store->images.find (pngData);
        if (whole != store->images.end() && whole->second.isValid())
            return whole->second;
        const auto corner = store->corners.find (pngData);
        if (corner != store->corners.end() && corner->second.getWidth() >= side && corner->second.getHeight() >= side)
            return corner->second;
    }

    // Rounded up, so that knobs of nearby sizes share one decode.
    const int decodedSide = juce::jmax (256, juce::nextPowerOfTwo (juce::jmax (1, side)));
    auto image = decodeTopLeft (pngData, (size_t) juce::jmax (0, pngSize), decodedSide, decodedSide);
    if (! image.isValid())
        return fromMemory (pngData, pngSize);
    if (store != nullptr)
        store->corners[pngData] = image;
    return image;
}
} // namespace ProductImages
