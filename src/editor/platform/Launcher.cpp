/*
 * Decides which targets may be opened and opens the allowed ones with xdg-open. check applies the
 * allow-list, XdgLauncher::open calls it before handing argv to its starter, and the default
 * starter keeps each started child until a later start finds it ended. getDefault creates the
 * shared launcher on first use, and the library's shutdown deletes it.
 */
#include "editor/platform/Launcher.h"

#include "model/params/SettingsXml.h"

#include <juce_events/juce_events.h>

namespace
{
// Longest address handed on; a mailto: with a state code stays far below it.
constexpr int maxTargetLength = 65536;

// What RFC 3986 allows unencoded: unreserved, reserved and '%'.
bool isUrlCharacter (juce::juce_wchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // Any character outside this set, such as a space, a quote or a non-ASCII character, makes the
    // whole address fail.
    return juce::String ("-._~:/?#[]@!$&'()*+,;=%").containsChar (c);
}

bool isPlainAddress (const juce::String& target)
{
    for (auto p = target.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isUrlCharacter (*p))
            return false;
    return true;
}

bool isHttpsAddress (const juce::String& target)
{
    if (! target.startsWithIgnoreCase ("https://"))
        return false;
    const auto host = target.substring (8).upToFirstOccurrenceOf ("/", false, false)
                                          .upToFirstOccurrenceOf ("?", false, false)
                                          .upToFirstOccurrenceOf ("#", false, false);
    return host.isNotEmpty() && isPlainAddress (target);
}

bool isMailAddress (const juce::String& target)
{
    // The length test refuses a bare "mailto:" with nothing after it.
    return target.startsWithIgnoreCase ("mailto:") && target.length() > 7 && isPlainAddress (target);
}

bool isLocalDataFolder (const juce::String& target)
{
    // Only absolute paths that begin with '/' are compared, and the folder must exist as a
    // directory.
    if (! juce::File::isAbsolutePath (target) || ! target.startsWithChar ('/'))
        return false;
    const auto folder = getLocalDataFolder();
    return juce::File (target) == folder && folder.isDirectory();
}

struct DefaultLauncher : public juce::DeletedAtShutdown
{
    // Clearing instance lets a later getDefault create a new launcher instead of returning a
    // deleted one.
    ~DefaultLauncher() override { instance = nullptr; }

    XdgLauncher launcher;
    static DefaultLauncher* instance;
};

DefaultLauncher* DefaultLauncher::instance = nullptr;
} // namespace

Launcher::Verdict Launcher::check (const juce::String& target)
{
    // Empty is tested before length, so "" always gives ignore, never refuse.
    if (target.isEmpty())
        return Verdict::ignore;
    if (target.length() > maxTargetLength)
        return Verdict::refuse;
    if (isHttpsAddress (target) || isMailAddress (target) || isLocalDataFolder (target))
        return Verdict::open;
    return Verdict::refuse;
}

Launcher& Launcher::getDefault()
{
    // Message thread only, like every open().
    if (DefaultLauncher::instance == nullptr)
        DefaultLauncher::instance = new DefaultLauncher();
    return DefaultLauncher::instance->launcher;
}

XdgLauncher::XdgLauncher()
    : starter ([this] (const juce::StringArray& argv) { return startChild (argv); })
{
}

XdgLauncher::XdgLauncher (ProcessStarter s)
    : starter (std::move (s))
{
}

XdgLauncher::~XdgLauncher() = default;

bool XdgLauncher::open (const juce::String& target)
{
    if (check (target) != Verdict::open)
        return false;
    return starter (juce::StringArray { "xdg-open", target });
}

bool XdgLauncher::startChild (const juce::StringArray& argv)
{
    releaseEndedChildren();
    auto child = std::make_unique<juce::ChildProcess>();
    // No output wanted: the child's stdout and stderr go to /dev/null.
    if (! child->start (argv, 0))
        return false;
    // Kept here so that a later start can collect it once it has ended; a child that failed to
    // start was dropped with its unique_ptr.
    children.push_back (std::move (child));
    return true;
}

void XdgLauncher::releaseEndedChildren()
{
    // isRunning() collects an ended child's exit status.
    children.erase (std::remove_if (children.begin(), children.end(),
                                    [] (const auto& c) { return ! c->isRunning(); }),
                    children.end());
}
