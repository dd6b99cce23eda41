#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

// Checks bytes from outside the program (file names from folders and choosers,
// archive entry names, environment values, command-line arguments) before they
// become a juce::String or a juce::File. The library takes any bytes for UTF-8 and
// misreads the rest: a lone continuation byte reads as an ASCII character (0xAF as
// '/'), a cut sequence swallows the bytes after it, a name's end can be read past.
// Its own check (CharPointer_UTF8::isValidString) passes overlong and cut sequences.
//
// Pure functions; any thread; they never allocate except to return a string.
namespace NameBytes
{
// Well-formed UTF-8 as RFC 3629 defines it: no overlong or cut sequence, no
// surrogate, nothing above U+10FFFF. A NUL byte makes the bytes no text.
bool isUtf8 (std::string_view bytes) noexcept;

// UTF-8 with no control character (U+0000 ... U+001F, U+007F ... U+009F): safe to
// hand the library and to store in a file that names files.
bool isPlainText (std::string_view bytes) noexcept;

// The bytes as a library string when they are plain text.
std::optional<juce::String> toString (std::string_view bytes);

// For messages: plain text stays as it is; every byte of anything else is shown
// as \xNN, so that the user can find the file.
juce::String printable (std::string_view bytes);

// Whether the home folder the library takes for "~" (HOME, or the passwd entry's
// when HOME is not set) is plain text. The library reads it unchecked: a stray byte
// reads as '/' or cuts the path short, which names another folder.
bool homeIsText();
} // namespace NameBytes
