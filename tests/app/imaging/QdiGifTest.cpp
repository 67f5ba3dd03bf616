// GIF decoding: LZW, interlacing, frames, truncation and the signature search.
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

using namespace qditest;

namespace {

// Packs LZW codes (value, bit width) least significant bit first into
// data sub-blocks, with the terminator.
Bytes packCodes(const std::vector<std::pair<int, int>>& codes)
{
    Bytes bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const auto& [code, width] : codes) {
        // New codes go above the bits still waiting. Example: 4 and 7, three bits each, give 4 | 7
        // << 3 = 0x3C. Fewer than eight bits wait here, so the codes used fit the 32-bit buffer
        // easily.
        buffer |= std::uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(std::uint8_t(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    }
    // The last byte is filled up with zero bits.
    if (bits > 0)
        bytes.push_back(std::uint8_t(buffer));
    Bytes blocks;
    for (std::size_t i = 0; i < bytes.size(); i += 255) {
        // A sub-block's length is one byte, so longer data is split at 255. The zero pushed after
        // the loop is the empty block that ends the chain.
        const std::size_t n = std::min<std::size_t>(255, bytes.size() - i);
        blocks.push_back(std::uint8_t(n));
        blocks.insert(blocks.end(), bytes.begin() + std::ptrdiff_t(i), bytes.begin() + std::ptrdiff_t(i + n));
    }
    blocks.push_back(0);
    return blocks;
}

// Literal codes only (minimum code size 8), with a clear code often enough
// that the code size stays at 9 bits.
Bytes literalData(const Bytes& pixels)
{
    // With a minimum code size of 8, codes 0 to 255 are pixels, 256 clears the table and 257 ends
    // the data, so the first code width is 9.
    std::vector<std::pair<int, int>> codes;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i % 254 == 0)
            codes.push_back({256, 9}); // 253 new entries at most: the table stays below 512
        codes.push_back({pixels[i], 9});
    }
    codes.push_back({257, 9});
    // The minimum code size stands before the sub-blocks and is not part of them.
    Bytes out{8};
    const Bytes blocks = packCodes(codes);
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

struct Frame {
    Frame(int l, int t, int w, int h, bool laced = false, Bytes px = {})
        : left(l), top(t), width(w), height(h), interlace(laced), pixels(std::move(px)) {}
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    Bytes pixels;      // in the order they are stored
    // Any negative value means no transparent index.
    int transparent = -1;
    int disposal = 0;
    // Forces a control block for a frame without a transparent index. Without it, the frame's
    // disposal is not written.
    bool control = false;
    Bytes data;        // image data instead of literal codes
};

Bytes makeGif(int width, int height, const std::vector<Frame>& frames, int prefix = 0)
{
    Writer w;
    w.zeros(std::size_t(prefix));
    // 0xF7 announces a global colour table of 256 entries, which the loop below must fill
    // completely: 768 bytes.
    w.text("GIF89a").u16(unsigned(width)).u16(unsigned(height)).u8(0xF7).u8(0).u8(0);
    for (int i = 0; i < 256; ++i)
        w.u8(unsigned(i)).u8(unsigned(255 - i)).u8(unsigned(i / 2));
    for (const Frame& f : frames) {
        if (f.control || f.transparent >= 0) {
            // Disposal sits above the two lowest bits and bit 0 marks a transparent index:
            // disposal 2 without transparency gives 8.
            w.u8(0x21).u8(0xF9).u8(4).u8(unsigned((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
            // The delay comes first, then the index. The maximum turns -1 into 0, which goes
            // unused because the flag bit is clear.
            w.u16(10).u8(unsigned(std::max(f.transparent, 0))).u8(0);
        }
        w.u8(0x2C).u16(unsigned(f.left)).u16(unsigned(f.top)).u16(unsigned(f.width)).u16(unsigned(f.height));
        w.u8(f.interlace ? 0x40 : 0);
        w.bytes(f.data.empty() ? literalData(f.pixels) : f.data);
    }
    w.u8(0x3B);
    return w.data;
}

// Has to follow the same formula as the table in makeGif. The result is packed as red, green,
// blue, alpha: index 4 gives 0x04FB02FF.
std::uint32_t paletteColour(int i) { return (unsigned(i) << 24) | (unsigned(255 - i) << 16) | (unsigned(i / 2) << 8) | 255; }

Bytes ramp(int n)
{
    Bytes b;
    for (int i = 0; i < n; ++i)
        b.push_back(std::uint8_t(i));
    return b;
}

TEST(GifDecode, InterlacedRowsArriveInPassOrder)
{
    // Each pixel value is its place in the stored order. The passes fill rows 0 and 8, then 4,
    // then 2 and 6, then the odd rows, so row 8 holds 1.
    const Decoded d = decodeBytes(makeGif(1, 10, {Frame(0, 0, 1, 10, true, ramp(10))}), "i.gif");
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.layers.size(), 1u);
    const int arrival[10] = {0, 5, 3, 6, 2, 7, 4, 8, 1, 9}; // row → order it was stored in
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(d.layers[0].raw[std::size_t(row)], arrival[row]) << "row " << row;
}

TEST(GifDecode, CodeEqualToTheNextEntryRepeatsThePreviousString)
{
    // Minimum code size 2: clear, 1, 2, then 7 before it exists ("2" + "2"), end.
    Bytes data{2};
    // Code 2 creates entry 6 ("1" + "2"), which makes 7 the next free one. Adding 7 fills the
    // eight codes of three bits, so the end code 5 has to be written with four.
    const Bytes blocks = packCodes({{4, 3}, {1, 3}, {2, 3}, {7, 3}, {5, 4}});
    data.insert(data.end(), blocks.begin(), blocks.end());
    Frame f(0, 0, 4, 1);
    f.data = data;
    const Decoded d = decodeBytes(makeGif(4, 1, {f}), "k.gif");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.layers.at(0).raw, (Bytes{1, 2, 2, 2}));
}

TEST(GifDecode, ACodeBeyondTheTableIsDamage)
{
    Bytes data{2};
    // Straight after a clear there is no previous string to repeat, so 7 cannot stand for the next
    // entry as it does above.
    const Bytes blocks = packCodes({{4, 3}, {7, 3}});
    data.insert(data.end(), blocks.begin(), blocks.end());
    Frame f(0, 0, 4, 1);
    f.data = data;
    EXPECT_EQ(decodeBytes(makeGif(4, 1, {f}), "b.gif").code, 103);
}

TEST(GifDecode, LongImagesKeepDecodingWithTwelveBitCodes)
{
    // A real encoder's output: ImageMagick fills the code table to 4096 entries.
    const std::string dir = makeTempDir();
    const std::string path = dir + "/noise.gif";
    ASSERT_TRUE(run({"/usr/bin/convert", "-size", "300x200", "xc:", "+noise", "Random", "-colors", "256",
                     path}));
    int w = 0, h = 0;
    Bytes expected;
    ASSERT_TRUE(pillowRGBA(path, &w, &h, &expected));
    const Decoded d = decodeFile(path);
    // The directory goes before the assertions, since a failing one would leave the test early.
    run({"/bin/rm", "-rf", dir});
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.layers.at(0).rgba, expected);
}

TEST(GifDecode, TruncatedDataLeavesTheRestOfTheImageZero)
{
    Bytes file = makeGif(8, 8, {Frame(0, 0, 8, 8, false, Bytes(64, 3))});
    // The last 20 bytes are a length byte and 19 bytes of codes: 152 bits, enough for the clear
    // code and 15 of the 64 pixels. The result code stays 0 despite the cut.
    file.resize(13 + 768 + 10 + 1 + 20); // screen, table, descriptor, code size, part of the data
    const Decoded d = decodeBytes(file, "t.gif");
    ASSERT_EQ(d.code, 0);
    const Bytes& raw = d.layers.at(0).raw;
    EXPECT_EQ(raw[0], 3);
    EXPECT_EQ(raw[63], 0);
}

TEST(GifDecode, AtMost256Layers)
{
    std::vector<Frame> frames(257, Frame(0, 0, 1, 1, false, Bytes{1}));
    const Decoded d = decodeBytes(makeGif(1, 1, frames), "many.gif");
    ASSERT_EQ(d.code, 0);
    // The 257th frame is dropped without an error.
    EXPECT_EQ(d.layers.size(), 256u);
}

TEST(GifDecode, FramesAreDeliveredAsStoredWithTheirOwnSize)
{
    Frame a(0, 0, 2, 2, false, Bytes{1, 2, 3, 4});
    a.control = true;
    // The second frame covers one pixel at (3, 1) of a 4 × 3 screen. Its layer keeps the size 1 ×
    // 1 and is not spread over the screen.
    Frame b(3, 1, 1, 1, false, Bytes{9});
    b.transparent = 9;
    const Decoded d = decodeBytes(makeGif(4, 3, {a, b}), "anim.gif");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.width, 4);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[0].pixel(1, 1), paletteColour(4));
    EXPECT_EQ(d.layers[1].width, 1);
    EXPECT_FALSE(d.layers[1].hasAlpha); // no transparency without the parameters
}

TEST(GifDecode, ColourCompositionFollowsDisposal)
{
    Frame a(0, 0, 2, 1, false, Bytes{1, 2});
    a.control = true;
    // Disposal 2 takes effect after the frame has been shown: the first layer still has its
    // pixels, and only the second sees the cleared area.
    a.disposal = 2;
    Frame b(1, 0, 1, 1, false, Bytes{5});
    b.control = true;
    Options o;
    o.params = {{QDIDEC_PARAM_GIF_COMPOSE, 1, 1}};
    const Decoded d = decodeBytes(makeGif(2, 1, {a, b}), "c.gif", o);
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[0].bits, 24);
    EXPECT_EQ(d.layers[0].pixel(0, 0), paletteColour(1));
    // The first frame's rectangle went back to the background, which is clear.
    EXPECT_EQ(d.layers[1].pixel(0, 0) & 0xFF, 0u);
    // The second frame starts at x = 1, so its colour lands beside the cleared pixel.
    EXPECT_EQ(d.layers[1].pixel(1, 0), paletteColour(5));
}

TEST(GifDecode, FrameAlphaMakesOnlyTheTransparentIndexClear)
{
    Frame f(0, 0, 3, 1, false, Bytes{1, 7, 2});
    f.transparent = 7;
    Options o;
    o.params = {{QDIDEC_PARAM_GIF_FRAME_ALPHA, 1}};
    const Decoded d = decodeBytes(makeGif(3, 1, {f}), "a.gif", o);
    ASSERT_EQ(d.code, 0);
    EXPECT_TRUE(d.layers.at(0).hasAlpha);
    EXPECT_EQ(d.layers[0].pixel(0, 0), paletteColour(1));
    // The lowest byte is alpha. Index 7 is clear, while index 1 beside it stays opaque.
    EXPECT_EQ(d.layers[0].pixel(1, 0) & 0xFF, 0u);
}

TEST(GifDecode, SignatureSearch)
{
    const Frame f(0, 0, 1, 1, false, Bytes{1});
    // A signature behind 128 leading bytes is found, while one behind 100 is not.
    EXPECT_EQ(decodeBytes(makeGif(1, 1, {f}, 128), "p.gif").code, 0);
    Bytes shifted = makeGif(1, 1, {f}, 100);
    shifted.resize(std::max<std::size_t>(shifted.size(), 600), 0);
    // The filter keeps other formats out, so 102 is the GIF probe's own verdict.
    EXPECT_EQ(decodeBytes(shifted, "p.gif", {{}, {QDIFORMAT_GIF}, true}).init, 102);
    Bytes letter = makeGif(1, 1, {f});
    letter[4] = 'x';
    letter.resize(600, 0);
    EXPECT_EQ(decodeBytes(letter, "l.gif", {{}, {QDIFORMAT_GIF}, true}).init, 102);
    Bytes b = makeGif(1, 1, {f});
    // The version's last letter may differ, unlike the digit replaced above: GIF89b still decodes.
    b[5] = 'b';
    EXPECT_EQ(decodeBytes(b, "b.gif").code, 0);
}

TEST(GifDecode, ImagesBeyondTheScreenGrowItButNotTheDocument)
{
    const Decoded d = decodeBytes(makeGif(2, 2, {Frame(1, 1, 3, 3, false, Bytes(9, 4))}), "g.gif");
    ASSERT_EQ(d.code, 0);
    // The frame reaches column 4 on a screen of 2, yet the reported width remains that of the
    // file's header.
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.layers.at(0).width, 3);

    // The grown screen keeps the decoder's size limit: a few bytes of
    // descriptor must not ask for a canvas of gigabytes.
    const Decoded edge = decodeBytes(makeGif(2, 1, {Frame(11999, 0, 801, 1, false, Bytes(801, 3))}), "e.gif");
    EXPECT_EQ(edge.code, 0);
    EXPECT_EQ(edge.layers.at(0).width, 801);
    // The limit is on offset plus width: 11999 + 801 = 12800 is still accepted above, and 12000 +
    // 801 = 12801 is refused, although the frame itself is equally small.
    const Decoded beyond = decodeBytes(makeGif(2, 1, {Frame(12000, 0, 801, 1, false, Bytes(801, 3))}), "b.gif");
    EXPECT_EQ(beyond.code, 102);
    EXPECT_TRUE(beyond.layers.empty());
}

} // namespace
