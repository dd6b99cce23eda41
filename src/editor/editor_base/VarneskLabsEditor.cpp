/*
 * Builds the editor base and runs its frames. The constructor reads the stored scale and frame
 * rate, dresses the toolbar, fills the preset box from the store's slots, registers the editor in
 * a process-wide set of live editors and only then starts the frame thread. That set is the
 * handshake between posted frame messages and destruction: runFrameMessage runs a frame only for a
 * registered editor and counts it busy meanwhile, while the destructor stops the frame thread,
 * unregisters, then tears down menus, fetcher, dialog, overlays and look-and-feel pointers.
 * Dialog, banner and help overlay each have at most one owner and leave through the helpers here.
 */
#include "editor/editor_base/VarneskLabsEditor.h"

#include "editor/help/HelpToggle.h"
#include "editor/widgets/BetterSlider.h"
#include "model/preset_store/SettingsKeys.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"
#include "settings/UpdateCheck.h"

#include <set>

namespace
{
// The live editors of the process. Its lock guards the set and the busyCount
// handshake only; nothing else is locked while it is held.
struct LiveEditors
{
    juce::CriticalSection lock;
    // Pointers are only compared, never dereferenced through the set; an editor is inserted at the
    // end of its constructor and erased early in its destructor.
    std::set<const VarneskLabsEditor*> editors;
};

LiveEditors& liveEditors()
{
    // A function-local static, built on first call with thread-safe initialisation and shared by
    // every editor in the process.
    static LiveEditors live;
    return live;
}

// The constructor's hexadecimal code points become one-character texts for the symbol buttons,
// which the symbol look-and-feel draws.
juce::String iconText (juce::juce_wchar codePoint)
{
    return juce::String::charToString (codePoint);
}
} // namespace

//==============================================================================
VarneskLabsEditor::SharedOverlayLook::SharedOverlayLook()
{
    // Held through SharedResourcePointer, so this runs when the first editor is made and the
    // destructor runs when the last one goes.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
}

VarneskLabsEditor::SharedOverlayLook::~SharedOverlayLook()
{
    // Clears the default only while it is still this look; a default set elsewhere meanwhile is
    // left in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

//==============================================================================
VarneskLabsEditor::VarneskLabsEditor (VarneskLabsAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processorBase (owner),
      overlayLookAndFeel (sharedOverlayLook->look),
      frameThread (std::make_unique<TimerThread>()),
      undoButton (iconText (0xf060)),
      redoButton (iconText (0xf061)),
      copyAToBButton ("A > B"),
      copyBToAButton ("A < B"),
      helpButton (iconText (0xf128)),
      settingsButton (iconText (0xf013)),
      stateAButton (juce::String()),
      stateBButton (juce::String()),
      previousPresetButton (iconText (0xf0d8)),
      nextPresetButton (iconText (0xf0d7)),
      editionButton (iconText (0xf004)),
      presetStore (&owner.presetStateManager)
{
    // Runs first in the body; its result seeds latestVersion for the update check.
    latestVersion = UpdateCheck::prepareVersionSettings (*presetStore);

    mouseSettingsDirty = true;
    setOpaque (true);
    versionFetcher.addListener (this);
    // Rounded at scale 1.0; banners take this height in showInfoBanner and resized.
    toolbarHeight = EditorRules::roundedPx (28, 1.0f);

    // Read before any layout, since resized passes scale to the toolbar layout and the preset box.
    readStoredScale();

    tooltipWindow.setLookAndFeel (&toolbarLookAndFeel);
    tooltipWindow.setOpaque (false);

    // Empty text keeps the symbol given in the initialiser list; an empty tooltip leaves the
    // button without one.
    dressButton (undoButton, toolbarSymbolLookAndFeel, {}, {});
    dressButton (redoButton, toolbarSymbolLookAndFeel, {}, {});
    dressButton (helpButton, toolbarSymbolLookAndFeel, {}, {});
    helpButton.setRepaintsOnMouseActivity (true);
    helpButton.setColour (juce::TextButton::textColourOnId, juce::Colours::orange);
    dressButton (settingsButton, toolbarSymbolLookAndFeel, {}, {});
    dressButton (editionButton, toolbarSymbolLookAndFeel, {}, {});
    dressButton (stateAButton, toolbarABLookAndFeel, {}, "State A");
    dressButton (stateBButton, toolbarBALookAndFeel, {}, "State B");
    dressButton (copyAToBButton, toolbarLookAndFeel, {}, "Copy A to B");
    dressButton (copyBToAButton, toolbarLookAndFeel, {}, "Copy B to A");

    maxPresetComboWidth = -1;
    presetComboBox.setLookAndFeel (&toolbarLookAndFeel);
    presetComboBox.setEditableText (false);
    presetComboBox.setJustificationType (juce::Justification::centredLeft);
    // Filled before the listener is added, and its selection is set without notification, so
    // building the list never reaches comboBoxChanged.
    fillPresetItems();
    presetComboBox.addListener (this);
    // Menu results of the box's own menu reach the shared handler with the box as their source.
    presetComboBox.onMenuResult = [this] (int id) { contextMenuItemChosen (id, &presetComboBox); };
    addAndMakeVisible (presetComboBox);

    addAndMakeVisible (previousPresetButton);
    addAndMakeVisible (nextPresetButton);
    dressButton (previousPresetButton, toolbarSymbolLookAndFeel, {}, {});
    dressButton (nextPresetButton, toolbarSymbolLookAndFeel, {}, {});

    // Always on top, so children added later, such as a banner, stay beneath it until the curtain
    // leaves its parent.
    curtain.setAlwaysOnTop (true);
    addAndMakeVisible (curtain);

    dragging = false;
    addKeyListener (this);

    // Every parameter from 0 to getNumParameters() - 1 is flagged Parameter::changedEditor before
    // the frame thread starts at the end of the constructor.
    for (int i = 0; i < presetStore->getNumParameters(); ++i)
        presetStore->getParameter (i).markChanged (Parameter::changedEditor);

    frameCounter = 0;
    bannerCycle = 0;
    busyCount = 0;

    {
        // Registered before the frame thread starts, so the first posted frame message finds the
        // editor live.
        const juce::ScopedLock sl (liveEditors().lock);
        liveEditors().editors.insert (this);
    }

    setOpaque (true);
    juce::Component::unfocusAllComponents();

    // fps must hold its value before restartFrameThread, which paces frames by it.
    readFrameRate();
    restartFrameThread();
}

VarneskLabsEditor::~VarneskLabsEditor()
{
    // Stopped first so no new frame message is posted; a message already queued is dropped by
    // runFrameMessage once the editor is erased below. Waits at most 5000 ms.
    frameThread->stopThread (5000);

    // Above 0 only when this editor is being destroyed inside its own frame, on
    // this very thread: waiting would never end.
    jassert (busyCount.load() == 0);

    {
        // After this, a queued frame message for this pointer returns without touching the editor.
        const juce::ScopedLock sl (liveEditors().lock);
        liveEditors().editors.erase (this);
    }

    // Closes open menus before the members their results would reach are destroyed.
    juce::PopupMenu::dismissAllActiveMenus();

    // The fetcher's callbacks run on its worker thread; stopping it waits at most 2000 ms.
    if (versionFetcher.isThreadRunning())
        versionFetcher.stopThread (2000);

    closeDialog();
    removeHelpOverlay();
    removeInfoBanner();

    removeKeyListener (this);
    // Detached explicitly so no component still points at a look-and-feel member while members are
    // destroyed.
    presetComboBox.setLookAndFeel (nullptr);
    tooltipWindow.setLookAndFeel (nullptr);
    for (auto* b : { &undoButton, &redoButton, &copyAToBButton, &copyBToAButton, &helpButton, &settingsButton,
                     &stateAButton, &stateBButton, &previousPresetButton, &nextPresetButton, &editionButton })
        b->setLookAndFeel (nullptr);
}

// Every dressed button reports to this editor, so buttonClicked receives all eleven toolbar
// buttons.
void VarneskLabsEditor::dressButton (juce::Button& button, juce::LookAndFeel& look, const juce::String& text,
                                     const juce::String& tooltip)
{
    button.setLookAndFeel (&look);
    if (text.isNotEmpty())
        button.setButtonText (text);
    if (tooltip.isNotEmpty())
        button.setTooltip (tooltip);
    button.addListener (this);
    button.setBufferedToImage (false);
    addAndMakeVisible (button);
}

//==============================================================================
void VarneskLabsEditor::readStoredScale()
{
    using namespace SettingsKeys;
    juce::String text;
    // With a stored non-empty value, a second read is parsed; if that read fails, scale is 1.0.
    // With no value or an empty one, the default is written and scale keeps its initialiser value.
    if (presetStore->getSetting (uiScaleSection, scaleKey, {}, text) && text.isNotEmpty())
    {
        juce::String again;
        scale = presetStore->getSetting (uiScaleSection, scaleKey, {}, again)
                    ? EditorRules::parseStoredScale (again, 1.0f, 1.5f)
                    : 1.0f;
    }
    else
    {
        presetStore->setSetting (uiScaleSection, scaleKey, defaultScale);
    }
}

void VarneskLabsEditor::readFrameRate()
{
    using namespace SettingsKeys;
    juce::String text;
    // A stored value goes through parseFrameRate; without one, the default is written and fps
    // becomes 25.
    if (presetStore->getSetting (refreshRateSection, fpsKey, {}, text))
    {
        fps = EditorRules::parseFrameRate (text);
    }
    else
    {
        presetStore->setSetting (refreshRateSection, fpsKey, defaultFps);
        fps = 25;
    }
}

void VarneskLabsEditor::fillPresetItems()
{
    // Item ids are slot + 1 because a combo box reserves id 0 for no selection; with 10 factory
    // slots, the first user slot 10 gets id 11.
    auto& pm = *presetStore->parameterManager;
    for (int slot = 0; slot < pm.numFactorySlots; ++slot)
        presetComboBox.addItem (presetStore->getPresetName (slot), slot + 1);

    int userSlots = 0;
    {
        // The user slot count is read under the settings file lock, the slots' stored flags and
        // current slot under the store lock.
        const juce::ScopedLock sl (SettingsStore::getFileLock());
        userSlots = pm.numUserSlots;
    }
    if (userSlots > 0)
    {
        presetComboBox.addSeparator();
        for (int slot = pm.numFactorySlots; slot < pm.numFactorySlots + userSlots; ++slot)
        {
            presetComboBox.addItem (presetStore->getPresetName (slot), slot + 1);
            bool stored = false;
            {
                const PresetStateManager::StoreLock sl (*presetStore);
                stored = pm.isSlot (slot) && pm.slots[(size_t) slot].stored;
            }
            // A user slot that holds no stored preset is listed but cannot be chosen.
            presetComboBox.setItemEnabled (slot + 1, stored);
        }
    }

    int current = 0;
    {
        const PresetStateManager::StoreLock sl (*presetStore);
        current = pm.currentSlot;
    }
    presetComboBox.setSelectedId (current + 1, juce::dontSendNotification);
}

//==============================================================================
void VarneskLabsEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void VarneskLabsEditor::resized()
{
    curtain.setBounds (getLocalBounds());

    // All toolbar rectangles come from the width and scale in one layout call.
    const auto r = EditorRules::layoutToolbar (getWidth(), scale, maxPresetComboWidth);
    editionButton.setBounds (r.edition);
    settingsButton.setBounds (r.settings);
    helpButton.setBounds (r.help);
    undoButton.setBounds (r.undo);
    redoButton.setBounds (r.redo);
    presetComboBox.setScale (scale);
    presetComboBox.setBounds (r.presetCombo);
    previousPresetButton.setBounds (r.previousPreset);
    nextPresetButton.setBounds (r.nextPreset);
    // A and B share one rectangle, as do the two copy buttons.
    stateAButton.setBounds (r.stateAB);
    stateBButton.setBounds (r.stateAB);
    copyAToBButton.setBounds (r.copyAB);
    copyBToAButton.setBounds (r.copyAB);

    if (helpOverlay != nullptr)
    {
        helpOverlay->setBounds (getLocalBounds());
        helpOverlay->repaint();
    }
    // The banner spans the toolbar strip, the help overlay the whole editor.
    if (infoBanner != nullptr)
        infoBanner->setBounds (0, 0, getWidth(), toolbarHeight);
}

void VarneskLabsEditor::mouseDown (const juce::MouseEvent& e)
{
    // Only a popup-menu click on an enabled editor opens the menu, with no leading items.
    if (isEnabled() && e.mods.isPopupMenu())
        showContextMenu (e, juce::PopupMenu());
}

bool VarneskLabsEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Command is Ctrl here, and Ctrl+C arrives as the lower-case letter.
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    // Without Command the key passes on; with it, 'c' is raised to 'C' and copies, 'v' pastes,
    // anything else passes on.
    if (! key.getModifiers().isCommandDown())
        return false;
    if (letter == 'C')
    {
        copyState();
        return true;
    }
    if (letter == 'V')
    {
        pasteState();
        return true;
    }
    return false;
}

int VarneskLabsEditor::getControlParameterIndex (juce::Component& component)
{
    // Controls bound to a parameter report its index; any other component gives -1.
    if (auto* bound = dynamic_cast<ParamManagerComponent*> (&component))
        return bound->parameterIndex;
    return -1;
}

void VarneskLabsEditor::addHelpRegions (DynamicHelpOverlay* overlay)
{
    if (overlay != nullptr)
        addToolbarHelpRegions (*this, *overlay);
}

juce::Array<VarneskLabsEditor::HelpRegion> VarneskLabsEditor::getToolbarHelpRegions() const
{
    // An empty rectangle adds nothing to the union.
    const auto areaOf = [] (std::initializer_list<const juce::Component*> parts) {
        juce::Rectangle<int> area;
        for (const auto* c : parts)
            area = area.isEmpty() ? c->getBounds() : (c->getBounds().isEmpty() ? area : area.getUnion (c->getBounds()));
        return area;
    };
    juce::Array<HelpRegion> regions;
    regions.add ({ areaOf ({ &undoButton, &redoButton }), "undoRedo" });
    regions.add ({ areaOf ({ &nextPresetButton, &previousPresetButton, &presetComboBox }), "presetManagement" });
    regions.add ({ areaOf ({ &copyAToBButton, &stateAButton }), "abStates" });
    regions.add ({ areaOf ({ &settingsButton }), "settings" });
    regions.add ({ areaOf ({ &editionButton }), "zuEdition" });
    regions.add ({ areaOf ({ &helpButton }), "help" });
    return regions;
}

//==============================================================================
void VarneskLabsEditor::showDialog (WindowOverlay* overlay)
{
    // Owned from the first line so the overlay is freed on every path; closeDialog then drops any
    // previous window, leaving at most one.
    std::unique_ptr<WindowOverlay> owned (overlay);
    closeDialog();

    dialogOverlay = owned.get();
    auto window = std::make_unique<VQXDialog> (owned->title);
    window->setResizable (false, false);
    window->setScale (scale);
    owned->setScale (scale);
    window->setTitleBarTextCentred (false);
    window->setUsingNativeTitleBar (false);
    // The window now owns the overlay; dialogOverlay stays valid only while dialog holds that
    // window.
    window->setContentOwned (owned.release(), true);
    // Placed over the editor at its final size before it shows, and before
    // the calls below make its native window anew (on X11 the always-on-top
    // change does), so that the window shown is only ever asked for that
    // place. A window manager that handles requests late places a window
    // where it was first asked and loses a move that follows; one that
    // reports an earlier place after a later request had the library
    // resize the window back there.
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->centreAroundComponent (this, window->getWidth(), window->getHeight());
    window->setResizable (false, false);
    window->setDropShadowEnabled (true);
    window->setOpaque (true);
    window->setRepaintsOnMouseActivity (false);
    window->setAlwaysOnTop (true);
    window->setVisible (true);
    // Modal without blocking, without callback and without self-deletion: the editor keeps
    // ownership through dialog.
    window->enterModalState (false, nullptr, false);

    dialog = std::move (window);
    dialog->centreAroundComponent (this, dialog->getWidth(), dialog->getHeight());

    // Listeners are attached only once the window is held, so callbacks always find dialog and
    // dialogOverlay set.
    dialogOverlay->addChangeListener (this);
    dialogOverlay->addActionListener (this);
    dialog->addListener (this);
}

void VarneskLabsEditor::closeDialog()
{
    // Destroys the window with its owned overlay, then clears the raw pointer that would otherwise
    // dangle.
    dialog.reset();
    dialogOverlay = nullptr;
}

void VarneskLabsEditor::dialogCloseButtonPressed (VQXDialog* window)
{
    // Only the current window is destroyed; the overlay pointer is cleared either way.
    if (window != nullptr && window == dialog.get())
        dialog.reset();
    dialogOverlay = nullptr;
}

void VarneskLabsEditor::showInfoBanner (juce::Colour colour, const juce::String& text, const juce::String& action,
                                        int timeoutMs, bool isLatencyBanner)
{
    // The new banner is built and its timer started (none for timeoutMs 0) before the old banner
    // is removed.
    auto banner = std::make_unique<InfoBanner>();
    banner->setMessage (colour, text, action);
    if (timeoutMs != 0)
        banner->startTimer (timeoutMs);
    banner->setBounds (0, 0, getWidth(), toolbarHeight);

    removeInfoBanner();

    infoBanner = std::move (banner);
    infoBanner->addChangeListener (this);
    infoBanner->addActionListener (this);
    bannerIsLatency = isLatencyBanner;

    // Scale is set before resized so the banner's layout uses it; toFront(false) does not take
    // focus.
    infoBanner->setScale (scale);
    infoBanner->resized();
    addAndMakeVisible (infoBanner.get());
    infoBanner->toFront (false);
}

void VarneskLabsEditor::removeInfoBanner()
{
    if (infoBanner == nullptr)
        return;
    removeChildComponent (infoBanner.get());
    infoBanner->setLookAndFeel (nullptr);
    infoBanner.reset();
}

void VarneskLabsEditor::removeHelpOverlay()
{
    if (helpOverlay == nullptr)
        return;
    removeChildComponent (helpOverlay.get());
    helpOverlay.reset();
    // The tooltip window answers nothing while help is shown, so it is enabled again here.
    tooltipWindow.setEnabled (true);
}

void VarneskLabsEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A banner's change marks it seen before removal; any change message, including one from the
    // dialog's overlay, also closes the dialog.
    if (infoBanner != nullptr && source == infoBanner.get())
    {
        infoBanner->markSeen();
        removeInfoBanner();
    }
    else if (helpOverlay != nullptr && source == helpOverlay.get())
        removeHelpOverlay();

    closeDialog();
}

//==============================================================================
bool VarneskLabsEditor::isLive (const VarneskLabsEditor* editor)
{
    // Checked under the lock, so the answer matches the set at that instant.
    const juce::ScopedLock sl (liveEditors().lock);
    return liveEditors().editors.count (editor) != 0;
}

int VarneskLabsEditor::getNumLiveEditors()
{
    const juce::ScopedLock sl (liveEditors().lock);
    return (int) liveEditors().editors.size();
}

// busyCount is raised under the lock, so a destructor reaching its check sees a frame in progress
// on its own thread. If the frame destroyed the editor, the second lookup fails and the editor is
// left untouched; otherwise the frame is reported as settled once the curtain has no parent and
// nothing animates.
void VarneskLabsEditor::runFrameMessage (VarneskLabsEditor* editor)
{
    auto& live = liveEditors();
    {
        const juce::ScopedLock sl (live.lock);
        if (live.editors.count (editor) == 0)
            return;
        ++editor->busyCount;
    }

    editor->timerThreadCallback();

    {
        const juce::ScopedLock sl (live.lock);
        if (live.editors.count (editor) == 0)
            return;
        --editor->busyCount;
    }
    // Editors are destroyed on this thread only: it is still there.
    const bool settled = editor->curtain.getParentComponent() == nullptr && ! editor->isAnimating();
    editor->frameReport.frameDone (*editor, settled);
}
