// The frame thread and the base frame update of VarneskLabsEditor.
#include "editor/editor_base/VarneskLabsEditor.h"

#include "editor/help/HelpToggle.h"
#include "editor/widgets/BetterSlider.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/SettingsKeys.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"
#include "settings/UpdateCheck.h"

// As a static member, this is shared by every frame thread, so pacing is measured against the last
// frame delivered by any editor.
std::atomic<juce::uint32> VarneskLabsEditor::TimerThread::lastFrameMillis { 0 };
// Shared by every editor. When it is false, restartFrameThread stops the thread and does not start
// it again.
std::atomic<bool> VarneskLabsEditor::framePacing { true };

namespace
{
constexpr int frameWaitStepMs = 10;
constexpr int frameWaitSteps = 50;   // a frame longer than 500 ms no longer holds the next back
constexpr int stopWaitMs = 5000;
// The frame counter stops at lastCountedFrame (50), so frame 30 is reached once per editor, and
// the automatic update check starts at most once per editor.
constexpr int updateCheckFrame = 30;
constexpr int lastCountedFrame = 50;

// Only for these wrapper types does frameLatency report a new latency to the host straight away.
// For any other wrapper it only shows the banner.
bool wrapperReportsLatencyAtOnce (juce::AudioProcessor::WrapperType type)
{
    return type == juce::AudioProcessor::wrapperType_VST || type == juce::AudioProcessor::wrapperType_VST3;
}

// Tells the user of a settings file set aside or not written, one at a time,
// while no other banner shows. The notice stays pending until the banner has
// been seen, so an editor the host never shows takes nothing away.
void showSettingsNotice (VarneskLabsEditor& editor)
{
    // An existing banner takes precedence, and the notice waits for a later frame.
    if (editor.infoBanner != nullptr)
        return;
    const auto notices = SettingsXml::pendingNotices();
    if (notices.empty())
        return;

    // Only the first pending notice is shown. Once it is acknowledged, a later frame shows the
    // next one.
    const auto& notice = notices.front();
    const auto text = notice.kind == SettingsXml::Notice::Kind::setAside
                          ? EditorRules::keptAsideBannerText (notice.aside.getFileName())
                          : EditorRules::writeRefusedBannerText (notice.original.getFileName());
    editor.showInfoBanner (juce::Colours::orange, text, {}, 0, false);
    // The notice is captured by value, so the acknowledgement names exactly the one shown even if
    // the pending list changes meanwhile.
    editor.infoBanner->onSeen = [notice] { SettingsXml::acknowledgeNotices ({ notice }); };
}
} // namespace

//==============================================================================
VarneskLabsEditor::TimerThread::TimerThread() : juce::Thread (juce::String()) {}

VarneskLabsEditor::TimerThread::~TimerThread()
{
    // Waits up to 5 s for run to return after it has been told to exit.
    stopThread (stopWaitMs);
}

void VarneskLabsEditor::TimerThread::run()
{
    while (! threadShouldExit())
    {
        // Returns after intervalMs, or earlier when stopThread signals the thread. That is why the
        // exit flag is checked again before pacing.
        wait (intervalMs);
        if (threadShouldExit())
            return;
        paceFrame();
    }
}

void VarneskLabsEditor::TimerThread::paceFrame()
{
    // A nonzero result means the previous frame, from any editor, was too recent. That gap is
    // waited out, then the exit flag is checked so that a stop does not deliver one more frame.
    if (const int extra = EditorRules::extraFrameWaitMs (nowMs(), lastFrameMillis.load()))
    {
        waitMs (extra);
        if (threadShouldExit())
            return;
    }
    deliverFrame();
    // The timestamp is taken after delivery, so the spacing is measured from the end of the
    // message-thread work.
    lastFrameMillis.exchange (nowMs());
}

void VarneskLabsEditor::TimerThread::deliverFrame()
{
    // The message is reference counted, so it stays alive if this thread stops waiting before the
    // message thread has run it.
    juce::ReferenceCountedObjectPtr<TimerThreadMessage> message (new TimerThreadMessage (editor));
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    // When the message manager is gone or shutting down, nothing is posted, and the wait below
    // simply runs out.
    if (mm != nullptr && ! mm->hasStopMessageBeenSent())
        message->post();

    // Waits in 10 ms steps for up to 50 steps (500 ms), checking the exit flag between steps, so a
    // slow frame cannot block stopThread for long.
    for (int step = 0; step < frameWaitSteps && ! threadShouldExit(); ++step)
        if (message->done.wait (frameWaitStepMs))
            break;
}

void VarneskLabsEditor::TimerThreadMessage::messageCallback()
{
    runFrameMessage (editor);
    // Signalled after the frame work, so the thread paces on the completion of the frame, not on
    // its posting.
    done.signal();
}

void VarneskLabsEditor::restartFrameThread()
{
    // The thread is stopped before editor and interval are changed, so a running thread never sees
    // them change mid-frame.
    frameThread->stopThread (stopWaitMs);
    frameThread->editor = this;
    frameThread->intervalMs = EditorRules::frameIntervalMs (fps);
    if (framePacing.load())
        frameThread->startThread();
}

//==============================================================================
void VarneskLabsEditor::timerThreadCallback()
{
    frameCurtainAndUpdateCheck();
    frameScaleFromSettings();
    frameApplyPendingParameters();
    frameGlobalSettings();
    frameToolbarState();
    frameUndoTooltips();
    framePresetNamesAndSelection();

    // updateControlStates is guarded: if it deleted this editor, the SafePointer becomes null and
    // no member is touched afterwards.
    const juce::Component::SafePointer<VarneskLabsEditor> self (this);
    updateControlStates();
    if (self == nullptr)
        return;

    // exchange clears the flag on every frame. The latency banner is removed when the processor
    // was prepared again while this editor was open.
    if (processorBase.preparedWithEditorOpen.exchange (false) && bannerIsLatency && infoBanner != nullptr)
        removeInfoBanner();

    // A false result means a host call deleted this editor, so the remaining steps must not run.
    if (! frameLatency())
        return;

    showSettingsNotice (*this);
    frameUpdateBanner();

    // The help regions follow the layout.
    if (auto* help = getHelpOverlay (*this))
        addHelpRegions (help);

    frameBoundControls();
    processorBase.clearServedBits();
}

void VarneskLabsEditor::frameCurtainAndUpdateCheck()
{
    // Counting stops at 50, so frames 3, 4 and 30 each occur once per editor. Frame 3 half-fades
    // the curtain and frame 4 removes it.
    if (frameCounter < lastCountedFrame)
    {
        ++frameCounter;
        if (frameCounter == 3)
            curtain.setAlpha (0.5f);
        else if (frameCounter == 4)
            removeChildComponent (&curtain);
    }

    if (frameCounter == updateCheckFrame && processorBase.globalParams[GlobalParamList::checkForUpdate].getIntValue() == 1)
        startUpdateCheck();
}

void VarneskLabsEditor::frameScaleFromSettings()
{
    // The scale is re-read only when the settings generation has moved since this editor last
    // looked, which includes a change written by setScale in another editor.
    const auto generation = SettingsStore::getGeneration();
    if (generation == presetStore->seenSettingsGeneration)
        return;
    presetStore->seenSettingsGeneration = generation;

    juce::String text;
    if (presetStore->getSetting (SettingsKeys::uiScaleSection, SettingsKeys::scaleKey, {}, text))
        setScale (EditorRules::parseStoredScale (text, 1.0f, 2.0f));
    else
        setScale (1.0f);
}

void VarneskLabsEditor::frameApplyPendingParameters()
{
    for (int i = 0; i < presetStore->getNumParameters(); ++i)
    {
        // One changed parameter is enough, because tryApplyPendingParameterChanges handles them
        // all, so the loop stops at the first one it finds.
        if (presetStore->getParameter (i).isChanged (Parameter::changedDsp))
        {
            // A busy callback lock leaves the work to the audio thread.
            processorBase.tryApplyPendingParameterChanges();
            return;
        }
    }
}

void VarneskLabsEditor::frameGlobalSettings()
{
    auto& global = processorBase.globalParams;
    global.checkForReload (juce::Time::currentTimeMillis());

    // takeChanged clears the flag it reads. Through short-circuiting, a sliderMode change leaves
    // mouseSensitivity's flag set, which triggers this block once more on the next frame.
    if (global[GlobalParamList::sliderMode].takeChanged (Parameter::changedEditor)
        || global[GlobalParamList::mouseSensitivity].takeChanged (Parameter::changedEditor) || mouseSettingsDirty)
    {
        juce::String mode;
        presetStore->getSetting (SettingsKeys::sliderIncrementSection, SettingsKeys::modeKey, {}, mode);
        applyMouseSettings (global[GlobalParamList::sliderMode].getIntValue(),
                            global[GlobalParamList::mouseSensitivity].getIntValue(),
                            (int) UpdateCheck::leadingInteger (mode));
        mouseSettingsDirty = false;
    }
}

void VarneskLabsEditor::frameToolbarState()
{
    auto& pm = *presetStore->parameterManager;
    bool canUndo = false, canRedo = false, bActive = false, linked = false;
    bool currentStored = false, defaultStored = false, selectableBelow = false, selectableAbove = false;
    int current = 0, factorySlots = 0;
    {
        // Everything is read under one StoreLock so that the buttons see a consistent snapshot.
        // The widgets are updated only after the lock is released.
        const PresetStateManager::StoreLock sl (*presetStore);
        const auto& history = presetStore->undoHistory;
        // The undo history is a ring: undo is possible while the cursor is not at oldest, and redo
        // while it is not at top.
        canUndo = presetStore->undoEnabled && history.cursor != history.oldest;
        canRedo = presetStore->undoEnabled && history.cursor != history.top;
        bActive = pm.bActive;
        linked = pm.linked;
        current = pm.currentSlot;
        factorySlots = pm.numFactorySlots;
        // Factory slots are always selectable, and user slots only once stored. For example, with
        // 4 factory slots, slot 5 counts only if stored.
        const auto selectable = [&] (int slot) { return slot < factorySlots || pm.slots[(size_t) slot].stored; };
        const int numSlots = (int) pm.slots.size();
        currentStored = pm.isSlot (current) && pm.slots[(size_t) current].stored;
        defaultStored = numSlots > 0 && pm.slots[0].stored;
        // jmin keeps the scan inside the slot table when currentSlot lies beyond it.
        for (int slot = 0; slot < juce::jmin (current, numSlots); ++slot)
            selectableBelow = selectableBelow || selectable (slot);
        for (int slot = current + 1; slot < numSlots; ++slot)
            selectableAbove = selectableAbove || selectable (slot);
    }

    int userSlots = 0;
    {
        // numUserSlots is read under the settings file lock, the same lock findFreeUserSlot runs
        // under.
        const juce::ScopedLock sl (SettingsStore::getFileLock());
        userSlots = pm.numUserSlots;
    }

    undoButton.setEnabled (canUndo);
    redoButton.setEnabled (canRedo);

    const bool abEqual = presetStore->abEqual.load();
    // The copy buttons are disabled only when A and B are equal and unlinked. When linked, the
    // copy buttons stay enabled and both state buttons are disabled.
    copyAToBButton.setEnabled (! (abEqual && ! linked));
    copyBToAButton.setEnabled (! (abEqual && ! linked));
    stateAButton.setEnabled (! linked);
    stateBButton.setEnabled (! linked);
    // Only the pair for the active state is visible: with A active, stateAButton and
    // copyAToBButton show.
    stateAButton.setVisible (! bActive);
    copyAToBButton.setVisible (! bActive);
    stateBButton.setVisible (bActive);
    copyBToAButton.setVisible (bActive);

    presetComboBox.canReset = presetStore->presetModified.load();
    presetComboBox.isUserSlot = current >= factorySlots;
    presetComboBox.isStoredUserSlot = presetComboBox.isUserSlot && currentStored;
    presetComboBox.hasUserSlots = userSlots > 0;
    presetComboBox.hasStoredDefault = defaultStored;

    previousPresetButton.setEnabled (selectableBelow);
    nextPresetButton.setEnabled (selectableAbove);
}

void VarneskLabsEditor::frameUndoTooltips()
{
    if (! presetStore->undoChanged.exchange (false))
        return;

    UndoEntry undoEntry, redoEntry;
    bool hasUndo = false, hasRedo = false;
    {
        const PresetStateManager::StoreLock sl (*presetStore);
        const auto& h = presetStore->undoHistory;
        const int cap = h.capacity;
        // mod maps negative ring differences into 0..cap-1. For example, cap 8, cursor 1 and
        // oldest 6 give -5, then ((-5 % 8) + 8) % 8 = 3.
        const auto mod = [cap] (int v) { return ((v % cap) + cap) % cap; };
        hasUndo = presetStore->undoEnabled && h.cursor != h.oldest && mod (h.cursor - h.oldest) > 0;
        hasRedo = presetStore->undoEnabled && h.cursor != h.top && mod (h.top - h.cursor) > 0;
        if (hasUndo)
            undoEntry = h.entries[(size_t) h.previousIndex (h.cursor)];
        if (hasRedo)
            redoEntry = h.entries[(size_t) (h.cursor >= cap ? h.cursor - cap : h.cursor)];
    }

    undoButton.setTooltip (hasUndo ? presetStore->describeUndoEntry (undoEntry) : juce::String());
    redoButton.setTooltip (hasRedo ? presetStore->describeUndoEntry (redoEntry) : juce::String());
}

void VarneskLabsEditor::framePresetNamesAndSelection()
{
    auto& pm = *presetStore->parameterManager;

    if (pm.namesChanged.exchange (false))
    {
        for (int slot = 0; slot < presetStore->getNumSlots(); ++slot)
        {
            const int id = slot + 1;
            // Item ids are slot + 1, and slots with no item in the box are skipped.
            if (presetComboBox.indexOfItemId (id) < 0)
                continue;
            presetComboBox.changeItemText (id, presetStore->getPresetName (slot));
            bool stored = false;
            {
                const PresetStateManager::StoreLock sl (*presetStore);
                // The lock is taken per slot and not held across getPresetName.
                stored = pm.slots[(size_t) slot].stored;
            }
            presetComboBox.setItemEnabled (id, slot < pm.numFactorySlots || stored);
        }
        juce::String name;
        {
            const PresetStateManager::StoreLock sl (*presetStore);
            if (pm.isSlot (pm.currentSlot))
                name = pm.slots[(size_t) pm.currentSlot].name;
        }
        // The text is set without a notification, so comboBoxChanged does not fire and select a
        // preset.
        presetComboBox.setText (name, juce::dontSendNotification);
    }

    bool selectionChanged = false;
    int current = 0;
    {
        const PresetStateManager::StoreLock sl (*presetStore);
        // The flag is read and cleared under the same lock, so a selection made between the read
        // and the clear cannot be lost.
        selectionChanged = pm.selectionChanged;
        pm.selectionChanged = false;
        current = pm.currentSlot;
    }
    if (selectionChanged)
        presetComboBox.setSelectedId (current + 1, juce::dontSendNotification);
}

bool VarneskLabsEditor::frameLatency()
{
    if (! processorBase.latencyChangePending.exchange (false))
        return true;

    const int latency = processorBase.latencySnapshot.load();
    // When the snapshot equals what the host already has, there is nothing to announce, and the
    // banner is removed.
    if (latency == processorBase.getLatencySamples())
    {
        removeInfoBanner();
        return true;
    }

    const bool atOnce = wrapperReportsLatencyAtOnce (processorBase.wrapperType);
    const auto banner = EditorRules::latencyBannerFor (atOnce, latency);
    // latencyBannerFor picks the text, the timeout and whether the banner waits for the next
    // prepare, depending on whether the host is told at once.
    showInfoBanner (juce::Colours::greenyellow.withSaturation (0.5f), banner.text, {}, banner.timeoutMs,
                    banner.waitsForPrepare);
    if (! atOnce)
        return true;

    // Both calls reach the host, which may close this editor meanwhile.
    const juce::Component::SafePointer<VarneskLabsEditor> self (this);
    processorBase.setLatencySamples (latency);
    if (self == nullptr)
        return false;
    processorBase.applyChangesAndUpdateHostDisplay();
    return self != nullptr;
}

void VarneskLabsEditor::frameUpdateBanner()
{
    bannerCycle = (bannerCycle + 1) % UpdateCheck::bannerCycleFrames;
    // bannerCycle wraps at bannerCycleFrames. A banner may appear only on the frames isBannerFrame
    // accepts, and only while no help overlay or other banner shows.
    if (! UpdateCheck::isBannerFrame (bannerCycle) || helpOverlay != nullptr || infoBanner != nullptr)
        return;

    const bool notify = processorBase.globalParams[GlobalParamList::showUpdateNotifications].getIntValue() == 1;
    if (! UpdateCheck::takeBannerTurn (*presetStore, updateAvailable, notify, juce::Time::currentTimeMillis()))
        return;

    showInfoBanner (juce::Colours::yellowgreen, UpdateCheck::bannerText (latestVersion),
                    "updateNotificationBanner_download", 0, false);
    // Cleared so that each detected update yields one banner.
    updateAvailable = false;
}

void VarneskLabsEditor::frameBoundControls()
{
    for (auto* control : boundControls)
    {
        if (control == nullptr || control->parameter == nullptr)
            continue;
        // takeChanged clears the flag. The control is re-bound to the same parameter so that its
        // range and text are refreshed.
        if (control->parameter->takeChanged (Parameter::changedDefault))
        {
            control->setParameter (control->parameter, control->parameterIndex);
            control->updateText();
            control->repaint();
        }
    }
}
