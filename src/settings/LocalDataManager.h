#pragma once

#include "settings/UserPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AccountDirectory;
class FileOperations;
class Launcher;

// What LocalDataManager works through; null members take the real ones.
struct LocalDataServices
{
    UserPrompts* prompts = nullptr;
    Launcher* launcher = nullptr;
    FileOperations* files = nullptr;
    AccountDirectory* accounts = nullptr;
};

// An archive beyond these is refused before anything is written. A file larger than
// a package within them can be is no package, and is refused before it is read.
struct LocalDataLimits
{
    int maxEntries = 10000;
    juce::int64 maxBytes = juce::int64 (256) * 1024 * 1024;          // declared, and written
    juce::int64 maxDirectoryBytes = juce::int64 (16) * 1024 * 1024;  // held in memory whole
};

// Export, import, deletion, display and write check of the maker's local data folder
// ("Varnesk Labs" in the user's configuration folder), for the settings dialog's
// "Local Data" page. Message thread only. Each operation is a flow of asynchronous
// boxes and choosers; when the manager (owned by the dialog) is gone before a box is
// answered, the flow ends there and touches nothing.
//
// Files: "Varnesk Labs.temp" beside the folder stages an import and never outlives
// one; "Varnesk Labs.old" receives a backup copy of the folder before an import
// replaces it (files of the same name are overwritten, others stay). Symbolic links
// are never followed: an export skips them, an import refuses archives that hold
// them, a deletion removes the link only. Folders are listed with the system's
// calls and files inside them handled by their byte paths: a name that is not text
// never reaches the library, the backup and the deletion take such a file like any
// other, and an export leaves it out and names it in its completion box, as it does
// any file whose name a package cannot hold (PackageEntryName).
//
// An import reloads nothing: instances that are running keep their settings in
// memory and may write them over the imported files later; the completion box says
// to reopen them.
class LocalDataManager
{
public:
    using Services = LocalDataServices;
    using Limits = LocalDataLimits;

    // dialog: the component the boxes are centred on (the settings dialog); it may be null.
    explicit LocalDataManager (juce::Component* dialog, Services services = {}, Limits limits = {});
    ~LocalDataManager();

    // The four buttons of the page, and the check run when the dialog opens.
    void importLocalData();
    void exportLocalData();
    void deleteLocalData();
    void showLocalDataFolder();
    void checkConfigFolderAccess();

    // The file work of import and export without boxes.
    enum class ImportResult
    {
        imported,
        unreadable,     // refused or failed extraction: nothing changed
        invalid,        // no top-level "global.conf", or a file nested too deeply: nothing changed
        replaceFailed   // the local data could not be replaced; it was kept or restored
    };
    ImportResult importPackage (const juce::File& package);
    // Writes the package through a temporary file that then replaces target; on
    // failure target is untouched and no partial file is left. A file whose path in
    // the folder a package cannot hold (PackageEntryName::isStorable: not text, or a
    // backslash) is left out and its path, bytes that are not text spelled \xNN,
    // added to leftOut: every package written imports again to the same files.
    bool writePackage (const juce::File& target, juce::StringArray* leftOut = nullptr);

    static juce::File localDataFolder();
    static juce::File stagingFolder();
    static juce::File backupFolder();

private:
    bool extractPackage (const juce::File& package, const juce::File& staging);
    bool copyTree (const std::string& from, const std::string& to);
    bool swapInStagedFolder (const juce::File& staging);
    void finishAccessCheck();
    bool writeTestPasses (const juce::File& folder);
    UserPrompts::Box box (UserPrompts::Icon icon, const juce::String& title, const juce::String& message,
                          const juce::String& button = {}, bool onDialog = true) const;
    bool flowMayGoOn() const;

    juce::Component::SafePointer<juce::Component> dialog;
    const bool hadDialog;
    std::unique_ptr<UserPrompts> ownPrompts;
    UserPrompts& prompts;
    Launcher& launcher;
    FileOperations& files;
    AccountDirectory& accounts;
    const Limits limits;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LocalDataManager)
    JUCE_DECLARE_NON_COPYABLE (LocalDataManager)
};
