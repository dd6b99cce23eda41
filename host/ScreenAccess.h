#pragma once

// The X display as a user meets it: pointer and keys sent through the XTest
// extension (the server delivers them as real input to whatever window is
// under the pointer or has the focus), the windows on screen, and screen
// pixels read from the root window, so that separate windows such as menus,
// dialogs and bubbles appear in a capture. Free of JUCE types.

#include <cstdint>
#include <string>
#include <vector>

namespace vqx::host::screen
{
struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    Rect expanded (int margin) const { return { x - margin, y - margin, width + 2 * margin, height + 2 * margin }; }
    bool contains (int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator== (const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

enum class Button
{
    left = 1,
    middle = 2,
    right = 3
};

// Modifier keys held around a key press; combine with |.
enum Modifiers : unsigned
{
    noModifiers = 0,
    shift = 1,
    control = 2,
    alt = 4
};

using WindowId = unsigned long;

// True when the display opens and offers XTest.
bool isAvailable();
Rect getScreenBounds();

// Every call returns once the server has handled the event; the receiving
// program still has to read it (pump its message loop).
void movePointer (int x, int y);
// Where the pointer is now, in screen coordinates.
void getPointerPosition (int& x, int& y);
void pressButton (Button button);
void releaseButton (Button button);
// One wheel notch per step; positive turns away from the user (up).
void turnWheel (int notches);
// `key` is an X key name: "c", "Return", "Escape", "Tab", "Delete", "F1" ...
// False when the keyboard has no such key.
bool pressKey (const std::string& key, unsigned modifiers = noModifiers);
// Types printable ASCII text key by key (shift where the character needs it).
bool typeText (const std::string& text);

// The deepest window that shows the screen point.
WindowId windowAt (int x, int y);
// Gives the window the keyboard focus, as a window manager does on a click.
bool focusWindow (WindowId window);
WindowId getFocusWindow();
bool windowExists (WindowId window);
// The window's area on screen (empty when it does not exist or is unmapped).
Rect getWindowBounds (WindowId window);
// The windows below `ancestor` made by another program's connection.
std::vector<WindowId> findForeignDescendants (WindowId ancestor);
// True when some program asked for button presses in this window.
bool windowTakesButtonPresses (WindowId window);
bool isAncestorOf (WindowId ancestor, WindowId window);
// True when both windows were made by the same program's connection.
bool isSameClient (WindowId a, WindowId b);
// True while a program holds the pointer, as it does from a button press in
// its window until the release.
bool isPointerGrabbed();

// The frame an editor of ours reports on its window when the process runs
// with VQX_FRAME_REPORT set: the number of its last frame update (from 1),
// whose pixels are on screen, and whether it is settled: its opening cover is
// gone and no fade runs on a clock of its own. Counting these frames is the
// tests' clock.
struct EditorFrame
{
    bool found = false;
    unsigned long number = 0;
    bool settled = false;
};
// The report on the window or the first window below it that carries one.
EditorFrame readEditorFrame (WindowId window);
// The report of an editor that has no window (made but not shown by its
// host), which it gives on the root window.
EditorFrame readHiddenEditorFrame();

// Client windows (those carrying a name) that are mapped, in stacking order
// below the root; `name` empty lists all of them.
struct WindowInfo
{
    WindowId id = 0;
    std::string name;
    Rect bounds;
};
std::vector<WindowInfo> findWindows (const std::string& name = {});
// The shown windows directly below the root: managed windows (in their
// manager's frame) and the programs' own pop-ups (menus, bubbles); named by
// the first name found in each.
std::vector<WindowInfo> findTopLevelWindows();
// Every window on the display, mapped or not: a measure for leaks.
int countAllWindows();

// The clipboard (the CLIPBOARD selection) as another program on the display
// sees it. Reading asks the owner for UTF-8 text: call requestClipboardText,
// then receiveClipboardText while the owner's message loop runs, until it
// answers (an empty text when there is no owner or it refuses).
void requestClipboardText();
bool receiveClipboardText (std::string& text);

// Owns the clipboard with the text from a thread of its own, so a program
// that pastes while it blocks the message loop still gets an answer; gives
// it up on destruction or when another program takes the clipboard.
class ClipboardOffer
{
public:
    explicit ClipboardOffer (std::string text);
    ~ClipboardOffer();
    ClipboardOffer (const ClipboardOffer&) = delete;
    ClipboardOffer& operator= (const ClipboardOffer&) = delete;

    bool isOwner() const;
    int getRequestCount() const;

private:
    struct Impl;
    Impl* impl;
};

// Screen pixels as 0xAARRGGBB, alpha always 0xff.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    bool isEmpty() const { return argb.empty(); }
    std::uint32_t at (int x, int y) const { return argb[(size_t) (y * width + x)]; }
    Pixels crop (const Rect& area) const;
    int countDistinctColours() const;
    bool operator== (const Pixels& o) const { return width == o.width && height == o.height && argb == o.argb; }
};

// The area as shown on screen, clipped to the screen.
Pixels capture (const Rect& area);
Pixels captureScreen();

// PNG files (written through a temporary file; folders are created).
bool savePng (const Pixels& pixels, const std::string& path);
Pixels loadPng (const std::string& path);
} // namespace vqx::host::screen
