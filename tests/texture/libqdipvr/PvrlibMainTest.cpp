// Internal functions of libqdipvr's conversion unit.

#include "texture/libqdipvr/pvrlib_main.h"

#include "platform/texkit/PixelType.h"
#include "tests/platform/rtl/MoTestFolder.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"
#include "tests/platform/texkit/PvrFileBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace qdipvr;
using pvrtest::putWord;
using pvrtest::V2;
using pvrtest::V3;

// Holds its own copy of the pixels, so a test can compare results without freeing anything.
struct Decoded {
    bool ok;
    int width, height, levels;
    std::vector<uint8_t> chain;
};

// Adds up the levels at four bytes a pixel, halving the sides down to no less than 1: 8x8 with two
// levels is 256 + 64 = 320 bytes. decode() copies this many bytes, so the sum must not exceed what
// the library allocated.
size_t chainBytes(int width, int height, int levels)
{
    size_t bytes = 0;
    for (int level = 0; level < levels; ++level, width = std::max(width / 2, 1), height = std::max(height / 2, 1))
        bytes += size_t(width) * height * 4;
    return bytes;
}

Decoded decode(const std::vector<uint8_t>& file)
{
    Decoded d{};
    uint8_t* chain = nullptr;
    d.ok = pvrlib_conv_pvr_mem_to_mem(file.data(), file.size(), &chain, &d.width, &d.height, &d.levels);
    if (chain)
        d.chain.assign(chain, chain + size_t(chainBytes(d.width, d.height, d.levels)));
    // Reached after a failed decode too, when chain may still be the null it started as. The copy
    // above has to come first, since the library's buffer is gone after this.
    pvrlib_free(chain);
    return d;
}

TEST(PvrlibMain, HeaderTests)
{
    const auto v3 = V3{}.file({});
    const auto v2 = V2{0x12}.file({});
    EXPECT_TRUE(is_pvr3_header(v3.data(), 52));
    EXPECT_FALSE(is_pvr3_header(v3.data(), 51));
    EXPECT_FALSE(is_pvr3_header(nullptr, 52));
    EXPECT_TRUE(is_pvr2_header(v2.data(), 52));
    EXPECT_FALSE(is_pvr2_header(v3.data(), 52));
    auto small = v2;
    // Word 0 of a v2 header gives the header's own size, 52. With 51 there the header is refused
    // although the length passed in is still 52.
    putWord(small, 0, 51);
    EXPECT_FALSE(is_pvr2_header(small.data(), 52));
}

TEST(PvrlibMain, V2FormatCodesOutsideTheAcceptedSetFail)
{
    // Code 54 (ETC1) and 24 (PVRTC 2 bpp) pass the header test and decode;
    // 14 fails before decoding.
    EXPECT_TRUE(decode(V2{54, 4, 4}.file(std::vector<uint8_t>(8))).ok);
    // At 2 bits a pixel, 16x8 pixels take 32 bytes, so the data is exactly enough.
    EXPECT_TRUE(decode(V2{24, 16, 8}.file(std::vector<uint8_t>(32))).ok);
    // For this code and the next, 64 bytes would hold 4x4 pixels even at 32 bits each, so the
    // refusal comes from the code and not from short data.
    EXPECT_FALSE(decode(V2{14, 4, 4}.file(std::vector<uint8_t>(64))).ok);
    // 182 is 54 + 128: the accepted ETC1 code with the top bit of its byte set must not pass as
    // 54.
    EXPECT_FALSE(decode(V2{182, 4, 4}.file(std::vector<uint8_t>(64))).ok);
}

TEST(PvrlibMain, HeaderWithBothMarksReadsAsV3)
{
    // Word 0 is the v3 version and word 44 reads "PVR!": taken as v3 (its
    // level count is then "PVR!" as a number, and only the data bounds it).
    V3 h;
    h.pixelFormat = texkit::PVRStandard8PixelType;
    h.width = 2;
    h.height = 2;
    auto file = h.file(std::vector<uint8_t>(16, 9));
    putWord(file, 44, 0x21525650);
    const Decoded d = decode(file);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ((std::array{d.width, d.height, d.levels}), (std::array{2, 2, 1}));

    // Word 24 is the height in a v3 header. The file that has just decoded must fail once it
    // claims 4097 rows.
    putWord(file, 24, 4097);
    EXPECT_FALSE(decode(file).ok);
}

TEST(PvrlibMain, LevelsStopAtOddSidesAndAtTheData)
{
    V3 h;
    h.pixelFormat = texkit::PVRStandard8PixelType;
    h.width = h.height = 8;
    h.levels = 4;
    // The data holds 8x8 and 4x4 only.
    const Decoded fewer = decode(h.file(std::vector<uint8_t>(256 + 64)));
    ASSERT_TRUE(fewer.ok);
    EXPECT_EQ(fewer.levels, 2);

    // A v2 level count of 0 delivers exactly one level.
    const Decoded one = decode(V2{0x12, 8, 8, 0}.file(std::vector<uint8_t>(256 + 64 + 16 + 4)));
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.levels, 1);
    EXPECT_EQ(one.chain.size(), 256u);

    // One byte less than a header.
    EXPECT_FALSE(decode(std::vector<uint8_t>(51)).ok);
}

class PvrlibFiles : public ::testing::Test {
protected:
    std::string path(const char* name) { return folder.file(name); }

    MoTestFolder folder;
};

TEST_F(PvrlibFiles, ReadFileToMemChecksTheSizeAndLeavesZeroSlack)
{
    // The odd starting values show that a failed read itself sets the pointer to null and the size
    // to 0. The pointer value 1 is never followed or freed.
    uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
    size_t size = 5;
    const std::string empty = path("qdipvr_empty.pvr");
    std::ofstream(empty).close();
    EXPECT_FALSE(read_file_to_mem(empty.c_str(), &buffer, &size));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);

    const std::string big = path("qdipvr_big.pvr");
    std::ofstream(big).close();
    // 104857601 is 100 * 1024 * 1024 + 1, one byte over 100 MiB. truncate sets that length without
    // the test having to write the data.
    ASSERT_EQ(truncate(big.c_str(), 104857601), 0);
    EXPECT_FALSE(read_file_to_mem(big.c_str(), &buffer, &size));
    std::filesystem::remove(big);
    EXPECT_FALSE(read_file_to_mem(path("qdipvr_missing.pvr").c_str(), &buffer, &size));

    const std::string small = path("qdipvr_small.pvr");
    std::ofstream(small, std::ios::binary) << "abcd";
    ASSERT_TRUE(read_file_to_mem(small.c_str(), &buffer, &size));
    EXPECT_EQ(size, 4u);
    // Looks at two bytes past the four that were read, which is allowed only because the reader
    // allocates zeroed slack behind the data. The explicit length 6 keeps the string literal from
    // ending at its first zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), std::string("abcd\0\0", 6));
    pvrlib_free(buffer);
}

// A pipe, a folder, a device or a socket named as a texture is refused at
// once, as a file that cannot be opened; a link to a file reads it.
TEST_F(PvrlibFiles, WhatIsNoRegularFileIsRefusedAtOnce)
{
    const MoHostileFiles files(folder.folder(), ".pvr", "abcd");
    for (const MoHostileEntry& entry : files.entries()) {
        uint8_t* buffer = nullptr;
        size_t size = 0;
        bool read = false;
        // The helper's result only tells whether the call came back in time, so the reader's own
        // result leaves the lambda through a captured variable.
        EXPECT_TRUE(files.returnsWithoutWaiting([&] { read = read_file_to_mem(entry.path.c_str(), &buffer, &size); }))
            << entry.what << " held the reader";
        // A refusal of 0 marks an entry that must be readable. It then has to deliver the four
        // bytes of "abcd", while the others must leave the size at 0.
        EXPECT_EQ(read, entry.refusal == 0) << entry.what;
        EXPECT_EQ(size, entry.refusal == 0 ? 4u : 0u) << entry.what;
        pvrlib_free(buffer);
    }
}

TEST_F(PvrlibFiles, DecodeFromAPathMatchesTheMemoryDecode)
{
    V3 h;
    h.pixelFormat = texkit::PVRStandard8PixelType;
    h.width = 3;
    h.height = 2;
    const auto file = h.file(pvrtest::gradientLevel(3, 2, 7));
    const std::string name = path("qdipvr_gradient.pvr");
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    uint8_t* chain = nullptr;
    int width, height, levels;
    ASSERT_TRUE(pvrlib_conv_pvr_to_mem(name.c_str(), &chain, &width, &height, &levels));
    // 3 * 2 * 4 = 24 bytes, the single level of this picture.
    EXPECT_EQ(std::vector<uint8_t>(chain, chain + 24), decode(file).chain);
    pvrlib_free(chain);
    EXPECT_FALSE(pvrlib_conv_pvr_to_mem(path("qdipvr_missing.pvr").c_str(), &chain, &width, &height, &levels));
}

TEST_F(PvrlibFiles, ConvMemToPvrWritesTheFileImageOrNothing)
{
    const std::vector<uint8_t> chain = pvrtest::gradientLevel(8, 8, 1);  // taken as BGRA
    uint8_t* image = nullptr;
    size_t length = 0;
    // Set once before both conversions, so that the image made in memory and the file can be
    // compared byte for byte.
    pvrlib_set_option(0, 10, 0, 1);
    ASSERT_TRUE(pvrlib_conv_mem_to_pvr_mem(chain.data(), 8, 8, &image, &length, kRgb565, 1, nullptr, nullptr, 1));
    const std::vector<uint8_t> inMemory(image, image + length);
    pvrlib_free(image);

    // Header sizes given replace the written ones.
    const std::string name = path("qdipvr_written.pvr");
    ASSERT_TRUE(pvrlib_conv_mem_to_pvr(chain.data(), 8, 8, name.c_str(), kRgb565, 1, 16, 32, nullptr, nullptr, 1));
    uint8_t* written = nullptr;
    ASSERT_TRUE(read_file_to_mem(name.c_str(), &written, &length));
    // The file must equal the image made in memory except for two words: the width at 28 becomes
    // 16 and the height at 24 becomes 32. The pixel data stays that of the 8x8 picture.
    std::vector<uint8_t> expected(inMemory);
    putWord(expected, 28, 16);
    putWord(expected, 24, 32);
    EXPECT_EQ(std::vector<uint8_t>(written, written + length), expected);
    pvrlib_free(written);

    const std::string unwritable = path("no_such_folder/qdipvr.pvr");
    // The folder does not exist, so the file cannot be created; the call has to report that and
    // leave nothing behind.
    EXPECT_FALSE(pvrlib_conv_mem_to_pvr(chain.data(), 8, 8, unwritable.c_str(), kRgb565, 1, 0, 0, nullptr, nullptr, 1));
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    // Type rules: ETC2 only in v3, PVRTC only at powers of two.
    EXPECT_FALSE(pvrlib_conv_mem_to_pvr(chain.data(), 8, 8, name.c_str(), kEtc2Rgb, 1, 0, 0, nullptr, nullptr, 0));
    // Only the width breaks the rule, as 8 is a power of two, so one bad side is enough for a
    // refusal.
    EXPECT_FALSE(pvrlib_conv_mem_to_pvr_mem(chain.data(), 6, 8, &image, &length, kPvrtc4, 1, nullptr, nullptr, 0));
}

TEST(PvrlibMain, UncalledHelpers)
{
    // The accepted range ends at 8192: 16384 is a power of two and still gives false. 12288 is
    // 8192 + 4096, two bits set, and 0 has none.
    for (const auto& [n, expected] : std::vector<std::pair<uint32_t, bool>>{
             {0, false}, {1, true}, {2, true}, {3, false}, {8192, true}, {16384, false}, {12288, false}})
        EXPECT_EQ(is_power_of_2(n), expected) << n;
    EXPECT_EQ(calc_mip_count(8, 8), 4);
    // Counting stops after the first level with an odd side: 6x6 and 3x3 make 2. Likewise 16x4,
    // 8x2 and 4x1 make 3, and 7x8 or 1x8 has only its first level.
    EXPECT_EQ(calc_mip_count(6, 6), 2);
    EXPECT_EQ(calc_mip_count(16, 4), 3);
    EXPECT_EQ(calc_mip_count(7, 8), 1);
    EXPECT_EQ(calc_mip_count(1, 8), 1);
    const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t dst[8];
    EXPECT_EQ(conv_bgra_to_rgba(dst, src, 8), 8u);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    // Both directions swap bytes 0 and 2 of each pixel, so the same input gives the same output as
    // above. The return value is the number of bytes, not of pixels.
    EXPECT_EQ(conv_rgba_to_bgra(dst, src, 8), 8u);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
}

}  // namespace
