#pragma once

#include "lookandfeel/ScalableLookAndFeel.h"

// Large title labels of the overlays: SemiBold 24 x scale in 0xff111111 with
// the white emboss, whatever colour or state the label has. The library's
// colours otherwise. Owned by every overlay. Message thread only.
class LookAndFeelBigLabel : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelBigLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelBigLabel)
};
