// The encoding exports of libqdipvr, called through the shared library:
// options, predicted sizes, argument errors, stopping, the header tables,
// and every pixel type read back through qdipvr05.

#include "texture/libqdipvr/qdipvr.h"

#include "tests/platform/texkit/TextureFixtures.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Encodes photo-like BGRA chains with qdipvr08 and checks the result codes, the header words and
// the pixels that come back. An option set starts from the defaults of qdipvr06, qdipvr07 turns it
// into a file size, and qdipvr08 must be given a destination of exactly that size. Reading back
// goes through qdipvr03 for the dimensions, qdipvr04 for the buffer size and qdipvr05 for the
// pixels. Header fields are compared as little-endian 32-bit words at byte offsets.
uint32_t word(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Only type, version and flip differ from the defaults, so the PVRTC optimiser and the filter stay
// off unless a test sets them.
QDIPVR_ENCODE_OPTION options(int type, int version = 0, int flip = 0)
{
    QDIPVR_ENCODE_OPTION option;
    qdipvr06(&option);
    option.type = type;
    option.pvr_version = version;
    option.flip = flip;
    return option;
}

// A BGRA chain of photo-like levels.
std::vector<uint8_t> chainOf(int width, int height, int levels, bool alpha = true)
{
    std::vector<uint8_t> chain;
    for (int i = 0; i < levels; ++i) {
        // Each level is a new picture of its own size, not a reduction of the one above, so a
        // mixed-up level would show.
        const std::vector<uint8_t> level = texfixture::photoLike(width, height, alpha);
        chain.insert(chain.end(), level.begin(), level.end());
        // Sides halve rounding down and stop at 1: 5 x 3 is followed by 2 x 1, which makes 60 + 8
        // = 68 bytes for two levels.
        width = width >= 2 ? width / 2 : width;
        height = height >= 2 ? height / 2 : height;
    }
    return chain;
}

// Encodes with the size qdipvr07 predicts; the file image (cut to what
// was written when it is shorter) or empty on failure.
std::vector<uint8_t> encode(const std::vector<uint8_t>& chain, int width, int height, int levels,
                            QDIPVR_ENCODE_OPTION option, int* result = nullptr)
{
    // The level count decides this field, whatever the caller set. The option is a copy, so the
    // caller's own stays as it was.
    option.use_mipmap = levels > 1;
    std::vector<uint8_t> out(qdipvr07(width, height, levels, &option));
    // A predicted size of 0 means the combination is refused. It is reported as -3 without calling
    // qdipvr08, as happens for ETC2 RGBA in a v2 file.
    const int r = out.empty() ? -3 : qdipvr08(chain.data(), chain.size(), width, height, levels, out.data(), out.size(), &option);
    if (result)
        *result = r;
    return r == 0 ? out : std::vector<uint8_t>();
}

// The whole chain a file image decodes to through qdipvr03/04/05.
std::vector<uint8_t> decode(const std::vector<uint8_t>& file, int* width, int* height, int* levels)
{
    // The header is read first because its dimensions and level count size the buffer, and
    // qdipvr05 accepts no other size than that of the chain it decodes. A refused header gives an
    // empty chain.
    if (qdipvr03(file.data(), file.size(), width, height, levels) != 0)
        return {};
    std::vector<uint8_t> chain(size_t(qdipvr04(*width, *height, *levels)));
    EXPECT_EQ(qdipvr05(file.data(), file.size(), chain.data(), chain.size()), 0);
    return chain;
}

TEST(Qdipvr06, FillsTheDefaults)
{
    QDIPVR_ENCODE_OPTION option;
    // Filled with a non-zero pattern so that a field qdipvr06 forgot to set could not pass for a
    // default of 0.
    std::memset(&option, 0x5A, sizeof option);
    ASSERT_EQ(qdipvr06(&option), 0);
    EXPECT_EQ(option.type, 1);
    EXPECT_EQ(option.etc2_quality, 1);
    EXPECT_EQ(option.optimize_level, 3);
    // One sum covers the seven fields that default to 0.
    EXPECT_EQ(option.use_mipmap + option.gen_mipmap + option.flip + option.pvr_version + option.pvrtc_optimize +
                  option.filter + option.filter_type,
              0);
    EXPECT_EQ(option.callback, nullptr);
    EXPECT_EQ(option.user_data, nullptr);
    EXPECT_EQ(qdipvr06(nullptr), -3);
}

TEST(Qdipvr07, PredictsTheFileSize)
{
    struct Case {
        const char* what;
        int width, height, levels;
        QDIPVR_ENCODE_OPTION option;
        // The whole file in bytes, header included; 0 means the request is refused.
        unsigned size;
    };
    QDIPVR_ENCODE_OPTION mipmaps = options(1);
    mipmaps.use_mipmap = 1;
    // Passes one level but asks for the rest to be generated: a 16 x 16 top level of 128 bytes,
    // then 8, 4, 2 and 1 at the PVRTC minimum of 32 bytes each.
    QDIPVR_ENCODE_OPTION generated = options(1);
    generated.gen_mipmap = 1;
    // Sizes follow the padded level, not the picture. PVRTC 2 bpp at 100 x 60 is stored as 128 x
    // 64, so 8192 pixels * 2 / 8 = 2048 bytes plus the header of 52. ETC2 at 5 x 3 fills two 4 x 4
    // blocks, stored as 8 x 4. A flipped v3 file has 15 bytes more in its header for the
    // orientation entry: 12 for its key and size fields and 3 for the axes.
    const Case cases[] = {
        {"PVRTC 4 bpp v2", 256, 256, 1, options(1), 52 + 256 * 256 * 4 / 8},
        {"PVRTC 2 bpp padded", 100, 60, 1, options(0), 128 * 64 * 2 / 8 + 52},
        {"v3 flipped header", 256, 256, 1, options(1, 1, 1), 67 + 256 * 256 * 4 / 8},
        {"ETC2 RGBA v2", 64, 64, 1, options(7, 0), 0},
        {"ETC2 RGBA v3", 5, 3, 1, options(7, 1), 52 + 8 * 4 * 8 / 8},
        {"RGB 565", 5, 3, 1, options(5), 52 + 5 * 3 * 2},
        {"PVRTC 4 bpp, 9 levels", 256, 256, 9, mipmaps, 52 + 32768 + 8192 + 2048 + 512 + 128 + 32 * 4},
        {"generated levels", 16, 16, 1, generated, 52 + 128 + 32 * 4},
        {"13 levels", 64, 64, 13, options(1), 0},
        {"side 4097", 4097, 4, 1, options(3), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qdipvr07(c.width, c.height, c.levels, &c.option), c.size) << c.what;
    EXPECT_EQ(qdipvr07(8, 8, 1, nullptr), 0u);
}

TEST(Qdipvr08, RefusesBadArgumentsAndLeavesTheDestination)
{
    const std::vector<uint8_t> chain = chainOf(16, 16, 1);
    const QDIPVR_ENCODE_OPTION etc1 = options(2);
    const size_t size = qdipvr07(16, 16, 1, &etc1);
    // Each case changes one thing in an otherwise valid ETC1 call, so the -3 can only come from
    // that change.
    struct Case {
        const char* what;
        size_t srcLength, dstLength;
        int levels;
        QDIPVR_ENCODE_OPTION option;
    } const cases[] = {
        {"source 4 bytes short", chain.size() - 4, size, 1, etc1},
        {"destination larger than predicted", chain.size(), size + 1, 1, etc1},
        {"ETC2 in a v2 file", chain.size(), size, 1, options(7, 0)},
        {"13 levels", chain.size(), size, 13, etc1},
        {"type 9", chain.size(), size, 1, options(9)},
        {"version 2", chain.size(), size, 1, options(2, 2)},
    };
    for (const Case& c : cases) {
        // One byte longer than predicted, so the case that claims size + 1 has real memory behind
        // it. The fill value reveals any write.
        std::vector<uint8_t> dst(size + 1, 0xAB);
        EXPECT_EQ(qdipvr08(chain.data(), c.srcLength, 16, 16, c.levels, dst.data(), c.dstLength, &c.option), -3)
            << c.what;
        EXPECT_EQ(dst, std::vector<uint8_t>(size + 1, 0xAB)) << c.what;
    }
    std::vector<uint8_t> dst(size);
    EXPECT_EQ(qdipvr08(chain.data(), chain.size(), 16, 16, 1, dst.data(), dst.size(), nullptr), -3);
    EXPECT_EQ(qdipvr08(nullptr, chain.size(), 16, 16, 1, dst.data(), dst.size(), &etc1), -3);
}

// Reaches the callback through user_data and records each percentage it is given.
struct Calls {
    std::vector<int> percents;
};

QDIPVR_CALLBACK_RESULT stopAtOnce(void* user, int percent)
{
    static_cast<Calls*>(user)->percents.push_back(percent);
    return QDIPVR_CALLBACK_STOP;
}

TEST(Qdipvr08, StopsBeforeAnyWorkWhenTheCallbackAsksAtZero)
{
    const std::vector<uint8_t> chain = chainOf(64, 64, 1);
    for (int type = 0; type <= 8; ++type) {
        Calls calls;
        // Version 1, because types 6 to 8 are accepted only in v3 files.
        QDIPVR_ENCODE_OPTION option = options(type, 1);
        option.callback = stopAtOnce;
        option.user_data = &calls;
        std::vector<uint8_t> dst(qdipvr07(64, 64, 1, &option), 0xAB);
        EXPECT_EQ(qdipvr08(chain.data(), chain.size(), 64, 64, 1, dst.data(), dst.size(), &option), -1) << type;
        // Exactly one call, with 0: after the stop the callback must not be asked again.
        EXPECT_EQ(calls.percents, std::vector<int>{0}) << type;
        EXPECT_EQ(dst, std::vector<uint8_t>(dst.size(), 0xAB)) << type;
    }
}

TEST(Qdipvr08, WritesTheHeaderTables)
{
    // ETC2 at 5 x 3 is encoded at 5 x 4 (the last row repeated) as one level.
    const std::vector<uint8_t> small = chainOf(5, 3, 2);
    const std::vector<uint8_t> etc2 = encode(small, 5, 3, 2, options(6, 1));
    ASSERT_FALSE(etc2.empty());
    EXPECT_EQ(word(etc2, 0), 0x03525650u);
    EXPECT_EQ(word(etc2, 8), 22u);
    EXPECT_EQ(word(etc2, 28), 5u);
    EXPECT_EQ(word(etc2, 24), 4u);
    // Two levels went in but the header declares one. Height (offset 24) holds the padded 4, while
    // width (offset 28) keeps the true 5.
    EXPECT_EQ(word(etc2, 44), 1u);

    // A v2 PVRTC file of 9 levels counts the top level.
    const std::vector<uint8_t> pvrtc = encode(chainOf(256, 256, 9), 256, 256, 9, options(1));
    ASSERT_FALSE(pvrtc.empty());
    // The reader must agree with the writer on this meaning, or the 9 levels would come back as 8
    // or 10.
    EXPECT_EQ(word(pvrtc, 12), 9u);
    int w = 0, h = 0, levels = 0;
    ASSERT_EQ(qdipvr03(pvrtc.data(), pvrtc.size(), &w, &h, &levels), 0);
    EXPECT_EQ(levels, 9);

    // Our v2 writer of the 16-bit formats: the alpha flag only when some
    // alpha is below 255; words as the packing table says.
    for (const bool alpha : {false, true}) {
        std::vector<uint8_t> chain = chainOf(4, 4, 1, alpha);
        // Four bits are kept per channel, red in the highest: R 0xAB, G 0xCD, B 0xEF and A 0x80
        // give 0xACE8, and alpha 0xFF gives 0xACEF. The masks at offsets 28 and 40 describe the
        // same layout for red and alpha.
        chain[0] = 0xEF, chain[1] = 0xCD, chain[2] = 0xAB, chain[3] = alpha ? 0x80 : 0xFF;  // B, G, R, A
        const std::vector<uint8_t> file = encode(chain, 4, 4, 1, options(3));
        ASSERT_EQ(file.size(), 52u + 32);
        EXPECT_EQ(word(file, 16), alpha ? 0x8010u : 0x10u);
        EXPECT_EQ(word(file, 28), 0xF000u);
        EXPECT_EQ(word(file, 40), 0x000Fu);
        EXPECT_EQ(file[52] | file[53] << 8, alpha ? 0xACE8 : 0xACEF);
    }
}

TEST(Qdipvr08, EveryTypeReadsBackThroughQdipvr05)
{
    const int size = 32;
    const std::vector<uint8_t> chain = chainOf(size, size, 1);
    const std::vector<uint8_t> floor = texfixture::averageBlocks(chain, size, size);
    // The score of the block-averaged picture is the yardstick. Margins are added to it, so a
    // limit follows the test picture instead of being a fixed number of dB; -1 lets PVRTC 2 bpp
    // fall just below it.
    const double colourFloor = texfixture::psnr(chain.data(), floor.data(), size * size, 3, 128);
    struct Case {
        const char* what;
        int type;
        double colourMargin;  // dB above the average-colour floor
        bool alpha;           // alpha kept to within its bits
    } const cases[] = {
        {"PVRTC 2 bpp", 0, -1, true},  {"PVRTC 4 bpp", 1, 2, true},   {"ETC1", 2, 3, false},
        {"RGBA 4444", 3, 8, true},     {"RGBA 5551", 4, 12, false},   {"RGB 565", 5, 12, false},
        {"ETC2 RGB", 6, 4, false},     {"ETC2 RGBA", 7, 4, true},     {"ETC2 RGB A1", 8, 3, false},
    };
    for (const Case& c : cases)
        for (int version = 0; version <= 1; ++version)
            for (int flip = 0; flip <= 1; ++flip) {
                const std::string what = std::string(c.what) + (version ? " v3" : " v2") + (flip ? " flipped" : "");
                int result = 0;
                const std::vector<uint8_t> file = encode(chain, size, size, 1, options(c.type, version, flip), &result);
                // ETC2 types exist only in v3 files, so for v2 the refusal itself is the expected
                // result and there is nothing to decode.
                if (c.type >= 6 && version == 0) {
                    EXPECT_EQ(result, -3) << what;
                    continue;
                }
                ASSERT_EQ(result, 0) << what;
                int w = 0, h = 0, levels = 0;
                const std::vector<uint8_t> back = decode(file, &w, &h, &levels);
                ASSERT_EQ(w, size) << what;
                ASSERT_EQ(h, size) << what;
                // Flipped files are compared with the same unflipped source, so this also fails if
                // decoding does not restore the row order.
                EXPECT_GT(texfixture::psnr(chain.data(), back.data(), size * size, 3, 128), colourFloor + c.colourMargin)
                    << what;
                if (c.alpha) {
                    std::vector<uint8_t> a(chain), b(back);
                    // Colour is zeroed in both pictures so that only alpha differences count.
                    for (size_t i = 0; i < a.size(); i += 4)
                        a[i] = a[i + 1] = a[i + 2] = b[i] = b[i + 1] = b[i + 2] = 0;
                    EXPECT_GT(texfixture::psnr(a.data(), b.data(), size * size, 4), 24) << what;
                }
            }
}

TEST(Qdipvr08, OptimisedPvrtcIsNoWorseAndNeedsNoTemporaryFile)
{
    // Watch the temporary folders: the conversion must create, open or
    // leave nothing there.
    const int watcher = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watcher, 0);
    std::vector<std::string> folders = {"/tmp"};
    if (const char* tmp = std::getenv("TMPDIR"))
        folders.push_back(tmp);
    // The watches must be in place before the first encode, since inotify reports only what
    // happens after them.
    for (const std::string& folder : folders)
        inotify_add_watch(watcher, folder.c_str(), IN_CREATE | IN_OPEN | IN_MOVED_TO);

    const int size = 64;
    const std::vector<uint8_t> chain = chainOf(size, size, 3);
    // Judged on what shows: the colour of visible pixels, and alpha. The
    // pre-filter repaints the colour under alpha 0 on purpose.
    std::vector<double> colour, alpha;
    // The plain encode comes first, so index 0 is the baseline and index 1 the optimised result.
    for (const int optimise : {0, 1}) {
        QDIPVR_ENCODE_OPTION option = options(1);
        option.pvrtc_optimize = optimise;
        const std::vector<uint8_t> file = encode(chain, size, size, 3, option);
        ASSERT_FALSE(file.empty());
        int w = 0, h = 0, levels = 0;
        const std::vector<uint8_t> back = decode(file, &w, &h, &levels);
        colour.push_back(texfixture::psnr(chain.data(), back.data(), size * size, 3, 1));
        // Only the top level is judged. The source is cut to it, and the loop stops at its length
        // although the decoded chain goes on.
        std::vector<uint8_t> a(chain.begin(), chain.begin() + size * size * 4), b(back);
        for (size_t i = 0; i < a.size(); i += 4)
            a[i] = a[i + 1] = a[i + 2] = b[i] = b[i + 1] = b[i + 2] = 0;
        alpha.push_back(texfixture::psnr(a.data(), b.data(), size * size, 4));
    }
    EXPECT_GE(colour[1], colour[0]);
    EXPECT_GE(alpha[1], alpha[0]);
    RecordProperty("colour_psnr", std::to_string(colour[0]) + " -> " + std::to_string(colour[1]));
    RecordProperty("alpha_psnr", std::to_string(alpha[0]) + " -> " + std::to_string(alpha[1]));

    // The events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[16384];
    const ssize_t n = read(watcher, buffer, sizeof buffer);
    // With no events read returns -1 and the loop is skipped.
    for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // The folders are shared with other programs, so only names starting with the library's
        // prefix count. An event about the folder itself has length 0 and no name to look at.
        EXPECT_FALSE(event->len && std::string(event->name).rfind("qdipvr_tmp_", 0) == 0) << event->name;
        // Events vary in size: the fixed part is followed by len bytes of name.
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    close(watcher);
}

}  // namespace
