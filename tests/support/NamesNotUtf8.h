#pragma once

#include <string>
#include <utility>

namespace vqx::test
{
// File names as other systems and archives leave them, none well-formed UTF-8:
// each made the library's strings or listings overrun a buffer.
inline const std::pair<const char*, std::string> namesNotUtf8[] = {
    { "a lone continuation byte first", "\x80" + std::string (200, 'A') + ".zip" },
    { "a cut sequence and a stray continuation byte", std::string (62, 'n') + "\xE0" + std::string (14, 'n') + "f\xB3I" },
    { "Latin-1, as older archives leave it", "D\xE9j\xE0 vu - sauvegarde.zip" },
    { "a Latin-1 letter before the dot", "voil\xE0.zip" },
    { "a lone continuation byte", "a\xBF" "b.zip" },
    { "a sequence cut off at the end", "cut euro \xE2\x82" },
    { "an overlong sequence", "over\xC1\x81long\xE0\x80\x81.zip" },
    { "an encoded surrogate", "half \xED\xA0\x80 pair.zip" },
    { "past the last plane", "\xF4\x90\x80\x80 and \xF8\x88\x80\x80\x80.zip" },
    { "bytes no sequence starts with", "\xFE\xFF.zip" },
};
} // namespace vqx::test
