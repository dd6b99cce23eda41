/*
 * Checks the update-check helpers as pure functions and then against a settings store. The pure
 * tests cover comparing a stored version with the running one, the age and status texts, cleaning
 * a server answer, the request URL and which frames may show the banner. The store tests keep
 * versions and times under the "current_version" and "last_update_check" sections. The fixture
 * releases the shared settings document and deletes the local data folder before and after each
 * test, so every store starts empty. Two stores opened on the same file name share that file,
 * which the banner test relies on.
 */
#include "settings/UpdateCheck.h"

#include "model/params/ParamManager.h"
#include "model/params/SettingsXml.h"
#include "model/preset_store/PresetStateManager.h"
#include "model/preset_store/SettingsStore.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::int64 now = 1765700000000;  // a December 2025 afternoon, in ms since 1970
// The banner interval serves as "a day" here: the age and banner tests count days in this unit.
constexpr juce::int64 day = UpdateCheck::bannerIntervalMs;

// Passes an empty default, so a key that was never written reads back as an empty string.
juce::String readSetting (PresetStateManager& store, const juce::String& section, const juce::String& key)
{
    juce::String value;
    store.getSetting (section, key, {}, value);
    return value;
}

class UpdateCheckStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Releases the document held by the settings store before the folder is deleted, so the
        // next store reads a fresh file instead of the cached one.
        SettingsStore::releaseDocument();
        juce::File (getLocalDataPath ({})).deleteRecursively();
    }
    void TearDown() override { SettingsStore::releaseDocument(); }

    static std::unique_ptr<PresetStateManager> makeStore()
    {
        // Every store is opened on the same file name, so two stores made in one test read and
        // write the same settings.
        return std::make_unique<PresetStateManager> (buildParameterTable().release(), "VQX Gravik.conf");
    }
};
} // namespace

TEST (UpdateCheck, StoredVersionsCompareComponentByComponentWithTheRunningOne)
{
    ASSERT_EQ (UpdateCheck::runningVersion, "1.0.5");
    struct Case
    {
        const char* stored;
        bool available;
        const char* latest;
    };
    for (const auto& c : { Case { "1.0.10", true, "1.0.10" }, Case { "1.1", true, "1.1" }, Case { "1.0.5.1", true, "1.0.5.1" },
                           Case { " 2.0", true, " 2.0" }, Case { "1.0", false, "1.0.5" }, Case { "0.9.9", false, "0.9.9" },
                           Case { "1.0.5b", false, "1.0.5" }, Case { "x2.0", false, "x2.0" }, Case { "", false, "1.0.5" },
                           Case { "1.0.5", false, "1.0.5" }, Case { "1..9", true, "1..9" }, Case { "1..2", false, "1..2" }, Case { "+1.0.6", true, "+1.0.6" },
                           Case { "99999999999999999999.0", true, "99999999999999999999.0" } })
    {
        const auto result = UpdateCheck::compareWithRunning (c.stored);
        EXPECT_EQ (result.updateAvailable, c.available) << c.stored;
        EXPECT_EQ (result.latestVersion, c.latest) << c.stored;
    }
}

// Seconds are rounded and larger units truncated: 59999 ms gives 60 seconds, while 3599999 ms
// gives 59 minutes, not 60. Under half a second (400 ms), or a time in the future, reads as "just
// a moment". A leading space and trailing text around the number are ignored.
TEST (UpdateCheck, AgeTextRoundsSecondsAndTruncatesTheLargerUnits)
{
    struct Case
    {
        juce::String stored;
        const char* text;
    };
    for (const auto& c : { Case { juce::String (now - 59999), "Searched for updates 60 second(s) ago." },
                           Case { juce::String (now - 60000), "Searched for updates 1 minute(s) ago." },
                           Case { juce::String (now - 3599999), "Searched for updates 59 minute(s) ago." },
                           Case { juce::String (now - 3600000), "Searched for updates 1 hour(s) ago." },
                           Case { juce::String (now - 3 * day - 5), "Searched for updates 3 day(s) ago." },
                           Case { juce::String (now - 500), "Searched for updates 1 second(s) ago." },
                           Case { juce::String (now - 400), "Searched for updates just a moment ago." },
                           Case { juce::String (now + 5000), "Searched for updates just a moment ago." },
                           Case { " " + juce::String (now - 60000) + "garbage", "Searched for updates 1 minute(s) ago." } })
        EXPECT_EQ (UpdateCheck::composeAgeText (c.stored, now), c.text) << c.stored;

    // Not a number: counts as 0, so days since 1970.
    EXPECT_EQ (UpdateCheck::composeAgeText ("yesterday", now), "Searched for updates 20436 day(s) ago.");
    // Extremes saturate instead of overflowing.
    EXPECT_EQ (UpdateCheck::composeAgeText ("-9223372036854775808", now).fromLastOccurrenceOf (" ", false, false), "ago.");
    // The largest stored time lies after now, so it reads as the future.
    EXPECT_EQ (UpdateCheck::composeAgeText ("9223372036854775807", now), "Searched for updates just a moment ago.");
}

// An error takes precedence over everything else, and both buttons stay enabled. With no stored
// version, the text is empty and neither button state is set. With a stored version, the check
// button is on and download follows availability. The up-to-date age comes from t: 120000 ms
// before now, which reads as 2 minutes.
TEST (UpdateCheck, StatusRowsFollowErrorStoredStateAndAvailability)
{
    const auto t = juce::String (now - 120000);
    struct Case
    {
        const char* name;
        juce::String error, version, time;
        bool available;
        const char* text;
        std::optional<bool> check, download;
    };
    const Case cases[] = {
        { "error first", "http error status: 0", "1.0.6", t, true, "Can't check update, http error status: 0\n", true, true },
        { "no stored version", "", "", t, true, "", std::nullopt, std::nullopt },
        { "never searched", "", "1.0.5", "", false, "Haven't searched for updates yet", true, false },
        { "available", "", "1.0.6", t, true, "A product update is available!\nPlease download version 1.0.6", true, true },
        { "up to date", "", "1.0.5", t, false, "Product is up to date.\nSearched for updates 2 minute(s) ago.", true, false },
    };
    for (const auto& c : cases)
    {
        const auto s = UpdateCheck::composeUpdateStatus (c.error, c.version, c.time, c.available, now);
        EXPECT_EQ (s.text, c.text) << c.name;
        EXPECT_EQ (s.checkEnabled, c.check) << c.name;
        EXPECT_EQ (s.downloadEnabled, c.download) << c.name;
    }
}

// Whitespace, including "\r\n" and a tab, is trimmed first. The rest is kept only if it starts
// with a digit or with "Unknown" spelled with a capital U. Markup, a "v" prefix and lowercase
// "unknown" all yield an empty string.
TEST (UpdateCheck, AnswersAreTrimmedAndMustBeginWithADigitUnlessUnknown)
{
    struct Case
    {
        const char* body;
        const char* kept;
    };
    for (const auto& c : { Case { " 1.0.6\r\n", "1.0.6" }, Case { "Unknown product", "Unknown product" },
                           Case { "  Unknown", "Unknown" }, Case { "<html>1.0.6</html>", "" }, Case { "", "" },
                           Case { "v1.0.6", "" }, Case { "\t2", "2" }, Case { "unknown", "" } })
        EXPECT_EQ (UpdateCheck::cleanVersionAnswer (c.body), c.kept) << c.body;

    // An empty answer counts as unknown too.
    EXPECT_TRUE (UpdateCheck::isUnknownAnswer (""));
    EXPECT_TRUE (UpdateCheck::isUnknownAnswer ("Unknown product"));
    EXPECT_FALSE (UpdateCheck::isUnknownAnswer ("1.0.6"));
}

// The base URL gives the same request with or without a trailing slash, and the space in the
// display name is encoded as %20.
TEST (UpdateCheck, TheRequestAsksForTheProductByItsDisplayName)
{
    for (const auto& base : { "https://versions.example/", "https://versions.example" })
        EXPECT_EQ (UpdateCheck::versionRequestUrl (base).toString (true), "https://versions.example/api/version.php?p=VQX%20Gravik");

    EXPECT_TRUE (UpdateCheck::versionEndpoint().startsWith ("https://"));
    EXPECT_TRUE (UpdateCheck::versionEndpoint().contains (".invalid"));
    EXPECT_TRUE (UpdateCheck::productPage().startsWith ("https://"));
}

// Only frames 100, 300, 500 and so on of each 200-frame cycle show the banner. Frames 0 and 200
// and negative frames do not.
TEST (UpdateCheck, TheBannerComesOnFrameHundredOfEachCycle)
{
    for (const auto& [frame, banner] : { std::pair { 0, false }, { 99, false }, { 100, true }, { 101, false },
                                         { 300, true }, { 500, true }, { 200, false }, { -100, false } })
        EXPECT_EQ (UpdateCheck::isBannerFrame (frame), banner) << frame;
    EXPECT_EQ (UpdateCheck::bannerText ("1.0.6"), "Version 1.0.6 now available! Click here to open the product page.");
}

// The first call writes the running version under both keys. A newer stored latest version is
// returned as it stands. Once current_version holds a different version (here 1.0.4), the stored
// latest version is reset to the running one.
TEST_F (UpdateCheckStore, ANewlyInstalledVersionResetsTheStoredNewestVersion)
{
    auto store = makeStore();
    EXPECT_EQ (UpdateCheck::prepareVersionSettings (*store), "1.0.5");
    EXPECT_EQ (readSetting (*store, "current_version", "version"), "1.0.5");
    EXPECT_EQ (readSetting (*store, "last_update_check", "version"), "1.0.5");

    store->setSetting ("last_update_check", "version", "1.0.9");
    EXPECT_EQ (UpdateCheck::prepareVersionSettings (*store), "1.0.9");

    store->setSetting ("current_version", "version", "1.0.4");
    EXPECT_EQ (UpdateCheck::prepareVersionSettings (*store), "1.0.5");
    EXPECT_EQ (readSetting (*store, "last_update_check", "version"), "1.0.5");
}

// An "Unknown" answer writes nothing, so the time stays empty and the status still says no search
// has been made.
TEST_F (UpdateCheckStore, AnAnswerIsStoredWithItsTimeUnlessUnknown)
{
    auto store = makeStore();
    UpdateCheck::prepareVersionSettings (*store);

    EXPECT_FALSE (UpdateCheck::recordAnswer (*store, "Unknown product", now));
    EXPECT_EQ (readSetting (*store, "last_update_check", "time"), "");
    EXPECT_EQ (UpdateCheck::composeUpdateStatus (*store, {}, false, now).text, "Haven't searched for updates yet");

    // A version answer is stored together with the time passed in, as milliseconds written as
    // text.
    EXPECT_TRUE (UpdateCheck::recordAnswer (*store, "1.0.6", now - 1000));
    EXPECT_EQ (readSetting (*store, "last_update_check", "version"), "1.0.6");
    EXPECT_EQ (readSetting (*store, "last_update_check", "time"), juce::String (now - 1000));

    const auto newer = UpdateCheck::checkForNewerVersion (*store);
    EXPECT_TRUE (newer.updateAvailable);
    EXPECT_EQ (newer.latestVersion, "1.0.6");
    EXPECT_EQ (UpdateCheck::composeUpdateStatus (*store, {}, newer.updateAvailable, now).text,
               "A product update is available!\nPlease download version 1.0.6");
}

// Each pass walks frames 0 to 999, which gives 5 banner frames times 2 stores, so 10 tries. Only
// the first try wins, because it writes last_popup_time to the shared file and the other store
// reads it there.
TEST_F (UpdateCheckStore, TwoEditorsShowTheBannerAtMostOnceADay)
{
    auto first = makeStore();
    auto second = makeStore();

    // Two editors step their frames side by side, both with an update to announce.
    const auto bannersDuring = [&] (juce::int64 at)
    {
        int shown = 0;
        for (int frame = 0; frame < 1000; ++frame)
            for (auto* store : { first.get(), second.get() })
                if (UpdateCheck::isBannerFrame (frame) && UpdateCheck::takeBannerTurn (*store, true, true, at))
                    ++shown;
        return shown;
    };

    EXPECT_EQ (bannersDuring (now), 1);
    EXPECT_EQ (readSetting (*second, "last_update_check", "last_popup_time"), juce::String (now));
    // At exactly one day later the turn is still refused; it opens only 1 ms past the day.
    EXPECT_EQ (bannersDuring (now + day), 0);       // not yet: strictly more than a day
    EXPECT_EQ (bannersDuring (now + day + 1), 1);

    // Without an update to announce, or with notifications off, no turn is taken even long after
    // the last banner.
    EXPECT_FALSE (UpdateCheck::takeBannerTurn (*first, false, true, now + 5 * day));  // nothing to announce
    EXPECT_FALSE (UpdateCheck::takeBannerTurn (*first, true, false, now + 5 * day));  // notifications off
}
