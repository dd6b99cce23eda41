#include "product_editor/ProductImages.h"

#include "ProductGuiTest.h"

#include <BinaryData.h>

namespace
{
class ProductImagesTest : public ProductGuiTest
{
};

// Decoded once while an editor holds the store, and nothing kept after the
// last holder: no cache outlives the editors (the library's would keep a
// purge timer running into the host's unload).
TEST_F (ProductImagesTest, HoldersShareOneDecodeAndTheLastOneFreesIt)
{
    const auto* png = BinaryData::noiseTexture_png;
    const int size = BinaryData::noiseTexture_pngSize;

    const auto loose = ProductImages::fromMemory (png, size);
    ASSERT_TRUE (loose.isValid());
    EXPECT_NE (ProductImages::fromMemory (png, size).getPixelData(), loose.getPixelData()) << "no holder: no cache";

    juce::Image kept;
    {
        ProductImages::Holder first;
        {
            ProductImages::Holder second;
            kept = ProductImages::fromMemory (png, size);
        }
        EXPECT_EQ (ProductImages::fromMemory (png, size).getPixelData(), kept.getPixelData());
    }
    EXPECT_EQ (kept.getReferenceCount(), 1) << "the store let go of its copy";
}
} // namespace
