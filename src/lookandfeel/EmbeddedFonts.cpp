/*
 * Keeps one lazily built holder of the Regular and SemiBold typefaces for the whole process.
 * getInstance returns the published pointer without locking once it exists; otherwise it builds
 * the holder under the lock and stores it with release order only after both faces are set.
 * deleteInstance swaps the pointer out under the same lock. The font helpers fall back to a
 * default font of the asked height when there is no holder or no face.
 */
#include "lookandfeel/EmbeddedFonts.h"

#include "BinaryData.h"

namespace
{
struct HolderSlot
{
    juce::CriticalSection lock;
    std::atomic<EmbeddedFonts*> instance { nullptr };
    // Set while a holder is being built; a nested call on the same thread, which the reentrant
    // lock lets through, then gets null instead of building a second holder.
    bool creating = false;
};

HolderSlot& slot()
{
    static HolderSlot s;
    return s;
}

struct FontData
{
    const void* data = nullptr;
    size_t size = 0;
};

FontData regularFontData() { return { BinaryData::OpenSansRegular_ttf, (size_t) BinaryData::OpenSansRegular_ttfSize }; }
FontData semiBoldFontData() { return { BinaryData::OpenSansSemiBold_ttf, (size_t) BinaryData::OpenSansSemiBold_ttfSize }; }

juce::Typeface::Ptr makeTypeface (FontData font)
{
    // Missing or empty data leaves that face null, which makeFont turns into a default font.
    if (font.data == nullptr || font.size == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (font.data, font.size);
}
} // namespace

EmbeddedFonts::~EmbeddedFonts()
{
    semiBoldTypeface = nullptr;
    regularTypeface = nullptr;
}

EmbeddedFonts* EmbeddedFonts::getInstance()
{
    auto& s = slot();
    if (auto* existing = s.instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock lock (s.lock);
    if (s.instance.load (std::memory_order_acquire) == nullptr && ! s.creating)
    {
        s.creating = true;
        auto* holder = new EmbeddedFonts();
        holder->semiBoldTypeface = makeTypeface (semiBoldFontData());
        holder->regularTypeface = makeTypeface (regularFontData());
        s.instance.store (holder, std::memory_order_release);
        s.creating = false;
    }
    return s.instance.load (std::memory_order_acquire);
}

void EmbeddedFonts::deleteInstance()
{
    auto& s = slot();
    const juce::ScopedLock lock (s.lock);
    delete s.instance.exchange (nullptr, std::memory_order_acq_rel);
}

bool EmbeddedFonts::hasInstance() noexcept { return slot().instance.load (std::memory_order_acquire) != nullptr; }

juce::Font EmbeddedFonts::makeFont (juce::Typeface::Ptr EmbeddedFonts::*face, float height)
{
    auto* holder = getInstance();
    juce::Typeface::Ptr typeface = holder != nullptr ? holder->*face : nullptr;
    juce::Font font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
    font.setHeight (height);
    return font;
}

juce::Font EmbeddedFonts::getRegularFont (float height) { return makeFont (&EmbeddedFonts::regularTypeface, height); }

juce::Font EmbeddedFonts::getSemiBoldFont (float height) { return makeFont (&EmbeddedFonts::semiBoldTypeface, height); }
