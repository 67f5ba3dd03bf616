// The decoding exports of libqdipvr, called through the shared library.

#include "texture/libqdipvr/qdipvr.h"

#include "platform/texkit/PixelType.h"
#include "tests/platform/texkit/PvrFileBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using pvrtest::putWord;
using pvrtest::V2;
using pvrtest::V3;

// Builds PVR files in memory and passes them to the decoding exports, checking result codes, sizes
// and pixels. Headers alone are enough for qdipvr03, which reports dimensions and levels; qdipvr04
// turns those into the byte size of a BGRA chain, and qdipvr05 fills a buffer of that size. Three
// failures are kept apart: -3 for bad arguments or a wrong destination size, -4 for an unusable
// header and -1 for an image that cannot be decoded. Buffers are pre-filled so that a stray write
// shows.
std::vector<uint8_t> v2Header(uint32_t height, uint32_t width, uint32_t levels, uint32_t dataSize)
{
    std::vector<uint8_t> h(52);
    putWord(h, 0, 52);
    putWord(h, 4, height);
    putWord(h, 8, width);
    putWord(h, 12, levels);
    putWord(h, 20, dataSize);
    putWord(h, 44, 0x21525650);
    return h;
}

// Header only, with no pixel data behind it, since qdipvr03 looks no further.
std::vector<uint8_t> v3Header(uint32_t height, uint32_t width, uint32_t levels)
{
    V3 v3;
    v3.width = width;
    v3.height = height;
    v3.levels = levels;
    return v3.file({});
}

TEST(Qdipvr03, ReadsSizeAndLevelsOfV2AndV3Headers)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int result, width, height, levels;
    };
    auto v3WithV2Magic = [] {
        // Passes the v2 test (word 0 > 51, "PVR!" at 44) with height 0: the
        // v3 fields, valid as they are, are not tried.
        auto h = v3Header(8, 8, 1);
        // The two layouts share these offsets: 44 holds the level count in v3 but the identifier
        // in v2, and 4 holds flags in v3 but the height in v2.
        putWord(h, 44, 0x21525650);
        putWord(h, 4, 0);
        return h;
    };
    // A stored level count of 0 is reported as 1. A count of 13 passes unchanged, even for 4 x 4;
    // the limit on levels belongs to qdipvr04. Sides are accepted up to 4096.
    const Case cases[] = {
        {"v2", v2Header(16, 32, 3, 100), 0, 32, 16, 3},
        {"v2 with level count 0", v2Header(16, 32, 0, 100), 0, 32, 16, 1},
        {"v2 with data size 0", v2Header(16, 32, 3, 0), -4, 0, 0, 0},
        {"v2 with width 4097", v2Header(16, 4097, 1, 100), -4, 0, 0, 0},
        {"v2 test passes, height 0", v3WithV2Magic(), -4, 0, 0, 0},
        {"v3", v3Header(4096, 1, 5), 0, 1, 4096, 5},
        {"v3 with level count 0", v3Header(4, 4, 0), 0, 4, 4, 1},
        {"v3 with level count 13", v3Header(4, 4, 13), 0, 4, 4, 13},
        {"v3 with height 4097", v3Header(4097, 4, 1), -4, 0, 0, 0},
        {"length 51", [] { auto h = v3Header(4, 4, 1); h.resize(51); return h; }(), -4, 0, 0, 0},
        {"no header", std::vector<uint8_t>(52, 0x20), -4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from 7 shows that a refused header sets the outputs to 0 rather than leaving
        // them.
        int width = 7, height = 7, levels = 7;
        EXPECT_EQ(qdipvr03(c.bytes.data(), c.bytes.size(), &width, &height, &levels), c.result) << c.name;
        EXPECT_EQ((std::array{width, height, levels}), (std::array{c.width, c.height, c.levels})) << c.name;
    }
}

TEST(Qdipvr03, MissingArgumentsLeaveTheOutputsAlone)
{
    const auto h = v3Header(4, 4, 1);
    int width = 7, height = 7, levels = 7;
    EXPECT_EQ(qdipvr03(nullptr, 52, &width, &height, &levels), -3);
    EXPECT_EQ(qdipvr03(h.data(), 0, &width, &height, &levels), -3);
    EXPECT_EQ(qdipvr03(h.data(), 52, nullptr, &height, &levels), -3);
    EXPECT_EQ(qdipvr03(h.data(), 52, &width, &height, nullptr), -3);
    // Unlike a bad header, a missing argument must not touch even the outputs that were supplied.
    EXPECT_EQ((std::array{width, height, levels}), (std::array{7, 7, 7}));
}

TEST(Qdipvr04, SizesOfBgraChains)
{
    struct Case {
        int width, height, levels, size;
    };
    // Sides halve rounding down and stay at 1: 5 x 3 with 3 levels is 60 + 8 + 4 = 72 bytes.
    // Levels past 1 x 1 still cost 4 bytes each, so 256 x 128 reaches 1 x 1 at the ninth level
    // with 174764 bytes and three more give 174776. A level count of 0 counts as 1, and more than
    // 12 gives 0.
    const Case cases[] = {
        {1, 1, 0, 4},           {5, 3, 3, 72},       {256, 128, 12, 174776}, {4096, 4096, 12, 89478480},
        {4096, 4096, 13, 0},    {0, 5, 1, 0},        {5, 0, 1, 0},           {4097, 1, 1, 0},
        {1, 1, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qdipvr04(c.width, c.height, c.levels), c.size) << c.width << "x" << c.height << " " << c.levels;
}

// RGBA8 6x6 with 3 levels (6x6, 3x3, 1x1); pixel (x, y) of level l is
// R x, G y, B l; the rows are stored bottom-up when flipped.
std::vector<uint8_t> sixBySix(bool bottomUp)
{
    V3 h;
    h.pixelFormat = texkit::PVRStandard8PixelType;
    h.width = h.height = 6;
    h.levels = 3;
    // Records in the file that rows run bottom-up; the rows themselves are swapped below to match.
    if (bottomUp)
        h.orientation(0, 2, 0);
    std::vector<uint8_t> data;
    const uint32_t sides[] = {6, 3, 1};
    for (uint8_t level = 0; level < 3; ++level) {
        auto pixels = pvrtest::gradientLevel(sides[level], sides[level], level);
        if (bottomUp)
            for (uint32_t y = 0; y < sides[level] / 2; ++y)
                std::swap_ranges(pixels.begin() + y * sides[level] * 4, pixels.begin() + (y + 1) * sides[level] * 4,
                                 pixels.end() - (y + 1) * sides[level] * 4);
        data.insert(data.end(), pixels.begin(), pixels.end());
    }
    return h.file(data);
}

TEST(Qdipvr05, DecodesTheLevelsUpToTheFirstOddSideAsBgra)
{
    for (const bool bottomUp : {false, true}) {
        const auto file = sixBySix(bottomUp);
        int width, height, levels;
        // The first 52 bytes suffice for the dimensions, even when orientation data follows them.
        ASSERT_EQ(qdipvr03(file.data(), 52, &width, &height, &levels), 0);
        // Sized from the header: 3 levels (184 bytes), but 6x6 and 3x3 is
        // all the file delivers.
        std::vector<uint8_t> fromHeader(qdipvr04(width, height, levels), 0xAB);
        ASSERT_EQ(fromHeader.size(), 184u);
        // The header promises 144 + 36 + 4 = 184 bytes, but decoding ends with the odd 3 x 3
        // level, so only 180 is accepted.
        EXPECT_EQ(qdipvr05(file.data(), file.size(), fromHeader.data(), fromHeader.size()), -3);

        std::vector<uint8_t> chain(180);
        ASSERT_EQ(qdipvr05(file.data(), file.size(), chain.data(), chain.size()), 0);
        // Top row first in either storage order; B, G, R, A.
        EXPECT_EQ(std::vector<uint8_t>(chain.begin(), chain.begin() + 8), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 1, 255}));
        // Rows are 24 bytes, so this is the first pixel of the bottom row, where green equals y =
        // 5.
        EXPECT_EQ(std::vector<uint8_t>(chain.begin() + 5 * 24, chain.begin() + 5 * 24 + 4), (std::vector<uint8_t>{0, 5, 0, 255}));
        // The last pixel of the second level, x = 2 and y = 2, with blue 1 naming the level.
        EXPECT_EQ(std::vector<uint8_t>(chain.end() - 4, chain.end()), (std::vector<uint8_t>{1, 2, 2, 255}));
    }
}

TEST(Qdipvr05, WrongDestinationSizesAndBadArgumentsWriteNothing)
{
    const auto file = sixBySix(false);
    // One byte to either side of the 180 the file decodes to: the size must match exactly, and a
    // larger buffer is no better than a smaller one.
    for (const size_t size : {179u, 181u}) {
        std::vector<uint8_t> dst(size, 0xAB);
        EXPECT_EQ(qdipvr05(file.data(), file.size(), dst.data(), dst.size()), -3) << size;
        EXPECT_EQ(dst, std::vector<uint8_t>(size, 0xAB));
    }
    std::vector<uint8_t> dst(180, 0xAB);
    // One byte more than 100 MiB. The vector is far shorter, so the length has to be refused
    // before the data is read.
    EXPECT_EQ(qdipvr05(file.data(), 104857601, dst.data(), dst.size()), -3);
    EXPECT_EQ(qdipvr05(file.data(), 0, dst.data(), dst.size()), -3);
    EXPECT_EQ(qdipvr05(nullptr, file.size(), dst.data(), dst.size()), -3);
    EXPECT_EQ(qdipvr05(file.data(), file.size(), nullptr, dst.size()), -3);
    EXPECT_EQ(qdipvr05(file.data(), file.size(), dst.data(), 0), -3);
    EXPECT_EQ(dst, std::vector<uint8_t>(180, 0xAB));
}

TEST(Qdipvr05, UndecodableImagesGiveMinusOne)
{
    V3 eac;
    eac.pixelFormat = texkit::EAC_R11;
    eac.width = eac.height = 4;
    auto truncated = sixBySix(false);
    // The top level needs 6 * 6 * 4 = 144 bytes, so this is a single byte short.
    truncated.resize(52 + 143);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"EAC R11 is outside the decoded formats", eac.file(std::vector<uint8_t>(8))},
        {"shorter than the top level", truncated},
        {"v2 format code 14", V2{14, 4, 4}.file(std::vector<uint8_t>(64))},
        {"not a PVR file", std::vector<uint8_t>(100, 1)},
    };
    for (const auto& [name, file] : cases) {
        std::vector<uint8_t> dst(64, 0xAB);
        // For the truncated 6 x 6 image 64 bytes would also be the wrong size, yet the result is
        // -1: a decoding failure is reported ahead of a size mismatch.
        EXPECT_EQ(qdipvr05(file.data(), file.size(), dst.data(), dst.size()), -1) << name;
        EXPECT_EQ(dst, std::vector<uint8_t>(64, 0xAB)) << name;
    }
}

TEST(Qdipvr05, CompressedFormatsAndLibraryRestart)
{
    // v2 ETC1 (code 54) and PVRTC 2 bpp (code 24), decoded after the library
    // was ended once: the next call sets it up again.
    EXPECT_EQ(qdipvr02(), 0);
    // Ending the library again straight away must succeed as well.
    EXPECT_EQ(qdipvr02(), 0);
    // Both halves have the base colour red 15, green 0, blue 0, which widens to 255, 0, 0. Table 0
    // with index 0 adds 2 to each channel: red clamps at 255 and the others become 2, hence 2, 2,
    // 255, 255 in BGRA order.
    const std::vector<uint8_t> etc1 = {0xFF, 0, 0, 0, 0, 0, 0, 0};
    const auto etcFile = V2{54, 4, 4}.file(etc1);
    std::vector<uint8_t> dst(64);
    ASSERT_EQ(qdipvr05(etcFile.data(), etcFile.size(), dst.data(), dst.size()), 0);
    EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + 4), (std::vector<uint8_t>{2, 2, 255, 255}));

    // Sixteen identical opaque black blocks at 2 bpp: a 16x8 level of black.
    std::vector<uint8_t> pvrtc;
    // At 2 bpp a block covers 8 x 4 pixels, so 16 x 8 takes four blocks of 8 bytes. The 0x80 in
    // bytes 5 and 7 marks each of the two block colours as opaque, which gives alpha 255.
    for (int i = 0; i < 4; ++i)
        pvrtc.insert(pvrtc.end(), {0, 0, 0, 0, 0, 0x80, 0, 0x80});
    const auto pvrtcFile = V2{24, 16, 8}.file(pvrtc);
    std::vector<uint8_t> black(16 * 8 * 4, 0xAB);
    ASSERT_EQ(qdipvr05(pvrtcFile.data(), pvrtcFile.size(), black.data(), black.size()), 0);
    for (size_t i = 0; i < black.size(); i += 4)
        ASSERT_EQ((std::array{black[i], black[i + 1], black[i + 2], black[i + 3]}), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST(Qdipvr05, ThirteenDecodedLevelsExceedTheChainLimit)
{
    // PVRTC 2 bpp 4096x4096 with every level down to 1x1 present.
    V3 h;
    h.pixelFormat = texkit::PVRTC_2bpp_RGB;
    h.width = h.height = 4096;
    h.levels = 13;
    size_t bytes = 0;
    // PVRTC 2 bpp stores at least 16 x 8 pixels per level, so the smallest levels take 32 bytes
    // each. The unsigned side becomes 0 after 1, which ends the loop.
    for (uint32_t side = 4096; side >= 1; side /= 2)
        bytes += std::max(side, 16u) * std::max(side, 8u) / 4;
    const auto file = h.file(std::vector<uint8_t>(bytes));
    std::vector<uint8_t> dst(4);
    // Thirteen levels have no valid chain size, as qdipvr04 returns 0 for them, so no destination
    // size could match.
    EXPECT_EQ(qdipvr05(file.data(), file.size(), dst.data(), dst.size()), -3);
}

}  // namespace
