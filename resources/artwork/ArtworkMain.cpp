// Console program: vqx_artwork <output folder>
// Writes the 42 PNG bitmaps and the 3 path files that the plug-in embeds.
// The build runs it before the binary-data step; a test runs it twice and
// compares the outputs byte for byte.

#include "Artwork.h"

#include <functional>
#include <iostream>

namespace
{
// One scale of the artwork, with the suffix added to each family's file name.
struct Member
{
    float scale;
    const char* suffix;
};

// The index into this array also indexes Family::sizes. The 1.0 member has no suffix, so the names
// are "background.png", "background125.png" and "background150.png".
constexpr Member members[] = { { 1.0f, "" }, { 1.25f, "125" }, { 1.5f, "150" } };

struct Size
{
    int width, height;
};

using Painter = std::function<juce::Image (int, int, float)>;

// Pixel sizes per member (1.0, 1.25, 1.5); they are part of the interface.
struct Family
{
    // The output file stem; sizes[i] is the exact pixel size expected from paint at
    // members[i].scale.
    const char* name;
    Size sizes[3];
    Painter paint;
};

bool writePng (const juce::Image& image, const juce::File& file)
{
    // JUCE's FileOutputStream appends to an existing file, so the old file is deleted first to
    // make each run write the file afresh.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    juce::PNGImageFormat png;
    // Success needs both the encoder and the stream to report no error.
    return png.writeImageToStream (image, out) && out.getStatus().wasOk();
}

bool writePath (const juce::Path& path, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    // The data is flushed before the status is read, so a failed buffered write still shows up in
    // the result.
    path.writePathToStream (out);
    out.flush();
    return out.getStatus().wasOk();
}

// 13 families of three members each make 39 PNGs; with the 3 single images that makes 42. The list
// order is the order in which the files are written.
std::vector<Family> families()
{
    using artwork::Face;
    // One set of sizes is shared by the six olive, bright and grey button families.
    const Size small[3] = { { 56, 29 }, { 70, 36 }, { 84, 44 } };
    // Binds a face and a pressed state into a Painter taking (width, height, scale).
    auto button = [] (Face face, bool pressed) {
        return [face, pressed] (int w, int h, float s) { return artwork::drawButtonFace (w, h, s, face, pressed); };
    };
    std::vector<Family> list;
    // drawBackground already has the Painter signature, so it is stored without a wrapper.
    list.push_back ({ "background", { { 669, 367 }, { 837, 460 }, { 1004, 551 } }, artwork::drawBackground });
    list.push_back ({ "vuFaceLit", { { 288, 198 }, { 360, 248 }, { 432, 297 } },
                      [] (int w, int h, float s) { return artwork::drawVuFace (w, h, s, true); } });
    list.push_back ({ "vuFace", { { 288, 198 }, { 360, 248 }, { 432, 297 } },
                      [] (int w, int h, float s) { return artwork::drawVuFace (w, h, s, false); } });
    list.push_back ({ "buttonOn", { small[0], small[1], small[2] }, button (Face::olive, true) });
    list.push_back ({ "buttonOff", { small[0], small[1], small[2] }, button (Face::olive, false) });
    list.push_back ({ "brightButtonOn", { small[0], small[1], small[2] }, button (Face::bright, true) });
    list.push_back ({ "brightButtonOff", { small[0], small[1], small[2] }, button (Face::bright, false) });
    list.push_back ({ "greyButtonOn", { small[0], small[1], small[2] }, button (Face::grey, true) });
    list.push_back ({ "greyButtonOff", { small[0], small[1], small[2] }, button (Face::grey, false) });
    list.push_back ({ "bigButtonOn", { { 56, 49 }, { 70, 61 }, { 84, 74 } }, button (Face::big, true) });
    list.push_back ({ "bigButtonOff", { { 56, 49 }, { 70, 61 }, { 84, 74 } }, button (Face::big, false) });
    list.push_back ({ "comboBackground", { { 55, 21 }, { 68, 26 }, { 82, 31 } }, artwork::drawDisplay });
    list.push_back ({ "lampStrip", { { 26, 156 }, { 32, 192 }, { 39, 234 } }, artwork::drawLampStrip });
    return list;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: vqx_artwork <output folder>\n";
        return 2;
    }
    // A relative argument is resolved against the current working directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // The graphics contexts make the library's font cache; this tears it down
    // again at exit so that leak checkers stay quiet.
    struct LibraryScope
    {
        LibraryScope() { juce::initialiseJuce_GUI(); }
        ~LibraryScope() { juce::shutdownJuce_GUI(); }
    } library;

    // A failure clears the flag but does not stop the run, so every file is still attempted and
    // each failure is printed.
    bool ok = true;
    auto check = [&ok] (bool written, const juce::File& file) {
        if (! written)
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            ok = false;
        }
    };

    // For example, the background at member 1 is painted at 837×460 with scale 1.25 and written as
    // "background125.png".
    for (const auto& family : families())
    {
        for (size_t i = 0; i < std::size (members); ++i)
        {
            const auto size = family.sizes[i];
            const auto image = family.paint (size.width, size.height, members[i].scale);
            const auto file = folder.getChildFile (juce::String (family.name) + members[i].suffix + ".png");
            // The && short-circuits: an image of the wrong size is never written, and it is
            // reported as "cannot write" with that file's name.
            check (image.getWidth() == size.width && image.getHeight() == size.height && writePng (image, file), file);
        }
    }

    // One image for every scale: the knobs draw a sub-image of the noise.
    const std::pair<const char*, juce::Image> singles[] = {
        { "noiseTexture.png", artwork::drawNoiseTexture (800) },
        { "knobHighlight.png", artwork::drawKnobHighlight (200) },
        { "dottedTexture.png", artwork::drawDottedTexture (50) },
    };
    // These names carry their own extension, and the same files serve every scale.
    for (const auto& [name, image] : singles)
    {
        const auto file = folder.getChildFile (name);
        check (writePng (image, file), file);
    }

    // The path files are written without an extension.
    const std::pair<const char*, std::function<juce::Path()>> paths[] = {
        { "tesmarLogoPathData", artwork::makeProductLogo },
        { "varneskLogoPathData", artwork::makeMakerLogo },
        { "mousePathData", artwork::makeMouse },
    };
    for (const auto& [name, make] : paths)
    {
        const auto file = folder.getChildFile (name);
        check (writePath (make(), file), file);
    }
    // Exits with 1 if any file failed, after all of them have been tried.
    return ok ? 0 : 1;
}
