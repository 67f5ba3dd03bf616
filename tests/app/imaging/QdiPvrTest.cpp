// PVR and PKM decoding through the texture codec library.
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

using namespace qditest;

namespace {

// A PVR v3 file of uncompressed 8-bit RGBA levels, top level first.
Bytes pvr3(int width, int height, int levels, std::uint8_t alpha)
{
    Writer w;
    w.u32(0x03525650).u32(0);
    // Written little-endian, so the bytes in the file read r, g, b, a, followed by 8 bits for each
    // of them.
    w.u32('r' | 'g' << 8 | 'b' << 16 | 'a' << 24).u32(0x08080808);
    w.u32(0).u32(0).u32(std::uint32_t(height)).u32(std::uint32_t(width)).u32(1).u32(1).u32(1);
    w.u32(std::uint32_t(levels)).u32(0);
    // Each level halves the size but stays at least 1. The level number is added to red, so a
    // decoder delivering a smaller level would show a wrong red value.
    for (int level = 0; level < levels; ++level) {
        const int lw = std::max(width >> level, 1);
        const int lh = std::max(height >> level, 1);
        for (int y = 0; y < lh; ++y)
            for (int x = 0; x < lw; ++x)
                w.u8(unsigned(x * 10 + level)).u8(unsigned(y * 10)).u8(200).u8(alpha);
    }
    return w.data;
}

// The size is stored twice: first the padded one, then the picture's own at bytes 12 to 15. Both
// are equal here until a test patches them.
Bytes pkm(const char* version, int type, int width, int height, std::size_t dataBytes)
{
    Writer w;
    w.bigEndian = true;
    w.text("PKM ").text(version).u16(unsigned(type)).u16(unsigned(width)).u16(unsigned(height));
    w.u16(unsigned(width)).u16(unsigned(height)).zeros(dataBytes);
    return w.data;
}

TEST(PvrDecode, DeliversTheTopLevelWithAlwaysAnAlphaPlane)
{
    const Decoded d = decodeBytes(pvr3(64, 32, 5, 255), "t.pvr");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, QDIFORMAT_PVR);
    const Layer& l = d.layers.at(0);
    ASSERT_EQ(l.width, 64);
    ASSERT_EQ(l.height, 32);
    EXPECT_TRUE(l.hasAlpha);
    // Red 3 * 10 = 0x1E, green 2 * 10 = 0x14, blue 200 = 0xC8; a red of 0x1E also proves level 0.
    EXPECT_EQ(l.pixel(3, 2), 0x1E14C8FFu);
    EXPECT_EQ(l.pixel(15, 7), 0x9646C8FFu);
    const Decoded translucent = decodeBytes(pvr3(4, 4, 1, 77), "a.pvr");
    ASSERT_EQ(translucent.code, 0);
    EXPECT_EQ(translucent.layers.at(0).pixel(1, 1) & 0xFF, 77u);
}

TEST(PvrDecode, RefusedFiles)
{
    Bytes headerOnly = pvr3(4, 4, 1, 255);
    // The header is 13 numbers of 4 bytes, so 52 leaves no pixel data at all.
    headerOnly.resize(52);
    EXPECT_EQ(decodeBytes(headerOnly, "h.pvr").init, 102);
    Bytes bad = pvr3(4, 4, 1, 255);
    bad[0] = 0;
    EXPECT_EQ(decodeBytes(bad, "b.pvr").init, 102);
    Bytes cut = pvr3(8, 8, 1, 255);
    // Keeps 48 of the 256 pixel bytes. The header is whole, and the expected result is 103 instead
    // of 102.
    cut.resize(100);
    EXPECT_EQ(decodeBytes(cut, "c.pvr").code, 103);
}

TEST(PkmDecode, Etc1VersionOneHasNoAlpha)
{
    // 64 x 64 pixels are 256 blocks of 4 x 4, at 8 bytes each 2048.
    const Decoded d = decodeBytes(pkm("10", 0, 64, 64, 2048), "e.pkm");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, QDIFORMAT_PKM);
    EXPECT_EQ(d.layers.at(0).width, 64);
    EXPECT_FALSE(d.layers[0].hasAlpha);
}

TEST(PkmDecode, Etc2RgbaReadsSixteenBytesABlockAndHasAlpha)
{
    // 8 x 4 pixels are two blocks, here of 16 bytes.
    const Decoded d = decodeBytes(pkm("20", 3, 8, 4, 32), "a.pkm");
    ASSERT_EQ(d.code, 0);
    EXPECT_TRUE(d.layers.at(0).hasAlpha);
    EXPECT_EQ(d.layers[0].width, 8);
}

TEST(PkmDecode, ExtendedSizeIsDeliveredAndBadHeadersRefused)
{
    Bytes padded = pkm("10", 0, 68, 4, 17 * 8);
    // Patches the second, unpadded width, high byte first; 66 rounds up to 68, which is 17 blocks.
    padded[12] = 0;
    padded[13] = 66; // unpadded width 66
    const Decoded d = decodeBytes(padded, "p.pkm");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.layers.at(0).width, 68);
    EXPECT_EQ(decodeBytes(pkm("20", 2, 4, 4, 16), "o.pkm").init, 102);
    EXPECT_EQ(decodeBytes(pkm("30", 0, 4, 4, 8), "v.pkm").init, 102);
    // 4097 wide: the PKM probe's 104 becomes the framework's 102.
    EXPECT_EQ(decodeBytes(pkm("10", 0, 4097, 4, 8), "w.pkm").init, 102);
}

} // namespace
