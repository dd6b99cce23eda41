/*
 * Runs the local data page's flows. Each public operation opens a chooser or box through
 * UserPrompts and carries on in a callback that holds a WeakReference to the manager and checks
 * flowMayGoOn, so a destroyed manager or a closed dialog ends the flow quietly. An import is
 * extracted into a staging folder beside the local data folder, checked, and only then swapped in
 * after a backup copy; an export writes a package and then clears the staging folder; a deletion
 * needs two confirmations. All file, prompt, launcher and account work goes through the injected
 * services, which default to the real ones.
 */
#include "settings/LocalDataManager.h"

#include "editor/platform/Launcher.h"
#include "model/params/NameBytes.h"
#include "model/params/SettingsXml.h"
#include "settings/AccountNames.h"
#include "settings/FileOperations.h"

namespace
{
const juce::String productTitle ("VQX Gravik");
const juce::String packagePattern ("*.zip");

// When the home path is not text, the choosers start at "/" instead.
juce::File desktop()
{
    // The library finds the desktop through the home folder, which it reads unchecked.
    return NameBytes::homeIsText() ? juce::File::getSpecialLocation (juce::File::userDesktopDirectory) : juce::File ("/");
}

// A file whose markup is beyond the reader's bounds would be set aside by every
// instance that reads it. Files already set aside as unreadable are never read.
// Only names that are text were extracted; anything else fails the check.
bool holdsNoTooDeepMarkup (const std::string& folder)
{
    using Kind = FolderItem::Kind;
    // A folder that cannot be listed fails the check, and the import reports invalid.
    const auto items = listFolder (folder);
    if (! items.has_value())
        return false;

    for (const auto& item : *items)
    {
        const auto path = childPath (folder, item.name);
        // A name that is not text fails the whole package rather than being skipped.
        if (! item.plainText)
            return false;
        if (item.kind == Kind::folder)
        {
            if (! holdsNoTooDeepMarkup (path))
                return false;
            continue;
        }
        // Links and other kinds are neither read nor followed.
        if (item.kind != Kind::file)
            continue;

        const auto file = juce::File::createFileWithoutCheckingPath (juce::String::fromUTF8 (path.data(), static_cast<int> (path.size())));
        // Files already marked unreadable or larger than SettingsXml::maxFileSize are not loaded
        // here and do not fail the check.
        if (file.getFileName().endsWith (".unreadable") || file.getSize() > SettingsXml::maxFileSize)
            continue;

        juce::MemoryBlock bytes;
        // A file that cannot be loaded fails the check, as does markup nested too deeply.
        if (! file.loadFileAsData (bytes) || SettingsXml::checkFileBytes (bytes) == SettingsXml::MarkupCheck::tooDeep)
            return false;
    }
    return true;
}

std::string bytePath (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// At most this many left-out files are named in the export's box.
constexpr int leftOutShown = 10;
} // namespace

// ownPrompts is declared before prompts, so it already exists when prompts binds to it; it is made
// only when no prompts service was given.
LocalDataManager::LocalDataManager (juce::Component* d, Services s, Limits l)
    : dialog (d),
      hadDialog (d != nullptr),
      ownPrompts (s.prompts == nullptr ? std::make_unique<JuceUserPrompts>() : nullptr),
      prompts (s.prompts != nullptr ? *s.prompts : *ownPrompts),
      launcher (s.launcher != nullptr ? *s.launcher : Launcher::getDefault()),
      files (s.files != nullptr ? *s.files : FileOperations::real()),
      accounts (s.accounts != nullptr ? *s.accounts : AccountDirectory::real()),
      limits (l)
{
}

LocalDataManager::~LocalDataManager() = default;

juce::File LocalDataManager::localDataFolder()
{
    return getLocalDataFolder();
}

juce::File LocalDataManager::stagingFolder()
{
    // For a local data folder named X this is the sibling X.temp, as backupFolder gives X.old.
    return localDataFolder().getSiblingFile (localDataFolder().getFileName() + ".temp");
}

juce::File LocalDataManager::backupFolder()
{
    return localDataFolder().getSiblingFile (localDataFolder().getFileName() + ".old");
}

// hadDialog tells a manager made without a dialog, whose flows always go on, from one whose dialog
// SafePointer has since become null.
bool LocalDataManager::flowMayGoOn() const
{
    // A flow whose dialog has closed ends quietly.
    return ! hadDialog || dialog != nullptr;
}

UserPrompts::Box LocalDataManager::box (UserPrompts::Icon icon, const juce::String& title, const juce::String& message,
                                        const juce::String& button, bool onDialog) const
{
    UserPrompts::Box b;
    b.icon = icon;
    b.title = title;
    b.message = message;
    b.button = button;
    // With onDialog false the box is centred on nothing; the deletion results and access-check
    // boxes use this.
    b.centredOn = onDialog ? dialog.getComponent() : nullptr;
    return b;
}

//==============================================================================
void LocalDataManager::importLocalData()
{
    juce::WeakReference<LocalDataManager> self (this);
    prompts.chooseFileToOpen ("Select local data package to be imported", desktop(), packagePattern,
                              [self] (const juce::File& package)
    {
        // An empty File means the chooser was cancelled.
        if (self == nullptr || ! self->flowMayGoOn() || package == juce::File())
            return;

        using Icon = UserPrompts::Icon;
        auto& m = *self;
        // Each result gets its own box; only a completed import names the backup folder.
        switch (m.importPackage (package))
        {
            case ImportResult::unreadable:
                m.prompts.showMessage (m.box (Icon::none, "Opening file failed", "Failed to unzip the provided file.", "Ok"), {});
                break;
            case ImportResult::invalid:
                m.prompts.showMessage (m.box (Icon::none, "Invalid local data package",
                                              "The file doesn't appear to be a valid local data package. Only packages "
                                              "created via the export function can be imported.", "Ok"), {});
                break;
            case ImportResult::replaceFailed:
                m.prompts.showMessage (m.box (Icon::warning, "Local data import failed",
                                              "The local data could not be replaced. Your previous local data has been kept.", "Ok"), {});
                break;
            case ImportResult::imported:
                m.prompts.showMessage (m.box (Icon::none, "Local data import complete",
                                              "The local data package has been imported. The previous local data is kept in \""
                                                  + backupFolder().getFileName() + "\".\n\nPlease close and reopen every open "
                                                  "plug-in of this maker, so that none of them writes its old settings back.",
                                              "Ok"), {});
                break;
        }
    });
}

LocalDataManager::ImportResult LocalDataManager::importPackage (const juce::File& package)
{
    const auto staging = stagingFolder();
    // Leftovers of an earlier run never merge into this import.
    if (! files.deleteRecursively (staging) || ! files.createDirectory (staging))
    {
        files.deleteRecursively (staging);
        return ImportResult::unreadable;
    }

    auto result = ImportResult::imported;
    // The steps run in order, extraction, top-level global.conf, markup depth, and the swap, so
    // the local data folder is touched only once every check has passed.
    if (! extractPackage (package, staging))
        result = ImportResult::unreadable;
    else if (! staging.getChildFile ("global.conf").existsAsFile() || ! holdsNoTooDeepMarkup (bytePath (staging)))
        result = ImportResult::invalid;
    else if (! swapInStagedFolder (staging))
        result = ImportResult::replaceFailed;

    // After a successful swap the staging folder has been renamed into place, so this only removes
    // what a failed step left behind.
    files.deleteRecursively (staging);
    return result;
}

bool LocalDataManager::copyTree (const std::string& from, const std::string& to)
{
    using Kind = FolderItem::Kind;
    const auto items = listFolder (from);
    // createFolder accepts an existing folder, so copying into an existing backup merges: files of
    // the same name are overwritten (copyFile truncates), others stay.
    if (! items.has_value() || ! files.createFolder (to))
        return false;

    // By byte paths: a name that is not text is copied like any other. Links are not
    // followed; pipes and devices hold no data of ours.
    for (const auto& item : *items)
    {
        const auto source = childPath (from, item.name), target = childPath (to, item.name);
        // The first failure stops the copy and leaves a partial target; links and other kinds are
        // skipped.
        if ((item.kind == Kind::folder && ! copyTree (source, target))
            || (item.kind == Kind::file && ! files.copyFile (source, target)))
            return false;
    }
    return true;
}

bool LocalDataManager::swapInStagedFolder (const juce::File& staging)
{
    const auto folder = localDataFolder();

    // With nothing at the path, not even a dangling link, there is nothing to back up: the parent
    // is made and the staged folder is renamed in.
    if (! folder.exists() && ! folder.isSymbolicLink())
        return files.createDirectory (folder.getParentDirectory()) && files.rename (staging, folder);

    // The old folder is moved aside only after its backup is complete, and removed
    // only after the staged one has taken its place.
    if (! copyTree (bytePath (folder), bytePath (backupFolder())))
        return false;

    // getNonexistentSibling picks a free name, so the aside never lands on one left by an earlier
    // run.
    const auto aside = folder.getSiblingFile (folder.getFileName() + ".replaced").getNonexistentSibling (false);
    if (! files.rename (folder, aside))
        return false;

    if (! files.rename (staging, folder))
    {
        // The old folder is moved back; if even that fails, the path is cleared and refilled from
        // the backup copy made above.
        if (! files.rename (aside, folder))
        {
            files.deleteRecursively (folder);
            copyTree (bytePath (backupFolder()), bytePath (folder));
        }
        return false;
    }

    // A failure to remove the aside folder is not reported; the import still counts as done.
    files.deleteRecursively (aside);
    return true;
}

//==============================================================================
void LocalDataManager::exportLocalData()
{
    // Checked before the chooser opens, so a folder without global.conf is never exported.
    if (! localDataFolder().getChildFile ("global.conf").existsAsFile())
    {
        prompts.showMessage (box (UserPrompts::Icon::none, "Can't find local data", "Error: Invalid local data structure.", "Ok"), {});
        return;
    }

    juce::WeakReference<LocalDataManager> self (this);
    prompts.chooseFileToSave ("File to be exported", desktop(), packagePattern, [self] (const juce::File& target)
    {
        if (self == nullptr || ! self->flowMayGoOn() || target == juce::File())
            return;

        auto& m = *self;
        juce::StringArray leftOut;
        const bool written = m.writePackage (target, &leftOut);
        // The staging folder is cleared after every export, whatever the outcome.
        m.files.deleteRecursively (stagingFolder());

        // A file whose name a package cannot hold (not text, or with a backslash)
        // stays out of it, and the user is told which, so that it can be renamed and exported.
        auto message = juce::String ("The local data package has been exported.");
        if (! leftOut.isEmpty())
        {
            message << "\n\nThese files were left out, because their names cannot be stored in a package:";
            // With 13 files left out, the first 10 are listed, then "... and 3 more."
            for (int i = 0; i < juce::jmin (leftOut.size(), leftOutShown); ++i)
                message << "\n" << leftOut[i];
            if (leftOut.size() > leftOutShown)
                message << "\n... and " << (leftOut.size() - leftOutShown) << " more.";
        }

        // The left-out names appear only in the success box; the failure box names only the
        // target.
        if (written)
            m.prompts.showMessage (m.box (UserPrompts::Icon::none, "Local data export complete", message, "Ok"), {});
        else
            m.prompts.showMessage (m.box (UserPrompts::Icon::warning, "Local data export failed",
                                          "The local data package could not be written to \"" + target.getFullPathName()
                                              + "\".", "Ok"), {});
    });
}

//==============================================================================
void LocalDataManager::deleteLocalData()
{
    using Icon = UserPrompts::Icon;
    // The first of two confirmations; nothing is deleted until both are answered yes.
    auto first = box (Icon::question, "Deletion of local data",
                      "You are about to delete all settings and presets associated with the user \""
                          + accounts.currentFullName() + "\".\n\nDo you really want to proceed?", "Yes");
    first.cancelButton = "Cancel";

    juce::WeakReference<LocalDataManager> self (this);
    prompts.askOkCancel (first, [self] (bool yes)
    {
        if (self == nullptr || ! self->flowMayGoOn() || ! yes)
            return;

        auto second = self->box (Icon::question, "Confirm deletion of local data", "You are absolutely sure?", "Yes, totally!");
        second.cancelButton = "Cancel";
        // The inner callback captures self again, so the manager and the dialog are checked once
        // more after the second box.
        self->prompts.askOkCancel (second, [self] (bool sure)
        {
            if (self == nullptr || ! self->flowMayGoOn() || ! sure)
                return;

            auto& m = *self;
            const auto folder = localDataFolder();
            // Success means nothing is left at the folder's path, including names that are not
            // text.
            if (m.files.deleteRecursively (folder))
                m.prompts.showMessage (m.box (Icon::none, "Local data deleted", "Local data has been deleted.", {}, false), {});
            else
                m.prompts.showMessage (m.box (Icon::warning, "Deleting local data failed",
                                              "Some of the local data could not be deleted from \"" + folder.getFullPathName()
                                                  + "\".", "Ok", false), {});
        });
    });
}

void LocalDataManager::showLocalDataFolder()
{
    const auto folder = localDataFolder();
    // Nothing happens when the folder is missing or is not a folder.
    if (folder.isDirectory())
        launcher.open (folder.getFullPathName());
}

//==============================================================================
bool LocalDataManager::writeTestPasses (const juce::File& folder)
{
    if (! files.hasWriteAccess (folder))
        files.grantOwnerWrite (folder);

    const auto test = folder.getChildFile (".tmp");
    if (! files.createEmptyFile (test))
        return false;
    // An existing .tmp also counts as created, and it is deleted too; a failure to delete is
    // ignored.
    files.deleteFile (test);
    return true;
}

void LocalDataManager::checkConfigFolderAccess()
{
    const auto folder = localDataFolder();
    if (writeTestPasses (folder))
        return;

    // Repairing another account's folder needs privileges this plug-in never asks for:
    // the user is told whose folder it is and what it should be.
    const auto owner = accounts.ownerAccountName (folder);
    const auto current = accounts.currentAccountName();
    // The ownership box appears only when both names are known and differ; after it is dismissed,
    // finishAccessCheck repeats the write test.
    if (owner.has_value() && current.has_value() && *owner != *current)
    {
        juce::WeakReference<LocalDataManager> self (this);
        prompts.showMessage (box (UserPrompts::Icon::warning, productTitle,
                                  "Warning: The config directory '" + folder.getFullPathName() + "' is currently owned by '"
                                      + *owner + "'. To function properly, the owner should be '" + *current + "'.",
                                  {}, false),
                             [self]
                             {
                                 if (self != nullptr && self->flowMayGoOn())
                                     self->finishAccessCheck();
                             });
        return;
    }

    // Without a known ownership mismatch, the second write test runs at once.
    finishAccessCheck();
}

void LocalDataManager::finishAccessCheck()
{
    const auto folder = localDataFolder();
    // The write test also tries again to grant the owner's write permission.
    if (writeTestPasses (folder))
        return;

    juce::WeakReference<LocalDataManager> self (this);
    prompts.showMessage (box (UserPrompts::Icon::warning, productTitle,
                              "Can't get write access to config directory: " + folder.getFullPathName() + "\n"
                                  + "Please verify the access rights for your computer user.",
                              "OK", false),
                         [self, folder]
                         {
                             // The folder is captured by value and opened only if it is still a
                             // folder when the box is dismissed.
                             if (self != nullptr && self->flowMayGoOn() && folder.isDirectory())
                                 self->launcher.open (folder.getFullPathName());
                         });
}
