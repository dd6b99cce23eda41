#pragma once

#include <string>
#include <utility>

// Standalone settings files that the product's reader accepts and the
// library's properties file does not load: at its next save the library wrote
// its defaults over them. The library's first pass looks for the root's tag in
// the first 8192 bytes only. Each holds the value "a" = "1" where it holds
// values.
namespace vqx::test
{
inline const std::string plainValue = "<VALUE name=\"a\" val=\"1\"/>";
inline const std::string plainSettings = "<PROPERTIES>" + plainValue + "</PROPERTIES>";

// A root whose one attribute runs to `character`, which starts at byte `at`.
inline std::string rootWithCharacterAt (int at, const std::string& character)
{
    const std::string start = "<PROPERTIES a=\"";
    return start + std::string ((size_t) at - start.size(), 'x') + character + "\"/>";
}

inline const std::string euro = "\xE2\x82\xAC", lastPlane = "\xF4\x8F\xBF\xBD";

inline const std::pair<const char*, std::string> settingsTheLibraryDoesNotLoad[] = {
    { "an instruction before the root past the first pass",
      "<?p " + std::string (8190, 'x') + "?>" + plainSettings },
    { "blank lines before the root past the first pass", std::string (8192, '\n') + plainSettings },
    { "the root's attribute name past the first pass",
      "<PROPERTIES " + std::string (8180, 'a') + "=\"1\">" + plainValue + "</PROPERTIES>" },
    { "the root's attribute value past the first pass",
      "<PROPERTIES a=\"" + std::string (8177, 'x') + "\">" + plainValue + "</PROPERTIES>" },
    { "a combining mark in a tag name", "<PROPERTIES>" + plainValue + "<V\xCC\xBB/></PROPERTIES>" },
    { "a combining mark in an attribute name", "<PROPERTIES>" + plainValue + "<V l\xCC\xBB=\"\"/></PROPERTIES>" },
    { "two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + plainSettings },
    { "a blank before the byte order mark", " \xEF\xBB\xBF" + plainSettings },
    // A character the first pass cuts, and one that ends at its last byte.
    { "a 3-byte character cut by the first pass", rootWithCharacterAt (8191, euro) },
    { "a 4-byte character cut by the first pass after 2 bytes", rootWithCharacterAt (8190, lastPlane) },
    { "a 4-byte character cut by the first pass after 1 byte", rootWithCharacterAt (8191, lastPlane) },
    { "a 3-byte character ending with the first pass", rootWithCharacterAt (8189, euro) },
};
} // namespace vqx::test
