// Screen pixels to and from PNG files, through the library's codec.
#include "ScreenAccess.h"

#include <juce_graphics/juce_graphics.h>

namespace vqx::host::screen
{
// Converts screen Pixels to and from PNG files through JUCE's image codec. savePng copies each
// pixel into an opaque RGB image and makes sure the parent folder exists. It then writes through a
// temporary file that replaces the target only after the stream has flushed without error, and
// returns false on empty pixels or any failure. loadPng returns empty Pixels when the file cannot
// be decoded; otherwise it copies every pixel, row by row, as ARGB.
bool savePng (const Pixels& pixels, const std::string& path)
{
    if (pixels.isEmpty())
        return false;
    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                data.setPixelColour (x, y, juce::Colour (pixels.at (x, y)));
    }

    const juce::File file (juce::String::fromUTF8 (path.c_str()));
    if (! file.getParentDirectory().createDirectory())
        return false;
    // A reviewer never sees half a file.
    juce::TemporaryFile temp (file);
    {
        juce::FileOutputStream out (temp.getFile());
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (image, out))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

Pixels loadPng (const std::string& path)
{
    Pixels pixels;
    const auto image = juce::ImageFileFormat::loadFrom (juce::File (juce::String::fromUTF8 (path.c_str())));
    if (! image.isValid())
        return pixels;
    pixels.width = image.getWidth();
    pixels.height = image.getHeight();
    // Row-major storage: pixel (x, y) sits at y * width + x, so in a 3-wide image (1, 2) lands at
    // index 7.
    pixels.argb.resize ((size_t) (pixels.width * pixels.height));
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            pixels.argb[(size_t) (y * pixels.width + x)] = image.getPixelAt (x, y).getARGB();
    return pixels;
}
} // namespace vqx::host::screen
