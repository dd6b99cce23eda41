#include "product_editor/ProductImages.h"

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

juce::uint32 bigEndian32 (const juce::uint8* p)
{
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
}

int paeth (int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes one row's filter over its first `count` bytes; prior holds the row
// above, already undone over the same bytes.
bool unfilterRow (int filter, juce::uint8* row, const juce::uint8* prior, int count, int bytesPerPixel)
{
    for (int i = 0; i < count; ++i)
    {
        const int left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const int up = prior[i];
        const int upLeft = i >= bytesPerPixel ? prior[i - bytesPerPixel] : 0;
        int predictor = 0;
        switch (filter)
        {
            case 0: predictor = 0; break;
            case 1: predictor = left; break;
            case 2: predictor = up; break;
            case 3: predictor = (left + up) / 2; break;
            case 4: predictor = paeth (left, up, upLeft); break;
            default: return false;
        }
        row[i] = (juce::uint8) (row[i] + predictor);
    }
    return true;
}
} // namespace

juce::Image decodeTopLeft (const void* pngData, size_t pngSize, int columns, int rows)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    const auto* bytes = static_cast<const juce::uint8*> (pngData);
    if (bytes == nullptr || pngSize < 8 || std::memcmp (bytes, signature, 8) != 0 || columns <= 0 || rows <= 0)
        return {};

    int width = 0, height = 0, colourType = -1;
    juce::MemoryBlock idat;
    for (size_t pos = 8; pos + 12 <= pngSize;)
    {
        const auto length = (size_t) bigEndian32 (bytes + pos);
        const auto* type = bytes + pos + 4;
        const auto* body = bytes + pos + 8;
        if (length > pngSize - pos - 12)
            return {};
        if (std::memcmp (type, "IHDR", 4) == 0)
        {
            if (length < 13)
                return {};
            width = (int) bigEndian32 (body);
            height = (int) bigEndian32 (body + 4);
            colourType = body[9];
            // 8 bits, RGB or RGBA, standard compression and filters, no interlace.
            if (body[8] != 8 || (colourType != 2 && colourType != 6) || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return {};
        }
        else if (std::memcmp (type, "tRNS", 4) == 0 || std::memcmp (type, "PLTE", 4) == 0)
        {
            return {}; // the library's decoder would turn these into alpha
        }
        else if (std::memcmp (type, "IDAT", 4) == 0)
        {
            idat.append (body, length);
        }
        else if (std::memcmp (type, "IEND", 4) == 0)
        {
            break;
        }
        pos += length + 12;
    }
    if (width <= 0 || height <= 0 || idat.isEmpty())
        return {};

    columns = juce::jmin (columns, width);
    rows = juce::jmin (rows, height);
    const int bytesPerPixel = colourType == 6 ? 4 : 3;
    const size_t rowBytes = 1 + (size_t) width * (size_t) bytesPerPixel;
    const int usedBytes = columns * bytesPerPixel;

    juce::GZIPDecompressorInputStream inflater (new juce::MemoryInputStream (idat, false), true,
                                                juce::GZIPDecompressorInputStream::zlibFormat);
    std::vector<juce::uint8> current (rowBytes), prior (rowBytes, 0);

    // As the library's decoder makes it: premultiplied ARGB when the PNG has
    // alpha, else RGB; cleared first only with alpha.
    const bool hasAlpha = colourType == 6;
    juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, columns, rows, hasAlpha);
    image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
    if (image.hasAlphaChannel() != hasAlpha)
        return {};
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < rows; ++y)
    {
        for (size_t got = 0; got < rowBytes;)
        {
            const int n = inflater.read (current.data() + got, (int) (rowBytes - got));
            if (n <= 0)
                return {};
            got += (size_t) n;
        }
        if (! unfilterRow (current[0], current.data() + 1, prior.data() + 1, usedBytes, bytesPerPixel))
            return {};

        const auto* src = current.data() + 1;
        auto* dest = out.getLinePointer (y);
        for (int x = 0; x < columns; ++x, src += bytesPerPixel, dest += out.pixelStride)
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
        std::swap (current, prior);
    }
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
