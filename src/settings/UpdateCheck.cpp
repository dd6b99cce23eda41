/*
 * Runs the update check: it builds the request to the version endpoint, filters and stores the
 * answer, compares the stored newest version with the running one, and composes the Updates page
 * text and the daily banner gate. The settings live in the "last_update_check" and
 * "current_version" sections and are read through readSetting. The store-bound functions are thin
 * layers over pure ones such as compareWithRunning and composeUpdateStatus, which take the clock
 * as nowMs.
 */
#include "settings/UpdateCheck.h"

#include "model/preset_store/PresetStateManager.h"
#include "settings/AsyncUrl.h"

#include <limits>


namespace UpdateCheck
{
const juce::String runningVersion (VQX_VERSION_STRING);
const juce::String productDisplayName ("VQX Gravik");

namespace
{
const juce::String checkSection ("last_update_check");
const juce::String currentSection ("current_version");

juce::String readSetting (PresetStateManager& store, const juce::String& section, const juce::String& key)
{
    juce::String value;
    store.getSetting (section, key, {}, value);
    return value;
}

// The negated comparison also catches NaN, which fails every comparison, and maps it to the
// minimum.
int truncToInt (float v)
{
    // Saturate: a float beyond int's range has no defined conversion.
    if (! (v > -2147483648.0f))
        return std::numeric_limits<int>::min();
    if (v >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    return static_cast<int> (v);
}

juce::int64 saturatingDifference (juce::int64 a, juce::int64 b)
{
    juce::int64 result = 0;
    // On overflow, the sign of b decides the direction: a minus a negative b can only overflow
    // upward, and a minus a positive b can only overflow downward.
    if (__builtin_sub_overflow (a, b, &result))
        return b < 0 ? std::numeric_limits<juce::int64>::max() : std::numeric_limits<juce::int64>::min();
    return result;
}
} // namespace

juce::String versionEndpoint()
{
    const juce::String endpoint (VQX_VERSION_ENDPOINT);
   #if defined(NDEBUG)
    if (! endpoint.startsWithIgnoreCase ("https://"))
        return {};
   #endif
    return endpoint;
}

juce::String productPage()
{
    return VQX_PRODUCT_PAGE;
}

juce::URL versionRequestUrl (const juce::String& endpointBase)
{
    auto base = endpointBase;
    // The slash is added only when it is missing, so a base with or without a trailing slash
    // yields the same ".../api/version.php".
    if (! base.endsWithChar ('/'))
        base << '/';
    return juce::URL (base + "api/version.php").withParameter ("p", productDisplayName);
}

bool startVersionFetch (AsyncUrl& fetcher, const juce::String& endpointBase)
{
    if (endpointBase.isEmpty() || fetcher.isThreadRunning())
        return false;
    fetcher.setTextLimit (answerLimitBytes);
    fetcher.setTextFilter (cleanVersionAnswer);
    return fetcher.start (versionRequestUrl (endpointBase), AsyncUrl::textMode);
}

juce::String cleanVersionAnswer (const juce::String& body)
{
    const auto text = body.trim();
    // An "Unknown" answer passes the filter so that it reaches recordAnswer, which then stores
    // nothing for it.
    if (text.startsWith ("Unknown"))
        return text;
    if (text.isEmpty() || ! juce::CharacterFunctions::isDigit (text[0]))
        return {};
    return text;
}

bool isUnknownAnswer (const juce::String& text)
{
    return text.isEmpty() || text.startsWith ("Unknown");
}

juce::int64 leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr auto limit = std::numeric_limits<juce::int64>::max();
    juce::int64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = static_cast<juce::int64> (*p - '0');
        // The test runs before the multiplication: once value exceeds (limit - digit) / 10, value
        // * 10 + digit would pass limit, so value sticks at limit, and twenty nines give the int64
        // maximum.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

NewerVersion compareWithRunning (const juce::String& stored, const juce::String& running)
{
    NewerVersion result { false, running };
    if (stored.isEmpty())
        return result;

    const auto storedParts = juce::StringArray::fromTokens (stored, ".", {});
    const auto runningParts = juce::StringArray::fromTokens (running, ".", {});

    for (int i = 0; i < storedParts.size(); ++i)
    {
        const auto s = leadingInteger (storedParts[i]);
        // Only the stored parts drive the loop, so extra running components are ignored: stored
        // "1.2" against running "1.2.1" is no update.
        const auto r = leadingInteger (runningParts[i]);  // "" past the end: 0
        // The first differing component decides: "1.10" against "1.9" compares 10 with 9 and
        // reports an update carrying the stored text.
        if (s != r)
            return { s > r, stored };
    }
    return result;
}

juce::String composeAgeText (const juce::String& storedTime, juce::int64 nowMs)
{
    // A stored time later than now gives a negative elapsed value, which fails every unit's test
    // and reads as "just a moment ago".
    const auto elapsed = static_cast<float> (saturatingDifference (nowMs, leadingInteger (storedTime)));
    const juce::String prefix ("Searched for updates ");

    // For example, 90,000,000 ms is about 1.04 days and shows "1 day(s) ago"; 5,400,000 ms is 1.5
    // hours and shows 1 hour.
    if (const int days = truncToInt (elapsed / 86400000.0f); days >= 1)
        return prefix + juce::String (days) + " day(s) ago.";
    if (const int hours = truncToInt (elapsed / 3600000.0f); hours >= 1)
        return prefix + juce::String (hours) + " hour(s) ago.";
    if (const int minutes = truncToInt (elapsed / 60000.0f); minutes >= 1)
        return prefix + juce::String (minutes) + " minute(s) ago.";
    // Seconds are rounded, the larger units truncated.
    if (const int seconds = truncToInt (elapsed / 1000.0f + 0.5f); seconds >= 1)
        return prefix + juce::String (seconds) + " second(s) ago.";
    return prefix + "just a moment ago.";
}

UpdateStatus composeUpdateStatus (const juce::String& error, const juce::String& storedVersion,
                                  const juce::String& storedTime, bool updateAvailable, juce::int64 nowMs)
{
    if (error.isNotEmpty())
        return { "Can't check update, " + error + "\n", true, true };
    if (storedVersion.isEmpty())
        return { {}, std::nullopt, std::nullopt };
    if (storedTime.isEmpty())
        return { "Haven't searched for updates yet", true, false };
    if (updateAvailable)
        return { "A product update is available!\nPlease download version " + storedVersion, true, true };
    return { "Product is up to date.\n" + composeAgeText (storedTime, nowMs), true, false };
}

juce::String bannerText (const juce::String& latestVersion)
{
    return "Version " + latestVersion + " now available! Click here to open the product page.";
}

bool isBannerFrame (int frame)
{
    // With 200 frames per cycle, frames 100, 300, 500 and so on qualify.
    return frame >= 0 && frame % bannerCycleFrames == bannerFrameInCycle;
}

juce::String prepareVersionSettings (PresetStateManager& store)
{
    // On the first run of a different version, both the installed marker and the stored newest
    // version are reset to it, so a version stored before the change is no longer compared.
    if (readSetting (store, currentSection, "version") != runningVersion)
    {
        store.setSetting (currentSection, "version", runningVersion);
        store.setSetting (checkSection, "version", runningVersion);
    }

    const auto stored = readSetting (store, checkSection, "version");
    return stored != runningVersion ? stored : runningVersion;
}

NewerVersion checkForNewerVersion (PresetStateManager& store)
{
    return compareWithRunning (readSetting (store, checkSection, "version"));
}

bool recordAnswer (PresetStateManager& store, const juce::String& text, juce::int64 nowMs)
{
    // Empty and "Unknown" answers leave both version and time untouched, so the page keeps the
    // last good check.
    if (isUnknownAnswer (text))
        return false;
    store.setSetting (checkSection, "version", text);
    store.setSetting (checkSection, "time", juce::String (nowMs));
    return true;
}

UpdateStatus composeUpdateStatus (PresetStateManager& store, const juce::String& error,
                                  bool updateAvailable, juce::int64 nowMs)
{
    return composeUpdateStatus (error, readSetting (store, checkSection, "version"),
                                readSetting (store, checkSection, "time"), updateAvailable, nowMs);
}

bool takeBannerTurn (PresetStateManager& store, bool updateAvailable, bool showNotifications, juce::int64 nowMs)
{
    if (! updateAvailable || ! showNotifications)
        return false;

    // The settings file may have moved on under another instance: read it afresh.
    store.reloadSettingsIfChanged();
    const auto last = leadingInteger (readSetting (store, checkSection, "last_popup_time"));
    // The subtraction saturates, so a missing or unreadable stored time (read as 0) lets the
    // banner through. Exactly one day since the last banner does not yet count.
    if (saturatingDifference (nowMs, last) <= bannerIntervalMs)
        return false;

    store.setSetting (checkSection, "last_popup_time", juce::String (nowMs));
    return true;
}
} // namespace UpdateCheck
