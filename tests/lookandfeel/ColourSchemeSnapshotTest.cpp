/*
 * Builds each look-and-feel class in the table below and scans every library colour id for the
 * ones it specifies. For each class it then compares two things against pinned values: how many
 * ids are set, and a 64-bit hash of the (id, ARGB) pairs. snapshotOf walks ids in ascending order,
 * so the hash depends on which colour sits on which id and not only on the set of colours. Classes
 * expected to hold identical tables share one fingerprint. On a mismatch the test prints the full
 * id and colour listing, so the new values can be inspected before they are pinned.
 */
#include "lookandfeel/LfBubbleTextEditor.h"
#include "lookandfeel/LfTextEditor.h"
#include "lookandfeel/LookAndFeelBigLabel.h"
#include "lookandfeel/LookAndFeelContextMenu.h"
#include "lookandfeel/LookAndFeelOverlay.h"
#include "lookandfeel/LookAndFeelOverlayButton.h"
#include "lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "lookandfeel/LookAndFeelOverlaySymbol.h"
#include "lookandfeel/LookAndFeelToolbar.h"
#include "lookandfeel/LookAndFeelToolbarAB.h"
#include "lookandfeel/LookAndFeelToolbarBA.h"
#include "lookandfeel/LookAndFeelToolbarSymbol.h"
#include "lookandfeel/MenuToolbarProbes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

// Every colour a look-and-feel holds after construction, pinned per class as a
// count and a fingerprint, so a change in how the tables are laid out or
// applied cannot move a single colour unnoticed.
namespace
{
// Every library colour id lies in this range.
constexpr int firstLibraryId = 0x1000000;
// The end is exclusive, so 0x10000 ids are probed per class. Colours on ids outside this span
// never reach the count or the hash.
constexpr int endLibraryId = 0x1010000;

// Result of one scan: the number of specified ids, the running hash, and a readable listing that
// is used only in failure messages.
struct Snapshot
{
    int count = 0;
    std::uint64_t fingerprint = 14695981039346656037ull; // FNV-1a over (id, ARGB) in id order
    juce::String listing;
};

Snapshot snapshotOf (const juce::LookAndFeel& lf)
{
    Snapshot s;
    // Folds one 32-bit word into the hash a byte at a time, lowest byte first. For id 0x1000000
    // the bytes fed are 00, 00, 00, 01 in that order.
    const auto mix = [&s] (std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8)
            s.fingerprint = (s.fingerprint ^ ((word >> shift) & 0xffu)) * 1099511628211ull;
    };

    for (int id = firstLibraryId; id < endLibraryId; ++id)
    {
        // Ids with no colour set add nothing to the count or the hash. A class that starts
        // specifying one more id therefore changes both values.
        if (! lf.isColourSpecified (id))
            continue;
        const auto argb = lf.findColour (id).getARGB();
        // The id is mixed before its colour, so swapping two colours between ids changes the
        // fingerprint even though the same colours remain.
        mix ((std::uint32_t) id);
        mix (argb);
        ++s.count;
        // One line per id, giving the id and the ARGB value in hex, in the same order that was
        // hashed.
        s.listing << juce::String::toHexString (id) << ' ' << juce::String::toHexString ((juce::int64) argb) << '\n';
    }
    return s;
}

struct Case
{
    const char* name;
    std::function<std::unique_ptr<juce::LookAndFeel>()> make;
    int count;
    std::uint64_t fingerprint;
};

template <typename LookAndFeelType>
std::function<std::unique_ptr<juce::LookAndFeel>()> maker()
{
    return [] { return std::make_unique<LookAndFeelType>(); };
}

using ColourSchemeSnapshot = probes::GuiTest;
} // namespace

TEST_F (ColourSchemeSnapshot, EveryClassHoldsTheSameColourForEveryId)
{
    // Each case pins an expected count and fingerprint. Every class listed specifies 132 ids, and
    // the classes differ only in their values.
    const Case cases[] = {
        { "LookAndFeelContextMenu", maker<LookAndFeelContextMenu>(), 132, 6372481525046163465ull },
        { "LookAndFeelToolbar", maker<LookAndFeelToolbar>(), 132, 4496070660597809527ull },
        { "LookAndFeelToolbarSymbol", maker<LookAndFeelToolbarSymbol>(), 132, 4496070660597809527ull },
        { "LookAndFeelToolbarAB", maker<LookAndFeelToolbarAB>(), 132, 4496070660597809527ull },
        { "LookAndFeelToolbarBA", maker<LookAndFeelToolbarBA>(), 132, 4496070660597809527ull },
        { "LookAndFeelOverlay", maker<LookAndFeelOverlay>(), 132, 10454298473187381613ull },
        { "LookAndFeelOverlaySymbol", maker<LookAndFeelOverlaySymbol>(), 132, 10454298473187381613ull },
        { "LookAndFeelOverlayCheckbox", maker<LookAndFeelOverlayCheckbox>(), 132, 6584356808835403843ull },
        { "LookAndFeelOverlayButton", maker<LookAndFeelOverlayButton>(), 132, 5844113955462450538ull },
        { "LfTextEditor", maker<LfTextEditor>(), 132, 6584356808835403843ull },
        { "LfBubbleTextEditor", maker<LfBubbleTextEditor>(), 132, 8729963203301556587ull },
        { "LookAndFeelBigLabel", maker<LookAndFeelBigLabel>(), 132, 7557390636681133812ull },
    };

    for (const auto& c : cases)
    {
        // A fresh instance per case, so a colour set on one class cannot carry over into the next
        // snapshot.
        const auto lf = c.make();
        const auto s = snapshotOf (*lf);
        EXPECT_EQ (s.count, c.count) << c.name;
        EXPECT_EQ (s.fingerprint, c.fingerprint) << c.name << " now holds:\n" << s.listing;
    }
}
