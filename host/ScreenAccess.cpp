/*
 * Drives the X display as a user would, through one process-wide Xlib connection opened on first
 * use: XTest fakes pointer, wheel and key input, tree queries find and describe windows, a
 * selection request reads the clipboard while ClipboardOffer serves it from its own connection and
 * thread, and XGetImage reads pixels from the root window. Calls that touch windows which may
 * already be gone run inside withoutErrorExit, which swaps in a handler that records an X error
 * instead of ending the process. Each input call syncs with the server before returning, so events
 * reach the server in the order the calls were made.
 */
#include "ScreenAccess.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <thread>
#include <unordered_set>

namespace vqx::host::screen
{
namespace
{
// A connection of our own: the library in the host and every plug-in keep
// theirs, and input sent here reaches all of them through the server.
struct Connection
{
    // Opened once; when the display cannot be opened, hasXTest stays false and isAvailable reports
    // false.
    Connection()
    {
        display = XOpenDisplay (nullptr);
        if (display != nullptr)
        {
            int event = 0, error = 0, major = 0, minor = 0;
            hasXTest = XTestQueryExtension (display, &event, &error, &major, &minor) != 0;
        }
    }

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display = nullptr;
    bool hasXTest = false;
};

// A function-local static, so the display is opened on the first call and closed by the destructor
// at process exit.
Connection& shared()
{
    static Connection c;
    return c;
}

Display* connection() { return shared().display; }

Window root() { return DefaultRootWindow (connection()); }

// Windows may vanish between a query and the next call (a closing menu): an
// error there is an answer, not a reason to end the process, which is what
// the library's default handler does. The handler is process-wide, so the
// previous one comes back at once.
thread_local bool errorSeen = false;
// Returning after recording the error lets Xlib carry on instead of calling the default handler.
int ignoreError (Display*, XErrorEvent*)
{
    errorSeen = true;
    return 0;
}

// The first XSync makes the server handle earlier requests, so their errors are not charged to fn;
// the second makes it answer fn's requests while ignoreError is still installed. Returns true when
// none of fn's requests failed.
template <typename Fn>
bool withoutErrorExit (Fn&& fn)
{
    auto* d = connection();
    XSync (d, False);
    errorSeen = false;
    auto previous = XSetErrorHandler (ignoreError);
    fn (d);
    XSync (d, False);
    XSetErrorHandler (previous);
    return ! errorSeen;
}

void flush()
{
    XSync (connection(), False);
}

// The length 1024 is counted in 32-bit units, so at most 4096 bytes are read. Only 8-bit
// properties yield text; anything else gives an empty string.
std::string textProperty (Display* d, Window w, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty (d, w, property, 0, 1024, False, AnyPropertyType, &type, &format, &items, &after, &data) == Success
        && data != nullptr && format == 8)
        text.assign (reinterpret_cast<const char*> (data), items);
    if (data != nullptr)
        XFree (data);
    return text;
}

// The name as UTF-8 (the library sets WM_NAME as UTF8_STRING, which
// XFetchName does not return).
std::string windowName (Display* d, Window w)
{
    // Interned once on the first call and reused afterwards.
    static const Atom netName = XInternAtom (d, "_NET_WM_NAME", False);
    auto name = textProperty (d, w, netName);
    return name.empty() ? textProperty (d, w, XA_WM_NAME) : name;
}

// Pre-order walk: fn sees w before its children, and the children in the order XQueryTree lists
// them. The list is copied and freed before recursing, so no Xlib buffer stays held. When the
// query fails (the window is gone), fn has already seen w but its subtree is skipped.
void forEachWindow (Display* d, Window w, const std::function<void (Window)>& fn)
{
    fn (w);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, w, &rootReturn, &parent, &children, &count) == 0)
        return;
    std::vector<Window> list (children, children + count);
    if (children != nullptr)
        XFree (children);
    for (auto child : list)
        forEachWindow (d, child, fn);
}

// IsViewable requires the window and every ancestor to be mapped.
bool isShown (Display* d, Window w)
{
    XWindowAttributes a {};
    return XGetWindowAttributes (d, w, &a) != 0 && a.map_state == IsViewable;
}

// 0 when the query fails; the root's parent is also 0, which ends the upward walks that use this.
Window parentOf (Display* d, Window w)
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, w, &rootReturn, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree (children);
    return parent;
}

// needsShift is set when the symbol is at level 1 of the key's first group but not at level 0, as
// 'A' is on the key that gives 'a'. A symbol with no key returns 0 and leaves needsShift
// unchanged.
unsigned keycodeFor (Display* d, KeySym sym, bool& needsShift)
{
    const KeyCode code = XKeysymToKeycode (d, sym);
    if (code == 0)
        return 0;
    needsShift = XkbKeycodeToKeysym (d, code, 0, 0) != sym && XkbKeycodeToKeysym (d, code, 0, 1) == sym;
    return code;
}

// Syncing after each event makes the server handle it before the next one is sent.
void sendKey (Display* d, unsigned code, bool down)
{
    XTestFakeKeyEvent (d, code, down ? True : False, CurrentTime);
    flush();
}

// Modifiers go down in the order control, shift, alt; then the key is pressed and released; then
// the modifiers come up in reverse order, so the key never arrives without them.
bool pressKeySym (KeySym sym, unsigned modifiers)
{
    auto* d = connection();
    bool needsShift = false;
    const unsigned code = keycodeFor (d, sym, needsShift);
    if (code == 0)
        return false;
    if (needsShift)
        modifiers |= shift;

    std::vector<unsigned> held;
    const std::pair<unsigned, KeySym> modifierKeys[] = { { control, XK_Control_L }, { shift, XK_Shift_L }, { alt, XK_Alt_L } };
    for (const auto& [flag, modifierSym] : modifierKeys)
        if ((modifiers & flag) != 0)
            held.push_back (XKeysymToKeycode (d, modifierSym));

    for (auto m : held)
        sendKey (d, m, true);
    sendKey (d, code, true);
    sendKey (d, code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        sendKey (d, *it, false);
    return true;
}
} // namespace

bool isAvailable()
{
    return connection() != nullptr && shared().hasXTest;
}

Rect getScreenBounds()
{
    auto* d = connection();
    if (d == nullptr)
        return {};
    return { 0, 0, DisplayWidth (d, DefaultScreen (d)), DisplayHeight (d, DefaultScreen (d)) };
}

// Screen -1 means the screen the pointer is on; x and y are absolute root coordinates.
void movePointer (int x, int y)
{
    XTestFakeMotionEvent (connection(), -1, x, y, CurrentTime);
    flush();
}

void getPointerPosition (int& x, int& y)
{
    Window rootReturn = 0, child = 0;
    int localX = 0, localY = 0;
    unsigned mask = 0;
    // Both start at 0 before the server fills them in.
    x = y = 0;
    XQueryPointer (connection(), root(), &rootReturn, &child, &x, &y, &localX, &localY, &mask);
}

void pressButton (Button button)
{
    XTestFakeButtonEvent (connection(), (unsigned) button, True, CurrentTime);
    flush();
}

void releaseButton (Button button)
{
    XTestFakeButtonEvent (connection(), (unsigned) button, False, CurrentTime);
    flush();
}

void turnWheel (int notches)
{
    // Buttons 4 and 5 are the wheel's two directions.
    const unsigned button = notches > 0 ? 4u : 5u;
    // Each notch is a full press and release. Zero sends nothing; -3 sends three clicks of button
    // 5.
    for (int i = 0; i < std::abs (notches); ++i)
    {
        XTestFakeButtonEvent (connection(), button, True, CurrentTime);
        XTestFakeButtonEvent (connection(), button, False, CurrentTime);
        flush();
    }
}

bool pressKey (const std::string& key, unsigned modifiers)
{
    // A single character is used as the key symbol of its byte, so "c" gives XK_c; longer names
    // are looked up. An unknown name gives NoSymbol and returns false without sending anything.
    KeySym sym = key.size() == 1 ? (KeySym) (unsigned char) key[0] : XStringToKeysym (key.c_str());
    return sym != NoSymbol && pressKeySym (sym, modifiers);
}

// Stops at the first character outside 0x20..0x7e or without a key and returns false; the
// characters before it have already been typed.
bool typeText (const std::string& text)
{
    for (const char c : text)
    {
        // Printable ASCII characters are their own key symbols.
        if (c < 0x20 || c > 0x7e || ! pressKeySym ((KeySym) c, noModifiers))
            return false;
    }
    return true;
}

// Descends one level per step, translating the root point into the current window each time. child
// 0 means no mapped child covers the point, so the current window is the deepest one.
WindowId windowAt (int x, int y)
{
    auto* d = connection();
    Window w = root();
    for (;;)
    {
        Window child = 0;
        int localX = 0, localY = 0;
        if (XTranslateCoordinates (d, root(), w, x, y, &localX, &localY, &child) == 0 || child == 0)
            return w;
        w = child;
    }
}

bool focusWindow (WindowId window)
{
    // False when the server rejects the request, for example for a window that is gone or not
    // viewable.
    return withoutErrorExit ([window] (Display* d) { XSetInputFocus (d, window, RevertToParent, CurrentTime); });
}

WindowId getFocusWindow()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (connection(), &focus, &revert);
    return focus;
}

// A missing window makes the attribute request fail with an error, which the guard turns into
// false.
bool windowExists (WindowId window)
{
    return withoutErrorExit ([window] (Display* d) {
        XWindowAttributes a {};
        XGetWindowAttributes (d, window, &a);
    });
}

// r stays empty when the window is gone or unmapped or the translation fails. Translating its
// origin to the root folds in every ancestor's offset.
Rect getWindowBounds (WindowId window)
{
    Rect r;
    withoutErrorExit ([&] (Display* d) {
        XWindowAttributes a {};
        Window child = 0;
        int x = 0, y = 0;
        if (XGetWindowAttributes (d, window, &a) != 0 && a.map_state == IsViewable
            && XTranslateCoordinates (d, window, root(), 0, 0, &x, &y, &child) != 0)
            r = { x, y, a.width, a.height };
    });
    return r;
}

bool windowTakesButtonPresses (WindowId window)
{
    bool takes = false;
    withoutErrorExit ([&] (Display* d) {
        XWindowAttributes a {};
        // all_event_masks is the union of the masks that every client selected on the window.
        takes = XGetWindowAttributes (d, window, &a) != 0 && (a.all_event_masks & ButtonPressMask) != 0;
    });
    return takes;
}

// Starts at the parent, so a window is never its own ancestor; the walk ends at the root, whose
// parent is 0.
bool isAncestorOf (WindowId ancestor, WindowId window)
{
    bool found = false;
    withoutErrorExit ([&] (Display* d) {
        for (Window w = parentOf (d, window); w != 0 && ! found; w = parentOf (d, w))
            found = w == ancestor;
    });
    return found;
}

// Example: 0x400001 and 0x5fffff both give 2 when divided by 1<<21 and count as one client;
// 0x600000 gives 3 and does not.
bool isSameClient (WindowId a, WindowId b)
{
    // The server hands every connection its own range of ids; with
    // xvfb-run's default of 256 clients a range spans the low 21 bits.
    constexpr WindowId idsPerClient = 1ul << 21;
    return a / idsPerClient == b / idsPerClient;
}

// The ancestor itself has the same id range as itself, so it is never listed; descendants are
// checked at every depth.
std::vector<WindowId> findForeignDescendants (WindowId ancestor)
{
    std::vector<WindowId> found;
    withoutErrorExit ([&] (Display* d) {
        forEachWindow (d, ancestor, [&] (Window w) {
            if (! isSameClient (ancestor, w))
                found.push_back (w);
        });
    });
    return found;
}

namespace
{
// Accepts only exactly two 32-bit cardinals, the frame number then the settled flag; any other
// shape leaves found false.
EditorFrame readFrameProperty (Display* d, Window w, Atom property)
{
    EditorFrame frame;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (d, w, property, 0, 2, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success
        && data != nullptr && format == 32 && items == 2)
    {
        // Format 32 arrives as longs.
        const auto* values = reinterpret_cast<const long*> (data);
        frame = { true, (unsigned long) values[0], values[1] != 0 };
    }
    if (data != nullptr)
        XFree (data);
    return frame;
}
} // namespace

// A zero window returns "not found" without asking the server. In the walk's pre-order, the first
// window carrying the report wins and later windows are not read.
EditorFrame readEditorFrame (WindowId window)
{
    EditorFrame frame;
    if (window == 0)
        return frame;
    withoutErrorExit ([&] (Display* d) {
        static const Atom property = XInternAtom (d, "_VQX_EDITOR_FRAME", False);
        forEachWindow (d, window, [&] (Window w) {
            if (! frame.found)
                frame = readFrameProperty (d, w, property);
        });
    });
    return frame;
}

EditorFrame readHiddenEditorFrame()
{
    EditorFrame frame;
    withoutErrorExit ([&] (Display* d) {
        static const Atom property = XInternAtom (d, "_VQX_HIDDEN_EDITOR_FRAME", False);
        frame = readFrameProperty (d, DefaultRootWindow (d), property);
    });
    return frame;
}

// A test grab: success means nobody holds the pointer, so it is released at once. Only
// AlreadyGrabbed counts as held; other failures, such as GrabNotViewable or GrabFrozen, give
// false.
bool isPointerGrabbed()
{
    auto* d = connection();
    const int result = XGrabPointer (d, root(), False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync,
                                     0, 0, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer (d, CurrentTime);
    flush();
    return result == AlreadyGrabbed;
}

// The root and unnamed windows are skipped. Bounds are read after the walk, each through its own
// guarded call; a window unmapped in between gets empty bounds.
std::vector<WindowInfo> findWindows (const std::string& name)
{
    std::vector<WindowInfo> found;
    withoutErrorExit ([&] (Display* d) {
        forEachWindow (d, root(), [&] (Window w) {
            if (w == root() || ! isShown (d, w))
                return;
            auto title = windowName (d, w);
            if (title.empty() || (! name.empty() && title != name))
                return;
            found.push_back ({ w, title, {} });
        });
    });
    for (auto& f : found)
        f.bounds = getWindowBounds (f.id);
    return found;
}

// The root's children come in XQueryTree's stacking order. Each one is named by the first name in
// a pre-order walk that starts with the window itself.
std::vector<WindowInfo> findTopLevelWindows()
{
    std::vector<WindowInfo> found;
    withoutErrorExit ([&] (Display* d) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, root(), &rootReturn, &parent, &children, &count) == 0)
            return;
        const std::vector<Window> list (children, children + count);
        if (children != nullptr)
            XFree (children);
        for (auto w : list)
        {
            // A program's new window is made on the root and mapped only once
            // the window manager has moved it into its frame: one listed
            // before that and shown after it is the frame's, not top-level.
            if (! isShown (d, w) || parentOf (d, w) != root())
                continue;
            std::string name;
            forEachWindow (d, w, [&] (Window inner) {
                if (name.empty())
                    name = windowName (d, inner);
            });
            found.push_back ({ w, name, {} });
        }
    });
    for (auto& f : found)
        f.bounds = getWindowBounds (f.id);
    return found;
}

int countAllWindows()
{
    int count = 0;
    // The count includes the root itself.
    withoutErrorExit ([&] (Display* d) { forEachWindow (d, root(), [&] (Window) { ++count; }); });
    return count;
}

namespace
{
// VQX_CLIPBOARD is the property on the receiving window where the owner puts its answer.
struct ClipboardAtoms
{
    explicit ClipboardAtoms (Display* d)
        : clipboard (XInternAtom (d, "CLIPBOARD", False)),
          utf8 (XInternAtom (d, "UTF8_STRING", False)),
          targets (XInternAtom (d, "TARGETS", False)),
          text (XInternAtom (d, "TEXT", False)),
          property (XInternAtom (d, "VQX_CLIPBOARD", False))
    {
    }

    Atom clipboard, utf8, targets, text, property;
};

// An unmapped window of our own connection that receives the answers.
Window clipboardWindow()
{
    // Made once on the shared connection and never mapped, so the SelectionNotify answers land in
    // the shared connection's queue.
    static const Window w = XCreateSimpleWindow (connection(), root(), 0, 0, 1, 1, 0, 0, 0);
    return w;
}
} // namespace

void requestClipboardText()
{
    auto* d = connection();
    const ClipboardAtoms atoms (d);
    // Deleting the old property first keeps an earlier answer from being read as this one.
    XDeleteProperty (d, clipboardWindow(), atoms.property);
    XConvertSelection (d, atoms.clipboard, atoms.utf8, atoms.property, clipboardWindow(), CurrentTime);
    flush();
}

// Does not block: false until the owner's SelectionNotify has arrived. A reply with property 0
// means refusal or no owner, and gives empty text with true.
bool receiveClipboardText (std::string& text)
{
    auto* d = connection();
    XEvent event {};
    if (! XCheckTypedWindowEvent (d, clipboardWindow(), SelectionNotify, &event))
        return false;
    text.clear();
    if (event.xselection.property != 0)
        text = textProperty (d, clipboardWindow(), event.xselection.property);
    return true;
}

struct ClipboardOffer::Impl
{
    explicit Impl (std::string t) : text (std::move (t)) {}

    // Loops until stop is set, answering every request that reaches the offer's connection.
    void serve()
    {
        const ClipboardAtoms atoms (display);
        while (! stop.load())
        {
            pollfd fd { ConnectionNumber (display), POLLIN, 0 };
            // XPending is checked first because Xlib may already hold events that poll would not
            // report; the 20 ms poll keeps the loop checking stop.
            if (XPending (display) == 0 && ::poll (&fd, 1, 20) <= 0)
                continue;
            while (XPending (display) > 0)
            {
                XEvent e {};
                XNextEvent (display, &e);
                // Another client took the clipboard; owner turns false, but the loop keeps running
                // until stop.
                if (e.type == SelectionClear)
                    owner.store (false);
                else if (e.type == SelectionRequest)
                    answer (e.xselectionrequest, atoms);
            }
        }
    }

    void answer (const XSelectionRequestEvent& request, const ClipboardAtoms& atoms)
    {
        // Every request counts, including TARGETS queries and refused ones.
        ++requests;
        XEvent reply {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = request.display;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // Old clients name no property: the target then serves as one.
        const Atom property = request.property != 0 ? request.property : request.target;
        reply.xselection.property = property;

        if (request.target == atoms.targets)
        {
            // Four atoms in 32-bit format: the targets this offer can convert to.
            const Atom offered[] = { atoms.targets, atoms.utf8, XA_STRING, atoms.text };
            XChangeProperty (display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (offered), 4);
        }
        else if (request.target == atoms.utf8 || request.target == XA_STRING || request.target == atoms.text)
        {
            // A TEXT request is answered with data typed UTF8_STRING; STRING requests get the same
            // bytes typed STRING.
            const Atom type = request.target == atoms.text ? atoms.utf8 : request.target;
            XChangeProperty (display, request.requestor, property, type, 8, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (text.data()), (int) text.size());
        }
        else
        {
            // Property 0 in the reply tells the requestor the conversion was refused.
            reply.xselection.property = 0;
        }
        XSendEvent (display, request.requestor, False, NoEventMask, &reply);
        XFlush (display);
    }

    std::string text;
    Display* display = nullptr;
    Window window = 0;
    std::atomic<bool> stop { false };
    std::atomic<bool> owner { false };
    std::atomic<int> requests { 0 };
    std::thread thread;
};

// When the display cannot be opened, no window or thread is made and isOwner stays false.
ClipboardOffer::ClipboardOffer (std::string text) : impl (new Impl (std::move (text)))
{
    // A connection of the offer's own: only its thread uses it.
    impl->display = XOpenDisplay (nullptr);
    if (impl->display == nullptr)
        return;
    auto* d = impl->display;
    impl->window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    const ClipboardAtoms atoms (d);
    XSetSelectionOwner (d, atoms.clipboard, impl->window, CurrentTime);
    XSync (d, False);
    // Ownership is read back from the server rather than assumed from the request.
    impl->owner.store (XGetSelectionOwner (d, atoms.clipboard) == impl->window);
    // The thread starts only once setup on the display is done; from then until the destructor
    // joins it, the thread is the only user of the display.
    impl->thread = std::thread ([this] { impl->serve(); });
}

// The thread is stopped and joined before the window and display go, because it uses both.
ClipboardOffer::~ClipboardOffer()
{
    if (impl->display != nullptr)
    {
        impl->stop.store (true);
        impl->thread.join();
        XDestroyWindow (impl->display, impl->window);
        XCloseDisplay (impl->display);
    }
    delete impl;
}

bool ClipboardOffer::isOwner() const { return impl->owner.load(); }
int ClipboardOffer::getRequestCount() const { return impl->requests.load(); }

// Clipped to the image: area {-5,-5,20,20} on a 10x10 image gives x0=y0=0 and x1=y1=10, the whole
// image. An area with no overlap gives empty Pixels.
Pixels Pixels::crop (const Rect& area) const
{
    Pixels out;
    const int x0 = std::max (0, area.x), y0 = std::max (0, area.y);
    const int x1 = std::min (width, area.x + area.width), y1 = std::min (height, area.y + area.height);
    if (x1 <= x0 || y1 <= y0)
        return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.argb.reserve ((size_t) (out.width * out.height));
    for (int y = y0; y < y1; ++y)
        out.argb.insert (out.argb.end(), argb.begin() + y * width + x0, argb.begin() + y * width + x1);
    return out;
}

int Pixels::countDistinctColours() const
{
    return (int) std::unordered_set<std::uint32_t> (argb.begin(), argb.end()).size();
}

// The area is clipped to the screen; an area fully off screen gives empty Pixels. Flushing first
// makes the server handle pending requests, such as pointer moves, before the read.
Pixels capture (const Rect& area)
{
    Pixels out;
    auto* d = connection();
    if (d == nullptr)
        return out;
    const auto screenArea = getScreenBounds();
    const int x0 = std::max (area.x, 0), y0 = std::max (area.y, 0);
    const int x1 = std::min (area.x + area.width, screenArea.width);
    const int y1 = std::min (area.y + area.height, screenArea.height);
    if (x1 <= x0 || y1 <= y0)
        return out;

    flush();
    XImage* image = XGetImage (d, root(), x0, y0, (unsigned) (x1 - x0), (unsigned) (y1 - y0), AllPlanes, ZPixmap);
    if (image == nullptr)
        return out;

    out.width = x1 - x0;
    out.height = y1 - y0;
    out.argb.resize ((size_t) (out.width * out.height));

    // Channels from the visual's masks, so any true-colour depth reads right.
    const auto channel = [] (unsigned long pixel, unsigned long mask) -> std::uint32_t {
        // Scales a field of the mask to 0..255: for mask 0xf800 the shift is 11 and bits is 31, so
        // a field of 16 gives 16*255/31 = 131.
        if (mask == 0)
            return 0;
        int shiftBy = 0;
        while (((mask >> shiftBy) & 1u) == 0)
            ++shiftBy;
        const unsigned long bits = mask >> shiftBy;
        return (std::uint32_t) (((pixel & mask) >> shiftBy) * 255u / bits);
    };
    // The common 24/32-bit little-endian layout is copied word by word, keeping the low 24 bits
    // and forcing alpha to 0xff.
    const bool plain32 = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00
                         && image->blue_mask == 0xff && image->byte_order == LSBFirst;
    for (int y = 0; y < out.height; ++y)
    {
        auto* row = out.argb.data() + y * out.width;
        if (plain32)
        {
            // Rows are stepped by bytes_per_line, which can be wider than width*4.
            const auto* src = reinterpret_cast<const std::uint32_t*> (image->data + y * image->bytes_per_line);
            for (int x = 0; x < out.width; ++x)
                row[x] = 0xff000000u | (src[x] & 0xffffffu);
            continue;
        }
        for (int x = 0; x < out.width; ++x)
        {
            // Other depths and byte orders go through XGetPixel and the mask-based channel
            // scaling.
            const auto p = XGetPixel (image, x, y);
            row[x] = 0xff000000u | channel (p, image->red_mask) << 16 | channel (p, image->green_mask) << 8
                     | channel (p, image->blue_mask);
        }
    }
    XDestroyImage (image);
    return out;
}

Pixels captureScreen() { return capture (getScreenBounds()); }
} // namespace vqx::host::screen
