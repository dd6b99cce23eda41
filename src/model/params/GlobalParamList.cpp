/*
 * Builds the shared settings list, loads it from its file and tracks the file's modification time,
 * so that saves made by other instances can be picked up. save and reloadIfChanged refresh the
 * stored time after each write or load. checkForReload limits reloadIfChanged to once per second
 * of the caller's clock.
 */
#include "model/params/GlobalParamList.h"

#include "model/params/DiscreteParameter.h"
#include "model/params/SettingsXml.h"

GlobalParamList::GlobalParamList() : ParamList (numSettings)
{
    // Drawn anew by every instance; it survives only when the file holds no id yet.
    juce::Random random;
    random.setSeedRandomly();
    // nextInt(100000000) gives 0 to 99999999, which lies within the id setting's range of 0 to
    // 100000000.
    const int drawnId = random.nextInt (100000000);

    auto setting = [this] (int index, const char* key, int minimum, int maximum, int defaultValue, const char* texts) {
        setParameter (index, new DiscreteParameter (key, {}, {}, minimum, maximum, defaultValue, texts, 0));
    };
    setting (sliderMode, "sliderMode", 0, 1, 0, "velocity|linear");
    setting (mouseSensitivity, "mouseSensitivity", 1, 200, 100, "");
    setting (useOpenGL, "useOpenGL", 0, 1, 0, "no|yes");
    setting (checkForUpdate, "checkForUpdate", 0, 1, 0, "no|yes");
    setting (showUpdateNotifications, "showUpdateNotifications", 0, 1, 0, "no|yes");
    setting (cacheAnalyzedAudioFiles, "cacheAnalyzedAudioFiles", 0, 1, 0, "no|yes");
    setting (id, "id", 0, 100000000, drawnId, "");

    for (int i = 0; i < getCount(); ++i)
        if (getParameter (i).getNumSteps() == 0)
            getParameter (i).buildDefaultRuler();

    // filePath is set only after this load, and until then readFileTime returns 0.
    loadFromFile (fileName);
    filePath = getLocalDataPath (fileName);
    fileTime = readFileTime();
}

juce::int64 GlobalParamList::readFileTime() const
{
    if (filePath.isEmpty())
        return 0;
    return SettingsXml::getModificationMillis (juce::File (filePath));
}

bool GlobalParamList::save()
{
    const bool ok = saveToFile (fileName);
    if (ok)
        fileTime = readFileTime();
    return ok;
}

bool GlobalParamList::reloadIfChanged()
{
    if (readFileTime() == fileTime)
        return false;

    loadFromFile (fileName);
    fileTime = readFileTime();
    return true;
}

bool GlobalParamList::checkForReload (juce::int64 nowMillis)
{
    // With lastCheckTime 5000, a call at 5999 returns false without touching the file, while a
    // call at 6000 checks it.
    if (nowMillis - lastCheckTime < 1000)
        return false;
    lastCheckTime = nowMillis;
    return reloadIfChanged();
}
