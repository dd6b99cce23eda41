#pragma once

// Mouse and wheel events, headless rendering and repaint recording for the
// widget and meter tests.
#include "lookandfeel/EmbeddedFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace widgettest
{
// The library stays initialised for the test; the shared typefaces that text
// drawing made are released before it shuts down (the last processor does that
// in the plug-in).
struct GuiTest : ::testing::Test
{
    ~GuiTest() override { EmbeddedFonts::deleteInstance(); }

    juce::ScopedJuceInitialiser_GUI gui;
};

inline const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys none {};

// An event at pos on target; originator defaults to the target itself.
inline juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys mods,
                                 juce::Component* originator = nullptr, juce::Point<float> downPos = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             pos,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             originator != nullptr ? originator : &target,
             now,
             downPos,
             now,
             1,
             false };
}

inline juce::MouseEvent mouseAt (juce::Component& target, int x, int y, juce::ModifierKeys mods)
{
    return mouseAt (target, { (float) x, (float) y }, mods);
}

// deltaY > 0 is a wheel turned upwards (away from the user).
inline juce::MouseWheelDetails wheel (float deltaY, bool smooth = false, bool reversed = false)
{
    juce::MouseWheelDetails w {};
    w.deltaX = 0.0f;
    w.deltaY = deltaY;
    w.isReversed = reversed;
    w.isSmooth = smooth;
    w.isInertial = false;
    return w;
}

inline juce::Image render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

inline int alphaAt (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y)).getAlpha();
}

// Point at a distance from a centre in the direction of an angle in degrees
// (0 at 12 o'clock, clockwise).
inline juce::Point<float> polar (juce::Point<float> centre, float radius, float degrees)
{
    const float a = juce::degreesToRadians (degrees);
    return { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) };
}

// Takes the place of a component's image cache and records what it was asked
// to repaint.
struct RepaintRecorder : juce::CachedComponentImage
{
    std::vector<juce::Rectangle<int>> areas;
    bool everything = false;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        everything = true;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    void clear()
    {
        areas.clear();
        everything = false;
    }
};

// Installs a recorder on a visible component; the component owns it.
inline RepaintRecorder& recordRepaints (juce::Component& c)
{
    auto* recorder = new RepaintRecorder();
    c.setVisible (true);
    c.setCachedComponentImage (recorder);
    return *recorder;
}
} // namespace widgettest
