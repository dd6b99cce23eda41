#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One entry of a folder as the system names it: the name's bytes, which need not
// be text, and what lies there (links not followed).
struct FolderItem
{
    enum class Kind { file, folder, link, other };  // other: a pipe, a device, a socket

    std::string name;
    bool plainText = false;  // NameBytes::isPlainText: may become a library string
    Kind kind = Kind::other;
};

// Lists a folder (a byte path) with opendir/readdir, without "." and "..", in the
// system's order. The library's listing turns every name into a string and
// overflows a buffer on a name that is not UTF-8; any folder that another program
// may write to is listed here. Nothing when the folder cannot be read whole.
std::optional<std::vector<FolderItem>> listFolder (const std::string& folder);

// The byte path of an item in a folder.
std::string childPath (const std::string& folder, const std::string& name);

// The file system as the local data manager uses it. The base class does the real
// work; tests derive from it to make one operation fail. None follows a symbolic
// link except where it says so. Paths inside the local data folder are byte paths
// (std::string), so that files whose names are not text are copied and deleted
// like any other.
class FileOperations
{
public:
    virtual ~FileOperations() = default;

    // The folder and its missing parents; true when it is a folder afterwards.
    virtual bool createDirectory (const juce::File& folder);
    // One folder at a byte path whose parent exists; true when it is a folder afterwards.
    virtual bool createFolder (const std::string& folder);
    // Copies a regular file's bytes, replacing the target; true when the copy is
    // complete. Anything else at from (a link, a pipe, a device) is not read and fails.
    virtual bool copyFile (const std::string& from, const std::string& to);
    // Deletes a file, a link (not its target) or a folder with its content, whatever
    // the names in it; true when nothing is left at the path.
    virtual bool deleteRecursively (const juce::File& item);
    virtual bool deleteFile (const juce::File& file);
    // rename(2): atomic; replaces a file, or moves a folder onto a path that is free.
    virtual bool rename (const juce::File& from, const juce::File& to);
    // A fresh (truncated) file; null when it cannot be opened.
    virtual std::unique_ptr<juce::OutputStream> openForWriting (const juce::File& file);

    // The folder when it exists, else its parent (the library's rule).
    virtual bool hasWriteAccess (const juce::File& item);
    // Adds the owner's write permission to the item and everything in it (links are
    // skipped); false when any change failed.
    virtual bool grantOwnerWrite (const juce::File& item);
    // File::create: missing parents are made; an existing file counts as created.
    virtual bool createEmptyFile (const juce::File& file);

    static FileOperations& real();
};
