/*
 * Loads a VST3 or LV2 plug-in through the library's plug-in formats, runs audio blocks through it,
 * exposes its parameters, programs and state, and shows its editor in a native window that tests
 * can drive and watch. Session owns the library's GUI initialiser and turns the message loop;
 * every wait (pumpUntil and the waitFor helpers built on it) re-checks a condition between 10 ms
 * dispatch turns, most of them keyed to the frame numbers an editor reports. UserInput sends
 * pointer and key events through the screen functions, offset by its area, and gives the loop a
 * turn after each. HostedPlugin keeps the instance in an Impl that also counts latency reports;
 * ProbeWindow shows a plain component that records the input it receives.
 */
#include "PluginHost.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdlib>

namespace vqx::host
{
namespace
{
// Created by the first Session built while it is empty and reset by the destructor of each
// Session.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;

// Any count other than 1 maps to stereo: 2, and also 6, both give a stereo set.
juce::AudioChannelSet mainSet (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

// Starts from the instance's current layout so the plug-in keeps its bus counts. The main input
// and output buses (index 0) get the requested width, and each further input bus is handled as a
// side chain: stereo when sideChain is set, otherwise disabled. Output buses after the first are
// left unchanged.
juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioPluginInstance& p, int mainChannels, bool sideChain)
{
    auto layout = p.getBusesLayout();
    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = mainSet (mainChannels);
    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = mainSet (mainChannels);
    for (int i = 1; i < layout.inputBuses.size(); ++i)
        layout.inputBuses.getReference (i) = sideChain ? juce::AudioChannelSet::stereo()
                                                       : juce::AudioChannelSet::disabled();
    return layout;
}

// Library coordinates to screen pixels.
double physicalScale()
{
    // With a display scale of 2 and a global factor of 1 this returns 2, so screen pixel 200 maps
    // to library coordinate 100. Without a primary display it returns 1.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? display->scale * (double) juce::Desktop::getInstance().getGlobalScaleFactor() : 1.0;
}

class HostWindow : public juce::DocumentWindow
{
public:
    HostWindow() : juce::DocumentWindow ("Plug-in", juce::Colours::black, 0, true) {}
    // Hiding instead of deleting keeps the owned editor alive; isEditorOpen then reports false
    // through isVisible.
    void closeButtonPressed() override { setVisible (false); }
};
} // namespace

Session::Session()
{
    // Plug-in editors of this process (and the Standalone started from it)
    // report their frames: the tests' clock. An empty value set before keeps
    // them quiet (benchmarks).
    ::setenv ("VQX_FRAME_REPORT", "1", 0);
    // Later Sessions reuse the running initialiser instead of creating another one.
    if (juceInit == nullptr)
        juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

Session::~Session()
{
    juceInit.reset();
}

void Session::pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool Session::pumpUntil (const std::function<bool()>& done, int limitMilliseconds)
{
    // A negative limit is clamped to 0. With limit 0, done is checked twice and the message loop
    // gets no turn.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, limitMilliseconds);
    for (;;)
    {
        if (done())
            return true;
        // A final check after the deadline, so a condition that became true during the last 10 ms
        // turn still counts as success.
        if (juce::Time::getMillisecondCounter() >= end)
            return done();
        pumpMessages (10);
    }
}

void Session::runPostedCalls()
{
    // Calls run in the order they were posted. A second round covers calls
    // posted by events that arrived during the first.
    for (int round = 0; round < 2; ++round)
    {
        // The flag is shared, so the posted lambda writes to live memory even if it runs after
        // this function has returned, for instance once pumpUntil's default limit has passed.
        auto reached = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([reached] { *reached = true; });
        pumpUntil ([reached] { return *reached; });
    }
}

bool Session::readClipboard (std::string& text, int limitMilliseconds)
{
    // Asks for the clipboard first, then pumps until receiveClipboardText fills text or the limit
    // runs out.
    screen::requestClipboardText();
    return pumpUntil ([&text] { return screen::receiveClipboardText (text); }, limitMilliseconds);
}

// Enough for the receiver's own message thread (LV2 editors run one) to read
// an event on a loaded two-core machine; callers that need more wait for an
// effect with pumpUntil.
void UserInput::settle() { Session::pumpMessages (15); }

void UserInput::move (int x, int y)
{
    // Coordinates are relative to the area's top-left: with the area at (100, 50), move (10, 20)
    // puts the pointer at (110, 70).
    screen::movePointer (area.x + x, area.y + y);
    settle();
}

void UserInput::press (screen::Button button)
{
    screen::pressButton (button);
    settle();
}

void UserInput::release (screen::Button button)
{
    screen::releaseButton (button);
    settle();
}

void UserInput::click (int x, int y, screen::Button button)
{
    // Each step settles on its own, so the press and the release reach the receiver in separate
    // loop turns.
    move (x, y);
    press (button);
    release (button);
}

void UserInput::doubleClick (int x, int y)
{
    move (x, y);
    // Both clicks inside the double-click time: no message-loop turn between them.
    screen::pressButton (screen::Button::left);
    screen::releaseButton (screen::Button::left);
    screen::pressButton (screen::Button::left);
    screen::releaseButton (screen::Button::left);
    settle();
}

void UserInput::drag (int fromX, int fromY, int toX, int toY, int steps, screen::Button button)
{
    move (fromX, fromY);
    press (button);
    // Intermediate points come from integer division: from x 0 to x 10 in 3 steps gives 3, 6 and
    // 10. The last step always lands exactly on the target because i equals steps.
    steps = juce::jmax (1, steps);
    for (int i = 1; i <= steps; ++i)
        move (fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    release (button);
}

void UserInput::wheel (int x, int y, int notches)
{
    move (x, y);
    // The pointer is placed first so the wheel event goes to the window under (x, y).
    screen::turnWheel (notches);
    settle();
}

bool UserInput::key (const std::string& key, unsigned modifiers)
{
    // Returns whether screen::pressKey knew the key name; the loop settles either way.
    const bool known = screen::pressKey (key, modifiers);
    settle();
    return known;
}

bool UserInput::type (const std::string& text)
{
    const bool typed = screen::typeText (text);
    settle();
    return typed;
}

bool waitUntilStill (const std::function<screen::Rect()>& area, const std::function<screen::EditorFrame()>& frame,
                     int limitMilliseconds)
{
    // Equal captures at three frames: a repaint that one frame asked for is
    // on screen by the next.
    constexpr int sameFramesNeeded = 2;
    unsigned long lastFrame = 0;
    int sameFrames = 0;
    screen::Pixels previous;
    // Only a new frame number that is found and settled leads to a capture, so there is one
    // capture per frame. An empty capture, one with a single colour (such as a blank window), or
    // one that differs from the previous capture resets the count. Equal captures at frames 5, 6
    // and 7 raise sameFrames to 2 at frame 7 and end the wait.
    return Session::pumpUntil (
        [&] {
            const auto now = frame();
            if (! now.found || ! now.settled || now.number == lastFrame)
                return false;
            lastFrame = now.number;
            auto pixels = screen::capture (area());
            if (pixels.isEmpty() || pixels.countDistinctColours() < 2 || ! (pixels == previous))
                sameFrames = 0;
            else
                ++sameFrames;
            previous = std::move (pixels);
            return sameFrames >= sameFramesNeeded;
        },
        limitMilliseconds);
}

bool waitForFrames (const std::function<screen::EditorFrame()>& frame, int frames, int limitMilliseconds)
{
    // Counted from the first report seen: an editor that has not reported
    // yet starts at its first frame.
    bool started = false;
    unsigned long target = 0;
    // If the first report seen is at frame 40 and frames is 3, the wait ends at frame 43 or later,
    // so a jump that skips numbers still counts. A negative frames value is clamped to 0 and ends
    // the wait at the first report.
    return Session::pumpUntil (
        [&] {
            const auto now = frame();
            if (! now.found)
                return false;
            if (! started)
            {
                started = true;
                target = now.number + (unsigned long) juce::jmax (0, frames);
            }
            return now.number >= target;
        },
        limitMilliseconds);
}

bool waitForLastingState (const std::function<bool()>& holds, const std::function<screen::EditorFrame()>& frame,
                          int frames, int limitMilliseconds)
{
    bool counting = false;
    unsigned long since = 0;
    // holds is polled on every 10 ms turn, not once per frame. Any look where the frame is missing
    // or holds fails restarts the count: if holds first passes at frame 10 and frames is 5, the
    // wait ends once frame 15 is seen with holds still passing.
    return Session::pumpUntil (
        [&] {
            const auto now = frame();
            // When no frame is found, holds is not called because of the short-circuit. For
            // waitForSettledPlace this means its remembered bounds are not updated on such looks.
            if (! now.found || ! holds())
            {
                counting = false;
                return false;
            }
            if (! counting)
            {
                counting = true;
                since = now.number;
            }
            return now.number >= since + (unsigned long) juce::jmax (0, frames);
        },
        limitMilliseconds);
}

screen::Rect waitForSettledPlace (screen::WindowId window, const std::function<screen::EditorFrame()>& frame,
                                  int frames, int limitMilliseconds)
{
    // Each look compares with the one before: a move restarts the count.
    screen::Rect last;
    // The first look compares against an empty Rect and therefore fails, so a place counts only
    // after two equal, non-empty looks. The last bounds are returned on success, and an empty Rect
    // on timeout.
    const bool settled = waitForLastingState (
        [&] {
            const auto now = screen::getWindowBounds (window);
            const bool same = ! now.isEmpty() && now == last;
            last = now;
            return same;
        },
        frame, frames, limitMilliseconds);
    return settled ? last : screen::Rect {};
}

// Owns the instance together with the audio and MIDI buffers that process reuses. It is registered
// as the instance's listener in load and removed in its destructor, before the instance member
// itself is destroyed.
struct HostedPlugin::Impl : public juce::AudioProcessorListener
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::atomic<int> latencyChanges { 0 };
    std::unique_ptr<HostWindow> window;
    bool isLv2 = false;

    ~Impl() override
    {
        if (instance != nullptr)
            instance->removeListener (this);
    }

    // Parameter changes are not tracked; only latency reports matter here.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }

    // Returns null for an index outside the list, such as -1 or the list's size. Callers turn that
    // null into an empty string, 0, false or no action.
    juce::AudioProcessorParameter* param (int index) const
    {
        const auto& params = instance->getParameters();
        return juce::isPositiveAndBelow (index, params.size()) ? params[index] : nullptr;
    }
};

HostedPlugin::HostedPlugin (std::unique_ptr<Impl> i) : impl (std::move (i)) {}

HostedPlugin::~HostedPlugin()
{
    // The window, which owns the editor, goes before releaseResources, while the instance still
    // exists. The instance itself is destroyed afterwards with impl.
    closeEditor();
    if (impl->instance != nullptr)
        impl->instance->releaseResources();
}

std::unique_ptr<HostedPlugin> HostedPlugin::load (Format format,
                                                  const std::string& bundlePath,
                                                  double sampleRate,
                                                  int blockSize,
                                                  std::string& error)
{
    std::unique_ptr<juce::AudioPluginFormat> fmt;
    // A relative path is resolved against the current working directory.
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (bundlePath.c_str()));
    juce::String identifier = bundle.getFullPathName();

    if (format == Format::vst3)
    {
        fmt = std::make_unique<juce::VST3PluginFormat>();
    }
    else
    {
        // LV2 plug-ins are named by URI: take it from the bundle's manifest.
        fmt = std::make_unique<juce::LV2PluginFormat>();
        // The bundle's parent directory is given as the search path so this bundle can be found.
        // The URI is the text between the last '<' before the first "a lv2:Plugin" and the next
        // '>': "<urn:x> a lv2:Plugin" gives urn:x.
        fmt->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
        const auto head = manifest.upToFirstOccurrenceOf ("a lv2:Plugin", false, false);
        identifier = head.fromLastOccurrenceOf ("<", false, false).upToFirstOccurrenceOf (">", false, false);
        if (identifier.isEmpty())
        {
            error = "no LV2 plug-in found in " + bundlePath;
            return nullptr;
        }
    }

    juce::OwnedArray<juce::PluginDescription> types;
    fmt->findAllTypesForFile (types, identifier);
    if (types.isEmpty())
    {
        error = "no plug-in found in " + bundlePath;
        return nullptr;
    }

    juce::String message;
    // When the file holds several types, only the first one is instantiated.
    auto instance = fmt->createInstanceFromDescription (*types[0], sampleRate, blockSize, message);
    if (instance == nullptr)
    {
        error = message.toStdString();
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->instance = std::move (instance);
    impl->isLv2 = format == Format::lv2;
    // Only LV2 instances have every bus switched on; setLayout then treats their ports as fixed.
    if (impl->isLv2)
        impl->instance->enableAllBuses();
    // Added only once the instance belongs to impl, so latency reports from the very start are
    // counted.
    impl->instance->addListener (impl.get());
    return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (impl)));
}

std::string HostedPlugin::getName() const { return impl->instance->getName().toStdString(); }

static std::vector<BusInfo> busInfo (const juce::AudioPluginInstance& p, bool input)
{
    std::vector<BusInfo> result;
    // A null bus is skipped, so the list can be shorter than the bus count.
    for (int i = 0; i < p.getBusCount (input); ++i)
        if (auto* bus = p.getBus (input, i))
            result.push_back ({ bus->getName().toStdString(), bus->getNumberOfChannels(), bus->isEnabled() });
    return result;
}

std::vector<BusInfo> HostedPlugin::getInputBuses() const { return busInfo (*impl->instance, true); }
std::vector<BusInfo> HostedPlugin::getOutputBuses() const { return busInfo (*impl->instance, false); }

// VST3 has no arrangement for a switched-off bus: the plug-in checks such a
// bus with the layout it had last. Hosts therefore give the side chain the
// main bus's width before they switch it off.
static juce::AudioProcessor::BusesLayout sideChainAsWideAsMain (const juce::AudioPluginInstance& p, int mainChannels)
{
    auto layout = makeLayout (p, mainChannels, false);
    for (int i = 1; i < layout.inputBuses.size(); ++i)
        layout.inputBuses.getReference (i) = mainSet (mainChannels);
    return layout;
}

bool HostedPlugin::supportsLayout (int mainChannels, bool sideChain) const
{
    const auto& p = *impl->instance;
    // Without a side chain, the layout checked is one where the side chain keeps the main bus's
    // width, not one where it is disabled.
    return p.checkBusesLayoutSupported (sideChain ? makeLayout (p, mainChannels, true) : sideChainAsWideAsMain (p, mainChannels));
}

bool HostedPlugin::setLayout (int mainChannels, bool sideChain)
{
    // LV2 ports are fixed; a side chain switched off leaves its optional
    // ports unconnected, as hosts do.
    auto& p = *impl->instance;
    // An LV2 instance accepts only its current main input width. Without a side chain, makeLayout
    // then disables the side chain.
    if (impl->isLv2 && mainChannels != p.getMainBusNumInputChannels())
        return false;
    if (! sideChain && ! impl->isLv2)
        p.setBusesLayout (sideChainAsWideAsMain (p, mainChannels));
    return p.setBusesLayout (makeLayout (p, mainChannels, sideChain));
}

void HostedPlugin::prepare (double sampleRate, int maxBlockSize)
{
    auto& p = *impl->instance;
    p.setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    // Sized to the larger of the input and output channel totals: 2 main inputs plus a 2-channel
    // side chain with 2 outputs gives 4 channels. The totals are read here, so setLayout has to
    // come before prepare.
    impl->buffer.setSize (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), maxBlockSize);
    impl->midi.ensureSize (256);
    p.prepareToPlay (sampleRate, maxBlockSize);
}

void HostedPlugin::release() { impl->instance->releaseResources(); }

int HostedPlugin::getTotalInputChannels() const { return impl->instance->getTotalNumInputChannels(); }
int HostedPlugin::getTotalOutputChannels() const { return impl->instance->getTotalNumOutputChannels(); }

// Each entry of channels is one channel's samples, and every entry needs offset + numFrames
// samples. numFrames must not exceed the maxBlockSize given to prepare. Outputs are written back
// in place over the same range.
void HostedPlugin::process (std::vector<std::vector<float>>& channels, int offset, int numFrames)
{
    auto& p = *impl->instance;
    auto& buffer = impl->buffer;
    // No reallocation here: the buffer was sized in prepare().
    buffer.setSize (buffer.getNumChannels(), numFrames, false, false, true);
    const int ins = p.getTotalNumInputChannels();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        // With 2 host channels and 4 plug-in inputs, channels 0 and 1 are copied in and 2 and 3
        // are cleared, so the side chain hears silence.
        if (ch < ins && ch < (int) channels.size())
            buffer.copyFrom (ch, 0, channels[(size_t) ch].data() + offset, numFrames);
        else
            buffer.clear (ch, 0, numFrames);
    }

    impl->midi.clear();
    p.processBlock (buffer, impl->midi);

    // Only min(outputs, channels.size()) channels are copied back; any extra plug-in outputs are
    // dropped.
    const int outs = juce::jmin (p.getTotalNumOutputChannels(), (int) channels.size());
    for (int ch = 0; ch < outs; ++ch)
        std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + numFrames, channels[(size_t) ch].data() + offset);
}

int HostedPlugin::getLatencySamples() const { return impl->instance->getLatencySamples(); }
// The number of reports with latencyChanged set since load, not the current latency.
int HostedPlugin::getLatencyChangeCount() const { return impl->latencyChanges.load(); }

int HostedPlugin::getNumParameters() const { return impl->instance->getParameters().size(); }

std::string HostedPlugin::getParameterName (int index) const
{
    auto* p = impl->param (index);
    return p != nullptr ? p->getName (1024).toStdString() : std::string();
}

int HostedPlugin::findParameter (const std::string& name) const
{
    // Returns the first exact match against the name truncated to 1024 characters, or -1 when no
    // parameter matches.
    for (int i = 0; i < getNumParameters(); ++i)
        if (getParameterName (i) == name)
            return i;
    return -1;
}

float HostedPlugin::getParameter (int index) const
{
    auto* p = impl->param (index);
    return p != nullptr ? p->getValue() : 0.0f;
}

void HostedPlugin::setParameter (int index, float normalised)
{
    if (auto* p = impl->param (index))
        p->setValue (normalised);
}

std::string HostedPlugin::getParameterText (int index) const
{
    auto* p = impl->param (index);
    return p != nullptr ? p->getCurrentValueAsText().toStdString() : std::string();
}

bool HostedPlugin::setParameterFromText (int index, const std::string& text)
{
    auto* p = impl->param (index);
    // False only for a bad index; text that cannot be parsed still sets whatever getValueForText
    // returns for it.
    if (p == nullptr)
        return false;
    p->setValue (p->getValueForText (juce::String::fromUTF8 (text.c_str())));
    return true;
}

int HostedPlugin::getNumPrograms() const { return impl->instance->getNumPrograms(); }
std::string HostedPlugin::getProgramName (int index) const { return impl->instance->getProgramName (index).toStdString(); }
void HostedPlugin::setCurrentProgram (int index) { impl->instance->setCurrentProgram (index); }

std::vector<std::uint8_t> HostedPlugin::getState()
{
    juce::MemoryBlock block;
    impl->instance->getStateInformation (block);
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    // Copies the block's bytes, so the vector does not depend on the MemoryBlock after it goes.
    return { bytes, bytes + block.getSize() };
}

void HostedPlugin::setState (const std::vector<std::uint8_t>& state)
{
    impl->instance->setStateInformation (state.data(), (int) state.size());
}

bool HostedPlugin::openEditor (int screenX, int screenY)
{
    // Without a primary display there is nowhere to show the editor, so it returns false right
    // away.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;

    // Shown as a host shows it, nothing more: no resize or input that would
    // let the plug-in's window catch up on what it missed.
    closeEditor();
    auto* editor = impl->instance->createEditorIfNeeded();
    if (editor == nullptr)
        return false;
    impl->window = std::make_unique<HostWindow>();
    impl->window->setUsingNativeTitleBar (true);
    impl->window->setContentOwned (editor, true);
    const auto scale = physicalScale();
    // screenX and screenY are in screen pixels and are divided by the scale to get library
    // coordinates.
    impl->window->setTopLeftPosition (juce::roundToInt (screenX / scale), juce::roundToInt (screenY / scale));
    impl->window->setVisible (true);
    // Succeeds only if the plug-in's own window covers the editor area within pumpUntil's default
    // limit.
    return Session::pumpUntil ([this] { return isEditorShown(); });
}

bool HostedPlugin::runHiddenEditor (int frames)
{
    closeEditor();
    // A report left by an earlier hidden editor is no frame of this one.
    const auto stale = screen::readHiddenEditorFrame();
    // The editor is never put into a window, so only the hidden frame report can show that it
    // runs.
    std::unique_ptr<juce::AudioProcessorEditor> editor (impl->instance->createEditorIfNeeded());
    if (editor == nullptr)
        return false;
    const bool ran = Session::pumpUntil ([&] {
        const auto now = screen::readHiddenEditorFrame();
        // Needs the report to reach frames and also to differ from the number left by an earlier
        // hidden editor.
        return now.found && now.number >= (unsigned long) frames && now.number != stale.number;
    });
    editor.reset();
    // Calls the editor posted while it was being destroyed run now, before the next editor is
    // made.
    Session::runPostedCalls();
    return ran;
}

bool HostedPlugin::isEditorShown() const
{
    const auto area = getEditorScreenBounds();
    const auto w = getEditorPluginWindow();
    // True only when the window found under the editor area's centre has exactly that area as its
    // bounds.
    return ! area.isEmpty() && w != 0 && screen::getWindowBounds (w) == area;
}

bool HostedPlugin::isEditorOpen() const { return impl->window != nullptr && impl->window->isVisible(); }

int HostedPlugin::getEditorWidth() const
{
    auto* c = impl->window != nullptr ? impl->window->getContentComponent() : nullptr;
    return c != nullptr ? c->getWidth() : 0;
}

int HostedPlugin::getEditorHeight() const
{
    auto* c = impl->window != nullptr ? impl->window->getContentComponent() : nullptr;
    return c != nullptr ? c->getHeight() : 0;
}

screen::WindowId HostedPlugin::getEditorHostWindow() const
{
    auto* peer = impl->window != nullptr ? impl->window->getPeer() : nullptr;
    // The peer's native handle is used as the window id; without a window or a peer the result is
    // 0.
    return peer != nullptr ? (screen::WindowId) reinterpret_cast<std::uintptr_t> (peer->getNativeHandle()) : 0;
}

screen::Rect HostedPlugin::getEditorScreenBounds() const
{
    auto* c = impl->window != nullptr ? impl->window->getContentComponent() : nullptr;
    const auto host = getEditorHostWindow();
    if (c == nullptr || host == 0)
        return {};
    const auto window = screen::getWindowBounds (host);
    if (window.isEmpty())
        return {};
    // The window's place as the server has it, the editor's place inside it
    // as the library laid it out.
    const auto scale = physicalScale();
    // At scale 1.5, a content offset of (2, 4) becomes (3, 6) and a 400×300 editor becomes
    // 600×450, measured from the window's server position.
    const auto offset = impl->window->getLocalPoint (c, juce::Point<int>()).toDouble() * scale;
    return { window.x + juce::roundToInt (offset.x), window.y + juce::roundToInt (offset.y),
             juce::roundToInt (c->getWidth() * scale), juce::roundToInt (c->getHeight() * scale) };
}

screen::WindowId HostedPlugin::getEditorPluginWindow() const
{
    const auto area = getEditorScreenBounds();
    const auto host = getEditorHostWindow();
    if (area.isEmpty())
        return 0;
    // The centre of the area (100, 80, 600, 450) is (400, 305).
    const auto w = screen::windowAt (area.x + area.width / 2, area.y + area.height / 2);
    // A window is accepted only if it is inside the host window's tree and does not belong to the
    // same client as the host window; otherwise the result is 0.
    return screen::isAncestorOf (host, w) && ! screen::isSameClient (host, w) ? w : 0;
}

bool HostedPlugin::focusEditor()
{
    const auto w = getEditorPluginWindow();
    if (w == 0)
        return false;
    // A window that was just shown may still take the focus for itself (the
    // host's window on activation, the window manager on the pointer's
    // entry): given again until it stays over a message-loop turn.
    bool hadFocus = false;
    // Success needs the focus on w for two polls in a row, about 10 ms apart, within hangLimitMs.
    return Session::pumpUntil (
        [&] {
            const bool has = screen::getFocusWindow() == w;
            if (has && hadFocus)
                return true;
            hadFocus = has;
            if (! has)
                screen::focusWindow (w);
            return false;
        },
        hangLimitMs);
}

screen::Pixels HostedPlugin::captureEditor() const
{
    const auto area = getEditorScreenBounds();
    // Without an editor area there is nothing to capture, so an empty Pixels is returned.
    return area.isEmpty() ? screen::Pixels() : screen::capture (area);
}

bool HostedPlugin::saveEditorSnapshot (const std::string& pngPath)
{
    const auto pixels = captureEditor();
    // False both when nothing was captured and when the save fails.
    return ! pixels.isEmpty() && screen::savePng (pixels, pngPath);
}

// The report is read from the host window, so there is no report while the editor is closed.
screen::EditorFrame HostedPlugin::getEditorFrame() const { return screen::readEditorFrame (getEditorHostWindow()); }

bool HostedPlugin::waitForEditorFrames (int frames, int limitMilliseconds)
{
    return waitForFrames ([this] { return getEditorFrame(); }, frames, limitMilliseconds);
}

bool HostedPlugin::waitUntilEditorIsStill (int limitMilliseconds)
{
    return waitUntilStill ([this] { return getEditorScreenBounds(); }, [this] { return getEditorFrame(); },
                           limitMilliseconds);
}

void HostedPlugin::closeEditor()
{
    // An LV2 editor is torn down on the plug-in's own message thread: an
    // editor opened before its window is gone never shows. Closing ends when
    // the plug-in's window has been destroyed.
    const auto pluginWindow = getEditorPluginWindow();
    // The library's embedding component answers a size event of its window
    // with a call posted to the message loop that holds a plain pointer to
    // itself: the posted calls must have run before the component goes.
    if (impl->window != nullptr)
        Session::runPostedCalls();
    // The window owns the editor; the instance forgets it on deletion.
    impl->window.reset();
    // The plug-in's window is looked up before the host window is reset, because finding it
    // depends on the host window's bounds. The wait uses pumpUntil's default limit.
    if (pluginWindow != 0)
        Session::pumpUntil ([pluginWindow] { return ! screen::windowExists (pluginWindow); });
}

namespace
{
class ProbeComponent : public juce::Component
{
public:
    // Wanting keyboard focus is what makes keyPressed receive keys.
    ProbeComponent() { setWantsKeyboardFocus (true); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff20707a));
        g.setColour (juce::Colours::white);
        g.drawRect (getLocalBounds());
    }

    void mouseDown (const juce::MouseEvent& e) override { record ("down", e); }
    void mouseUp (const juce::MouseEvent& e) override { record ("up", e); }
    void mouseDrag (const juce::MouseEvent& e) override { record ("drag", e); }
    void mouseMove (const juce::MouseEvent& e) override { record ("move", e); }

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        record ("wheel", e).wheelY = wheel.deltaY;
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        InputEvent event;
        event.kind = "key";
        event.modifiers = modifiersOf (key.getModifiers());
        const auto code = key.getKeyCode();
        // Printable codes 33 to 126 become a single lower-case character, so 'A' gives "a". Any
        // other code is written as decimal, so space (32) gives "32".
        event.key = code > ' ' && code < 127 ? juce::String::charToString ((juce::juce_wchar) code).toLowerCase().toStdString()
                                              : std::to_string (code);
        // The clipboard as an editor uses it.
        if (key == juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0))
            juce::SystemClipboard::copyTextToClipboard ("probe");
        if (key == juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0))
            event.pasted = juce::SystemClipboard::getTextFromClipboard().toStdString();
        events.push_back (event);
        // Returning true consumes every key, so no key reaches a parent.
        return true;
    }

    std::vector<InputEvent> events;

private:
    static unsigned modifiersOf (const juce::ModifierKeys& mods)
    {
        // Only shift, control and alt are mapped; any other modifier is not reported.
        return (mods.isShiftDown() ? screen::shift : 0u) | (mods.isCtrlDown() ? screen::control : 0u)
               | (mods.isAltDown() ? screen::alt : 0u);
    }

    InputEvent& record (const char* kind, const juce::MouseEvent& e)
    {
        InputEvent event;
        event.kind = kind;
        event.x = e.x;
        event.y = e.y;
        event.left = e.mods.isLeftButtonDown();
        event.right = e.mods.isRightButtonDown();
        event.modifiers = modifiersOf (e.mods);
        event.clicks = e.getNumberOfClicks();
        events.push_back (event);
        // The reference lets mouseWheelMove fill in wheelY afterwards. It stays valid only until
        // the next push_back.
        return events.back();
    }
};
} // namespace

struct ProbeWindow::Impl
{
    ProbeComponent component;
};

ProbeWindow::ProbeWindow (screen::Rect bounds) : impl (std::make_unique<Impl>())
{
    auto& c = impl->component;
    const auto scale = physicalScale();
    // Bounds in screen pixels are divided by the scale and rounded: (200, 100, 400, 300) at scale
    // 2 gives (100, 50, 200, 150).
    c.setBounds ((juce::Rectangle<double> (bounds.x, bounds.y, bounds.width, bounds.height) / scale).toNearestInt());
    c.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    c.setVisible (true);
    // Waits until the server reports non-empty bounds for the new native window.
    Session::pumpUntil ([this] { return ! getScreenBounds().isEmpty(); });
}

ProbeWindow::~ProbeWindow() = default;

screen::WindowId ProbeWindow::getWindow() const
{
    auto* peer = impl->component.getPeer();
    return peer != nullptr ? (screen::WindowId) reinterpret_cast<std::uintptr_t> (peer->getNativeHandle()) : 0;
}

screen::Rect ProbeWindow::getScreenBounds() const { return screen::getWindowBounds (getWindow()); }

void ProbeWindow::moveTo (int x, int y)
{
    // toInt truncates, while the constructor rounds: x 301 at scale 2 gives 150.
    impl->component.setTopLeftPosition ((juce::Point<double> (x, y) / physicalScale()).toInt());
}

// Checks focus on the component itself only, not on any child.
bool ProbeWindow::hasKeyboardFocus() const { return impl->component.hasKeyboardFocus (false); }
// Returns a copy, so later events do not change a list already returned.
std::vector<InputEvent> ProbeWindow::getEvents() const { return impl->component.events; }
void ProbeWindow::clearEvents() { impl->component.events.clear(); }
} // namespace vqx::host
