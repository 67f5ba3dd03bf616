// ETC2 encoding of BGRA levels: block layout, edges, argument errors,
// qualities, punch-through, stopping, failures inside the codec, and what
// the kit's decoder reads back.

#include "texture/libqdipvr/etcpack_main.h"

#include "platform/texkit/Etcpack.h"
#include "tests/platform/texkit/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace qdipvr;

// The output is sized in whole 4x4 blocks, so a 5x5 image takes 2 x 2 of them. Without a result
// pointer, a return other than 1 fails the test at once; a caller that expects a stop or a failure
// passes a pointer and judges the value itself. The buffer starts as zeros, which the stop test
// needs to tell written blocks from untouched ones.
std::vector<uint8_t> encode(const std::vector<uint8_t>& bgra, int width, int height, int kind,
                            QDIPVR_PROGRESS_CALLBACK callback = nullptr, int* result = nullptr)
{
    std::vector<uint8_t> out(size_t((width + 3) / 4) * size_t((height + 3) / 4) * size_t(kEtc2BlockBytes[kind]));
    const int r = etcpack_conv_etc2(bgra.data(), bgra.size(), width, height, kind, out.data(), out.size(), callback,
                                    nullptr);
    if (result)
        *result = r;
    else
        EXPECT_EQ(r, 1);
    return out;
}

// Decodes a whole image of blocks to BGRA through etcpack_decode.
std::vector<uint8_t> decode(const std::vector<uint8_t>& codes, int width, int height, int kind)
{
    std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
    const int blocksX = (width + 3) / 4;
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < blocksX; ++bx) {
            uint8_t rgba[64];
            etcpack_decode(&codes[(size_t(by) * size_t(blocksX) + size_t(bx)) * size_t(kEtc2BlockBytes[kind])], rgba,
                           kind);
            // Edge blocks still decode to 16 pixels, but those outside the image are dropped: at
            // width 5 the second block of a row gives only its column x = 0. Without the two
            // bounds the copy would run into the next row or past the end of the buffer.
            for (int y = 0; y < 4 && by * 4 + y < height; ++y)
                for (int x = 0; x < 4 && bx * 4 + x < width; ++x) {
                    uint8_t* p = &out[(size_t(by * 4 + y) * size_t(width) + size_t(bx * 4 + x)) * 4];
                    const uint8_t* q = rgba + (y * 4 + x) * 4;
                    // The decoder's pixels start with red and the images here start with blue, so
                    // the outer two colour bytes change places.
                    p[0] = q[2], p[1] = q[1], p[2] = q[0], p[3] = q[3];
                }
        }
    return out;
}

class Etc2 : public ::testing::Test {
protected:
    // Quality, processor count and the allocation switch are set through free functions and
    // outlive a test. All three are put back here, so a test that ends early on a failed ASSERT
    // does not hand its settings to the next one.
    void TearDown() override
    {
        etcpack_set_option(1);
        qdicmt::cmt_set_processors_for_testing(0);
        etcpack::etc_fail_allocations_for_testing(false);
    }
};

TEST_F(Etc2, OnePixelIsOneBlockOfThatPixel)
{
    const std::vector<uint8_t> one = {10, 200, 90, 255};
    std::vector<uint8_t> four;
    for (int i = 0; i < 16; ++i)
        four.insert(four.end(), one.begin(), one.end());
    EXPECT_EQ(encode(one, 1, 1, 0), encode(four, 4, 4, 0));
}

TEST_F(Etc2, PartialBlocksRepeatTheLastColumnAndRow)
{
    const std::vector<uint8_t> image = texfixture::photoLike(5, 5, true);
    std::vector<uint8_t> padded(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            std::memcpy(&padded[size_t(y * 8 + x) * 4], &image[size_t(std::min(y, 4) * 5 + std::min(x, 4)) * 4], 4);
    const std::vector<uint8_t> codes = encode(image, 5, 5, 1);
    // Two by two blocks at 16 bytes each, the block size of kind 1.
    EXPECT_EQ(codes.size(), 4u * 16);
    EXPECT_EQ(codes, encode(padded, 8, 8, 1));
}

TEST_F(Etc2, RefusesBadArgumentsAndLeavesTheDestination)
{
    const std::vector<uint8_t> image = texfixture::photoLike(8, 8);
    // An 8x8 picture is four blocks of 8 bytes. The buffer has one byte more, so the case that
    // claims 33 bytes still describes real memory, and the 0xAB fill makes a stray write visible.
    std::vector<uint8_t> dst(4 * 8 + 1, 0xAB);
    // Each row breaks one condition and keeps the others valid, so a refusal can be traced to that
    // condition. For width 0 both lengths are 0 as well, which fits an empty picture; only the
    // width itself is left to refuse.
    struct Case {
        const char* what;
        const uint8_t* src;
        size_t srcLength;
        int width, kind;
        size_t dstLength;
    } const cases[] = {
        {"destination one byte long", image.data(), image.size(), 8, 0, 4 * 8 + 1},
        {"destination one byte short", image.data(), image.size(), 8, 0, 4 * 8 - 1},
        {"source length", image.data(), image.size() - 4, 8, 0, 4 * 8},
        {"null source", nullptr, image.size(), 8, 0, 4 * 8},
        {"kind 3", image.data(), image.size(), 8, 3, 4 * 8},
        {"width 0", image.data(), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(etcpack_conv_etc2(c.src, c.srcLength, c.width, 8, c.kind, dst.data(), c.dstLength, nullptr, nullptr), 0)
            << c.what;
        // The whole buffer is compared, the extra last byte included, after each call. Since no
        // call may write, the cases can share one buffer without refilling it.
        EXPECT_EQ(dst, std::vector<uint8_t>(dst.size(), 0xAB)) << c.what;
    }
    uint8_t rgba[64];
    EXPECT_EQ(etcpack_decode(nullptr, rgba, 0), 0);
    EXPECT_EQ(etcpack_decode(dst.data(), rgba, 3), 0);
}

TEST_F(Etc2, QualitySevenActsAsOneAndNoQualityIsWorseThanFast)
{
    const int w = 16, h = 16;
    const std::vector<uint8_t> image = texfixture::photoLike(w, h);
    etcpack_set_option(0);
    const std::vector<uint8_t> fast = encode(image, w, h, 0);
    etcpack_set_option(7);
    const std::vector<uint8_t> seven = encode(image, w, h, 0);
    etcpack_set_option(1);
    EXPECT_EQ(seven, encode(image, w, h, 0));

    const std::vector<uint8_t> fastPixels = decode(fast, w, h, 0);
    // Qualities 1 to 3 are held against the fast result block by block. A figure for the whole
    // picture could hide one block that got worse behind gains in the others.
    for (int quality = 1; quality <= 3; ++quality) {
        etcpack_set_option(quality);
        const std::vector<uint8_t> pixels = decode(encode(image, w, h, 0), w, h, 0);
        for (int block = 0; block < (w / 4) * (h / 4); ++block) {
            uint8_t source[48], mine[48], theirs[48];
            for (int i = 0; i < 16; ++i) {
                // Turns a block number and a pixel number within it into a byte offset. For block
                // 5 and i = 6 at width 16, the row is 1 * 4 + 1 = 5 and the column 1 * 4 + 2 = 6,
                // so the offset is (5 * 16 + 6) * 4 = 344.
                const size_t at = (size_t((block / (w / 4)) * 4 + i / 4) * w + size_t((block % (w / 4)) * 4 + i % 4)) * 4;
                for (int c = 0; c < 3; ++c) {
                    // The offset at + 2 - c walks a BGRA pixel backwards, which gives red, green,
                    // blue and leaves alpha out: three bytes for each of 16 pixels, hence 48.
                    source[i * 3 + c] = image[at + 2 - size_t(c)];
                    mine[i * 3 + c] = pixels[at + 2 - size_t(c)];
                    theirs[i * 3 + c] = fastPixels[at + 2 - size_t(c)];
                }
            }
            EXPECT_LE(etcpack::etc2ColourError(source, mine), etcpack::etc2ColourError(source, theirs))
                << "quality " << quality << " block " << block;
        }
    }
}

TEST_F(Etc2, EveryKindReadsBackWellAboveTheAverageColourFloor)
{
    const int w = 32, h = 32;
    const std::vector<uint8_t> image = texfixture::photoLike(w, h, true);
    const std::vector<uint8_t> floor = texfixture::averageBlocks(image, w, h);
    // The floor is the picture with its blocks averaged. Measuring it first gives each kind a bar
    // that follows from the picture and not from a fixed number of decibels.
    const double colourFloor = texfixture::psnr(image.data(), floor.data(), size_t(w * h));
    struct Case {
        const char* what;
        int kind, quality;
    } const cases[] = {
        {"RGB fast", 0, 0}, {"RGB exhaustive perceptual", 0, 3}, {"RGBA", 1, 1},
        {"RGBA slow alpha", 1, 2}, {"punch-through", 2, 1},
    };
    for (const Case& c : cases) {
        etcpack_set_option(c.quality);
        const std::vector<uint8_t> out = decode(encode(image, w, h, c.kind), w, h, c.kind);
        // Punch-through pixels below half alpha decode transparent.
        EXPECT_GT(texfixture::psnr(image.data(), out.data(), size_t(w * h), 3, c.kind == 2 ? 128 : 0), colourFloor + 5)
            << c.what;
        if (c.kind == 1) {
            // Blue, green and red are cleared in copies of the source, the result and the floor,
            // so alpha is the only thing left that can differ. Otherwise good colours could cover
            // up poor alpha.
            std::vector<uint8_t> a(image), b(out), f(floor);
            for (size_t i = 0; i < a.size(); i += 4)
                for (auto* v : {&a, &b, &f})
                    (*v)[i] = (*v)[i + 1] = (*v)[i + 2] = 0;
            EXPECT_GT(texfixture::psnr(a.data(), b.data(), size_t(w * h), 4),
                      texfixture::psnr(a.data(), f.data(), size_t(w * h), 4) + 10)
                << c.what;
        }
        if (c.kind == 2) {
            // Punch-through alpha has two values, split at 128: a source alpha of 127 must come
            // back as 0 and one of 128 as 255. This is exact, unlike the colour check above.
            for (size_t i = 0; i < image.size(); i += 4)
                ASSERT_EQ(out[i + 3], image[i + 3] < 128 ? 0 : 255) << c.what << " pixel " << i / 4;
        }
    }
}

TEST_F(Etc2, CodesDoNotDependOnTheThreadCount)
{
    // 40x24 pixels make 10 x 6 = 60 blocks, more than the 32 processors asked for below. The run
    // with one processor is the reference for each kind.
    const std::vector<uint8_t> image = texfixture::photoLike(40, 24, true);
    for (int kind = 0; kind < 3; ++kind) {
        etcpack_set_option(3);
        qdicmt::cmt_set_processors_for_testing(1);
        const std::vector<uint8_t> one = encode(image, 40, 24, kind);
        qdicmt::cmt_set_processors_for_testing(32);
        EXPECT_EQ(encode(image, 40, 24, kind), one) << "kind " << kind;
    }
}

// Counts the reports, because the threaded run below may rightly end without one. It must be set
// to 0 before a run whose count matters.
int gStopReports = 0;
QDIPVR_CALLBACK_RESULT stopAtOnce(void*, int)
{
    ++gStopReports;
    return QDIPVR_CALLBACK_STOP;
}

TEST_F(Etc2, StopsWhenTheCallbackAsksAndFailsWhenTheCodecCannotAllocate)
{
    const std::vector<uint8_t> image = texfixture::photoLike(64, 64);
    // Large enough that the threaded job is nearly always still running at
    // its first report; a job whose workers finish before the caller's first
    // wait ends has nothing left to stop and succeeds without a report.
    const std::vector<uint8_t> large = texfixture::photoLike(256, 256);
    {
        qdicmt::cmt_set_processors_for_testing(8);
        int result = -1;
        gStopReports = 0;
        encode(large, 256, 256, 0, stopAtOnce, &result);
        // Both outcomes are allowed, but they must agree: with no report the job has to succeed,
        // and with a report the stop has to give 0.
        EXPECT_EQ(result, gStopReports == 0 ? 1 : 0) << gStopReports << " reports";
    }
    for (int processors : {1, 8}) {
        qdicmt::cmt_set_processors_for_testing(processors);
        int result = -1;
        // What a stopped run leaves behind is checked with one processor only, where the first
        // block row is known to be the one written.
        if (processors == 1) {
            const std::vector<uint8_t> out = encode(image, 64, 64, 0, stopAtOnce, &result);
            EXPECT_EQ(result, 0);
            // The first block row was written before the first report.
            EXPECT_NE(std::vector<uint8_t>(out.begin(), out.begin() + 128), std::vector<uint8_t>(128, 0));
            // A row of 64 pixels is 16 blocks of 8 bytes, so the first 128 bytes are the first
            // block row. The rest must still hold the zeros that encode() put there.
            EXPECT_EQ(std::vector<uint8_t>(out.begin() + 128, out.end()), std::vector<uint8_t>(out.size() - 128, 0));
        }

        // The exhaustive tiers allocate through the codec's hook.
        etcpack_set_option(2);
        etcpack::etc_fail_allocations_for_testing(true);
        encode(image, 64, 64, 0, nullptr, &result);
        EXPECT_EQ(result, 0) << processors << " processors";
        etcpack::etc_fail_allocations_for_testing(false);
        // The same call has to succeed once the switch is off, so a failed run may leave nothing
        // behind that spoils the next one.
        encode(image, 64, 64, 0, nullptr, &result);
        EXPECT_EQ(result, 1);
        // Read after a failed and a completed run, so an allocation still counted for this thread
        // from either of them would show.
        EXPECT_EQ(etcpack::etc_thread_allocation_count(), 0u);
        etcpack_set_option(1);
    }
}

TEST(EtcRand, FollowsTheLinearCongruentialSequence)
{
    uint32_t state = 0;
    etcpack::etc_srand(&state, 10000);
    EXPECT_EQ(etcpack::etc_rand(&state), 32694);
    // The expected values fit one step of state * 214013 + 2531011: from 10000 that gives
    // 2142661011, and shifting it right by 16 bits gives the 32694 returned above.
    EXPECT_EQ(state, 2142661011u);
}

}  // namespace
