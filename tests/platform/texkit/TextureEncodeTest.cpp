// The kit's encode side: PVRTC and 16-bit encoding read back by its own
// decoders, box-filtered MIP maps, the v3 and v2 file images, and the
// legacy codes the encoders use.

#include "platform/texkit/LegacyFormat.h"
#include "platform/texkit/PVRTexture.h"
#include "platform/texkit/PackedPixels.h"
#include "platform/texkit/TexKitError.h"
#include "tests/platform/texkit/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace texkit;

// Swapping bytes 0 and 2 is its own inverse, so this also turns RGBA into BGRA. The size must be a
// multiple of 4.
std::vector<uint8_t> rgbaOf(const std::vector<uint8_t>& bgra)
{
    std::vector<uint8_t> out(bgra);
    for (size_t i = 0; i < out.size(); i += 4)
        std::swap(out[i], out[i + 2]);
    return out;
}

CPVRTexture rgbaTexture(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, uint32_t levels = 1)
{
    return CPVRTexture(CPVRTextureHeader(PVRStandard8PixelType, width, height, 1, levels), rgba.data());
}

// Encodes, writes a v3 file image, reads it back and decodes it to RGBA.
std::vector<uint8_t> roundTrip(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, PixelType type)
{
    CPVRTexture texture = rgbaTexture(rgba, width, height);
    texture.Transcode(type, UnsignedByteNorm, LinearRGB);
    const std::vector<uint8_t> file = texture.fileImage();
    CPVRTexture back(file.data(), file.size());
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void.
    EXPECT_EQ(back.getPixelType(), type);
    back.Transcode(PVRStandard8PixelType, UnsignedByteNorm, LinearRGB);
    const auto* pixels = static_cast<const uint8_t*>(back.getDataPtr(0));
    // Copied out so that the result does not depend on the lifetime of the local texture.
    return std::vector<uint8_t>(pixels, pixels + size_t(width) * height * 4);
}

// Quality is judged relative to the image itself: the codec's PSNR must exceed that of a flat 4x4
// block average by the case's margin. This keeps the limits meaningful whatever the fixture's
// detail.
TEST(TextureEncode, PvrtcReadsBackAboveTheAverageColourFloor)
{
    struct Case {
        const char* what;
        uint32_t width, height;
        PixelType type;
        // Negative where the image is smaller than the 2x2 block grid, so there the codec may fall
        // below the floor by that much. A 4x4 image at 4 bpp, for instance, has a single average
        // block as its floor and may be up to 6 dB worse.
        double margin;  // dB above the floor
    } const cases[] = {
        {"4 bpp", 64, 64, PVRTC_4bpp_RGBA, 3},
        {"4 bpp, wide", 64, 16, PVRTC_4bpp_RGBA, 3},
        {"2 bpp", 64, 64, PVRTC_2bpp_RGBA, 1},
        {"4 bpp below the least grid", 4, 4, PVRTC_4bpp_RGBA, -6},
        {"2 bpp below the least grid", 8, 4, PVRTC_2bpp_RGBA, -8},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bgra = texfixture::photoLike(int(c.width), int(c.height), true);
        const std::vector<uint8_t> rgba = rgbaOf(bgra);
        // The average is taken per channel, so RGBA order works as well as BGRA. The blocks are
        // 4x4 for 2 bpp too, although a block of that format covers 8x4 pixels.
        const std::vector<uint8_t> floor = texfixture::averageBlocks(rgba, int(c.width), int(c.height));
        const std::vector<uint8_t> out = roundTrip(rgba, c.width, c.height, c.type);
        const size_t n = size_t(c.width) * c.height;
        // All four channels count, and with no minimum alpha given, transparent pixels are
        // compared as well.
        EXPECT_GT(texfixture::psnr(rgba.data(), out.data(), n, 4), texfixture::psnr(rgba.data(), floor.data(), n, 4) + c.margin)
            << c.what;
    }
    // 12 pixels make 3 blocks across, which is not a power of two and so has no twiddled order.
    EXPECT_THROW(roundTrip(std::vector<uint8_t>(12 * 8 * 4), 12, 8, PVRTC_4bpp_RGBA), Error);
}

TEST(TextureEncode, SixteenBitWordsFollowThePackingTableAndReadBackThroughTheLegacyCodes)
{
    // Each expected field equals the top bits of its channel: 0xCD (205) gives 12 in 4 bits, 25 in
    // 5 bits and 51 in 6 bits, and alpha 0x80 gives 8 or 1.
    const std::vector<uint8_t> pixel = {0xAB, 0xCD, 0xEF, 0x80};
    struct Case {
        const char* what;
        uint32_t code;
        uint16_t word;
        // The values match scaling to 255 with rounding: 51 * 255 / 63 = 206.4 gives 206, where
        // repeating the top bits would give 207. RGB 565 stores no alpha, so it reads back as 255
        // and not the original 0x80.
        uint8_t r, g, b, a;  // as the decoder widens the word
    } const cases[] = {
        {"RGBA 4444", 0x10, 0xACE8, 0xAA, 0xCC, 0xEE, 0x88},
        {"RGBA 5551", 0x11, uint16_t(21 << 11 | 25 << 6 | 29 << 1 | 1), 173, 206, 239, 255},
        {"RGB 565", 0x13, uint16_t(21 << 11 | 51 << 5 | 29), 173, 206, 239, 255},
    };
    for (const Case& c : cases) {
        const PixelType type = PVRTMapLegacyTextureEnumToNewFormat(c.code);
        // Stops the test before packPixels16 runs with a type that may not fit the two-byte
        // buffer.
        ASSERT_TRUE(isPacked16(type)) << c.what;
        uint8_t word[2];
        packPixels16(type, pixel.data(), 1, word);
        // The packed word is little-endian, low byte first.
        EXPECT_EQ(uint16_t(word[0] | word[1] << 8), c.word) << c.what;

        CPVRTexture texture = rgbaTexture(pixel, 1, 1);
        texture.Transcode(type, UnsignedShortNorm, LinearRGB);
        // The v2 image identifies its format by the legacy code, so reading it back checks that
        // mapping together with the packed bytes.
        const std::vector<uint8_t> file = texture.legacyFileImage();
        CPVRTexture back(file.data(), file.size());
        back.Transcode(PVRStandard8PixelType, UnsignedByteNorm, LinearRGB);
        const auto* out = static_cast<const uint8_t*>(back.getDataPtr(0));
        EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{c.r, c.g, c.b, c.a})) << c.what;
    }
}

TEST(TextureEncode, LegacyCodesOfTheEncoders)
{
    struct Case {
        uint32_t code;
        PixelType type;
    } const cases[] = {
        {0x18, PVRTC_2bpp_RGBA},
        {0x19, PVRTC_4bpp_RGBA},
        {0x10, channelPixelType('r', 'g', 'b', 'a', 4, 4, 4, 4)},
        {0x11, channelPixelType('r', 'g', 'b', 'a', 5, 5, 5, 1)},
        {0x13, channelPixelType('r', 'g', 'b', 0, 5, 6, 5, 0)},
    };
    // Checks the mapping in both directions, so a code changed on one side only is caught.
    for (const Case& c : cases) {
        EXPECT_EQ(PVRTMapLegacyTextureEnumToNewFormat(c.code), c.type) << c.code;
        uint32_t code = 0;
        ASSERT_TRUE(legacyCode(c.type, code));
        EXPECT_EQ(code, c.code);
    }
    // A code without a mapping has to throw instead of yielding some default type.
    EXPECT_THROW(PVRTMapLegacyTextureEnumToNewFormat(0x0E), Error);
}

TEST(TextureEncode, MipMapsAreBoxFilteredDownToOnePixel)
{
    // 4 x 2: red values 0, 10, 20, 30 / 40, 50, 60, 70.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 8; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 10), 0, 0, 255});
    CPVRTexture texture = rgbaTexture(rgba, 4, 2);
    // The argument is not the level count: the same call gives 3 levels for 4x2 here and 4 for 8x8
    // in the next test.
    texture.GenerateMIPMaps(2);
    ASSERT_EQ(texture.getNumMIPLevels(), 3u);
    const auto* level1 = static_cast<const uint8_t*>(texture.getDataPtr(1));
    EXPECT_EQ(level1[0], 25);  // (0 + 10 + 40 + 50) / 4
    // (20 + 30 + 60 + 70) / 4; the second pixel starts at byte 4.
    EXPECT_EQ(level1[4], 45);
    const auto* level2 = static_cast<const uint8_t*>(texture.getDataPtr(2));
    // Level 1 is 2x1, so only two pixels are averaged: (25 + 45) / 2.
    EXPECT_EQ(level2[0], 35);
    EXPECT_EQ(level2[3], 255);
}

TEST(TextureEncode, FileImagesCarryOrientationAndTheLegacyLevelCount)
{
    const std::vector<uint8_t> rgba = rgbaOf(texfixture::photoLike(8, 8));
    CPVRTexture texture = rgbaTexture(rgba, 8, 8);
    // The levels are built from the RGBA pixels first, and the Transcode below then compresses the
    // whole chain.
    texture.GenerateMIPMaps(2);
    texture.setOrientation(OrientUp);
    texture.Transcode(PVRTC_4bpp_RGBA, 10, LinearRGB);

    const std::vector<uint8_t> v3 = texture.fileImage();
    // Header, orientation block and four levels. The 8x8 level takes 2x2 blocks of 8 bytes, and
    // 4x4, 2x2 and 1x1 still take that minimum grid, so each level is 32 bytes.
    ASSERT_EQ(v3.size(), 52u + 15 + 4 * 32);
    EXPECT_EQ(v3[48], 15);
    // The axis flags follow the 52-byte header and the block's own 12 bytes; only y is set.
    EXPECT_EQ(std::vector<uint8_t>(v3.begin() + 64, v3.begin() + 67), (std::vector<uint8_t>{0, 2, 0}));
    const CPVRTexture backV3(v3.data(), v3.size());
    EXPECT_EQ(backV3.getOrientation(AxisY), uint32_t(OrientUp));
    EXPECT_EQ(backV3.getNumMIPLevels(), 4u);

    const std::vector<uint8_t> v2 = texture.legacyFileImage();
    // v2 has no metadata block, so the 15 bytes are gone and the orientation survives only as the
    // vertical flip flag below.
    ASSERT_EQ(v2.size(), 52u + 4 * 32);
    EXPECT_EQ(v2[12], 3) << "the level count leaves out the top level";
    const uint32_t flags = uint32_t(v2[16]) | uint32_t(v2[17]) << 8 | uint32_t(v2[18]) << 16;
    // The alpha flag is expected although the fixture is fully opaque, so it follows the pixel
    // format and not the pixels.
    EXPECT_EQ(flags, 0x19u | LegacyFlagMipMaps | LegacyFlagAlpha | LegacyFlagVerticalFlip);
    // ETC2_RGBA cannot be written as a v2 image, so the call must throw.
    EXPECT_THROW(CPVRTexture(CPVRTextureHeader(ETC2_RGBA, 4, 4), std::vector<uint8_t>(16).data()).legacyFileImage(),
                 Error);
}

}  // namespace
