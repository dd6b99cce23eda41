// The product editor's answers to the user: buttons, combo boxes, menus, the
// meter listeners and the help regions.
#include "product_editor/VqxTesmarZuAudioProcessorEditor.h"

#include "editor/help/DynamicHelpOverlay.h"
#include "model/VqxTesmarZuAudioProcessor.h"
#include "model/params/ProductParameterTable.h"
#include "model/preset_store/SettingsKeys.h"
#include "product_editor/ProductCaptions.h"
#include "product_editor/ProductHelpRegions.h"
#include "product_editor/ProductMenus.h"


namespace
{
namespace T = ProductParameterTable;
} // namespace

void VqxTesmarZuAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // The base handles the click first; the product then writes its own parameters.
    VarneskLabsEditor::buttonClicked (button);

    // The buttons flip their own state on a click; the parameter follows it.
    const std::pair<juce::Button*, int> buttons[] = { { &deltaButton, T::deltaMode },
                                                      { &bypassButton, T::bypass },
                                                      { &scHPButton, T::sideHPOn } };
    for (auto [b, index] : buttons)
        if (button == b)
            product.setParameterFromEditor (index, b->getToggleState() ? 1.0f : 0.0f);
}

void VqxTesmarZuAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    // The preset box belongs to the base alone and writes no product parameter.
    if (box == &presetComboBox)
    {
        VarneskLabsEditor::comboBoxChanged (box);
        return;
    }

    const std::pair<juce::ComboBox*, int> combos[] = { { &stereoTypeCombo, T::stereoMode },
                                                       { &qualityCombo, T::quality },
                                                       { &scCombo, T::sidechainMode } };
    // Item index v is value v; nothing selected (-1) is limited to the minimum.
    for (auto [c, index] : combos)
        if (box == c)
            sendParameter (index, c->getSelectedItemIndex());
}

void VqxTesmarZuAudioProcessorEditor::showContextMenu (const juce::MouseEvent& e, const juce::PopupMenu& leadingItems)
{
    // Every context menu, the meter's included, gets the product's language section before the
    // base's section.
    VarneskLabsEditor::showContextMenu (e, contextMenuItems (leadingItems));
}

juce::PopupMenu VqxTesmarZuAudioProcessorEditor::contextMenuItems (const juce::PopupMenu& leadingItems) const
{
    return ProductMenus::withLanguageSection (leadingItems, language);
}

void VqxTesmarZuAudioProcessorEditor::meterBackgroundMenuRequested (MeterBackground*, const juce::MouseEvent& e)
{
    // Routed through showContextMenu, so the meter menu carries the language section too.
    showContextMenu (e, buildMeterMenu());
}

juce::PopupMenu VqxTesmarZuAudioProcessorEditor::buildMeterMenu() const
{
    const auto& speed = parameter (T::meterSpeed);
    ProductMenus::MeterMenuState state;
    state.mode = meterBackground.modeSelector;
    state.source = meterSource;
    state.selectedRange = meterBackground.selectedIndex;
    state.rangeLabels = meterBackground.items;
    // One text for each integer value from 0 to the maximum; a maximum of 2 gives the texts for 0,
    // 1 and 2.
    for (int i = 0; i <= speed.getIntMaximum(); ++i)
        state.speedTexts.add (speed.valueToText (i));
    state.speed = (int) speed.getDisplayValue();
    return ProductMenus::meterMenu (state);
}

void VqxTesmarZuAudioProcessorEditor::contextMenuItemChosen (int itemId, juce::Component* source)
{
    VarneskLabsEditor::contextMenuItemChosen (itemId, source);

    using Choice = ProductMenus::Choice;
    // Decoding needs the number of range items, because the range entries take that many ids.
    const auto choice = ProductMenus::decode (itemId, meterBackground.items.size());
    switch (choice.kind)
    {
        case Choice::range:
            // Sets the index and then sends meterRange through the listener, as a click on the
            // background would.
            meterBackground.selectedIndex = choice.value;
            meterBackgroundIndexChanged (&meterBackground);
            break;

        case Choice::mode:
            // The background shows the choice at once, not a frame later.
            if (meterBackground.modeSelector != choice.value)
            {
                meterBackground.modeSelector = choice.value;
                meterBackground.repaint();
            }
            meterBackgroundModeChanged (&meterBackground);
            break;

        case Choice::source:
            // The cached source is updated and repainted at once, then the parameter is sent.
            if (meterSource != choice.value)
            {
                meterSource = choice.value;
                meterBackground.repaint();
            }
            sendParameter (T::meterSource, choice.value);
            break;

        case Choice::speed:
            sendParameter (T::meterSpeed, choice.value);
            break;

        case Choice::language:
            // Captions switch at once, and the choice is also stored as a text setting in the
            // preset store.
            setCaptions (choice.value);
            presetStore->setSetting (SettingsKeys::languageSection, SettingsKeys::langKey,
                                     ProductCaptions::settingText (choice.value));
            break;

        case Choice::none:
            break;
    }
}

void VqxTesmarZuAudioProcessorEditor::grMeterOverRange (GRMeter* meter)
{
    // Auto-ranging: one range up; at the largest (32 dB) nothing happens.
    const auto& range = parameter (T::meterRange);
    // Only the VU meter steps the range. With the range at 2 and a maximum of 4, meterRange
    // becomes 3.
    if (meter == &vuMeter && range.getIntValue() < range.getIntMaximum())
        sendParameter (T::meterRange, range.getIntValue() + 1);
}

void VqxTesmarZuAudioProcessorEditor::meterBackgroundIndexChanged (MeterBackground* b)
{
    if (b == &meterBackground)
        sendParameter (T::meterRange, meterBackground.selectedIndex);
}

void VqxTesmarZuAudioProcessorEditor::meterBackgroundModeChanged (MeterBackground* b)
{
    // Unlike meterBackgroundIndexChanged, this does not check which background called it.
    sendParameter (T::meterMode, b->modeSelector);
}

//==============================================================================
const juce::Component* VqxTesmarZuAudioProcessorEditor::findControl (const juce::String& key) const
{
    // The keys match the help keys and the member names; the VU background answers to
    // "vuMeterBackground".
    const std::pair<const char*, const juce::Component*> controls[] = {
        { "thresholdSlider", &thresholdSlider }, { "makeupSlider", &makeupSlider },
        { "kneeSlider", &kneeSlider },           { "ratioSlider", &ratioSlider },
        { "attackSlider", &attackSlider },       { "releaseSlider", &releaseSlider },
        { "dryMixSlider", &dryMixSlider },       { "scHPSlider", &scHPSlider },
        { "outputSlider", &outputSlider },       { "alphaSigmaSlider", &alphaSigmaSlider },
        { "stereoTypeCombo", &stereoTypeCombo }, { "qualityCombo", &qualityCombo },
        { "scCombo", &scCombo },                 { "bypassButton", &bypassButton },
        { "deltaButton", &deltaButton },         { "scHPButton", &scHPButton },
        { "vuMeterBackground", &vuBackground },
    };
    for (auto [name, component] : controls)
        if (key == name)
            return component;
    return nullptr;
}

std::vector<VqxTesmarZuAudioProcessorEditor::HelpArea> VqxTesmarZuAudioProcessorEditor::productHelpAreas() const
{
    std::vector<HelpArea> areas;
    // Entries in ProductHelpRegions order; an entry whose key finds no control is skipped, and
    // each area is derived from the control's bounds at the current scale.
    for (const auto& e : ProductHelpRegions::entries)
        if (auto* c = findControl (e.key))
            areas.push_back ({ ProductHelpRegions::areaFor (e, c->getBounds(), scale), e.key, (int) e.side });
    return areas;
}

void VqxTesmarZuAudioProcessorEditor::addHelpRegions (DynamicHelpOverlay* overlay)
{
    // Base regions come first; a null overlay gets only the base's call.
    VarneskLabsEditor::addHelpRegions (overlay);
    if (overlay != nullptr)
        for (const auto& a : productHelpAreas())
            overlay->addHelpRegion (a.area, a.key, a.side);
}
