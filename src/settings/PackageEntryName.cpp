/*
 * Accepts a name only if it is plain text and every '/'-separated part passes the per-part checks.
 */
#include "settings/PackageEntryName.h"

#include "model/params/NameBytes.h"

namespace PackageEntryName
{
bool isStorable (std::string_view path) noexcept
{
    if (! NameBytes::isPlainText (path))
        return false;

    for (;;)
    {
        const auto slash = path.find ('/');
        const auto name = path.substr (0, slash);
        // Empty parts come from a leading, trailing or doubled slash, as in "a//b".
        if (name.empty() || name == "." || name == ".." || name.find ('\\') != std::string_view::npos)
            return false;
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix (slash + 1);
    }
}
} // namespace PackageEntryName
