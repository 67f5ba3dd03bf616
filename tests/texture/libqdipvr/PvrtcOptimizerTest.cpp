// The PVRTC 4 bpp pre-filter and block optimiser.

#include "texture/libqdipvr/pvrlib_main.h"
#include "texture/libqdipvr/pvrtc_optimizer.h"
#include "texture/libqdipvr/qdicmt.h"

#include "tests/platform/texkit/TextureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace qdipvr;

// Builds small BGRA images, runs pvrtc_optimize_filter or pvrtc_bin_optimizer on them and checks
// the bytes that come back. The filter works on an image in place. For the optimiser, encodePvrtc
// first turns a chain into a PVR file image plus its decoded pixels. The optimiser then takes the
// source, that file and those pixels and rewrites the file's blocks in place, so any figure for
// the state before it must be taken first. Its effect is read by decoding the file again or by
// looking at the raw 8-byte blocks.
std::vector<uint8_t> level(int width, int height, std::initializer_list<uint8_t> bgra)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < width * height; ++i)
        out.insert(out.end(), bgra);
    return out;
}

// Points at the blue byte of pixel (x, y), with green, red and alpha after it: (3, 3) in an 8-wide
// image is (3 * 8 + 3) * 4 = byte 108. The caller keeps x and y inside the image.
uint8_t* at(std::vector<uint8_t>& image, int width, int x, int y) { return &image[(size_t(y) * size_t(width) + size_t(x)) * 4]; }

void set(std::vector<uint8_t>& image, int width, int x, int y, std::initializer_list<uint8_t> bgra)
{
    std::copy(bgra.begin(), bgra.end(), at(image, width, x, y));
}

TEST(PvrtcFilter, LeavesImagesWithoutClearPixelsAlone)
{
    const std::vector<uint8_t> image = texfixture::photoLike(16, 16);  // alpha 255 throughout
    for (int type = 0; type <= 10; ++type) {
        std::vector<uint8_t> copy(image);
        pvrtc_optimize_filter(copy.data(), 16, 16, type);
        EXPECT_EQ(copy, image) << "filter " << type;
    }
    // A null image must simply be accepted; returning at all is the check.
    pvrtc_optimize_filter(nullptr, 16, 16, 0);
}

TEST(PvrtcFilter, BleedsVisibleColoursOutwardsAndTreatsTheRest)
{
    // Opaque red everywhere but one clear green pixel: it turns red.
    std::vector<uint8_t> red = level(8, 8, {0, 0, 255, 255});
    set(red, 8, 3, 3, {0, 255, 0, 0});
    pvrtc_optimize_filter(red.data(), 8, 8, 0);
    // Only the colour is bled: the pixel takes its neighbours' blue, green and red but keeps alpha
    // 0, so it stays invisible.
    EXPECT_EQ(std::vector<uint8_t>(at(red, 8, 3, 3), at(red, 8, 3, 3) + 4), (std::vector<uint8_t>{0, 0, 255, 0}));

    // One opaque pixel in a clear 80 x 80 level: bleeding reaches 30 pixels.
    const std::vector<uint8_t> clear = [] {
        std::vector<uint8_t> image = level(80, 80, {40, 50, 60, 0});
        set(image, 80, 0, 0, {200, 100, 50, 255});
        return image;
    }();
    struct Case {
        const char* what;
        int filter;
        // With no treatment the far pixel ends at blue 0 rather than its source value 40, so
        // colours beyond the bleed are cleared too. The white, black and fade filters replace even
        // the bled 200 at distance 30.
        uint8_t near, far;  // blue at 30 and at 31 pixels from the opaque one
    } const cases[] = {
        {"no treatment", 0, 200, 0},
        {"white", 6, 255, 255},
        {"black", 7, 0, 0},
        {"fade to white", 8, 255, 255},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image(clear);
        pvrtc_optimize_filter(image.data(), 80, 80, c.filter);
        EXPECT_EQ(at(image, 80, 30, 0)[0], c.near) << c.what;
        // Pixel (31, 31) is 31 away along both axes, so it is out of reach even if a diagonal step
        // counts as one.
        EXPECT_EQ(at(image, 80, 31, 31)[0], c.far) << c.what;
        EXPECT_EQ(at(image, 80, 31, 31)[3], 0) << c.what;
        // The opaque pixel keeps its own blue of 200 under each filter, since only clear pixels
        // may be repainted.
        EXPECT_EQ(at(image, 80, 0, 0)[0], 200) << c.what;
    }
}

// A PVRTC 4 bpp v2 file image of a chain and the chain it decodes to.
struct Encoded {
    std::vector<uint8_t> file;
    std::vector<uint8_t> decoded;
    int levels = 0;
};

Encoded encodePvrtc(const std::vector<uint8_t>& chain, int size, int levels)
{
    pvrlib_set_option(0, 10, 0, 1);
    uint8_t* image = nullptr;
    size_t length = 0;
    Encoded out;
    // EXPECT is used because the fatal ASSERT macros need a function returning void, and this one
    // returns the result.
    EXPECT_TRUE(pvrlib_conv_mem_to_pvr_mem(chain.data(), size, size, &image, &length, kPvrtc4, levels, nullptr,
                                           nullptr, 0));
    // The library owns the buffers it hands out, so each is copied into a vector and then released
    // with pvrlib_free.
    out.file.assign(image, image + length);
    pvrlib_free(image);
    uint8_t* decoded = nullptr;
    int w = 0, h = 0;
    EXPECT_TRUE(pvrlib_conv_pvr_mem_to_mem(out.file.data(), out.file.size(), &decoded, &w, &h, &out.levels));
    // The decoder reports no byte count, so the length comes from the source. The chain must
    // therefore hold exactly the levels asked for.
    out.decoded.assign(decoded, decoded + chain.size());
    pvrlib_free(decoded);
    return out;
}

// The optimiser's own measure over a level: colour and twice alpha.
double levelError(const std::vector<uint8_t>& file, const std::vector<uint8_t>& source, int size)
{
    uint8_t* decoded = nullptr;
    int w = 0, h = 0, levels = 0;
    EXPECT_TRUE(pvrlib_conv_pvr_mem_to_mem(file.data(), file.size(), &decoded, &w, &h, &levels));
    double sum = 0;
    // Only the top level is summed, even when the file holds more levels, because the count stops
    // at size * size pixels.
    for (size_t i = 0; i < size_t(size) * size_t(size) * 4; ++i) {
        const double d = double(decoded[i]) - source[i];
        // Byte 3 of each pixel is alpha and counts double: a difference of 3 adds 9 in a colour
        // channel but 18 in alpha.
        sum += (i % 4 == 3 ? 2 : 1) * d * d;
    }
    pvrlib_free(decoded);
    return sum;
}

TEST(PvrtcOptimizer, NeverRaisesTheErrorAtAnyLevel)
{
    const int size = 32;
    struct Case {
        const char* what;
        bool alpha;
        int level;
    } const cases[] = {
        {"opaque, level 0", false, 0}, {"opaque, level 3", false, 3},
        {"opaque, level 5", false, 5}, {"translucent, level 0", true, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> source = texfixture::photoLike(size, size, c.alpha);
        Encoded encoded = encodePvrtc(source, size, 1);
        // Measured before the call, because the optimiser overwrites encoded.file.
        const double before = levelError(encoded.file, source, size);
        ASSERT_EQ(pvrtc_bin_optimizer(source.data(), size, size, encoded.file.data(), encoded.file.size(),
                                      encoded.decoded.data(), 1, c.level, nullptr, nullptr),
                  1);
        // Equality is allowed: a block for which nothing better is found may stay as it was.
        EXPECT_LE(levelError(encoded.file, source, size), before) << c.what;
    }
}

TEST(PvrtcOptimizer, EmptyBlocksBecomePunchThroughAboveLevelZero)
{
    // The left half opaque and busy, the right half clear: the kit's blocks
    // there show some alpha bled in from the left.
    const int size = 16;
    std::vector<uint8_t> source = texfixture::photoLike(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = size / 2; x < size; ++x)
            at(source, size, x, y)[3] = 0;
    Encoded encoded = encodePvrtc(source, size, 1);
    ASSERT_EQ(pvrtc_bin_optimizer(source.data(), size, size, encoded.file.data(), encoded.file.size(),
                                  encoded.decoded.data(), 1, 1, nullptr, nullptr),
              1);
    uint8_t* decoded = nullptr;
    int w = 0, h = 0, levels = 0;
    ASSERT_TRUE(pvrlib_conv_pvr_mem_to_mem(encoded.file.data(), encoded.file.size(), &decoded, &w, &h, &levels));
    int punched = 0;
    // A 16 x 16 level has 4 x 4 blocks of 4 x 4 pixels, so block columns 2 and 3 are the clear
    // pixels with x from 8 to 15.
    for (int by = 0; by < 4; ++by)
        for (int bx = 2; bx < 4; ++bx) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(decoded[((by * 4 + y) * size + bx * 4 + x) * 4 + 3], 0) << bx << "," << by;
        }
    pvrlib_free(decoded);
    // Every clear block is punch-through with all modulation values 2.
    for (size_t block = 52; block < encoded.file.size(); block += 8) {
        const uint32_t modulation = uint32_t(encoded.file[block]) | uint32_t(encoded.file[block + 1]) << 8 |
                                    uint32_t(encoded.file[block + 2]) << 16 | uint32_t(encoded.file[block + 3]) << 24;
        // Each block is a little-endian modulation word followed by a colour word whose lowest bit
        // selects the punch-through mode. PVRTC does not store blocks row by row, so the scan
        // covers the whole data after the 52-byte header instead of working out positions.
        // 0xAAAAAAAA is sixteen 2-bit values of binary 10.
        if (encoded.file[block + 4] & 1) {
            EXPECT_EQ(modulation, 0xAAAAAAAAu);
            ++punched;
        }
    }
    // Without this count the loop would also pass if no block had its mode bit set.
    EXPECT_GT(punched, 0);
}

TEST(PvrtcOptimizer, LeavesSmallLevelsAndStopsAtTruncatedData)
{
    const int size = 16;
    const std::vector<uint8_t> source = texfixture::photoLike(size, size);
    std::vector<uint8_t> chain(source);
    const std::vector<uint8_t> half = texfixture::photoLike(8, 8);
    chain.insert(chain.end(), half.begin(), half.end());
    Encoded encoded = encodePvrtc(chain, size, 2);

    // A 2 x 2 or odd-sided level is left as it is.
    for (const auto& [w, h] : {std::pair{2, 2}, std::pair{3, 4}}) {
        // A fresh copy for each size, so the comparison below sees only what this call changed.
        std::vector<uint8_t> file(encoded.file);
        EXPECT_EQ(pvrtc_bin_optimizer(chain.data(), w, h, file.data(), file.size(), encoded.decoded.data(), 1, 3,
                                      nullptr, nullptr),
                  1);
        EXPECT_EQ(file, encoded.file);
    }

    // The second level's data cut short: the first level is improved all
    // the same, and the result is 0.
    const double before = levelError(encoded.file, source, size);
    // An 8 x 8 level at 4 bpp is four blocks of 8 bytes, so this leaves 24 of the second level's
    // 32 bytes.
    std::vector<uint8_t> file(encoded.file.begin(), encoded.file.end() - 8);
    EXPECT_EQ(pvrtc_bin_optimizer(chain.data(), size, size, file.data(), file.size(), encoded.decoded.data(), 2, 3,
                                  nullptr, nullptr),
              0);
    // The missing block is put back so that levelError decodes a file with all the data its header
    // declares.
    file.insert(file.end(), encoded.file.end() - 8, encoded.file.end());
    // Strictly less: the first level must really have changed although the call returned 0.
    EXPECT_LT(levelError(file, source, size), before);

    std::vector<uint8_t> junk(64, 0);
    EXPECT_EQ(pvrtc_bin_optimizer(chain.data(), size, size, junk.data(), junk.size(), encoded.decoded.data(), 1, 3,
                                  nullptr, nullptr),
              0);
    // The file is whole again here, but the length given covers only the header, so there is no
    // block to work on.
    EXPECT_EQ(pvrtc_bin_optimizer(chain.data(), size, size, file.data(), 52, encoded.decoded.data(), 1, 3, nullptr,
                                  nullptr),
              0);
}

// Asks for a stop at every call, whatever the progress.
QDIPVR_CALLBACK_RESULT stop(void*, int) { return QDIPVR_CALLBACK_STOP; }

TEST(PvrtcOptimizer, AStopOnlyShortensTheWork)
{
    const int size = 32;
    const std::vector<uint8_t> source = texfixture::photoLike(size, size);
    for (const int processors : {1, 4}) {
        qdicmt::cmt_set_processors_for_testing(processors);
        Encoded encoded = encodePvrtc(source, size, 1);
        // The file stays valid after a stop, so the result is still 1, unlike qdipvr08, which
        // answers a stop with -1.
        EXPECT_EQ(pvrtc_bin_optimizer(source.data(), size, size, encoded.file.data(), encoded.file.size(),
                                      encoded.decoded.data(), 1, 3, stop, nullptr),
                  1);
    }
    // The override outlives the test, so 0 removes it before other tests run.
    qdicmt::cmt_set_processors_for_testing(0);
}

}  // namespace
