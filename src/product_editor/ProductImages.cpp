#include "product_editor/ProductImages.h"

#include <map>

namespace ProductImages
{
struct Store
{
    Store() { active = this; }
    ~Store() { active = nullptr; }

    std::map<const void*, juce::Image> images;
    static inline Store* active = nullptr;
};

Holder::Holder() = default;
Holder::~Holder() = default;

juce::Image fromMemory (const void* pngData, int pngSize)
{
    auto* store = Store::active;
    if (store == nullptr)
        return juce::ImageFileFormat::loadFrom (pngData, (size_t) juce::jmax (0, pngSize));

    auto& image = store->images[pngData];
    if (! image.isValid())
        image = juce::ImageFileFormat::loadFrom (pngData, (size_t) juce::jmax (0, pngSize));
    return image;
}
} // namespace ProductImages
