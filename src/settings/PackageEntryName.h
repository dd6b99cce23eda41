#pragma once

#include <string_view>

// The one rule for a file's name in a local data package: its path relative to the
// local data folder, "/" between folder names. The export leaves out a file whose
// name breaks it and the import refuses a package holding one, so that every
// package written imports again to the same files.
//
// Pure; any thread; never allocates.
namespace PackageEntryName
{
// Plain text (NameBytes::isPlainText), split at "/" into names that are not empty,
// not "." nor "..", and hold no backslash: other systems' archives and extractors
// take a backslash for a separator, so the name would not come back as one file.
// A leading "~" is an ordinary name here, not a home folder.
bool isStorable (std::string_view path) noexcept;
} // namespace PackageEntryName
