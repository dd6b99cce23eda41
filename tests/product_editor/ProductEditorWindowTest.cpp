/*
 * These tests drive a whole editor through the base fixture's openEditor and frames, rather than
 * the layout functions alone. setScale must place each child, value box, meter face and caption
 * where the layout puts it, snap odd requests to 100% and store the chosen scale, and reapply the
 * scale without a resize when the size is unchanged. The bindings fixture pushes each parameter
 * from the host side and each control's move back, counting host notifications through a listener.
 * The captions fixture checks how the stored language picks captions, switching through the
 * context menu, and how labels track their controls.
 */
#include "ProductEditorTestSupport.h"

#include "product_editor/ProductCaptions.h"
#include "product_editor/ProductEditorLayout.h"
#include "settings/SettingsOverlay.h"

#include <limits>

using namespace vqx::producteditortest;

namespace
{
namespace L = ProductEditorLayout;
using R = juce::Rectangle<int>;

// The fixture is empty; it only groups these tests under one name.
class ProductEditorWindow : public ProductEditorTest
{
};

// Every child where the layout puts it, at each scale, after the editor's own
// setScale: the editor applies the tables that the layout tests check.
TEST_F (ProductEditorWindow, ChildrenValueBoxesMetersAndCaptionsFollowTheScale)
{
    auto& e = openEditor();
    for (float s : { 1.0f, 1.25f, 1.5f })
    {
        e.setScale (s);
        const auto w = L::chooseWindow (s);
        // ASSERT stops this scale's checks at once, since a wrong window size would make every
        // following rectangle fail as well.
        ASSERT_EQ (e.getBounds().withZeroOrigin(), R (0, 0, w.width, w.height)) << s;
        EXPECT_EQ (e.toolbarHeight, w.toolbarHeight);

        const auto l = L::layoutEditor (s, w.toolbarHeight, w.width, w.height);
        // The meter scale, needle and meter background are all expected to share the single
        // `meter` rectangle.
        const std::pair<juce::Component*, R> placed[] = {
            { &e.background, l.background },   { &e.logo, l.logo },
            { &e.ratioSlider, l.ratio },       { &e.thresholdSlider, l.threshold },
            { &e.makeupSlider, l.makeup },     { &e.kneeSlider, l.knee },
            { &e.dryMixSlider, l.dryMix },     { &e.scHPSlider, l.scHP },
            { &e.scHPButton, l.scHPButton },   { &e.attackSlider, l.attack },
            { &e.releaseSlider, l.release },   { &e.alphaSigmaSlider, l.alphaSigma },
            { &e.legend, l.legend },           { &e.outputSlider, l.output },
            { &e.bypassButton, l.bypass },     { &e.deltaButton, l.delta },
            { &e.qualityCombo, l.quality },    { &e.scCombo, l.sideChain },
            { &e.stereoTypeCombo, l.stereoType }, { &e.vuBackground, l.vuFace },
            { &e.vuScale, l.meter },           { &e.vuMeter, l.meter },
            { &e.meterBackground, l.meter },
        };
        for (const auto& [component, bounds] : placed)
            EXPECT_EQ (component->getBounds(), bounds) << s << " " << component->getName();

        // The faces inside the meter components get the float squares checked in the layout tests.
        EXPECT_EQ (e.vuScale.faceArea, l.dialSquare);
        EXPECT_EQ (e.vuMeter.faceArea, l.needleSquare);

        // Every bound control must carry the scaled, editable value box; only the output slider
        // puts its box above.
        for (auto* slider : e.boundControls)
        {
            EXPECT_EQ (slider->getTextBoxWidth(), l.textBoxWidth);
            EXPECT_EQ (slider->getTextBoxHeight(), l.textBoxHeight);
            EXPECT_TRUE (slider->isTextBoxEditable());
            EXPECT_EQ (slider->getTextBoxPosition(),
                       slider == &e.outputSlider ? juce::Slider::TextBoxAbove : juce::Slider::TextBoxBelow);
            EXPECT_EQ (slider->scale, s);
        }

        // Nine captions, one for each captioned control, and each must sit at captionBounds of
        // that control's current bounds.
        ASSERT_EQ (e.controlLabels.size(), 9);
        for (auto* label : e.controlLabels)
        {
            EXPECT_EQ (label->getBounds(), L::captionBounds (label->control->getBounds(), s));
            EXPECT_EQ (label->scale, s);
        }
        // The three looks are cast to their common base, so one loop can check each scale.
        for (auto* look : { (juce::ScalableLookAndFeel*) &e.customLook, (juce::ScalableLookAndFeel*) &e.redLabelLook,
                            (juce::ScalableLookAndFeel*) &e.toolbarLookAndFeel })
            EXPECT_EQ (look->scale, s);
        EXPECT_EQ (e.vuMeter.scale, s);
        EXPECT_EQ (e.background.scale, s);
    }
}

TEST_F (ProductEditorWindow, SetScaleSnapsSizesAndStoresTheScale)
{
    auto& e = openEditor();
    struct Case
    {
        float requested;
        int width, height, toolbar;
        const char* stored;
    };
    // The rows run in order on one editor, so 1.3 right after 1.25 shows an odd request shrinks
    // the window back to 100% rather than keeping the last size. The stored text is what
    // chooseWindow gives, so it is "1.00" for every odd request.
    const Case cases[] = {
        { 1.25f, 837, 495, 35, "1.25" },
        { 1.3f, 669, 395, 28, "1.00" },
        { 1.5f, 1004, 593, 42, "1.50" },
        { 2.0f, 669, 395, 28, "1.00" },
        { 0.5f, 669, 395, 28, "1.00" },
        { std::numeric_limits<float>::quiet_NaN(), 669, 395, 28, "1.00" },
    };
    for (const auto& c : cases)
    {
        e.setScale (c.requested);
        EXPECT_EQ (e.getWidth(), c.width) << c.requested;
        EXPECT_EQ (e.getHeight(), c.height) << c.requested;
        EXPECT_EQ (e.toolbarHeight, c.toolbar) << c.requested;
        EXPECT_EQ (setting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey), c.stored) << c.requested;
    }
}

// Counts only size changes; moves that keep the size add nothing.
struct ResizeCounter : juce::ComponentListener
{
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override { resizes += wasResized ? 1 : 0; }
    int resizes = 0;
};

TEST_F (ProductEditorWindow, SameScaleDoesNotResizeButStillStoresAndRescalesTheOpenDialog)
{
    auto& e = openEditor();
    e.setScale (1.25f);

    ResizeCounter counter;
    e.addComponentListener (&counter);
    // The look is knocked to 3.0 and the stored scale to "1.50" first, so the test can see that
    // setScale at the unchanged 1.25 still reapplies the scale and rewrites the setting.
    e.customLook.setScale (3.0f);
    storeSetting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey, "1.50");
    e.setScale (1.25f);
    EXPECT_EQ (counter.resizes, 0);
    EXPECT_EQ (e.customLook.scale, 1.25f) << "applyScale still runs";
    EXPECT_EQ (setting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey), "1.25");
    e.removeComponentListener (&counter);

    // Opens the settings dialog, which later setScale calls must rescale in place.
    e.buttonClicked (&e.settingsButton);
    ASSERT_NE (e.dialog, nullptr);
    // The title bar is 30 times the scale (30, 45, 38 after rounding 37.5), and the order makes
    // each step a change.
    for (const auto& [s, titleBar] : { std::pair { 1.0f, 30 }, std::pair { 1.5f, 45 }, std::pair { 1.25f, 38 } })
    {
        e.setScale (s);
        ASSERT_NE (e.dialog, nullptr);
        EXPECT_EQ (e.dialog->getTitleBarHeight(), titleBar) << s;
        EXPECT_EQ (e.dialogOverlay->getScale(), s);
    }
}

//==============================================================================
// Bindings: each row both ways.

struct Binding
{
    // The control's name, as findControl looks it up.
    const char* name;
    // The parameter's index in ProductParameterTable.
    int index;
    double hostValue;     // plain value the host sets
    double controlValue;  // plain value the control sends back
};

// Host and control values differ in every row, so each direction makes a visible change.
const Binding sliderBindings[] = {
    { "thresholdSlider", T::threshold, -30.0, -12.0 }, { "makeupSlider", T::makeup, 6.0, -3.0 },
    { "kneeSlider", T::knee, 0.25, 0.75 },              { "ratioSlider", T::ratio, 8.0, 2.0 },
    { "attackSlider", T::attack, 100.0, 1.0 },          { "releaseSlider", T::release, 1000.0, 20.0 },
    { "dryMixSlider", T::dryMix, 40.0, 70.0 },          { "scHPSlider", T::sideHP, 200.0, 60.0 },
    { "outputSlider", T::output, -6.0, 3.0 },           { "alphaSigmaSlider", T::compressorMode, 7.0, 2.0 },
};


// Plain values are item indices; the combo's item id is the value plus one, because id 0 means
// nothing is selected.
const Binding comboBindings[] = {
    { "stereoTypeCombo", T::stereoMode, 0.0, 1.0 },
    { "qualityCombo", T::quality, 0.0, 1.0 },
    { "scCombo", T::sidechainMode, 1.0, 0.0 },
};

// Plain 1 is on and 0 is off; bypass and delta are moved from on to off, the side-chain filter
// switch from off to on.
const Binding buttonBindings[] = {
    { "bypassButton", T::bypass, 1.0, 0.0 },
    { "deltaButton", T::deltaMode, 1.0, 0.0 },
    { "scHPButton", T::sideHPOn, 0.0, 1.0 },
};

class ProductEditorBindings : public ProductEditorTest
{
protected:
    // Opens the editor on a plain processor and serves one frame before the host listener is
    // attached.
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        shownProcessor = &makeProcessor();
        shownEditor = &openEditor (*shownProcessor);
        frames (*shownEditor, 1);
        shownProcessor->addListener (&host);
    }

    // Detaches this fixture's host listener before the base fixture's own teardown runs.
    void TearDown() override
    {
        shownProcessor->removeListener (&host);
        ProductEditorTest::TearDown();
    }

    // One row both ways: a host change shows after one frame, with the editor
    // bit taken and nothing sent back; the control's move reaches the
    // parameter and the host.
    template <typename Shows, typename Move>
    void checkBothWays (const Binding& b, Shows shows, Move move)
    {
        auto& param = shownProcessor->getParameterAt (b.index);
        // host.reset clears the change count, so the checks below see only this row's traffic.
        host.reset();
        setHostValue (*shownProcessor, b.index, b.hostValue);
        // One frame is enough for the editor to show a host change.
        frames (*shownEditor, 1);
        EXPECT_TRUE (shows (param)) << b.name;
        // Showing a host value must clear the parameter's editor-changed flag and send nothing
        // back to the host.
        EXPECT_FALSE (param.isChanged (Parameter::changedEditor)) << b.name << ": bit 2 taken";
        EXPECT_EQ (host.parameterChanges, 0) << b.name << ": nothing sent back";

        move (param);
        // The tolerance is 0.1% of the value plus 0.001: for -12 a difference of up to 0.013
        // passes.
        EXPECT_NEAR (param.getValue(), b.controlValue, std::abs (b.controlValue) * 1.0e-3 + 1.0e-3) << b.name;
        EXPECT_GE (host.parameterChanges, 1) << b.name << ": the host sees the move";
    }

    Processor* shownProcessor = nullptr;
    Editor* shownEditor = nullptr;
    HostCalls host;

    template <typename C>
    C& control (Editor& e, const char* name)
    {
        // Looks the control up by name and casts it to the type the row expects.
        auto* c = dynamic_cast<C*> (const_cast<juce::Component*> (e.findControl (name)));
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }
};

TEST_F (ProductEditorBindings, SlidersFollowTheHostAfterOneFrameAndSendTheirMoves)
{
    for (const auto& b : sliderBindings)
    {
        // Each slider must be bound to the same parameter index as its row.
        auto& s = control<BetterSlider> (*shownEditor, b.name);
        EXPECT_EQ (s.parameterIndex, b.index) << b.name;
        checkBothWays (
            b,
            [&] (const Parameter& p) {
                // The slider holds the normalized value, and the parameter's plain value matches
                // the host's to about one part in a million.
                return std::abs (s.getValue() - (double) p.getNormalized()) < 1.0e-6
                       && std::abs (p.getValue() - b.hostValue) <= std::abs (b.hostValue) * 1.0e-6 + 1.0e-6;
            },
            [&] (const Parameter& p) { s.setValue (p.valueToNormalized (b.controlValue), juce::sendNotificationSync); });
    }

    // Eleven styles: steps of 0.1 whatever the binding set.
    auto& e = *shownEditor;
    // A normalized range of 0 to 1 in steps of 0.1 gives the eleven positions.
    EXPECT_NEAR (e.alphaSigmaSlider.getInterval(), 0.1, 1.0e-7);
    EXPECT_EQ (e.alphaSigmaSlider.getMinimum(), 0.0);
    EXPECT_EQ (e.alphaSigmaSlider.getMaximum(), 1.0);
}

TEST_F (ProductEditorBindings, CombosAndButtonsFollowTheHostAndSendTheirChoices)
{
    auto& e = *shownEditor;
    // Items: id v + 1, text the value text of v.
    EXPECT_EQ (e.stereoTypeCombo.getItemText (0), "Mono");
    EXPECT_EQ (e.stereoTypeCombo.getItemId (1), 2);
    EXPECT_EQ (e.qualityCombo.getItemText (2), "Precise");
    EXPECT_EQ (e.scCombo.getItemText (1), "Ext. SC");

    for (const auto& b : comboBindings)
    {
        auto& c = control<juce::ComboBox> (e, b.name);
        checkBothWays (
            b, [&] (const Parameter&) { return c.getSelectedId() == (int) b.hostValue + 1; },
            [&] (const Parameter&) { c.setSelectedId ((int) b.controlValue + 1, juce::sendNotificationSync); });
    }

    // Nothing selected sends the minimum.
    auto& quality = shownProcessor->getParameterAt (T::quality);
    // Quality is set to 2 first, so falling back to 0 is a visible change.
    quality.setValue (true, 2.0);
    e.qualityCombo.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (quality.getIntValue(), 0);

    // A click flips a button, which sends its new state.
    for (const auto& b : buttonBindings)
    {
        auto& button = control<juce::Button> (e, b.name);
        checkBothWays (
            b, [&] (const Parameter&) { return button.getToggleState() == (b.hostValue >= 0.5); },
            [&] (const Parameter&) { button.setToggleState (b.controlValue >= 0.5, juce::sendNotificationSync); });
    }
}

//==============================================================================
class ProductEditorCaptions : public ProductEditorTest
{
protected:
    // Nine label texts, then the bypass text, then the meter's unit caption; index 8 is the
    // channels label, the ninth captioned control.
    static juce::StringArray captions (Editor& e)
    {
        juce::StringArray out;
        for (auto* label : e.controlLabels)
            out.add (label->getText());
        out.add (e.bypassButton.getButtonText());
        out.add (e.vuScale.unitCaption);
        return out;
    }
};

TEST_F (ProductEditorCaptions, StoredLanguageChoosesTheCaptionsAndOpeningWritesNothing)
{
    const auto ru = ProductCaptions::forLanguage (ProductCaptions::russian);
    struct Case
    {
        const char* stored; // null: nothing stored
        bool russian;
    };
    // Only the exact "ru" chooses Russian; "RU", "en" and nothing stored all give English.
    for (const auto& c : { Case { "ru", true }, Case { "RU", false }, Case { "en", false }, Case { nullptr, false } })
    {
        reset();
        if (c.stored != nullptr)
            storeSetting (SettingsKeys::languageSection, SettingsKeys::langKey, c.stored);
        auto& e = openEditor();
        EXPECT_EQ (e.language, c.russian ? 1 : 0) << (c.stored ? c.stored : "nothing");
        EXPECT_EQ (e.thresholdSlider.getName(), c.russian ? ru.threshold : "THRESHOLD");
        EXPECT_EQ (e.controlLabels[0]->getText(), e.thresholdSlider.getName());
        EXPECT_EQ (e.vuScale.absoluteCaption, c.russian ? ru.absoluteTitle : "TOTAL GAIN");
        EXPECT_EQ (e.stereoTypeCombo.getName(), "CHANNELS");
        // Opening must leave the stored language exactly as it was, and "<missing>" when none was
        // stored.
        EXPECT_EQ (setting (SettingsKeys::languageSection, SettingsKeys::langKey),
                   c.stored != nullptr ? juce::String (c.stored) : juce::String ("<missing>"));
        closeEditor (e);
    }
}

TEST_F (ProductEditorCaptions, LanguageMenuSwitchesAtOnceStoresAndAReopenedEditorKeepsIt)
{
    auto& p = makeProcessor();
    auto& e = openEditor (p);
    const auto english = captions (e);

    // Item 9001 switches to Russian at once and stores "ru"; item 9000 switches back to English
    // and stores "en".
    e.contextMenuItemChosen (9001, &e);
    EXPECT_EQ (e.language, 1);
    EXPECT_EQ (setting (SettingsKeys::languageSection, SettingsKeys::langKey), "ru");
    const auto russian = captions (e);
    for (int i = 0; i < english.size(); ++i)
    {
        // Every caption changes with the language except the channels caption.
        if (i != 8)
        {
            EXPECT_NE (russian[i], english[i]) << i;
        }
    }
    EXPECT_EQ (russian[8], "CHANNELS") << "the same in both languages";

    closeEditor (e);
    // The new editor on the same processor reads the stored language, so it opens in Russian.
    auto& reopened = openEditor (p);
    EXPECT_EQ (captions (reopened), russian);

    reopened.contextMenuItemChosen (9000, &reopened);
    EXPECT_EQ (captions (reopened), english);
    EXPECT_EQ (setting (SettingsKeys::languageSection, SettingsKeys::langKey), "en");
}

TEST_F (ProductEditorCaptions, LabelsFollowTheirControlsAndLetClicksThrough)
{
    auto& e = openEditor();
    frames (e, 1);
    ASSERT_EQ (e.controlLabels.size(), 9);
    const juce::Component* captioned[] = { &e.thresholdSlider, &e.makeupSlider, &e.outputSlider, &e.kneeSlider,
                                           &e.ratioSlider, &e.attackSlider, &e.releaseSlider, &e.dryMixSlider,
                                           &e.stereoTypeCombo };
    // The order of controlLabels is fixed; index 3 is the knee slider's label.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (e.controlLabels[i]->control, captioned[i]) << i;

    auto* label = e.controlLabels[3];
    // After one frame the label takes its control's new name and follows its visibility both ways.
    e.kneeSlider.setName ("SOFTNESS");
    e.kneeSlider.setVisible (false);
    frames (e, 1);
    EXPECT_EQ (label->getText(), "SOFTNESS");
    EXPECT_FALSE (label->isVisible());

    e.kneeSlider.setVisible (true);
    frames (e, 1);
    EXPECT_TRUE (label->isVisible());

    // A click on a caption goes to what lies beneath, never to the caption.
    for (auto* l : e.controlLabels)
    {
        // Whatever is hit at a caption's centre must never be a ControlLabel.
        const auto hit = e.getComponentAt (l->getBounds().getCentre());
        EXPECT_EQ (dynamic_cast<ControlLabel*> (hit), nullptr);
    }
}
} // namespace
