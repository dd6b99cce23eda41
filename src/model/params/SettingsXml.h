#pragma once

#include "model/params/RegularFileInputStream.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// The file format shared by every settings and preset file: UTF-8 XML with the
// standard header, lines wrapped at 255 and "\r\n" line ends. A file is written
// to a temporary file next to the target that then replaces it, so a reader sees
// the old or the new file and a failed save loses nothing.
namespace SettingsXml
{
// Files above this size count as damaged.
constexpr juce::int64 maxFileSize = 16 * 1024 * 1024;

// Elements nested deeper than this count as too deep: the trees the readers
// build are walked, copied and freed by the library with one call per level.
constexpr int maxNestingDepth = 256;

// Nodes (elements, attributes and text nodes) one text may hold: over thirty
// times what any file or state of ours holds (a full undo ring and every preset
// come to some 15,000), and few enough that reading any text within
// maxFileSize takes well below 256 MB (a node costs up to some 110 bytes; the
// rest is the text in up to four forms on its way into the tree).
constexpr size_t maxMarkupNodes = 500000;

enum class MarkupCheck
{
    ok,        // read: a tree no deeper than the bound
    tooDeep,   // beyond the reader's bounds: nested deeper, a DOCTYPE (whose
               // entities could expand without end), or more nodes, attributes
               // or names than any file of ours holds
    malformed  // not well-formed XML: nothing is read
};

struct ParsedMarkup
{
    MarkupCheck check = MarkupCheck::malformed;
    std::unique_ptr<juce::XmlElement> root; // set only when check is ok
};

// The one reader of XML text from outside the program (built on expat), on
// UTF-8 bytes: linear in their length, with no recursion, and in memory
// bounded by maxMarkupNodes. Blank text between elements is dropped, comments
// are left out, a CDATA section is a text node of its own, and whatever follows
// the root element is not read. Whatever the library's writer writes reads back
// as it was written, references to characters XML has no place for included.
ParsedMarkup readMarkup (const char* utf8, size_t size, int maxDepth = maxNestingDepth,
                         size_t maxNodes = maxMarkupNodes);

// The verdict of readMarkup on text.
MarkupCheck checkMarkup (const juce::String& text, int maxDepth = maxNestingDepth);

// The text format of every settings file (created once, shared by all writers).
const juce::XmlElement::TextFormat& getTextFormat();

enum class ReadStatus
{
    ok,
    missing, // no such file, no regular file (a pipe, a folder, a device), or one set aside (see readFile)
    damaged  // unreadable, too large, not UTF-8 or not well-formed XML
};

struct ReadResult
{
    ReadStatus status = ReadStatus::missing;
    std::unique_ptr<juce::XmlElement> root; // set only when status is ok
    FileIdentity identity;                  // what was read, for setAside (kind none: nothing was there)
};

// A file whose markup is tooDeep is beyond what any of the product's readers
// may hold, so it is renamed "<name>.unreadable" (or a free variant of that) and
// reads as missing: its place takes the defaults, and the renaming is recorded
// for the editor to tell the user once. When it cannot be renamed it stays as
// a damaged file. With bytesRead given, a file that reads ok leaves there the
// bytes its tree was read from.
ReadResult readFile (const juce::File& file, juce::MemoryBlock* bytesRead = nullptr);

// Parses XML text held in memory with the same checks as readFile.
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

// The check readFile makes of a file's bytes: malformed when they are more than
// maxFileSize, empty, not UTF-8 or hold a zero byte, as no reader parses them.
MarkupCheck checkFileBytes (const juce::MemoryBlock& bytes);

// Files set aside and not yet told, oldest first; their notices are taken
// with them. Any thread.
struct SetAsideFile
{
    juce::File original, aside;
};
std::vector<SetAsideFile> takeSetAsideFiles();

// The renaming of readFile: true when the file that was read (the identity a
// read gave) now lives under the new name and no longer under its own. Several
// processes may set the same file aside at once: the renaming never replaces
// a file, a name taken meanwhile is passed for the next free one, and a file
// another process has put in the place of the one read is left where it is.
bool setAside (const juce::File& file, const FileIdentity& read);

// For tests only: called by setAside with the free name it chose, before the
// file takes it. Null in the product.
extern void (*beforeSetAsideTakesName) (const juce::File& aside);

// What the user is to be told of the settings files: a file set aside, or a
// write refused as its text would be too large to read again. A notice stays
// pending until an editor has shown it on screen (a host may create and
// destroy editors it never shows). Any thread.
struct Notice
{
    enum class Kind
    {
        setAside,
        writeRefused
    };

    Kind kind = Kind::setAside;
    juce::File original;
    juce::File aside; // for setAside
    juce::int64 id = 0;
};
std::vector<Notice> pendingNotices();
// Removes the given notices (by id) from the pending ones.
void acknowledgeNotices (const std::vector<Notice>& shown);
// Records a refused write; one notice per file while it is pending.
void noteWriteRefused (const juce::File& target);

// The whole document as it would be written to a file.
juce::String toText (const juce::XmlElement& root);

// Writes root to target through a temporary file. False, with target untouched,
// when anything fails. Whatever is written reads again: a text over
// maxFileSize is refused (and noted for the user). A target that does not read
// is set aside before it is replaced, as readFile sets aside one too deep.
// With tooLarge given, it tells whether the text was refused for its size.
bool writeFile (const juce::XmlElement& root, const juce::File& target, bool* tooLarge = nullptr);

// Tags compare ignoring case; attribute names compare exactly.
bool hasTag (const juce::XmlElement& element, juce::StringRef tag);
juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tag);

// Modification time in milliseconds since 1970 (with the sub-second part), 0
// when the file does not exist or the time cannot be read.
juce::int64 getModificationMillis (const juce::File& file);
} // namespace SettingsXml

// The maker's local data folder: "Varnesk Labs" in the user's application-data
// folder, and with a non-empty name the path of that entry inside it.
juce::String getLocalDataPath (const juce::String& name);
juce::File getLocalDataFolder();
