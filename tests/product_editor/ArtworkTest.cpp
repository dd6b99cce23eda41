// The resources as the plug-in embeds them: every named entry with its kind,
// the artwork's sizes, transparent corners, the noise statistics and the
// vector paths' structure.
#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Returns a null image when no resource has that name, and an invalid one when the bytes do not
// decode.
juce::Image decode (const juce::String& name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
    if (data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

// A missing resource gives an empty path, which the path test rejects through isEmpty.
juce::Path loadPath (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    juce::Path path;
    if (data != nullptr)
        path.loadPathFromData (data, (size_t) size);
    return path;
}

struct Family
{
    const char* name;
    // Index 0, 1 and 2 match the entries of suffixes.
    int width[3], height[3];
};

// The base scale has no suffix, so family "buttonOn" yields buttonOn_png, buttonOn125_png and
// buttonOn150_png.
const char* const suffixes[] = { "", "125", "150" };

// Thirteen families at three scales give the 39 image entries of namedEntries.
const Family families[] = {
    { "background", { 669, 837, 1004 }, { 367, 460, 551 } },
    { "vuFaceLit", { 288, 360, 432 }, { 198, 248, 297 } },
    { "vuFace", { 288, 360, 432 }, { 198, 248, 297 } },
    { "buttonOn", { 56, 70, 84 }, { 29, 36, 44 } },
    { "buttonOff", { 56, 70, 84 }, { 29, 36, 44 } },
    { "comboBackground", { 55, 68, 82 }, { 21, 26, 31 } },
    { "bigButtonOn", { 56, 70, 84 }, { 49, 61, 74 } },
    { "bigButtonOff", { 56, 70, 84 }, { 49, 61, 74 } },
    { "brightButtonOn", { 56, 70, 84 }, { 29, 36, 44 } },
    { "brightButtonOff", { 56, 70, 84 }, { 29, 36, 44 } },
    { "greyButtonOn", { 56, 70, 84 }, { 29, 36, 44 } },
    { "greyButtonOff", { 56, 70, 84 }, { 29, 36, 44 } },
    { "lampStrip", { 26, 32, 39 }, { 156, 192, 234 } }, // six square frames
};

// For example background with i = 2 gives "background150_png".
juce::String memberName (const Family& f, size_t i) { return juce::String (f.name) + suffixes[i] + "_png"; }

enum class Kind
{
    png,
    xml,
    json,
    text,    // UTF-8 without a zero byte
    trueType
};

struct Entry
{
    juce::String name;
    Kind kind;
    int width = 0, height = 0; // PNG only
    // Compared with hasTagName, so the parsed root must carry exactly this tag.
    const char* root = nullptr;  // XML only: the root element's tag
    // Set only for presets_xml, whose content must match byte for byte.
    const char* bytes = nullptr; // when set, the entry's exact bytes
};

// The 51 named entries: thirteen image families of three scales and twelve
// single entries. The three path files are the artwork's own (tested below).
std::vector<Entry> namedEntries()
{
    // Families come first in table order, then the twelve singles, 39 + 12 = 51 in all.
    std::vector<Entry> list;
    for (const auto& f : families)
        for (size_t i = 0; i < 3; ++i)
            list.push_back ({ memberName (f, i), Kind::png, f.width[i], f.height[i] });
    const Entry singles[] = {
        { "knobHighlight_png", Kind::png, 200, 200 },
        { "noiseTexture_png", Kind::png, 800, 800 },
        { "dottedTexture_png", Kind::png, 50, 50 },
        { "pageTables_xml", Kind::xml, 0, 0, "PageTables" },
        { "presets_xml", Kind::xml, 0, 0, "presets", "<presets>\n\n</presets>\n" },
        { "help_xml", Kind::xml, 0, 0, "helpResources" },
        { "defaultHelp_xml", Kind::xml, 0, 0, "helpResources" },
        { "help_json", Kind::json },
        { "defaultHelp_json", Kind::json },
        { "russianCaptions_txt", Kind::text },
        { "OpenSansRegular_ttf", Kind::trueType },
        { "OpenSansSemiBold_ttf", Kind::trueType },
    };
    list.insert (list.end(), std::begin (singles), std::end (singles));
    return list;
}

// Kept out of namedEntries, so the table-size check adds these three: 51 + 3 = 54 names.
const char* const pathFiles[] = { "tesmarLogoPathData", "varneskLogoPathData", "mousePathData" };

// Checks one entry's bytes against its kind; an empty result means it holds.
juce::String kindFault (const Entry& e, const char* data, int size)
{
    // Read as text only where the kind says text: a PNG is no UTF-8.
    const auto text = [&] { return juce::String::fromUTF8 (data, size); };
    // Each case returns a short reason naming the failed check, and the empty string when the
    // entry passes.
    switch (e.kind)
    {
        case Kind::png:
        {
            const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
            if (! image.isValid())
                return "no PNG";
            // The decoded size must match the table for its scale, e.g. buttonOn125_png must be 70
            // x 36.
            if (image.getWidth() != e.width || image.getHeight() != e.height)
                return "PNG of " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight());
            return {};
        }
        case Kind::xml:
        {
            const auto xml = juce::parseXML (text());
            if (xml == nullptr)
                return "no XML";
            return xml->hasTagName (e.root) ? juce::String() : "root " + xml->getTagName();
        }
        case Kind::json:
        {
            juce::var parsed;
            // Parsing must succeed and give an object, so a valid top-level array still fails.
            return juce::JSON::parse (text(), parsed).wasOk() && parsed.isObject() ? juce::String() : "no JSON object";
        }
        case Kind::text:
            // The std::string keeps every byte up to size, so an embedded zero is found rather
            // than ending the text early.
            return juce::CharPointer_UTF8::isValidString (data, size) && std::string (data, (size_t) size).find ('\0') == std::string::npos
                       ? juce::String()
                       : "no UTF-8 text";
        case Kind::trueType:
            // Needs more than four bytes, the first four being 00 01 00 00.
            return size > 4 && std::string (data, 4) == std::string ("\0\1\0\0", 4) ? juce::String() : "no TrueType font";
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return "unknown kind";
}

// Per sub-path: bounds over end and control points, straight and cubic counts.
struct SubPath
{
    juce::Rectangle<float> bounds;
    int lines = 0, cubics = 0;
    bool closed = false;
};

std::vector<SubPath> subPaths (const juce::Path& path)
{
    std::vector<SubPath> list;
    juce::Point<float> lo, hi;
    // Widens the running box of the current sub-path to take in one point.
    auto include = [&] (float x, float y) {
        lo = { std::min (lo.x, x), std::min (lo.y, y) };
        hi = { std::max (hi.x, x), std::max (hi.y, y) };
    };
    for (juce::Path::Iterator it (path); it.next();)
    {
        using E = juce::Path::Iterator::PathElementType;
        switch (it.elementType)
        {
            case E::startNewSubPath:
                list.emplace_back();
                // Each sub-path restarts its box at its start point, so bounds never spill over
                // from the previous one.
                lo = hi = { it.x1, it.y1 };
                break;
            case E::lineTo:
                ++list.back().lines;
                include (it.x1, it.y1);
                break;
            case E::cubicTo:
                ++list.back().cubics;
                include (it.x1, it.y1);
                include (it.x2, it.y2);
                include (it.x3, it.y3);
                break;
            // Quadratic segments widen the bounds but add to neither count.
            case E::quadraticTo:
                include (it.x1, it.y1);
                include (it.x2, it.y2);
                break;
            case E::closePath:
                list.back().closed = true;
                break;
        }
        // Rewritten after every element, so each sub-path's bounds reflect all points seen so far.
        if (! list.empty())
            list.back().bounds = { lo, hi };
    }
    return list;
}
} // namespace

TEST (Artwork, EveryNamedEntryIsFoundWithItsKindAndEveryImageAtItsPixelSize)
{
    const auto entries = namedEntries();
    // Guards the table itself, so a dropped family or single fails here rather than passing
    // silently.
    ASSERT_EQ (entries.size(), 51u);
    for (const auto& e : entries)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (e.name.toRawUTF8(), size);
        ASSERT_NE (data, nullptr) << e.name;
        EXPECT_EQ (kindFault (e, data, size), juce::String()) << e.name;
        if (e.bytes != nullptr)
        {
            EXPECT_EQ (std::string (data, (size_t) size), e.bytes) << e.name;
        }
    }

    // Nothing else is in the table but the artwork's paths.
    ASSERT_EQ (BinaryData::namedResourceListSize, (int) (entries.size() + std::size (pathFiles)));
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);
        const auto listed = std::any_of (entries.begin(), entries.end(), [&] (const Entry& e) { return e.name == name; })
                            || std::any_of (std::begin (pathFiles), std::end (pathFiles), [&] (const char* p) { return name == p; });
        EXPECT_TRUE (listed) << name;
    }

    // Every family image must carry an alpha channel, as the transparency tests below rely on it.
    for (const auto& f : families)
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE (decode (memberName (f, i)).hasAlphaChannel()) << memberName (f, i);
}

TEST (Artwork, LampFramesSitInTheirSquaresAndBrightenStepByStep)
{
    for (size_t i = 0; i < 3; ++i)
    {
        const auto strip = decode (juce::String ("lampStrip") + suffixes[i] + "_png");
        const auto side = strip.getWidth();
        // The strip is six square frames stacked vertically, e.g. 26 x 156 at the base scale.
        ASSERT_EQ (strip.getHeight(), 6 * side) << i;
        // Starting at -1 lets the first frame pass with any brightness, and each later frame must
        // beat the one before by more than 0.05.
        float previous = -1.0f;
        for (int frame = 0; frame < 6; ++frame)
        {
            // Nothing reaches a neighbour's square; the lens is lit more each frame.
            const auto top = frame * side;
            for (const auto& corner : { juce::Point<int> (0, top), { side - 1, top }, { 0, top + side - 1 }, { side - 1, top + side - 1 } })
                EXPECT_EQ (strip.getPixelAt (corner.x, corner.y).getAlpha(), 0) << i << " frame " << frame;
            const auto centre = strip.getPixelAt (side / 2, top + side / 2);
            EXPECT_EQ (centre.getAlpha(), 255) << i << " frame " << frame;
            EXPECT_GT (centre.getBrightness(), previous + 0.05f) << i << " frame " << frame;
            previous = centre.getBrightness();
        }
    }
}

TEST (Artwork, FacesHaveTransparentCornersInsideTheCapsAndOpaqueCentres)
{
    // The slicers keep 10 / 13 / 15-px caps (5-px rows for the display at
    // 1.25): a rounded corner must end inside them.
    for (const auto& f : families)
    {
        const juce::String family (f.name);
        // startsWith also drops vuFaceLit, so the nine button and combo families remain.
        if (family.startsWith ("background") || family.startsWith ("vuFace") || family == "lampStrip")
            continue;
        for (size_t i = 0; i < 3; ++i)
        {
            const auto image = decode (memberName (f, i));
            const auto w = image.getWidth(), h = image.getHeight();
            const auto name = memberName (f, i);
            for (const auto& corner : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
                EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << name << " " << corner.toString();
            EXPECT_EQ (image.getPixelAt (w / 2, h / 2).getAlpha(), 255) << name;

            // Cap width per scale index, 10, 13 or 15 px, and comboBackground uses 5-px rows
            // instead.
            const auto cap = i == 0 ? 10 : i == 1 ? 13 : 15;
            const auto capRows = juce::String (f.name) == "comboBackground" ? 5 : cap;
            EXPECT_EQ (image.getPixelAt (cap, h / 2).getAlpha(), 255) << name;
            // min keeps the probe at mid-height when the cap is taller than half the image, e.g.
            // buttonOn at 1.0 has h = 29, so min(10, 14) = 10.
            EXPECT_EQ (image.getPixelAt (w / 2, std::min (capRows, h / 2)).getAlpha(), 255) << name;
            // The left edge at the cap row must match its mid-height alpha, so rounding has ended
            // within the cap rows.
            EXPECT_EQ (image.getPixelAt (0, std::min (capRows, h / 2)).getAlpha(), image.getPixelAt (0, h / 2).getAlpha())
                << name << ": corner taller than the border";
        }
    }
}

TEST (Artwork, PanelAndScreensAreOpaqueWhereTheyShow)
{
    for (size_t i = 0; i < 3; ++i)
    {
        const auto panel = decode (juce::String ("background") + suffixes[i] + "_png");
        // (300, 200) lies inside every panel scale, the smallest being 669 x 367.
        for (const auto& p : { juce::Point<int> (0, 0), { panel.getWidth() - 1, panel.getHeight() - 1 }, { 300, 200 } })
            EXPECT_EQ (panel.getPixelAt (p.x, p.y).getAlpha(), 255) << i;

        // The lit screen is clearly red and brighter than the dark one.
        const auto lit = decode (juce::String ("vuFaceLit") + suffixes[i] + "_png");
        const auto dark = decode (juce::String ("vuFace") + suffixes[i] + "_png");
        // Lit and dark faces share sizes at each scale, so the same centre is valid in both.
        const auto c = lit.getBounds().getCentre();
        const auto litPixel = lit.getPixelAt (c.x, c.y);
        EXPECT_GT (litPixel.getRed(), 2 * litPixel.getGreen()) << i;
        EXPECT_GT (litPixel.getBrightness(), dark.getPixelAt (c.x, c.y).getBrightness() + 0.3f) << i;
    }
}

TEST (Artwork, NoiseIsOpaqueNeutralGreyWithinItsLevels)
{
    const auto noise = decode ("noiseTexture_png");
    ASSERT_TRUE (noise.isValid());
    // Reads pixels through BitmapData in one pass over all rows.
    const juce::Image::BitmapData data (noise, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    int lo = 255, hi = 0;
    bool opaque = true, neutral = true;
    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            const auto c = data.getPixelColour (x, y);
            opaque = opaque && c.getAlpha() == 255;
            // Neutral needs equal channels, so tracking red alone covers the range and the mean.
            neutral = neutral && c.getRed() == c.getGreen() && c.getGreen() == c.getBlue();
            lo = std::min (lo, (int) c.getRed());
            hi = std::max (hi, (int) c.getRed());
            sum += c.getRed();
        }
    }
    EXPECT_TRUE (opaque);
    EXPECT_TRUE (neutral);
    EXPECT_GE (lo, 72);
    EXPECT_LE (hi, 132);
    // Mean grey over the 800 x 800 pixels the first test requires, 640000 in all.
    EXPECT_NEAR (sum / (800.0 * 800.0), 102.0, 3.0);
}

TEST (Artwork, PathsLoadWithNonZeroWindingAndTheirExtents)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<float> bounds;
        size_t subPaths;
    };
    // Bounds are x, y, width, height, so the first logo's right edge comes out at 85.52.
    for (const auto& c : { Case { "tesmarLogoPathData", { 0.125f, 0.0f, 85.52f - 0.125f, 73.0f }, 20 },
                           Case { "varneskLogoPathData", { 0.0f, 0.0f, 100.0f, 100.0f }, 5 },
                           Case { "mousePathData", { 0.36f, -0.02f, 254.0f, 474.75f }, 5 } })
    {
        const auto path = loadPath (c.name);
        ASSERT_FALSE (path.isEmpty()) << c.name;
        EXPECT_TRUE (path.isUsingNonZeroWinding()) << c.name;
        const auto b = path.getBounds();
        EXPECT_NEAR (b.getX(), c.bounds.getX(), 0.01f) << c.name;
        EXPECT_NEAR (b.getY(), c.bounds.getY(), 0.01f) << c.name;
        EXPECT_NEAR (b.getRight(), c.bounds.getRight(), 0.01f) << c.name;
        EXPECT_NEAR (b.getBottom(), c.bounds.getBottom(), 0.01f) << c.name;
        const auto subs = subPaths (path);
        // Every sub-path must also be closed, whatever its count.
        EXPECT_EQ (subs.size(), c.subPaths) << c.name;
        for (const auto& sub : subs)
            EXPECT_TRUE (sub.closed) << c.name;
    }
}

TEST (Artwork, MouseIsAnOutlineWithFourHoles)
{
    const auto path = loadPath ("mousePathData");
    const auto subs = subPaths (path);
    ASSERT_EQ (subs.size(), 5u);

    struct Expected
    {
        const char* part;
        float x0, x1, y0, y1;
        int lines, cubics;
    };
    // Sub-path order as subPaths returns it: outline first, then wheel, left button, lower body
    // and right button.
    const Expected expected[] = {
        { "outline", 0.36f, 254.36f, -0.02f, 474.73f, 6, 8 },
        { "wheel", 116.36f, 138.36f, 128.36f, 183.36f, 3, 4 },
        { "left button", 20.36f, 117.36f, 94.36f, 214.36f, 6, 3 },
        { "lower body", 20.36f, 234.36f, 234.36f, 454.73f, 3, 2 },
        { "right button", 137.36f, 234.36f, 94.36f, 214.36f, 6, 3 },
    };
    for (size_t i = 0; i < 5; ++i)
    {
        const auto& e = expected[i];
        const auto& b = subs[i].bounds;
        EXPECT_NEAR (b.getX(), e.x0, 0.01f) << e.part;
        EXPECT_NEAR (b.getRight(), e.x1, 0.01f) << e.part;
        EXPECT_NEAR (b.getY(), e.y0, 0.01f) << e.part;
        EXPECT_NEAR (b.getBottom(), e.y1, 0.01f) << e.part;
        EXPECT_EQ (subs[i].lines, e.lines) << e.part;
        EXPECT_EQ (subs[i].cubics, e.cubics) << e.part;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    // Filled, the holes stay open: the wheel's and the buttons' centres are
    // empty, the rim and the band above the buttons are painted.
    juce::Image image (juce::Image::ARGB, 255, 475, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.fillPath (path);
    }
    EXPECT_EQ (image.getPixelAt (127, 156).getAlpha(), 0) << "wheel";
    EXPECT_EQ (image.getPixelAt (70, 160).getAlpha(), 0) << "left button";
    EXPECT_EQ (image.getPixelAt (185, 160).getAlpha(), 0) << "right button";
    EXPECT_EQ (image.getPixelAt (127, 340).getAlpha(), 0) << "lower body";
    EXPECT_EQ (image.getPixelAt (127, 50).getAlpha(), 255) << "band above the buttons";
    EXPECT_EQ (image.getPixelAt (8, 300).getAlpha(), 255) << "rim";
    EXPECT_EQ (image.getPixelAt (127, 224).getAlpha(), 255) << "strip between buttons and body";
}

TEST (Artwork, ProductLogoFillsItsLettersAndOpensTheirCounters)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto path = loadPath ("tesmarLogoPathData");
    juce::Image image (juce::Image::ARGB, 86, 73, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.fillPath (path);
    }
    // The X's crossing is filled (both strokes run the same way); the Q's
    // counter is open; the Q's tail crosses the ring.
    const auto sx = (85.52f - 0.125f) / 87.4f;
    auto at = [&] (float x, float y) { return image.getPixelAt ((int) (0.125f + x * sx), (int) y).getAlpha(); };
    EXPECT_EQ (at (74.0f, 20.0f), 255) << "X crossing";
    EXPECT_EQ (at (44.0f, 15.0f), 0) << "Q counter";
    EXPECT_EQ (at (44.0f, 2.0f), 255) << "Q ring";
}
