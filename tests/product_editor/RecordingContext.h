#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A software renderer that also writes down the images and glyphs drawn, with
// the fill colour and opacity each one was drawn with, so tests can check what
// a look-and-feel chose without guessing from blended pixels.
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct ImageDraw
    {
        juce::Image image;
        juce::AffineTransform transform;
        float opacity;

        // Where the image's corners land.
        juce::Rectangle<float> destination() const
        {
            return image.getBounds().toFloat().transformedBy (transform);
        }
    };

    struct GlyphDraw
    {
        juce::Colour colour;
        float opacity;
        float fontHeight;
        juce::AffineTransform transform;
    };

    explicit RecordingContext (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        images.push_back ({ image, t, stack->fillType.getOpacity() });
        juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        glyphs.push_back ({ stack->fillType.colour, stack->fillType.getOpacity(), stack->font.getHeight(), t });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    float currentOpacity() const { return stack->fillType.getOpacity(); }

    std::vector<ImageDraw> images;
    std::vector<GlyphDraw> glyphs;
};
