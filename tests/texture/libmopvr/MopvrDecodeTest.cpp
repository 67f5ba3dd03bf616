// mopvr_decode through the shared library.

#include "texture/libmopvr/mopvr.h"

#include "platform/texkit/PVRTexture.h"
#include "tests/platform/texkit/PvrFileBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pvrtest::V3;

// Drives mopvr_decode with PVR files built in memory and compares the destination buffer byte by
// byte. A result of 1 goes with BGRA pixels of the top level, a result of 0 with a buffer left as
// it was, so buffers are filled beforehand with 0xAB to show stray writes. The decoder gets no
// file length, and the last test shows the comparison a caller makes in its place.
std::vector<uint8_t> rgbaFile(uint32_t width, uint32_t height, uint32_t levels, bool bottomUp = false)
{
    V3 h;
    h.pixelFormat = texkit::PVRStandard8PixelType;
    h.width = width;
    h.height = height;
    h.levels = levels;
    if (bottomUp)
        h.orientation(0, 2, 0);
    std::vector<uint8_t> data;
    for (uint32_t level = 0; level < levels; ++level) {
        // The clamp keeps a side from reaching 0: a 4 x 3 image has levels 4 x 3, 2 x 1 and 1 x 1,
        // where 3 >> 2 alone would give 0.
        const auto pixels = pvrtest::gradientLevel(std::max(width >> level, 1u), std::max(height >> level, 1u), uint8_t(level));
        data.insert(data.end(), pixels.begin(), pixels.end());
    }
    return h.file(data);
}

TEST(MopvrDecode, WritesTheTopLevelAsBgraRowsAsStored)
{
    // Several levels: exactly width x height x 4 bytes are written. A
    // bottom-up file comes out in storage order.
    for (const bool bottomUp : {false, true}) {
        const auto file = rgbaFile(4, 3, 3, bottomUp);
        // The 8 bytes past the 48 of the image are a guard: a decoder that went on into the second
        // level would overwrite them.
        std::vector<uint8_t> dst(4 * 3 * 4 + 8, 0xAB);
        ASSERT_EQ(mopvr_decode(file.data(), dst.data(), 4, 3), 1);
        EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 255}));
        // Byte 44 is the last pixel, x 3 and y 2, as (2 * 4 + 3) * 4. The same value is wanted for
        // both orientations, so rows turned over for the bottom-up file would fail here.
        EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 44, dst.begin() + 48), (std::vector<uint8_t>{0, 2, 3, 255}));
        EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 48, dst.end()), std::vector<uint8_t>(8, 0xAB));
    }
}

TEST(MopvrDecode, PureRedBecomesBlueGreenRedAlpha)
{
    V3 h;
    h.pixelFormat = texkit::PVRStandard8PixelType;
    h.width = h.height = 2;
    std::vector<uint8_t> red;
    for (int i = 0; i < 4; ++i)
        red.insert(red.end(), {255, 0, 0, 255});
    const auto file = h.file(red);
    std::vector<uint8_t> dst(16);
    ASSERT_EQ(mopvr_decode(file.data(), dst.data(), 2, 2), 1);
    for (size_t i = 0; i < 16; i += 4)
        EXPECT_EQ(std::vector<uint8_t>(dst.begin() + i, dst.begin() + i + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(MopvrDecode, FailuresWriteNothing)
{
    const auto file = rgbaFile(64, 32, 1);
    V3 eac;
    eac.pixelFormat = texkit::EAC_R11;
    eac.width = eac.height = 4;
    const auto undecodable = eac.file(std::vector<uint8_t>(8));
    const std::vector<uint8_t> junk(64, 0x55);
    struct Case {
        const char* name;
        const void* pvr;
        int width, height;
    };
    const Case cases[] = {
        {"swapped sizes", file.data(), 32, 64},
        {"width 0", file.data(), 0, 32},
        {"negative height", file.data(), 64, -32},
        {"no image", nullptr, 64, 32},
        {"format outside the kit", undecodable.data(), 4, 4},
        {"not a PVR file", junk.data(), 4, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> dst(64 * 32 * 4, 0xAB);
        EXPECT_EQ(mopvr_decode(c.pvr, dst.data(), c.width, c.height), 0) << c.name;
        EXPECT_EQ(dst, std::vector<uint8_t>(dst.size(), 0xAB)) << c.name;
    }
    // Everything but the destination is valid here, so the 0 comes from the null pointer.
    EXPECT_EQ(mopvr_decode(file.data(), nullptr, 64, 32), 0);
}

TEST(MopvrDecode, CallersCheckTheImageHoldsWhatItsHeaderImplies)
{
    // The length is not passed, so the caller compares the file size with
    // the bytes the header implies for the top level before calling.
    const auto file = rgbaFile(64, 32, 3);
    const size_t needed = texkit::requiredImageLength(file.data(), file.size());
    EXPECT_EQ(needed, 52u + 64 * 32 * 4);
    EXPECT_LE(needed, file.size());
    // The 52 header bytes are kept whole, so the length can still be worked out from them and
    // exceeds the 152 bytes left.
    const std::vector<uint8_t> truncated(file.begin(), file.begin() + 52 + 100);
    EXPECT_GT(texkit::requiredImageLength(truncated.data(), truncated.size()), truncated.size());
}

}  // namespace
