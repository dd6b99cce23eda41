#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The file system as the local data manager uses it. The base class does the real
// work; tests derive from it to make one operation fail. None follows a symbolic
// link except where it says so.
class FileOperations
{
public:
    virtual ~FileOperations() = default;

    // The folder and its missing parents; true when it is a folder afterwards.
    virtual bool createDirectory (const juce::File& folder);
    // Copies a regular file's bytes, replacing the target; true when the copy is
    // complete. Anything else at from (a pipe, a device) is not read and fails.
    virtual bool copyFile (const juce::File& from, const juce::File& to);
    // A regular file itself, not a link, a folder, a pipe or a device.
    virtual bool isRegularFile (const juce::File& item);
    // Deletes a file, a link (not its target) or a folder with its content; true when
    // nothing is left at the path.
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
