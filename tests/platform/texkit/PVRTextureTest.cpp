// Loading PVR v2/v3 file images into the kit's texture: formats, levels,
// bounds, orientation and layout.

#include "platform/texkit/PVRTexture.h"
#include "platform/texkit/TexKitError.h"
#include "tests/platform/rtl/MoTestFolder.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"
#include "tests/platform/texkit/PvrFileBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace texkit;
using pvrtest::V2;
using pvrtest::V3;

// Loads a file image, converts it to 8-bit RGBA and returns a copy of the top level. The pointer
// is fetched after Transcode, and the bytes are copied out because the texture dies with this
// call.
std::vector<uint8_t> transcoded(const std::vector<uint8_t>& file)
{
    CPVRTexture texture(file.data(), file.size());
    EXPECT_TRUE(texture.Transcode(PVRStandard8PixelType, UnsignedByteNorm, LinearRGB, 2, false));
    const auto* p = static_cast<const uint8_t*>(texture.getDataPtr(0, 0, 0));
    return {p, p + texture.getDataSize(0)};
}

// Builds a pixel type from a channel string of one to four letters. The nested tests stop at the
// terminator: for "l", names[1] is 0, so names[2], which lies past the literal, is never read.
constexpr PixelType channels(const char* names, std::array<uint8_t, 4> bits)
{
    return channelPixelType(names[0], names[1], names[1] ? names[2] : 0,
                            names[1] && names[2] ? names[3] : 0, bits[0], bits[1], bits[2], bits[3]);
}

TEST(PVRTexture, UncompressedFormatsBecomeRGBA)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint8_t> rgba;
    };
    auto v3 = [](PixelType type, uint32_t channelType, std::vector<uint8_t> pixel) {
        V3 h;
        h.pixelFormat = type;
        h.channelType = channelType;
        return h.file(pixel);
    };
    // The same three bytes 10 20 30 go in under codes 0x04 and 0x15: the first reads them as blue,
    // green, red and the second as red, green, blue.
    auto v2 = [](uint32_t code, std::vector<uint8_t> pixel) { return V2{code}.file(pixel); };
    // Packed words are stored low byte first. {0x1E, 0x0C} is 0x0C1E, which splits 5-6-5 into 1,
    // 32 and 30 and scales to 8, 130 and 247. {0x34, 0x12} is 0x1234, whose digits 1 to 4 become
    // 17, 34, 51 and 68.
    const uint32_t shortNorm = UnsignedShortNorm;
    // Packed words name channels from the top bit; n-bit values scale to
    // 8 bits as round(v * 255 / (2^n - 1)).
    const Case cases[] = {
        {"RGBA8888", v3(channels("rgba", {8, 8, 8, 8}), 0, {10, 20, 30, 40}), {10, 20, 30, 40}},
        {"BGRA8888", v3(channels("bgra", {8, 8, 8, 8}), 0, {10, 20, 30, 40}), {30, 20, 10, 40}},
        {"RGB888", v3(channels("rgb", {8, 8, 8, 0}), 0, {10, 20, 30}), {10, 20, 30, 255}},
        {"RGBA4444", v3(channels("rgba", {4, 4, 4, 4}), shortNorm, {0x34, 0x12}), {17, 34, 51, 68}},
        {"RGBA5551", v3(channels("rgba", {5, 5, 5, 1}), shortNorm, {0x21, 0xF8}), {255, 0, 132, 255}},
        {"ARGB1555", v3(channels("argb", {1, 5, 5, 5}), shortNorm, {0x43, 0x04}), {8, 16, 25, 0}},
        {"RGB565", v3(channels("rgb", {5, 6, 5, 0}), shortNorm, {0x1E, 0x0C}), {8, 130, 247, 255}},
        {"I8", v3(channels("l", {8, 0, 0, 0}), 0, {77}), {77, 77, 77, 255}},
        {"A8", v3(channels("a", {8, 0, 0, 0}), 0, {77}), {0, 0, 0, 77}},
        {"AI88", v3(channels("la", {8, 8, 0, 0}), 0, {77, 99}), {77, 77, 77, 99}},
        {"v2 ARGB4444", v2(0x00, {0x34, 0x12}), {34, 51, 68, 17}},
        {"v2 ARGB1555", v2(0x01, {0x43, 0x04}), {8, 16, 25, 0}},
        {"v2 RGB565", v2(0x02, {0x1E, 0x0C}), {8, 130, 247, 255}},
        {"v2 RGB555", v2(0x03, {0x1F, 0xFC}), {255, 0, 255, 255}},
        {"v2 RGB888", v2(0x04, {10, 20, 30}), {30, 20, 10, 255}},
        {"v2 ARGB8888", v2(0x05, {10, 20, 30, 40}), {30, 20, 10, 40}},
        {"v2 I8", v2(0x07, {77}), {77, 77, 77, 255}},
        {"v2 AI88", v2(0x08, {77, 99}), {77, 77, 77, 99}},
        {"v2 GL RGBA4444", v2(0x10, {0x34, 0x12}), {17, 34, 51, 68}},
        {"v2 GL RGBA5551", v2(0x11, {0x21, 0xF8}), {255, 0, 132, 255}},
        {"v2 GL RGBA8888", v2(0x12, {10, 20, 30, 40}), {10, 20, 30, 40}},
        {"v2 GL RGB565", v2(0x13, {0x1E, 0x0C}), {8, 130, 247, 255}},
        {"v2 GL RGB555", v2(0x14, {0x3F, 0xF8}), {255, 0, 255, 255}},
        {"v2 GL RGB888", v2(0x15, {10, 20, 30}), {10, 20, 30, 255}},
        {"v2 GL I8", v2(0x16, {77}), {77, 77, 77, 255}},
        {"v2 GL AI88", v2(0x17, {77, 99}), {77, 77, 77, 99}},
        {"v2 GL BGRA8888", v2(0x1A, {10, 20, 30, 40}), {30, 20, 10, 40}},
        {"v2 GL A8", v2(0x1B, {77}), {0, 0, 0, 77}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transcoded(c.file), c.rgba) << c.name;
}

TEST(PVRTexture, BlockFormatsDecodeThroughTheContainer)
{
    // ETC1 6x2 in a v2 file: two blocks, cropped to 6 columns. Individual
    // mode, table 0, all indices 0: block 0 is R1=R2=F (255+2), block 1 is
    // G1=G2=F.
    const std::vector<uint8_t> etc1 = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0};
    V2 v2{0x36, 6, 2};
    const auto rgba = transcoded(v2.file(etc1));
    // Two 4x4 blocks cover 8x4 pixels, but the result has just the 6x2 that the header names, 48
    // bytes.
    ASSERT_EQ(rgba.size(), 6u * 2 * 4);
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{255, 2, 2, 255}));
    // The last pixel is column 5, row 1, so it comes from the second block and shows that blocks
    // run left to right.
    EXPECT_EQ(std::vector<uint8_t>(rgba.end() - 4, rgba.end()), (std::vector<uint8_t>{2, 255, 2, 255}));

    // ETC2 RGBA: each block is 8 bytes of EAC alpha (base 200, multiplier
    // 0) and then 8 colour bytes.
    V3 v3;
    v3.pixelFormat = ETC2_RGBA;
    v3.width = v3.height = 4;
    // With multiplier 0 the modifier drops out, so alpha is the base, 200, whatever the table and
    // indices say.
    std::vector<uint8_t> block = {200, 0x05, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0};
    const auto withAlpha = transcoded(v3.file(block));
    EXPECT_EQ(std::vector<uint8_t>(withAlpha.begin(), withAlpha.begin() + 4), (std::vector<uint8_t>{255, 2, 2, 200}));

    // The 52-byte header the PKM reader builds: v3, ETC1, one level.
    v3.pixelFormat = ETC1;
    // Skips the 8 alpha bytes and reuses the colour half as a lone ETC1 block; the 4x4 size set
    // above still holds, hence 4 * 4 * 4 = 64 bytes.
    EXPECT_EQ(transcoded(v3.file(std::vector<uint8_t>(block.begin() + 8, block.end()))).size(), 64u);
}

TEST(PVRTexture, LevelsFollowEachOtherAndShortDataKeepsTheWholeLevelsThatFit)
{
    V3 h;
    h.pixelFormat = PVRStandard8PixelType;
    h.width = h.height = 6;
    h.levels = 3;
    // Levels halve and round down, 6, 3, 1, and are stored largest first: 144 + 36 + 4 = 184
    // bytes.
    std::vector<uint8_t> data = pvrtest::gradientLevel(6, 6, 0);
    for (const auto& level : {pvrtest::gradientLevel(3, 3, 1), pvrtest::gradientLevel(1, 1, 2)})
        data.insert(data.end(), level.begin(), level.end());
    const auto file = h.file(data);

    CPVRTexture full(file.data(), file.size());
    EXPECT_EQ(full.getNumMIPLevels(), 3u);
    EXPECT_EQ(full.getDataSize(), 184u);
    EXPECT_EQ(full.getDataSize(1), 36u);
    const auto* level1 = static_cast<const uint8_t*>(full.getDataPtr(1));
    EXPECT_EQ(std::vector<uint8_t>(level1, level1 + 36), pvrtest::gradientLevel(3, 3, 1));
    // An index past what the texture holds gives null, not an exception, so callers have to test
    // the pointer.
    EXPECT_EQ(full.getDataPtr(3), nullptr);
    EXPECT_EQ(full.getDataPtr(0, 1), nullptr);

    // The length given bounds every read: 3 bytes short keeps two levels,
    // and less than the top level is no texture.
    CPVRTexture shorter(file.data(), file.size() - 3);
    // 181 data bytes are left. The first two levels take 180, and the one byte over cannot hold
    // the third level's 4.
    EXPECT_EQ(shorter.getNumMIPLevels(), 2u);
    EXPECT_EQ(shorter.getDataSize(), 180u);
    // The top level needs 144 bytes, so 143 is the largest size that must still fail.
    EXPECT_THROW(CPVRTexture(file.data(), 52 + 143), Error);

    // Even an absurd level count only reads the levels present.
    auto absurd = file;
    // The word at byte 44 is the v3 level count.
    pvrtest::putWord(absurd, 44, 0x21525650);
    EXPECT_EQ(CPVRTexture(absurd.data(), absurd.size()).getNumMIPLevels(), 3u);
}

TEST(PVRTexture, BrokenHeadersAreRefused)
{
    V3 h;
    h.pixelFormat = PVRStandard8PixelType;
    const auto good = h.file({1, 2, 3, 4});
    // Patches a copy of the good file, so a case differs from a loadable one in a single word.
    auto withWord = [&](size_t at, uint32_t v) {
        auto file = good;
        pvrtest::putWord(file, at, v);
        return file;
    };
    // Writes the metadata and then overwrites its length field at byte 48, so the declared length
    // can disagree with the bytes present.
    auto withMetadata = [&](std::vector<uint8_t> metadata, uint32_t declared) {
        V3 m = h;
        m.metadata = std::move(metadata);
        auto file = m.file({1, 2, 3, 4});
        pvrtest::putWord(file, 48, declared);
        return file;
    };
    // In the metadata block case the outer length, 15, is right: 12 bytes of block header and 3 of
    // content. The block itself claims 200 bytes, so checking the outer length alone would not
    // catch it.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 51)},
        {"no magic", withWord(0, 0x12345678)},
        {"width 0", withWord(28, 0)},
        {"metadata past the end", withMetadata({}, 100)},
        {"metadata block past the metadata",
         withMetadata({0x50, 0x56, 0x52, 3, 3, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0}, 15)},
        {"unknown storage (DXT1)", withWord(8, 7)},
        {"v2 header size below 52", [] { auto f = V2{0x12}.file({1, 2, 3, 4}); pvrtest::putWord(f, 0, 51); return f; }()},
        {"v2 format outside the kit (D3D DXT1)", V2{0x20, 4, 4}.file(std::vector<uint8_t>(8))},
    };
    for (const auto& [name, file] : cases)
        EXPECT_THROW(CPVRTexture(file.data(), file.size()), Error) << name;
    // The size is not 0, so the pointer needs its own check before the header is read.
    EXPECT_THROW(CPVRTexture(nullptr, 100), Error);
}

TEST(PVRTexture, TranscodeRefusesWhatItCannotDecode)
{
    // The byte counts passed in must fill a 4x4 image exactly, such as 64 for 8-bit RGBA or 32 for
    // 16-bit words. Too few bytes would make the constructor throw the same Error, and the test
    // would pass without reaching Transcode. The file image is gone when the helper returns, so
    // the texture must hold its own pixels.
    auto texture = [](PixelType type, uint32_t channelType, size_t bytes) {
        V3 h;
        h.pixelFormat = type;
        h.channelType = channelType;
        h.width = h.height = 4;
        const auto file = h.file(std::vector<uint8_t>(bytes));
        return CPVRTexture(file.data(), file.size());
    };
    EXPECT_THROW(texture(EAC_R11, 0, 8).Transcode(PVRStandard8PixelType, 0, 0), Error);
    EXPECT_THROW(texture(PVRStandard8PixelType, SignedFloat, 64).Transcode(PVRStandard8PixelType, 0, 0), Error);
    EXPECT_THROW(texture(channels("rgba", {16, 16, 16, 16}), UnsignedShortNorm, 128)
                     .Transcode(PVRStandard8PixelType, 0, 0),
                 Error);
    // Encoding goes from 8-bit RGBA to PVRTC and 16-bit words only.
    EXPECT_THROW(texture(PVRStandard8PixelType, 0, 64).Transcode(ETC1, 0, 0), Error);
    EXPECT_THROW(texture(channels("rgb", {5, 6, 5, 0}), UnsignedShortNorm, 32).Transcode(PVRTC_4bpp_RGBA, 0, 0), Error);
}

TEST(PVRTexture, OrientationAndFlip)
{
    V3 h;
    h.pixelFormat = PVRStandard8PixelType;
    h.width = 2;
    h.height = 3;
    h.orientation(0, 2, 0);
    const auto file = h.file(pvrtest::gradientLevel(2, 3, 0));
    CPVRTexture texture(file.data(), file.size());
    EXPECT_EQ(texture.getOrientation(AxisY), uint32_t(OrientUp));
    EXPECT_EQ(texture.getOrientation(AxisX), 0u);

    texture.Flip(AxisY);
    // Changes the stored orientation but moves no pixels: the rows checked below are still turned
    // over just once.
    texture.setOrientation(0);
    EXPECT_EQ(texture.getOrientation(AxisY), 0u);
    const auto* p = static_cast<const uint8_t*>(texture.getDataPtr());
    // Gradient pixels hold x, y, level, 255, so a 2 in the second byte means the bottom row now
    // comes first. Byte 16 is the start of the third row, at 8 bytes a row.
    EXPECT_EQ(std::vector<uint8_t>(p, p + 8), (std::vector<uint8_t>{0, 2, 0, 255, 1, 2, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(p + 16, p + 24), (std::vector<uint8_t>{0, 0, 0, 255, 1, 0, 0, 255}));
    texture.Flip(AxisX);
    // Reads through the pointer taken before this flip, so Flip has to work in place and keep the
    // buffer.
    EXPECT_EQ(std::vector<uint8_t>(p, p + 8), (std::vector<uint8_t>{1, 2, 0, 255, 0, 2, 0, 255}));

    // The v2 flag for vertical flip reads as the same orientation.
    const auto v2 = V2{0x12 | 0x10000}.file({1, 2, 3, 4});
    EXPECT_EQ(CPVRTexture(v2.data(), v2.size()).getOrientation(AxisY), uint32_t(OrientUp));

    // Compressed data cannot be flipped.
    const auto etc = V2{0x36, 4, 4}.file(std::vector<uint8_t>(8));
    CPVRTexture compressed(etc.data(), etc.size());
    EXPECT_THROW(compressed.Flip(AxisY), Error);
}

TEST(PVRTexture, BigEndianV3HeaderAndPackedWords)
{
    V3 h;
    h.bigEndian = true;
    h.pixelFormat = channels("rgb", {5, 6, 5, 0});
    h.channelType = UnsignedShortNorm;
    h.orientation(0, 2, 0);
    // The same 0x0C1E word as in the RGB565 cases, now high byte first, so both the header and the
    // pixel words must be swapped.
    const auto file = h.file({0x0C, 0x1E});
    EXPECT_EQ(transcoded(file), (std::vector<uint8_t>{8, 130, 247, 255}));
    EXPECT_EQ(CPVRTexture(file.data(), file.size()).getOrientation(AxisY), uint32_t(OrientUp));
}

TEST(PVRTexture, LegacyTwiddledAndCubeMapData)
{
    // Twiddled I8 4x4: pixel (x, y) is stored at its interleaved index.
    std::vector<uint8_t> twiddled(16);
    // Entry i is the pixel, as y * 4 + x, stored at place i. The bits of y take the even places
    // and those of x the odd ones: place 6 is binary 0110, giving x = 1 and y = 2, pixel 9.
    const uint8_t order[16] = {0, 4, 1, 5, 8, 12, 9, 13, 2, 6, 3, 7, 10, 14, 11, 15};
    for (int i = 0; i < 16; ++i)
        twiddled[i] = order[i];
    const auto rgba = transcoded(V2{0x16 | 0x200, 4, 4}.file(twiddled));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rgba[i * 4], i);

    // A v2 cube map keeps each face's levels together; the texture holds
    // each level's faces together.
    V2 cube{0x12 | 0x1000, 2, 2, 2, 6};
    std::vector<uint8_t> data;
    for (uint8_t face = 0; face < 6; ++face) {
        // Values tell face and level apart: face 3 holds 30 in its top level and 31 in the next,
        // so a mix-up in the reordering shows up.
        data.insert(data.end(), 16, uint8_t(face * 10));
        data.insert(data.end(), 4, uint8_t(face * 10 + 1));
    }
    const auto file = cube.file(data);
    CPVRTexture texture(file.data(), file.size());
    EXPECT_EQ(texture.getNumFaces(), 6u);
    for (uint32_t face = 0; face < 6; ++face) {
        EXPECT_EQ(*static_cast<uint8_t*>(texture.getDataPtr(0, 0, face)), face * 10);
        EXPECT_EQ(*static_cast<uint8_t*>(texture.getDataPtr(1, 0, face)), face * 10 + 1);
    }
    // Unlike the short v3 file, which keeps its whole levels, a cube map in this layout is refused
    // when one byte is missing.
    EXPECT_THROW(CPVRTexture(file.data(), file.size() - 1), Error);
}

TEST(PVRTexture, RequiredImageLengthReadsOnlyTheHeader)
{
    V3 h;
    h.pixelFormat = PVRStandard8PixelType;
    h.width = h.height = 4;
    h.levels = 3;
    h.orientation(0, 0, 0);
    const auto v3 = h.file({});
    // Counts the header, 15 bytes of orientation metadata and the top level, 4 * 4 * 4 = 64; the
    // two smaller levels are left out. Just 52 bytes are passed, so the metadata length must come
    // from the header.
    EXPECT_EQ(requiredImageLength(v3.data(), 52), 52u + 15 + 64);
    const auto v2 = V2{0x36, 8, 8, 4}.file({});
    // ETC1 at 8x8 is four blocks of 8 bytes, again without the smaller levels.
    EXPECT_EQ(requiredImageLength(v2.data(), v2.size()), 52u + 32);
    EXPECT_EQ(requiredImageLength(v2.data(), 51), 0u);
    const std::vector<uint8_t> junk(64, 0x41);
    EXPECT_EQ(requiredImageLength(junk.data(), junk.size()), 0u);
}

// A pipe, a folder, a device or a socket named as a texture file is
// refused at once; a link to a file loads it.
TEST(PVRTexture, AFileThatIsNoRegularFileIsRefusedAtOnce)
{
    V3 h;
    h.pixelFormat = PVRStandard8PixelType;
    const auto file = h.file({1, 2, 3, 4});
    MoTestFolder folder;
    const MoHostileFiles files(folder.folder(), ".pvr", std::string(file.begin(), file.end()));
    for (const MoHostileEntry& entry : files.entries()) {
        // Two flags, so that a load which neither succeeds nor throws Error fails the checks too.
        bool loaded = false, refused = false;
        EXPECT_TRUE(files.returnsWithoutWaiting([&] {
            try {
                loaded = CPVRTexture(entry.path).getWidth() == 1;
            } catch (const Error&) {
                refused = true;
            }
        })) << entry.what << " held the reader";
        // A refusal of 0 marks an entry that has to load, such as the link to a file.
        EXPECT_EQ(loaded, entry.refusal == 0) << entry.what;
        EXPECT_EQ(refused, entry.refusal != 0) << entry.what;
    }
}

// A write that fails half way (the file-size limit here, a full disk for a
// user) leaves no half texture: an earlier file of the name stays whole and
// a new name stays free, for the v3 and the v2 writer alike.
TEST(PVRTexture, AFailedWriteLeavesNoHalfTexture)
{
    V3 h;
    h.pixelFormat = PVRStandard8PixelType;
    // The pixels take 262144 bytes, four times the limit set below, so the write starts and then
    // fails part of the way.
    h.width = h.height = 256;
    const auto image = h.file(std::vector<uint8_t>(256 * 256 * 4, 7));
    const CPVRTexture texture(image.data(), image.size());
    MoTestFolder folder;
    // The temporary stream closes at the end of the statement, so the old file is complete before
    // the limit applies.
    std::ofstream(folder.file("old.pvr"), std::ios::binary) << "earlier";
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; when it is ignored, the write past the limit
    // returns an error that the writer can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = saved;
    // Lowers the soft limit alone. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    low.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    // Results are kept and checked after the limit is lifted. It covers any file the process
    // writes, a test log included, and a fatal check made here would return with the limit still
    // in place.
    const bool v3Old = texture.saveFile(folder.file("old.pvr"));
    const bool v3New = texture.saveFile(folder.file("new.pvr"));
    const bool v2Old = texture.saveFileLegacyPVR(folder.file("old.pvr"), 4);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(v3Old);
    EXPECT_FALSE(v3New);
    EXPECT_FALSE(v2Old);
    std::ifstream old(folder.file("old.pvr"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()), "earlier");
    // Also shows that no temporary file is left in the folder.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"old.pvr"});
    // The same save works once the limit is gone, so the failures came from the limit and not from
    // the texture.
    ASSERT_TRUE(texture.saveFile(folder.file("old.pvr")));
    EXPECT_EQ(CPVRTexture(folder.file("old.pvr")).getWidth(), 256u);
}

}  // namespace
