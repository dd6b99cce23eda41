#pragma once

// A small plug-in host: loads a VST3 or LV2 bundle the way a DAW does and
// drives it. The interface is free of JUCE types so that test programs need
// nothing but this header.

#include "ScreenAccess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vqx::host
{
// Waits end on what they wait for; this limit only ends a hang, so it is
// far beyond anything a loaded machine needs.
inline constexpr int hangLimitMs = 60000;

enum class Format
{
    vst3,
    lv2
};

// Starts the library's message thread on the calling thread; keep one alive
// while plug-ins are loaded.
class Session
{
public:
    Session();
    ~Session();
    Session (const Session&) = delete;
    Session& operator= (const Session&) = delete;

    // Runs the message loop for the given time (editor painting, timers).
    static void pumpMessages (int milliseconds);

    // Runs the message loop in short slices until `done` holds, at most for
    // `limitMilliseconds`; the last answer of `done`.
    static bool pumpUntil (const std::function<bool()>& done, int limitMilliseconds = hangLimitMs);

    // Runs the message loop until every call posted to it so far has run.
    static void runPostedCalls();

    // The clipboard's text as another program reads it, with the message
    // loop running meanwhile (the owner may be a plug-in of this process);
    // false when no answer came within the limit.
    static bool readClipboard (std::string& text, int limitMilliseconds = hangLimitMs);
};

// Input to an area of the screen as a user gives it: positions relative to
// the area's top-left, sent through the X server, with the message loop run
// after every event so that the receiving window reads it before the next.
class UserInput
{
public:
    explicit UserInput (screen::Rect target) : area (target) {}

    void move (int x, int y);
    void press (screen::Button button = screen::Button::left);
    void release (screen::Button button = screen::Button::left);
    void click (int x, int y, screen::Button button = screen::Button::left);
    void doubleClick (int x, int y);
    // Press at the start, `steps` moves along the line, release at the end.
    void drag (int fromX, int fromY, int toX, int toY, int steps = 8,
               screen::Button button = screen::Button::left);
    // Positive notches turn the wheel up (away from the user).
    void wheel (int x, int y, int notches);
    bool key (const std::string& key, unsigned modifiers = screen::noModifiers);
    bool type (const std::string& text);

    // The receiver's turn after every event.
    static void settle();

    screen::Rect area;
};

// Where a new editor window opens unless told otherwise.
inline constexpr int defaultEditorX = 40;
inline constexpr int defaultEditorY = 40;

struct BusInfo
{
    std::string name;
    int channels = 0;
    bool enabled = false;
};

class HostedPlugin
{
public:
    // Scans the bundle and instantiates the first plug-in in it; null and a
    // message in `error` when that fails.
    static std::unique_ptr<HostedPlugin> load (Format format,
                                               const std::string& bundlePath,
                                               double sampleRate,
                                               int blockSize,
                                               std::string& error);
    ~HostedPlugin();

    std::string getName() const;
    std::vector<BusInfo> getInputBuses() const;
    std::vector<BusInfo> getOutputBuses() const;

    // Main bus channels (1 or 2) in and out, side chain on or off.
    bool setLayout (int mainChannels, bool sideChain);
    bool supportsLayout (int mainChannels, bool sideChain) const;

    void prepare (double sampleRate, int maxBlockSize);
    void release();

    // Planar audio in place: all input channels of the enabled buses, main
    // first, then the side chain; the first outputs are written back.
    void process (std::vector<std::vector<float>>& channels, int offset, int numFrames);
    int getTotalInputChannels() const;
    int getTotalOutputChannels() const;

    int getLatencySamples() const;
    int getLatencyChangeCount() const;

    int getNumParameters() const;
    std::string getParameterName (int index) const;
    int findParameter (const std::string& name) const;
    float getParameter (int index) const;
    void setParameter (int index, float normalised);
    std::string getParameterText (int index) const;
    // As a host does when the user types a value: text to normalised value.
    bool setParameterFromText (int index, const std::string& text);

    int getNumPrograms() const;
    std::string getProgramName (int index) const;
    void setCurrentProgram (int index);

    std::vector<std::uint8_t> getState();
    void setState (const std::vector<std::uint8_t>& state);

    // Opens the editor in a desktop window with its top-left at the screen
    // position and waits until the plug-in's window shows over the whole
    // editor; false when the plug-in has none, no display is available or
    // its window does not show.
    bool openEditor (int screenX = defaultEditorX, int screenY = defaultEditorY);
    // As hosts do that ask an editor for its size: creates the editor, never
    // puts it on the desktop, lets it run `frames` frame updates and deletes
    // it; false when it has none or stops reporting frames.
    bool runHiddenEditor (int frames);
    bool isEditorOpen() const;
    // Open, mapped and the plug-in's own window shown over the whole editor.
    bool isEditorShown() const;
    int getEditorWidth() const;
    int getEditorHeight() const;
    // The editor's area on screen as the X server shows it.
    screen::Rect getEditorScreenBounds() const;
    // The host's window around the editor and the plug-in's own window
    // inside it (the deepest window at the editor's centre, made by the
    // plug-in's connection to the display; 0 while it is not shown).
    screen::WindowId getEditorHostWindow() const;
    screen::WindowId getEditorPluginWindow() const;
    // Keyboard focus to the plug-in's window, as a click would give it.
    bool focusEditor();
    UserInput editorInput() const { return UserInput (getEditorScreenBounds()); }
    // The editor's pixels from the screen (the plug-in paints into its own
    // window, which a snapshot of the host's components would miss).
    screen::Pixels captureEditor() const;
    bool saveEditorSnapshot (const std::string& pngPath);
    // The frame the plug-in's editor last reported (see screen::EditorFrame).
    screen::EditorFrame getEditorFrame() const;
    // Runs the message loop until the editor has run `frames` more frame
    // updates and shown them; false when it stops reporting frames.
    bool waitForEditorFrames (int frames, int limitMilliseconds = hangLimitMs);
    // Runs the message loop until the editor is settled and it shows the
    // same picture, with more than one colour, over three frames in a row;
    // false when it still changes at the limit (an animating editor).
    bool waitUntilEditorIsStill (int limitMilliseconds = hangLimitMs);
    void closeEditor();

private:
    struct Impl;
    explicit HostedPlugin (std::unique_ptr<Impl>);
    std::unique_ptr<Impl> impl;
};

// Waits until an editor that reports its frames (`frame`) is settled and captures of the area taken at three of its frames in a row agree and
// hold more than one colour. The area may be another window of the same
// program (a menu, a bubble): the editor's frame paints all of them.
bool waitUntilStill (const std::function<screen::Rect()>& area, const std::function<screen::EditorFrame()>& frame,
                     int limitMilliseconds = hangLimitMs);

// Runs the message loop until the reported frame number has grown by
// `frames`; false when it does not within the limit.
bool waitForFrames (const std::function<screen::EditorFrame()>& frame, int frames, int limitMilliseconds = hangLimitMs);

// Frames over which a window's place or a state must hold before a test
// relies on it: a window manager may place a new window late, and a click
// may restack windows more than once before they rest.
inline constexpr int heldFrames = 3;

// The window's area once it has stayed the same, and not empty, over
// `frames` of the editor's frames; empty when it does not rest within the limit.
screen::Rect waitForSettledPlace (screen::WindowId window, const std::function<screen::EditorFrame()>& frame,
                                  int frames = heldFrames, int limitMilliseconds = hangLimitMs);

// Runs the message loop until `holds` has been true at every look over
// `frames` of the editor's frames in a row (a false look starts the count
// again); false when that does not happen within the limit.
bool waitForLastingState (const std::function<bool()>& holds, const std::function<screen::EditorFrame()>& frame,
                          int frames = heldFrames, int limitMilliseconds = hangLimitMs);

// A plain window of this process that records the input it receives: proves
// the whole way from an XTest event to a component's mouse and key calls.
struct InputEvent
{
    std::string kind; // "down", "up", "drag", "move", "wheel", "key"
    int x = 0;
    int y = 0;
    bool left = false;
    bool right = false;
    unsigned modifiers = screen::noModifiers;
    int clicks = 0;
    float wheelY = 0.0f;
    std::string key; // lower-case character or the key code in decimal
    std::string pasted; // Ctrl+V: the clipboard's text (Ctrl+C copies "probe")
};

class ProbeWindow
{
public:
    explicit ProbeWindow (screen::Rect bounds);
    ~ProbeWindow();
    ProbeWindow (const ProbeWindow&) = delete;
    ProbeWindow& operator= (const ProbeWindow&) = delete;

    screen::Rect getScreenBounds() const;
    // Asks for the window's top-left on screen, as a program moves its window.
    void moveTo (int x, int y);
    screen::WindowId getWindow() const;
    bool hasKeyboardFocus() const;
    std::vector<InputEvent> getEvents() const;
    void clearEvents();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace vqx::host
