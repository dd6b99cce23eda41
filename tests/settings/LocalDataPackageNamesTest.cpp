#include "LocalDataTestSupport.h"

#include "model/params/NameBytes.h"
#include "settings/PackageEntryName.h"
#include "support/Utf8Bytes.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

using namespace vqx::test;
using Result = LocalDataManager::ImportResult;

namespace
{
std::string utf8Text (std::initializer_list<char32_t> text)
{
    std::string s;
    for (const auto c : text)
        s += utf8Bytes (c);
    return s;
}

// Plain-text names from every plane: letters, a CJK-range point, the replacement
// character and both noncharacters at the plane's end.
std::vector<std::string> namesFromEveryPlane()
{
    std::vector<std::string> names;
    for (char32_t plane = 0; plane <= 16; ++plane)
    {
        std::string name;
        const char32_t lows[] = { 0x0100, 0x4e2d, 0xabcd, 0xfffd, 0xfffe, 0xffff };
        for (const auto low : lows)
            name += utf8Bytes (plane * 0x10000 + low);
        names.push_back (name + ".xml");
    }
    return names;
}

// The longest name the file system holds, 255 bytes, mostly of four-byte characters.
const std::string longest = [] {
    std::string s;
    while (s.size() + 4 <= 255 - 7)
        s += utf8Bytes (0x1f3b9);
    return s + std::string (255 - 4 - s.size(), 'n') + ".xml";
}();

std::string pathOf (const juce::File& f) { return f.getFullPathName().toStdString(); }

// Writes a file at a byte path below root, making its folders: the library reads a
// name starting with "~" as a home folder.
void writeBelow (const std::string& root, const std::string& relative, const std::string& bytes)
{
    for (auto slash = relative.find ('/'); slash != std::string::npos; slash = relative.find ('/', slash + 1))
        ASSERT_TRUE (FileOperations::real().createFolder (root + "/" + relative.substr (0, slash))) << relative;
    const int fd = ::open ((root + "/" + relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE (fd, 0) << relative;
    ASSERT_EQ (::write (fd, bytes.data(), bytes.size()), static_cast<ssize_t> (bytes.size()));
    ::close (fd);
}

// Where a name starting with "~" would land if it were read as a home folder.
std::vector<juce::File> homesReachedBy (const std::string& fileName)
{
    std::vector<juce::File> places { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fileName) };
    if (const auto* root = ::getpwnam ("root"))
        places.push_back (juce::File (juce::String (root->pw_dir)).getChildFile (fileName));
    return places;
}
} // namespace

TEST (PackageEntryName, HoldsOnlyPathsThatRestoreToTheSameFile)
{
    struct Case
    {
        std::string name;
        bool storable;
    };
    const Case cases[] = {
        { "global.conf", true },
        { "presets/a b/c.xml", true },
        { "~x.xml", true },  // a leading "~" is an ordinary name
        { "~", true },
        { "~/x", true },
        { "~root/x", true },
        { "sub/~x.xml", true },
        { ".hidden.xml", true },
        { "sub/.x", true },
        { "..x/x..", true },
        { "a./b.", true },
        { longest, true },
        { utf8Text ({ 0x0301, 0x05e9, 0x202e, 0xfeff, 0xfffe, 0x10ffff }), true },
        { "", false },
        { "/x", false },
        { "x/", false },  // the import takes a trailing "/" off before asking
        { "/", false },
        { ".", false },
        { "..", false },
        { "../x", false },
        { "a/../b", false },
        { "a/..", false },
        { "./a", false },
        { "a/.", false },
        { "a//b", false },
        { "\\x.xml", false },
        { "a\\b.xml", false },
        { "sub/\\x.xml", false },
        { "x\\", false },
        { "..\\x", false },
        { "\xc3/x", false },             // a cut sequence
        { "n\xafn/m", false },           // a lone continuation byte
        { "\xc0\xae\xc0\xae/x", false },  // overlong dots
        { "a\xed\xa0\x80", false },      // an encoded surrogate
        { std::string ("a\0b", 3), false },
        { "a\nb", false },
        { "a\xc2\x85" "b", false },      // C1 control
    };
    for (const auto& c : cases)
        EXPECT_EQ (PackageEntryName::isStorable (c.name), c.storable) << NameBytes::printable (c.name);
}

// Whatever the name, the export either stores the file so that its import brings
// back the same bytes under the same path, or leaves it out and names it; every
// package it writes imports.
TEST_F (LocalDataFixture, EveryExportImportsAgainToTheSameFilesOrNamesWhatItLeftOut)
{
    struct Case
    {
        std::string name;
        bool stored;
    };
    std::vector<Case> cases = {
        { "~x.xml", true },
        { "~", true },
        { "~/x.xml", true },
        { "~root/x.xml", true },
        { "sub/~x.xml", true },
        { ".hidden.xml", true },
        { "sub/.x", true },
        { longest, true },
        { "sub/" + longest, true },
        { utf8Text ({ 0x0301, 0x0327 }) + "combining.xml", true },
        { "sub/" + utf8Text ({ 0x0301 }) + "x", true },
        { utf8Text ({ 0x05e9, 0x05dc, 0x05d5, 0x05dd, ' ', 0x0645, 0x0631, 0x062d, 0x0628, 0x0627 }) + ".xml", true },
        { utf8Text ({ 0x202e }) + "lmx.txt" + utf8Text ({ 0x202c }), true },
        { utf8Text ({ 0xfeff }) + "bom.xml", true },
        { "line" + utf8Text ({ 0x2028, 0x2029 }) + "breaks.xml", true },
        { utf8Text ({ 0xfdd0, 0xe000, 0xf8ff }) + ".xml", true },
        { "\\x.xml", false },
        { "a\\b.xml", false },
        { "sub/\\x.xml", false },
        { "back\\slash/x.xml", false },  // a folder whose name a package cannot hold
    };
    for (const auto& name : namesFromEveryPlane())
    {
        cases.push_back ({ name, true });
        cases.push_back ({ "sub/" + name, true });
    }

    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (NameBytes::printable (c.name));
        removeAll();
        const auto root = pathOf (folder);
        writeFile (folder.getChildFile ("global.conf"), "<global/>");
        const auto content = "file " + std::to_string (round) + " " + c.name;
        writeBelow (root, c.name, content);
        ASSERT_EQ (snapshot (folder)[c.name], content);

        auto manager = makeManager();
        const auto package = work.getChildFile ("p" + juce::String (round++) + ".zip");
        ASSERT_TRUE (work.createDirectory().wasOk());
        juce::StringArray leftOut;
        ASSERT_TRUE (manager.writePackage (package, &leftOut));

        Snapshot expected { { "global.conf", "<global/>" } };
        if (c.stored)
        {
            expected[c.name] = content;
            EXPECT_TRUE (leftOut.isEmpty()) << leftOut.joinIntoString ("\n");
        }
        else
        {
            EXPECT_EQ (leftOut.joinIntoString ("\n"), NameBytes::printable (c.name));
        }

        ASSERT_TRUE (FileOperations::real().deleteRecursively (folder));
        EXPECT_EQ (manager.importPackage (package), Result::imported);
        EXPECT_EQ (snapshot (folder), expected);
        EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
        for (const auto& escaped : homesReachedBy ("x.xml"))
            EXPECT_FALSE (escaped.exists()) << escaped.getFullPathName();
    }
}

// Crafted packages: a name the rule refuses fails the whole import and writes
// nothing; a name starting with "~" lands in the data folder, never in a home.
TEST_F (LocalDataFixture, ImportRefusesEntryNamesThePackageRuleRefusesAndKeepsTildeNamesInside)
{
    struct Case
    {
        const char* name;
        Result result;
        const char* restored;  // the file's path in the data folder when imported
    };
    const Case cases[] = {
        { "\\vqx-escaped.conf", Result::unreadable, nullptr },
        { "a\\b", Result::unreadable, nullptr },
        { "sub/\\x.xml", Result::unreadable, nullptr },
        { "..\\..\\vqx-escaped.conf", Result::unreadable, nullptr },
        { "sub\\/", Result::unreadable, nullptr },  // a folder entry
        { "../vqx-escaped.conf", Result::unreadable, nullptr },
        { "./a", Result::unreadable, nullptr },
        { "a//b", Result::unreadable, nullptr },
        { "a/./b", Result::unreadable, nullptr },
        { "/", Result::unreadable, nullptr },
        { "~/vqx-escaped.conf", Result::imported, "~/vqx-escaped.conf" },
        { "~root/vqx-escaped.conf", Result::imported, "~root/vqx-escaped.conf" },
        { "~vqx-escaped.conf", Result::imported, "~vqx-escaped.conf" },
        { "~", Result::imported, "~" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (FileOperations::real().deleteRecursively (LocalDataManager::backupFolder()));
        const auto before = snapshot (folder);
        const auto package = makeZip (work.getChildFile ("crafted.zip"), { { "global.conf", "<new/>" }, { c.name, "crafted" } });
        auto manager = makeManager();
        EXPECT_EQ (manager.importPackage (package), c.result);

        auto expected = before;
        if (c.restored != nullptr)
            expected = { { "global.conf", "<new/>" }, { c.restored, "crafted" } };
        EXPECT_EQ (snapshot (folder), expected);
        EXPECT_EQ (LocalDataManager::backupFolder().exists(), c.restored != nullptr);
        EXPECT_FALSE (LocalDataManager::stagingFolder().exists());
        for (const auto& escaped : homesReachedBy ("vqx-escaped.conf"))
            EXPECT_FALSE (escaped.exists()) << escaped.getFullPathName();
        EXPECT_FALSE (folder.getSiblingFile ("vqx-escaped.conf").exists());
    }
}
