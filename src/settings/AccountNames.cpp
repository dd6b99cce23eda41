#include "settings/AccountNames.h"

#include "model/params/NameBytes.h"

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
        // The passwd table holds bytes; a name that is not text is no name we can show.
        if (p.pw_name != nullptr && *p.pw_name != 0)
            if (auto text = NameBytes::toString (p.pw_name))
                name = std::move (text);
    });
    return name;
}
} // namespace

juce::String fullNameFromPasswd (const char* gecos, const char* accountName)
{
    // The user sets the comment (chfn); bytes that are not text count as none.
    const auto full = NameBytes::toString (gecos != nullptr ? gecos : "").value_or (juce::String())
                          .upToFirstOccurrenceOf (",", false, false);
    if (full.isNotEmpty())
        return full;
    return NameBytes::toString (accountName != nullptr ? accountName : "").value_or (juce::String());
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
