#pragma once

#include <string>

namespace vqx::test
{
// The UTF-8 bytes of one code point, written by hand so that a test of a reader
// never trusts the code it tests (surrogates are encoded like any other value).
inline std::string utf8Bytes (char32_t c)
{
    const auto cp = static_cast<unsigned long> (c);
    std::string s;
    if (cp < 0x80)
        s += static_cast<char> (cp);
    else if (cp < 0x800)
        s += { static_cast<char> (0xc0 | (cp >> 6)), static_cast<char> (0x80 | (cp & 0x3f)) };
    else if (cp < 0x10000)
        s += { static_cast<char> (0xe0 | (cp >> 12)), static_cast<char> (0x80 | ((cp >> 6) & 0x3f)),
               static_cast<char> (0x80 | (cp & 0x3f)) };
    else
        s += { static_cast<char> (0xf0 | (cp >> 18)), static_cast<char> (0x80 | ((cp >> 12) & 0x3f)),
               static_cast<char> (0x80 | ((cp >> 6) & 0x3f)), static_cast<char> (0x80 | (cp & 0x3f)) };
    return s;
}
} // namespace vqx::test
