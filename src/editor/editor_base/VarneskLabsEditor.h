#pragma once

#include "editor/editor_base/EditorRules.h"
#include "editor/editor_base/PresetComboBox.h"
#include "editor/overlays/InfoBanner.h"
#include "editor/overlays/VQXDialog.h"
#include "editor/overlays/WindowOverlay.h"
#include "lookandfeel/LookAndFeelContextMenu.h"
#include "lookandfeel/LookAndFeelOverlay.h"
#include "lookandfeel/LookAndFeelToolbar.h"
#include "lookandfeel/LookAndFeelToolbarAB.h"
#include "lookandfeel/LookAndFeelToolbarBA.h"
#include "lookandfeel/LookAndFeelToolbarSymbol.h"
#include "editor/platform/Clipboard.h"
#include "editor/platform/FrameReport.h"
#include "editor/platform/Launcher.h"
#include "settings/AsyncUrl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class VarneskLabsAudioProcessor;
class PresetStateManager;
class BetterSlider;
class DynamicHelpOverlay;
class AddUserPresetOverlay;

// The maker's editor base: the toolbar row (undo, redo, preset box with previous
// and next, A/B and copy, help, settings, edition page), the frame thread that
// drives one update per frame on the message thread, the black cover over the
// first frames, the update fetcher, banners and the one dialog window.
//
// Message thread only, except the frame thread (it only waits, posts and stamps
// the shared frame time) and the fetcher callbacks (worker thread, under the
// message-manager lock). The processor never calls the editor: every frame the
// editor polls the store's and the processor's flags and clears what it acted on.
// A frame update must never destroy its own editor.
class VarneskLabsEditor : public juce::AudioProcessorEditor,
                          public juce::Slider::Listener,
                          public juce::Button::Listener,
                          public juce::TextEditor::Listener,
                          public juce::ComboBox::Listener,
                          public juce::ChangeListener,
                          public juce::KeyListener,
                          public juce::ActionListener,
                          public AsyncUrl::Listener,
                          public VQXDialog::Listener
{
public:
    class TimerThread;
    class TimerThreadMessage;

    explicit VarneskLabsEditor (VarneskLabsAudioProcessor& owner);
    ~VarneskLabsEditor() override;

    //==========================================================================
    // Virtual operations a product editor overrides (see each one's contract).

    // Once per frame on the message thread; an override does its own work first
    // and calls this last.
    virtual void timerThreadCallback();
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    // The eleven toolbar buttons; an override calls this first.
    void buttonClicked (juce::Button* button) override;
    // The preset box; an override repeats this rule, then handles its own boxes.
    void comboBoxChanged (juce::ComboBox* box) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;
    virtual void showContextMenu (const juce::MouseEvent& e, const juce::PopupMenu& leadingItems);
    virtual void setScale (float requested);
    virtual void applyScale();
    virtual void copyState();
    virtual void pasteState();
    virtual void importStateText (const juce::String& text);
    // Empty here; an override enables, shows and hides its own controls.
    virtual void updateControlStates() {}
    // True while a part of the picture moves on a clock of its own (a fade),
    // not with the frames: the frame report then calls the picture unsettled.
    virtual bool isAnimating() const { return false; }
    virtual void applyMouseSettings (int sliderMode, int mouseSensitivity, int incrementMode);
    virtual void contextMenuItemChosen (int itemId, juce::Component* source);
    virtual void addHelpRegions (DynamicHelpOverlay* overlay);
    // The toolbar's help areas (help key and the union of its controls' bounds)
    // in the order the help overlay takes them.
    struct HelpRegion
    {
        juce::Rectangle<int> area;
        juce::String key;
    };
    juce::Array<HelpRegion> getToolbarHelpRegions() const;
    void asyncUrlTextReceived (AsyncUrl* source, const juce::String& text) override;
    void asyncUrlFailed (AsyncUrl* source, const juce::String& statusText) override;
    void dialogCloseButtonPressed (VQXDialog* window) override;

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    int getControlParameterIndex (juce::Component& component) override;

    // Takes the overlay and shows it as the editor's only dialog.
    void showDialog (WindowOverlay* overlay);
    // A new banner in place of the current one; timeoutMs 0 never times out.
    void showInfoBanner (juce::Colour colour, const juce::String& text, const juce::String& action,
                         int timeoutMs, bool isLatencyBanner);
    void startUpdateCheck();
    void checkForNewerVersion();

    // Opens a web page through the launcher; the one place the editor does.
    void openInBrowser (const juce::String& address);
    // The process's launcher; tests put a recorder here.
    Launcher* launcher = &Launcher::getDefault();
    // The clipboard the state code travels through; tests put a fake here.
    Clipboard* clipboard = &Clipboard::getDefault();

    // The state code of the current values.
    juce::String buildStateCode();

    //==========================================================================
    // One frame message, as the frame thread posts it: runs the editor's frame
    // update when the editor is live; a message for a destroyed editor does
    // nothing. Tests drive frames through this.
    static void runFrameMessage (VarneskLabsEditor* editor);
    // Off: frame threads are set up but not started, so only runFrameMessage
    // drives frames (tests that pump the message loop).
    static std::atomic<bool> framePacing;

    // Whether the editor is among the live editors of the process.
    static bool isLive (const VarneskLabsEditor* editor);
    static int getNumLiveEditors();

    // Where the update check asks for the newest version ("api/version.php"
    // under it; the build's endpoint) and the pages the buttons open. Tests point
    // the server at 127.0.0.1.
    static juce::String& versionServerAddress();
    static juce::String editionPageAddress();
    static juce::String productPageAddress();


    //==========================================================================
    // The process-wide default look-and-feel: one for all editors, held while any
    // lives, so that closing one editor leaves the others' message boxes and
    // dialog title bars as they were.
    struct SharedOverlayLook
    {
        SharedOverlayLook();
        ~SharedOverlayLook();
        LookAndFeelOverlay look;
    };

    // Answers only for components of its own editor: with two editors open, the
    // library would otherwise meet the other editor's equal tips. Disabled (while
    // help is on) it answers nothing: the library's window never asks itself.
    class EditorTooltipWindow : public juce::TooltipWindow
    {
    public:
        explicit EditorTooltipWindow (juce::Component& ownerEditor)
            : juce::TooltipWindow (nullptr, 700), owner (ownerEditor) {}
        juce::String getTipFor (juce::Component& c) override
        {
            if (! isEnabled() || ! (&c == &owner || owner.isParentOf (&c)))
                return {};
            return juce::TooltipWindow::getTipFor (c);
        }

    private:
        juce::Component& owner;
    };

    // Black cover over the whole editor during the first frames.
    class Curtain : public juce::Component
    {
    public:
        Curtain() { setPaintingIsUnclipped (true); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
        void resized() override {}
    };

    //==========================================================================
    VarneskLabsAudioProcessor& processorBase;

    LookAndFeelToolbar toolbarLookAndFeel;
    LookAndFeelToolbarAB toolbarABLookAndFeel;
    LookAndFeelToolbarBA toolbarBALookAndFeel;
    LookAndFeelToolbarSymbol toolbarSymbolLookAndFeel;
    juce::SharedResourcePointer<SharedOverlayLook> sharedOverlayLook;
    LookAndFeelOverlay& overlayLookAndFeel;
    LookAndFeelContextMenu contextMenuLookAndFeel;

    juce::String latestVersion;
    bool updateAvailable = false;
    std::unique_ptr<TimerThread> frameThread;
    AsyncUrl versionFetcher;
    int baseWidth = 400;
    int baseHeight = 300;
    int toolbarHeight = 28;
    float scale = 1.0f;
    juce::Array<BetterSlider*> boundControls;
    bool mouseSettingsDirty = true;
    bool dragging = false;
    EditorTooltipWindow tooltipWindow { *this };
    Curtain curtain;

    juce::ToggleButton undoButton, redoButton, copyAToBButton, copyBToAButton, helpButton, settingsButton,
        stateAButton, stateBButton, previousPresetButton, nextPresetButton, editionButton;
    PresetComboBox presetComboBox;
    int maxPresetComboWidth = -1;

    std::unique_ptr<AbstractOverlay> helpOverlay;
    std::unique_ptr<VQXDialog> dialog;
    WindowOverlay* dialogOverlay = nullptr;
    std::unique_ptr<InfoBanner> infoBanner;
    bool bannerIsLatency = false;
    PresetStateManager* presetStore;
    int frameCounter = 0;
    FrameReport frameReport;
    int bannerCycle = 0;
    int fps = 25;
    std::atomic<int> busyCount { 0 };

protected:
    // Restarts the frame thread at the frame rate in fps.
    void restartFrameThread();

private:
    void readStoredScale();
    void readFrameRate();
    void fillPresetItems();
    void dressButton (juce::Button& button, juce::LookAndFeel& look, const juce::String& text,
                      const juce::String& tooltip);

    // Steps of the frame update. The latency step can reach the host, which may
    // close the editor meanwhile: it answers false then and the frame stops.
    void frameCurtainAndUpdateCheck();
    void frameScaleFromSettings();
    void frameApplyPendingParameters();
    void frameGlobalSettings();
    void frameToolbarState();
    void frameUndoTooltips();
    void framePresetNamesAndSelection();
    bool frameLatency();
    void frameUpdateBanner();
    void frameBoundControls();

    void removeInfoBanner();
    void removeHelpOverlay();
    void closeDialog();
    bool isSettingsDialogOpen() const;

    // The preset dialogs' actions; false for any other message.
    bool handlePresetAction (const juce::String& message);
    // The create dialog, or the notice when no user slot is free (then null).
    AddUserPresetOverlay* showCreatePresetDialog();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarneskLabsEditor)
};

// The modal callback of every editor menu: hands the chosen id to the editor's
// handler; a menu that outlived its editor delivers a null component and is dropped.
void contextMenuCallback (int result, juce::Component* component);

//==============================================================================
// Paces the frames of one editor: waits the interval, keeps clear of other
// editors' frame ends, posts one frame message and waits (at most 500 ms) until it
// has run. It only waits, posts and stamps the shared frame-end time.
class VarneskLabsEditor::TimerThread : public juce::Thread
{
public:
    TimerThread();
    ~TimerThread() override;

    void run() override;

    // One frame after the interval: keeps clear of other editors' frame ends,
    // delivers the frame and stamps its end.
    void paceFrame();

    // Seams of the pacing: the clock, a wait, the frame's delivery (post, then
    // wait at most 500 ms until it has run). Tests replace them.
    virtual juce::uint32 nowMs() const { return juce::Time::getMillisecondCounter(); }
    virtual void waitMs (int ms) { wait (ms); }
    virtual void deliverFrame();

    VarneskLabsEditor* editor = nullptr;
    int intervalMs = 0;

    // The millisecond counter at which the last frame of any editor ended.
    static std::atomic<juce::uint32> lastFrameMillis;
};

class VarneskLabsEditor::TimerThreadMessage : public juce::MessageManager::MessageBase
{
public:
    explicit TimerThreadMessage (VarneskLabsEditor* target) : editor (target) {}
    void messageCallback() override;

    VarneskLabsEditor* const editor;
    juce::WaitableEvent done;
};
