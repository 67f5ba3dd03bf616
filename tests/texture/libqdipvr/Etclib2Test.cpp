// The ETC1 encoder: exact fits, the same-block cache, levels, colour lists,
// quality by level, and independence from the thread count.

#include "texture/libqdipvr/etclib2_work.h"
#include "texture/libqdipvr/qdicmt.h"

#include "platform/texkit/EtcDecoder.h"
#include "tests/platform/texkit/TextureFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace qdipvr;

using Block = std::array<ETC_RGBA4, 16>;

Block flat(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    Block block;
    block.fill(ETC_RGBA4{b, g, r, a});
    return block;
}

// Decodes through the kit's decoder, as a reader would.
Block decode(const uint8_t* code)
{
    uint8_t rgba[64];
    texkit::etc::decodeColourBlock(code, rgba, false);
    Block out;
    for (int i = 0; i < 16; ++i)
        out[size_t(i)] = ETC_RGBA4{rgba[i * 4 + 2], rgba[i * 4 + 1], rgba[i * 4], 255};
    return out;
}

bool sameColours(const Block& a, const Block& b)
{
    for (int i = 0; i < 16; ++i)
        if (a[size_t(i)].r != b[size_t(i)].r || a[size_t(i)].g != b[size_t(i)].g || a[size_t(i)].b != b[size_t(i)].b)
            return false;
    return true;
}

// Blocks of an image (BGRA rows) in raster order.
std::vector<Block> blocksOf(const std::vector<uint8_t>& image, int width, int height)
{
    std::vector<Block> blocks;
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < width / 4; ++bx) {
            Block block;
            for (int y = 0; y < 4; ++y)
                std::memcpy(&block[size_t(y * 4)], &image[(size_t(by * 4 + y) * size_t(width) + size_t(bx * 4)) * 4], 16);
            blocks.push_back(block);
        }
    return blocks;
}

class Etclib2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh, empty cache for every test.
        etclib2_close();
        etclib2_open();
    }
    void TearDown() override
    {
        etclib2_set_option(10);
        qdicmt::cmt_set_processors_for_testing(0);
    }
};

TEST_F(Etclib2, CodesReachableColoursExactlyAndCachesThemForEveryLevel)
{
    // Each channel is a candidate value of some base and codeword: 4-bit
    // bases 8, 3, 12 with modifier +2 (individual), and a two-colour block
    // only the differential mode reaches.
    Block twoColours = flat(138, 53, 206);
    for (int i : {2, 3, 6, 7})
        twoColours[size_t(i)] = ETC_RGBA4{206 - 4, 53 - 4, 138 - 4, 255};
    const struct {
        const char* what;
        Block block;
    } cases[] = {
        {"one colour", flat(138, 53, 206)},
        {"grey", flat(2 * 17 + 8, 2 * 17 + 8, 2 * 17 + 8)},
        {"two colours", twoColours},
    };
    for (const auto& c : cases) {
        etclib2_set_option(0);
        uint8_t code[8];
        etclib2_encode(c.block.data(), code);
        EXPECT_TRUE(sameColours(decode(code), c.block)) << c.what;
        // Exact fits are cached at level 255 and serve any level.
        uint8_t cached[8];
        for (int level : {0, 7, 15}) {
            ASSERT_EQ(get_same_cache(c.block.data(), cached, level), 1) << c.what << " level " << level;
            EXPECT_EQ(std::memcmp(cached, code, 8), 0) << c.what;
        }
    }
}

TEST_F(Etclib2, CachesLossyCodesPerLevelAndIgnoresAlpha)
{
    const std::vector<uint8_t> image = texfixture::photoLike(16, 16);
    const Block block = blocksOf(image, 16, 16)[5];
    uint8_t code[8], cached[8];
    etclib2_set_option(-5);  // level 0
    etclib2_encode(block.data(), code);
    EXPECT_EQ(get_same_cache(block.data(), cached, 0), 1);
    EXPECT_EQ(get_same_cache(block.data(), cached, 1), 0);
    EXPECT_EQ(std::memcmp(cached, code, 8), 0);

    Block translucent = block;
    for (auto& p : translucent)
        p.a = 17;
    EXPECT_EQ(get_same_cache(translucent.data(), cached, 0), 1) << "alpha is not part of the key";

    etclib2_set_option(99);  // level 15
    uint8_t best[8];
    etclib2_encode(block.data(), best);
    EXPECT_EQ(get_same_cache(block.data(), cached, 15), 1);
    EXPECT_EQ(std::memcmp(cached, best, 8), 0);
}

TEST_F(Etclib2, EncodingDecodedPixelsGivesTheCodeBack)
{
    // A differential code whose second base stays in range, and an
    // individual one.
    const uint8_t codes[][8] = {{0x81, 0x4A, 0x33, 0x6B, 0x5A, 0xC3, 0x0F, 0x96},
                                {0x3C, 0xA5, 0x71, 0x48, 0x12, 0x34, 0x56, 0x78}};
    for (const auto& code : codes) {
        Block pixels;
        etclib2_decode(code, pixels.data());
        EXPECT_TRUE(sameColours(pixels, decode(code)));
        uint8_t again[8];
        etclib2_encode(pixels.data(), again);
        EXPECT_EQ(std::memcmp(again, code, 8), 0);
    }
}

TEST_F(Etclib2, ColourListsPutAFirstSeenWhiteOrBlackBehindTheNextColour)
{
    struct Case {
        const char* what;
        uint8_t first, second;  // grey values of the first two colours seen
        uint8_t head;           // grey value the list starts with
    } const cases[] = {
        {"white, then grey", 255, 10, 10},
        {"black, then grey", 0, 10, 10},
        {"white, then black", 255, 0, 255},
        {"black, then white", 0, 255, 0},
        {"grey, then white", 10, 255, 10},
    };
    for (const Case& c : cases) {
        Block block = flat(c.second, c.second, c.second);
        block[0] = ETC_RGBA4{c.first, c.first, c.first, 255};
        COLOR_HG_LIST list;
        ASSERT_EQ(make_colorlist(block.data(), 0, 0, &list), 2) << c.what;
        EXPECT_EQ(list.colour[0].r, c.head) << c.what;
        EXPECT_EQ(list.count[0], c.head == c.first ? 1 : 7) << c.what;
    }
    EXPECT_EQ(make_colorlist(flat(1, 2, 3).data(), 0, 0, nullptr), 0);
}

double imagePsnr(const std::vector<Block>& blocks, int level)
{
    etclib2_set_option(level);
    std::vector<uint8_t> a, b;
    for (const Block& block : blocks) {
        uint8_t code[8];
        etclib2_encode(block.data(), code);
        const Block out = decode(code);
        a.insert(a.end(), reinterpret_cast<const uint8_t*>(block.data()), reinterpret_cast<const uint8_t*>(block.data()) + 64);
        b.insert(b.end(), reinterpret_cast<const uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(out.data()) + 64);
    }
    return texfixture::psnr(a.data(), b.data(), a.size() / 4);
}

TEST_F(Etclib2, QualityDoesNotFallWithTheLevelAndBeatsTheAverageColourFloor)
{
    const std::vector<uint8_t> image = texfixture::photoLike(64, 32);
    const std::vector<Block> blocks = blocksOf(image, 64, 32);
    const std::vector<uint8_t> floor = texfixture::averageBlocks(image, 64, 32);
    const double p0 = imagePsnr(blocks, 0), p10 = imagePsnr(blocks, 10);
    EXPECT_GE(p10, p0);
    EXPECT_GT(p0, texfixture::psnr(image.data(), floor.data(), 64 * 32) + 3);
#if !defined(__SANITIZE_ADDRESS__)
    // The top level searches some thirty times as long as level 10, which
    // under the sanitizers takes most of the test's time limit. Fewer blocks
    // would not do: on smaller pictures of the kind the top level's codes
    // are a little worse than level 10's. The plain build checks it; the
    // sanitizers still see the top level encode a block (the cache test).
    EXPECT_GE(imagePsnr(blocks, 15), p10);
#endif
}

int encodeBlock(qdicmt::tag_cmt_work* job, int, int index)
{
    etclib2_encode(static_cast<const ETC_RGBA4*>(qdicmt::cmt_func_get_src_buf(job, index)),
                   static_cast<uint8_t*>(qdicmt::cmt_func_get_dst_buf(job, index)));
    return 1;
}

TEST_F(Etclib2, CodesDoNotDependOnTheThreadCount)
{
    const std::vector<Block> blocks = blocksOf(texfixture::photoLike(64, 32), 64, 32);
    std::vector<std::vector<uint8_t>> results;
    for (int threads : {1, 32}) {
        etclib2_close();  // no code from the cache of the other run
        etclib2_open();
        etclib2_set_option(3);
        qdicmt::cmt_set_processors_for_testing(threads);
        std::vector<uint8_t> out(blocks.size() * 8);
        qdicmt::tag_cmt_work job;
        ASSERT_EQ(qdicmt::cmt_initialize(&job, 32, int(blocks.size())), 1);
        for (size_t i = 0; i < blocks.size(); ++i)
            qdicmt::cmt_add_block_param(&job, blocks[i].data(), &out[i * 8], 0);
        qdicmt::cmt_start(&job, encodeBlock);
        while (qdicmt::cmt_end_wait(&job)) {
        }
        qdicmt::cmt_uninitialize(&job);
        results.push_back(out);
    }
    EXPECT_EQ(results[0], results[1]);
}

}  // namespace
