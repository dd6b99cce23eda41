#pragma once

#include <juce_core/juce_core.h>

#include <optional>

class AsyncUrl;
class PresetStateManager;

// The update check as functions the editor and the settings dialog call. The pure
// ones take every input as an argument (the clock too); the store-bound ones read and
// write the product settings ("last_update_check" / "version", "time",
// "last_popup_time"; "current_version" / "version") and run on the message thread or
// inside the fetcher's delivery, which holds the message-manager lock.
//
// The editor's side, in short:
//   constructor:        latestVersion = prepareVersionSettings (store); versionFetcher.addListener (this)
//   startUpdateCheck(): startVersionFetch (versionFetcher)
//   asyncUrlTextReceived (text): if (! recordAnswer (store, text, now)) { updateAvailable = false; return; }
//                        then apply checkForNewerVersion (store), refresh an open dialog
//   frame update:       isBannerFrame (frame) && nothing shown && takeBannerTurn (...) -> bannerText (latestVersion)
namespace UpdateCheck
{
// The running version, as CMake's project version gives it.
extern const juce::String runningVersion;
// The value of the request's "p" parameter.
extern const juce::String productDisplayName;

constexpr juce::int64 bannerIntervalMs = 86400000;   // at most one banner a day
constexpr int bannerCycleFrames = 200;                // the banner is considered ...
constexpr int bannerFrameInCycle = 100;               // ... on this frame of each cycle
constexpr int answerLimitBytes = 256;

// Build settings: the version endpoint's base address (the request appends
// "api/version.php") and the product page. A release build never uses an endpoint
// that is not https: versionEndpoint() is then empty and no check starts.
juce::String versionEndpoint();
juce::String productPage();

// base + "api/version.php" with p = the product's display name; the URL facility
// percent-encodes it when it sends (VQX%20Gravik).
juce::URL versionRequestUrl (const juce::String& endpointBase);

// Starts the fetcher in text mode with the answer rules below (a longer answer than
// answerLimitBytes fails, as a cut version is no version; filtered by
// cleanVersionAnswer). False when the fetcher is still running (the
// running fetch delivers its own result) or when there is no endpoint.
bool startVersionFetch (AsyncUrl& fetcher, const juce::String& endpointBase = versionEndpoint());

// The answer rules: trimmed; an answer beginning with "Unknown" is kept; any other
// answer that does not begin with a digit becomes empty, which the fetcher reports
// as failed, like an empty body.
juce::String cleanVersionAnswer (const juce::String& body);

// True for the answers that store nothing: empty, or beginning with "Unknown".
bool isUnknownAnswer (const juce::String& text);

// The integer at the start of a text: white space, an optional sign, then decimal
// digits; 0 without digits. Saturates instead of overflowing.
juce::int64 leadingInteger (const juce::String& text);

struct NewerVersion
{
    bool updateAvailable = false;
    juce::String latestVersion;
};

// Compares a stored version with the running one component by component (split at
// "."; each component read by leadingInteger; a missing running component is 0).
NewerVersion compareWithRunning (const juce::String& stored, const juce::String& running = runningVersion);

// "Searched for updates N day(s)/hour(s)/minute(s)/second(s) ago." or "... just a
// moment ago.", from the stored time text and now (milliseconds since 1970).
juce::String composeAgeText (const juce::String& storedTime, juce::int64 nowMs);

// What the Updates page shows. An empty optional leaves that button as it is.
struct UpdateStatus
{
    juce::String text;
    std::optional<bool> checkEnabled, downloadEnabled;
};

UpdateStatus composeUpdateStatus (const juce::String& error, const juce::String& storedVersion,
                                  const juce::String& storedTime, bool updateAvailable, juce::int64 nowMs);

// The banner's text and whether a frame is the banner's frame of its cycle.
juce::String bannerText (const juce::String& latestVersion);
bool isBannerFrame (int frame);

// Store-bound
// The editor constructor's step: a newly installed version resets the stored newest
// version to itself. Returns the editor's initial latestVersion.
juce::String prepareVersionSettings (PresetStateManager& store);
// checkForNewerVersion over the stored "last_update_check" / "version".
NewerVersion checkForNewerVersion (PresetStateManager& store);
// Stores a version answer and its time; false, storing nothing, for an unknown answer.
bool recordAnswer (PresetStateManager& store, const juce::String& text, juce::int64 nowMs);
// composeUpdateStatus over the stored version and time.
UpdateStatus composeUpdateStatus (PresetStateManager& store, const juce::String& error,
                                  bool updateAvailable, juce::int64 nowMs);
// The banner's daily gate, shared by every instance through the settings file. The
// caller has checked that no help overlay and no banner is showing. True when the
// banner is to be shown now; the time is then stored.
bool takeBannerTurn (PresetStateManager& store, bool updateAvailable, bool showNotifications, juce::int64 nowMs);
} // namespace UpdateCheck
