#pragma once

#include "lookandfeel/EmbeddedFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// A test with the library's GUI side running; the shared typefaces are
// released before the library shuts down, so no leak is reported.
class ProductGuiTest : public ::testing::Test
{
protected:
    ~ProductGuiTest() override { EmbeddedFonts::deleteInstance(); }

    juce::ScopedJuceInitialiser_GUI gui;
};
