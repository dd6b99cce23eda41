#include "settings/AccountNames.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace
{
// Runs use (entry) on the passwd entry of uid; false when there is none.
template <typename Use>
bool withPasswdEntry (uid_t uid, Use&& use)
{
    long size = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer (static_cast<size_t> (size > 0 ? size : 16384));
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r (uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return false;
    use (*found);
    return true;
}

std::optional<juce::String> accountNameOf (uid_t uid)
{
    std::optional<juce::String> name;
    withPasswdEntry (uid, [&] (const passwd& p)
    {
        if (p.pw_name != nullptr && *p.pw_name != 0)
            name = juce::String::fromUTF8 (p.pw_name);
    });
    return name;
}
} // namespace

juce::String fullNameFromPasswd (const char* gecos, const char* accountName)
{
    const auto full = juce::String::fromUTF8 (gecos != nullptr ? gecos : "").upToFirstOccurrenceOf (",", false, false);
    if (full.isNotEmpty())
        return full;
    return juce::String::fromUTF8 (accountName != nullptr ? accountName : "");
}

juce::String AccountDirectory::currentFullName()
{
    juce::String name;
    withPasswdEntry (::getuid(), [&] (const passwd& p) { name = fullNameFromPasswd (p.pw_gecos, p.pw_name); });
    return name;
}

std::optional<juce::String> AccountDirectory::currentAccountName()
{
    return accountNameOf (::getuid());
}

std::optional<juce::String> AccountDirectory::ownerAccountName (const juce::File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;
    return accountNameOf (info.st_uid);
}

AccountDirectory& AccountDirectory::real()
{
    static AccountDirectory directory;
    return directory;
}
