#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The mouse picture of the settings dialog's Sliders page: a mouse seen from above
// with "Continuous" and "Stepped" beside its buttons. On (increment mode 0) puts
// "Continuous" left; a click flips it like any toggle button. It draws everything
// from its current size, so it looks the same at every UI scale. Message thread only.
class MouseToggleButton : public juce::ToggleButton
{
public:
    // Where the words and the picture go in a widget of width x height.
    struct Geometry
    {
        float fontHeight;         // before the font factory's lower limit
        int blackBaseline;        // the white copy sits one pixel higher
        int whiteBaseline;
        int leftAnchor;           // the left word ends here
        int rightAnchor;          // the right word starts here
        juce::Rectangle<int> pictureArea;  // the path is fitted and centred in it
    };
    static Geometry layout (int width, int height);

    MouseToggleButton();
    ~MouseToggleButton() override;

    void resized() override {}
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    const juce::Path& getPicture() const noexcept { return picture; }

private:
    juce::Path picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MouseToggleButton)
};
