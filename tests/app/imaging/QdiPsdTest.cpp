// PSD decoding: colour modes and depths of the merged image, layers with
// transparency and masks, and crafted documents that must be refused.
#include "tests/app/imaging/QdiPsdWriter.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <functional>

using namespace qditest;

namespace {

// The values are the colour mode numbers of the PSD header, so they pass into PsdSpec unchanged.
// Mode 5 has no name here; RefusedDocuments passes it as a bare number.
enum Mode { Bitmap = 0, Grey = 1, Indexed = 2, RGB = 3, CMYK = 4, Lab = 9 };

// Gives 32-bit samples in the order a PSD stores them, most significant byte first: 1.0f has the
// bits 0x3F800000 and becomes 3F 80 00 00.
Bytes floats(std::initializer_list<float> values)
{
    Writer w;
    w.bigEndian = true;
    for (float f : values)
        w.u32(std::bit_cast<std::uint32_t>(f));
    return w.data;
}

// One complete zlib stream for one layer channel. For compression 3 the caller has to difference
// the rows first, as nothing here does it.
Bytes zipped(const Bytes& raw)
{
    // compressBound gives the worst-case length. compress then overwrites size with the real one,
    // so the final resize drops the unused tail; left in, it would become part of the channel.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    if (compress(out.data(), &size, raw.data(), uLong(raw.size())) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(size);
    return out;
}

// An RGB document of one row whose one layer covers it.
PsdSpec layeredRgb(int depth, int width, const LayerSpec& layer, LayerPlace place = LayerPlace::Info)
{
    // Bytes per sample are rounded up: two 16-bit samples need 2 * 2 = 4 bytes. The merged image
    // is all zero, so a coloured pixel in a result has to come from the layer.
    const Bytes plane(std::size_t(width * ((depth + 7) / 8)), 0);
    PsdSpec s(RGB, depth, width, 1, {plane, plane, plane});
    s.layerSection = layerSection({layer}, place);
    return s;
}

// The channel bytes must already be encoded as compression says (0 raw, 2 zip, 3 zip of row
// differences), since they are handed on as they are. The rectangle arguments run top, left,
// bottom, right.
LayerSpec rowLayer(int width, int compression, std::vector<std::pair<int, Bytes>> channels)
{
    LayerSpec l(0, 0, 1, width, std::move(channels));
    l.compression = compression;
    return l;
}

// One row of the table behind the Pixels test. Each entry of pixels is x, y and the colour as
// 0xRRGGBBAA; planes starting with 10, 30 and 50 give 0x0A1E32FF at (0, 0).
struct PsdCase {
    const char* name;
    // A function and not a finished spec, so the document is built inside the running test and an
    // exception from zipped fails that one case, not the start of the program.
    std::function<PsdSpec()> make;
    // Bits of the decoded layer without its alpha, which is checked apart: grey alone stays at 8,
    // while grey with alpha is delivered as 24 plus hasAlpha.
    int layerBits;
    bool alpha;
    std::vector<std::tuple<int, int, std::uint32_t>> pixels;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of PsdCase.
void PrintTo(const PsdCase& c, std::ostream* os) { *os << c.name; }

// Merged-image planes are listed unpacked even with compression 1, unlike layer channels. CMYK
// samples are inverted: 255 is no ink, 0 full ink. In the bitmap row a set bit is black and the
// high bit comes first: ten pixels take two bytes, and 0x40 in the second sets pixel 9. A float
// below 0 clamps to black. Of two extra channels the first (128) becomes the alpha and the 9 is
// ignored.
const PsdCase kCases[] = {
    {"rgb", [] { return PsdSpec(RGB, 8, 2, 1, {{10, 20}, {30, 40}, {50, 60}}); }, 24, false,
     {{0, 0, 0x0A1E32FFu}, {1, 0, 0x14283CFFu}}},
    {"rgb_packbits", [] { return PsdSpec(RGB, 8, 2, 2, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}, 1); },
     24, false, {{1, 1, 0x04080CFFu}}},
    {"grey", [] { return PsdSpec(Grey, 8, 2, 1, {{0, 200}}); }, 8, false, {{1, 0, 0xC8C8C8FFu}}},
    {"grey_with_alpha", [] { return PsdSpec(Grey, 8, 2, 1, {{7, 200}, {255, 0}}); }, 24, true,
     {{0, 0, 0x070707FFu}, {1, 0, 0xFFFFFF00u}}}, // transparent pixels get the white fill
    {"indexed",
     [] {
         PsdSpec s(Indexed, 8, 2, 1, {{0, 5}});
         // The colour table is planar: 256 reds, 256 greens, then 256 blues. Index 5 therefore
         // reads bytes 5, 261 and 517, giving 11, 22, 33, and index 0 stays black.
         s.colourData.assign(768, 0);
         s.colourData[5] = 11;
         s.colourData[256 + 5] = 22;
         s.colourData[512 + 5] = 33;
         return s;
     },
     8, false, {{1, 0, 0x0B1621FFu}, {0, 0, 0x000000FFu}}},
    {"cmyk_no_ink", [] { return PsdSpec(CMYK, 8, 1, 1, {{255}, {255}, {255}, {255}}); }, 24, false,
     {{0, 0, 0xFFFFFEFFu}}},
    {"cmyk_full_cyan", [] { return PsdSpec(CMYK, 8, 1, 1, {{0}, {255}, {255}, {255}}); }, 24, false,
     {{0, 0, 0x05A9EAFFu}}},
    {"lab_unconverted", [] { return PsdSpec(Lab, 8, 1, 1, {{100}, {128}, {30}}); }, 24, false, {{0, 0, 0x64801EFFu}}},
    {"bitmap", [] { return PsdSpec(Bitmap, 1, 10, 1, {{0x80, 0x40}}); }, 8, false,
     {{0, 0, 0x000000FFu}, {1, 0, 0xFFFFFFFFu}, {9, 0, 0x000000FFu}}},
    {"rgb16", [] { return PsdSpec(RGB, 16, 1, 1, {{0x12, 0x34}, {0xAB, 0xCD}, {0xFF, 0x00}}); }, 24, false,
     {{0, 0, 0x12ABFFFFu}}},
    // PackBits works on the stored bytes: a run of four 0x11 bytes is two samples.
    {"rgb16_packbits",
     [] {
         // The third sample, 0x2233, comes out as 0x22 because 16-bit samples keep their high
         // byte.
         const Bytes plane{0x11, 0x11, 0x11, 0x11, 0x22, 0x33};
         return PsdSpec(RGB, 16, 3, 1, {plane, plane, plane}, 1);
     },
     24, false, {{1, 0, 0x111111FFu}, {2, 0, 0x222222FFu}}},
    {"layer_zip",
     [] { return layeredRgb(8, 3, rowLayer(3, 2, {{0, zipped({1, 2, 3})}, {1, zipped({4, 5, 6})}, {2, zipped({7, 8, 9})}})); },
     24, false, {{0, 0, 0x010407FFu}, {2, 0, 0x030609FFu}}},
    {"layer_zip_predicted",
     [] {
         // Row differences: 10, 20, 250 and 5, 4, 3.
         return layeredRgb(8, 3, rowLayer(3, 3, {{0, zipped({10, 10, 230})}, {1, zipped({0, 0, 0})},
                                                 {2, zipped({5, 255, 255})}}));
     },
     24, false, {{0, 0, 0x0A0005FFu}, {1, 0, 0x140004FFu}, {2, 0, 0xFA0003FFu}}},
    {"layer16_zip_predicted",
     [] {
         // Samples 0x1234 and 0x0100: the second is stored as 0x0100 - 0x1234.
         const Bytes plane = zipped({0x12, 0x34, 0xEE, 0xCC});
         // Differences are 16 bits wide and wrap: 0x0100 - 0x1234 is 0xEECC, and 0x1234 + 0xEECC
         // gives 0x0100 again once the carry is dropped. Undoing it byte by byte would lose the
         // carry between the two bytes.
         return layeredRgb(16, 2, rowLayer(2, 3, {{0, plane}, {1, plane}, {2, plane}}));
     },
     24, false, {{0, 0, 0x121212FFu}, {1, 0, 0x010101FFu}}},
    {"layer32_zip_predicted",
     [] {
         // Floats 1.0 and 0.5 split into byte planes (3F 3F, 80 00, 00 00,
         // 00 00) and then differenced byte by byte.
         const Bytes plane = zipped({0x3F, 0x00, 0x41, 0x80, 0, 0, 0, 0});
         // The differences run on across the byte planes: 0x80 - 0x3F = 0x41, then 0x00 - 0x80
         // wraps to 0x80. The 0.5 is expected as 0xB9 and not about 0x80, so floats are not scaled
         // linearly to 8 bits.
         return layeredRgb(32, 2, rowLayer(2, 3, {{0, plane}, {1, plane}, {2, plane}}));
     },
     24, false, {{0, 0, 0xFFFFFFFFu}, {1, 0, 0xB9B9B9FFu}}},
    {"layer16_in_tagged_block",
     [] {
         // The two samples are 0xABCD and 0x0102. The layer data goes into the tagged block in
         // place of the usual layer info, and has to be found there.
         const Bytes plane{0xAB, 0xCD, 0x01, 0x02};
         return layeredRgb(16, 2, rowLayer(2, 0, {{0, plane}, {1, plane}, {2, plane}}), LayerPlace::Lr16Block);
     },
     24, false, {{0, 0, 0xABABABFFu}, {1, 0, 0x010101FFu}}},
    {"grey32_float", [] { return PsdSpec(Grey, 32, 3, 1, {floats({1.0f, 0.5f, -2.0f})}); }, 8, false,
     {{0, 0, 0xFFFFFFFFu}, {1, 0, 0xB9B9B9FFu}, {2, 0, 0x000000FFu}}},
    {"rgb_two_extra_channels", [] { return PsdSpec(RGB, 8, 1, 1, {{1}, {2}, {3}, {128}, {9}}); }, 24, true,
     {{0, 0, 0x01020380u}}},
    {"layer_with_mask",
     [] {
         // Layer 2 × 2 at (0, 0) of a 3 × 2 document; its user mask covers only
         // the left column and hides everything outside (default 0).
         LayerSpec l(0, 0, 2, 2, {{-1, {255, 255, 255, 200}}, {0, {1, 2, 3, 4}}, {1, {5, 6, 7, 8}},
                                  {2, {9, 10, 11, 12}}, {-2, {255, 255}}});
         // The -2 channel is sized by the mask's rectangle, not the layer's: 1 × 2 makes two
         // samples. Pixel (1, 0) has transparency 255 but lies outside the mask, so its alpha is 0
         // and its colour turns into the white fill.
         l.mask = true;
         l.maskBottom = 2;
         l.maskRight = 1;
         PsdSpec s(RGB, 8, 3, 2, {Bytes(6, 0), Bytes(6, 0), Bytes(6, 0)});
         s.layerSection = layerSection({l});
         return s;
     },
     24, true, {{0, 0, 0x010509FFu}, {0, 1, 0x03070BFFu}, {1, 0, 0xFFFFFF00u}}},
    {"transparency_between_colour_channels",
     [] {
         // The transparency record is made while the colour record is being
         // filled; the colour channels after it still land in their bitmap.
         LayerSpec l(0, 0, 1, 2, {{0, {1, 2}}, {-1, {255, 100}}, {1, {3, 4}}, {2, {5, 6}}});
         PsdSpec s(RGB, 8, 2, 1, {Bytes(2, 0), Bytes(2, 0), Bytes(2, 0)});
         s.layerSection = layerSection({l});
         return s;
     },
     24, true, {{0, 0, 0x010305FFu}, {1, 0, 0x02040664u}}},
};

class PsdDecode : public ::testing::TestWithParam<PsdCase> {};

// Runs once per row of kCases. The ASSERT lines guard what follows them: layers[0] and pixel()
// need a layer that exists and has samples.
TEST_P(PsdDecode, Pixels)
{
    const PsdCase& c = GetParam();
    const Decoded d = decodeBytes(makePsd(c.make()), "case.psd");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, QDIFORMAT_PSD);
    ASSERT_GE(d.layers.size(), 1u);
    const Layer& l = d.layers[0];
    EXPECT_EQ(l.bits, c.layerBits);
    EXPECT_EQ(l.hasAlpha, c.alpha);
    ASSERT_FALSE(l.rgba.empty());
    for (const auto& [x, y, rgba] : c.pixels)
        EXPECT_EQ(l.pixel(x, y), rgba) << "at " << x << "," << y;
}

// GoogleTest builds the test names from PsdCase::name, so each must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PsdDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST may share the name PsdDecode because the table's tests run under the prefix Table/.
// The name Pixels is taken, though: both macros would generate the same class.
TEST(PsdDecode, LayersAreDeliveredBottomFirstAndHiddenOnesLeftOut)
{
    LayerSpec bottom(0, 0, 1, 1, {{0, {10}}, {1, {20}}, {2, {30}}});
    LayerSpec hidden(0, 0, 1, 1, {{0, {1}}, {1, {1}}, {2, {1}}});
    // Bit 0x02 of a PSD layer record's flags marks the layer as hidden.
    hidden.flags = 0x02;
    LayerSpec top(0, 0, 1, 1, {{-1, {128}}, {0, {40}}, {1, {50}}, {2, {60}}});
    PsdSpec s(RGB, 8, 1, 1, {{0}, {0}, {0}});
    s.layerSection = layerSection({bottom, hidden, top});
    const Bytes file = makePsd(s);
    const Decoded d = decodeBytes(file, "l.psd");
    ASSERT_EQ(d.code, 0);
    // The frame count takes in the hidden layer although only two layers are delivered, so it
    // can't serve as the number of results.
    EXPECT_EQ(d.frameCount, 3);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[0].pixel(0, 0), 0x0A141EFFu);
    EXPECT_EQ(d.layers[1].pixel(0, 0), 0x28323C80u);

    Options all;
    // With the parameter at 0 the hidden layer is delivered too, in its place between the others
    // and marked by visible.
    all.params = {{QDIDEC_PARAM_PSD_DROP_HIDDEN, 0}};
    const Decoded withHidden = decodeBytes(file, "l.psd", all);
    ASSERT_EQ(withHidden.layers.size(), 3u);
    EXPECT_FALSE(withHidden.layers[1].visible);
    EXPECT_TRUE(withHidden.layers[0].visible);
}

TEST(PsdDecode, AnEmptyFirstLayerCoversTheDocument)
{
    // All four sides are 0 and the channels hold no samples. The size expected below, 4 × 3, is
    // that of the document.
    LayerSpec empty(0, 0, 0, 0, {{0, {}}, {1, {}}, {2, {}}});
    PsdSpec s(RGB, 8, 4, 3, {Bytes(12, 0), Bytes(12, 0), Bytes(12, 0)});
    s.layerSection = layerSection({empty});
    const Decoded d = decodeBytes(makePsd(s), "e.psd");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.layers.at(0).width, 4);
    EXPECT_EQ(d.layers[0].height, 3);
}

// An RLE channel of one plane as the file stores it: row table, then rows.
Bytes packedChannel(const Bytes& plane, int height) { return packBitsPlanes({plane}, height); }

Bytes filled(int width, int height, std::uint8_t v) { return Bytes(std::size_t(width * height), v); }

TEST(PsdDecode, ARealMaskWithoutPixelsLeavesTheLayersAsTheirRecordsHoldThem)
{
    // 200 × 200, PackBits, two layers. The top one has a transparency, a
    // user mask of 162 × 162 and a real user mask (-3) whose data is only
    // its compression word, with an empty real rectangle.
    constexpr int kSide = 200;
    LayerSpec bottom(0, 0, kSide, kSide,
                     {{0, packedChannel(filled(kSide, kSide, 10), kSide)},
                      {1, packedChannel(filled(kSide, kSide, 20), kSide)},
                      {2, packedChannel(filled(kSide, kSide, 30), kSide)}});
    bottom.compression = 1;
    constexpr int kTop = 20, kLeft = 20, kSize = 170, kMask = 162, kMaskAt = 24;
    Bytes transparency = filled(kSize, kSize, 255); // 200 from row 85 down
    std::fill(transparency.begin() + 85 * kSize, transparency.end(), 200);
    Bytes userMask = filled(kMask, kMask, 255);     // 128 in its left half
    for (int y = 0; y < kMask; ++y)
        std::fill_n(userMask.begin() + y * kMask, kMask / 2, 128);
    LayerSpec top(kTop, kLeft, kTop + kSize, kLeft + kSize,
                  {{-1, packedChannel(transparency, kSize)},
                   {0, packedChannel(filled(kSize, kSize, 40), kSize)},
                   {1, packedChannel(filled(kSize, kSize, 50), kSize)},
                   {2, packedChannel(filled(kSize, kSize, 60), kSize)},
                   {-2, packedChannel(userMask, kMask)},
                   {-3, {}}});
    // The compression is set once for the whole layer, so the -3 channel with no bytes is stored
    // as PackBits too, without even a row table.
    top.compression = 1;
    top.mask = true;
    // Mask rectangles use document coordinates, as layer rectangles do. In the layer's own pixels
    // the mask runs from 24 - 20 = 4 up to, but not including, 166, which puts (2, 2) and (168,
    // 168) outside.
    top.maskTop = top.maskLeft = kMaskAt;
    top.maskBottom = top.maskRight = kMaskAt + kMask;
    top.realMask = true; // real rectangle (0, 0, 0, 0)
    // A white merged image after it: read as the real mask's row lengths,
    // its bytes would send the reader far past the end of the file.
    const Bytes merged = filled(kSide, kSide, 255);
    PsdSpec s(RGB, 8, kSide, kSide, {merged, merged, merged});
    s.layerSection = layerSection({bottom, top});

    const Decoded d = decodeBytes(makePsd(s), "masks.psd");
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[0].width, kSide);
    EXPECT_EQ(d.layers[0].pixel(199, 199), 0x0A141EFFu);
    const Layer& l = d.layers[1];
    ASSERT_EQ(l.width, kSize);
    ASSERT_EQ(l.height, kSize);
    // Transparency and mask multiply on a scale of 255: 200 * 128 / 255 is about 100, or 0x64. The
    // mask's left half ends at layer column 85, so x = 10 meets 128 and x = 150 meets 255.
    const struct {
        const char* what;
        int x, y; // in the layer
        std::uint32_t rgba;
    } cases[] = {
        {"outside the user mask, which hides with its default 0", 2, 2, 0xFFFFFF00u},
        {"transparency 255 times mask 128", 10, 10, 0x28323C80u},
        {"transparency 200 times mask 255", 150, 100, 0x28323CC8u},
        {"transparency 200 times mask 128", 10, 100, 0x28323C64u},
        {"past the mask's far corner", 168, 168, 0xFFFFFF00u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(l.pixel(c.x, c.y), c.rgba) << c.what;
}

// Layers and merged image have different colours, so pixel (0, 0) tells which of them was
// delivered: 0x0A1E32 is the merged image, 0x010305 a layer.
TEST(PsdDecode, ADocumentShowingNoLayerOpensAsItsMergedImage)
{
    const auto layer = [](std::uint8_t flags) {
        LayerSpec l(0, 0, 1, 2, {{0, {1, 2}}, {1, {3, 4}}, {2, {5, 6}}});
        l.flags = flags;
        return l;
    };
    constexpr std::uint8_t kIrrelevant = 0x10, kHidden = 0x02;
    const struct {
        const char* what;
        std::vector<LayerSpec> layers;
        std::uint32_t first; // pixel (0, 0) of the one layer delivered
    } cases[] = {
        {"every layer's pixel data irrelevant", {layer(kIrrelevant), layer(kIrrelevant)}, 0x0A1E32FFu},
        {"every layer hidden", {layer(kHidden), layer(kHidden)}, 0x0A1E32FFu},
        {"one layer shown: that layer alone, as before", {layer(kIrrelevant), layer(0)}, 0x010305FFu},
    };
    for (const auto& c : cases) {
        PsdSpec s(RGB, 8, 2, 1, {{10, 20}, {30, 40}, {50, 60}});
        s.layerSection = layerSection(c.layers);
        const Decoded d = decodeBytes(makePsd(s), "shapes.psd");
        ASSERT_EQ(d.code, 0) << c.what;
        // Both layers are counted even when neither is shown and the merged image takes their
        // place.
        EXPECT_EQ(d.frameCount, 2) << c.what;
        ASSERT_EQ(d.layers.size(), 1u) << c.what;
        EXPECT_EQ(d.layers[0].width, 2) << c.what;
        EXPECT_EQ(d.layers[0].pixel(0, 0), c.first) << c.what;
    }
}

// Parameter 512 multiplies all three extra channels. Pixel 0 gets 200 * 255 / 255 * 51 / 255 = 40,
// and pixel 1 gets 100 * 128 / 255, about 50, times 255 / 255. Without it the alpha stays at the
// first channel's 200 and 100.
TEST(PsdDecode, TheFirstExtraChannelIsTheMergedImagesAlphaAndTheOthersNarrowItWithParameter512)
{
    LayerSpec hidden(0, 0, 1, 2, {{0, {1, 2}}, {1, {3, 4}}, {2, {5, 6}}});
    hidden.flags = 0x02;
    const struct {
        const char* what;
        int compression;
        bool layered; // behind a hidden layer, so the merged image is the document
        bool multiply;
        std::uint8_t alpha[2];
    } cases[] = {
        {"raw", 0, false, false, {200, 100}},
        {"PackBits", 1, false, false, {200, 100}},
        {"raw, parameter 512", 0, false, true, {40, 50}},
        {"PackBits, parameter 512", 1, false, true, {40, 50}},
        {"behind a hidden layer, parameter 512", 0, true, true, {40, 50}},
    };
    for (const auto& c : cases) {
        // Three colour planes come first, then the three extra ones. Each colour is the same in
        // both pixels, so the expected values differ in their alpha alone.
        PsdSpec s(RGB, 8, 2, 1, {{1, 1}, {2, 2}, {3, 3}, {200, 100}, {255, 128}, {51, 255}}, c.compression);
        if (c.layered)
            s.layerSection = layerSection({hidden});
        Options options;
        if (c.multiply)
            options.params.push_back({QDIDEC_PARAM_PSD_MASK_MULTIPLY, 1});
        const Decoded d = decodeBytes(makePsd(s), "extra.psd", options);
        ASSERT_EQ(d.code, 0) << c.what;
        ASSERT_EQ(d.layers.size(), 1u) << c.what;
        // The constant leaves its lowest byte 0, so the alpha can be put in with an OR.
        EXPECT_EQ(d.layers[0].pixel(0, 0), 0x01020300u | c.alpha[0]) << c.what;
        EXPECT_EQ(d.layers[0].pixel(1, 0), 0x01020300u | c.alpha[1]) << c.what;
    }
}

TEST(PsdDecode, AChannelShorterThanItsRectangleIsRefusedAndNeverTakesTheNextChannelsBytes)
{
    // A 4 × 2 layer whose green channel is given below; the blue channel
    // after it is all marker. Data that ends before the channel's rows (its
    // raw samples, its row table or the bytes the table gives a row) is input
    // that ended early, so a few bytes never cost a layer of zeros.
    constexpr std::uint8_t kMarker = 0xAB;
    // In the last row the table gives both rows 2 bytes. FD 20 repeats 20 four times (0xFD is -3,
    // and 1 + 3 = 4); 00 20 is a single literal, so three pixels of the second row stay 0.
    const struct {
        const char* what;
        int compression;
        Bytes green;
        int code;
        std::uint8_t expected[8]; // green of the decoded pixels
    } cases[] = {
        {"raw, whole", 0, filled(4, 2, 20), 0, {20, 20, 20, 20, 20, 20, 20, 20}},
        {"raw, three samples", 0, {20, 20, 20}, 105, {}},
        {"raw, no sample", 0, {}, 105, {}},
        {"PackBits, the second row cut off", 1,
         [] {
             Bytes b = packedChannel(filled(4, 2, 20), 2);
             // The row table is left as it was and still promises the second row the bytes removed
             // here.
             b.resize(b.size() - 2);
             return b;
         }(),
         105, {}},
        {"PackBits, only half the row table", 1, {0, 2}, 105, {}},
        // Rows may use fewer bytes than the width needs: the rest is 0.
        {"PackBits, the second row shorter than the width", 1, {0, 2, 0, 2, 0xFD, 20, 0, 20}, 0,
         {20, 20, 20, 20, 20, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        LayerSpec l(0, 0, 2, 4, {{0, filled(4, 2, 10)}, {1, c.green}, {2, filled(4, 2, kMarker)}});
        if (c.compression == 1) {
            // Red and blue are packed here because the layer has one compression for all its
            // channels. Green is already in its stored form and must not be packed again.
            l.channels[0].second = packedChannel(l.channels[0].second, 2);
            l.channels[2].second = packedChannel(l.channels[2].second, 2);
        }
        l.compression = c.compression;
        PsdSpec s(RGB, 8, 4, 2, {filled(4, 2, 0), filled(4, 2, 0), filled(4, 2, 0)});
        s.layerSection = layerSection({l});
        const Decoded d = decodeBytes(makePsd(s), "short.psd");
        // An ASSERT in the loop ends the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(d.code, c.code) << c.what;
        if (c.code != 0) {
            // The red channel before the short one is complete, yet no partly filled layer may be
            // delivered.
            EXPECT_TRUE(d.layers.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(d.layers.size(), 1u) << c.what;
        // Red is 10 (0x0A) and blue the marker 0xAB throughout; green is shifted into bits 16 to
        // 23. An 0xAB in the green byte would mean that blue's data had been read for it.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(d.layers[0].pixel(i % 4, i / 4), 0x0A00ABFFu | std::uint32_t(c.expected[i]) << 16)
                << c.what << " at " << i;
    }
}

// Two stages are told apart: init is the result for documents turned down before decoding, code
// the result of decoding itself. 105 stands for input that ended early, as in the test above.
TEST(PsdDecode, RefusedDocuments)
{
    // Zip data is read in layer channels only, and must hold every row.
    PsdSpec zip(RGB, 8, 1, 1, {{1}, {2}, {3}});
    zip.compression = 2;
    EXPECT_EQ(decodeBytes(makePsd(zip), "z.psd").init, 102);
    // These four bytes are no zlib stream. The next line has a valid stream with one byte where
    // the row needs two, and the one after it a compression number past the four that PSD defines
    // (0 to 3).
    EXPECT_EQ(decodeBytes(makePsd(layeredRgb(8, 2, rowLayer(2, 2, {{0, {1, 2, 3, 4}}}))), "g.psd").code, 102);
    EXPECT_EQ(decodeBytes(makePsd(layeredRgb(8, 2, rowLayer(2, 2, {{0, zipped({1})}}))), "s.psd").code, 102);
    EXPECT_EQ(decodeBytes(makePsd(layeredRgb(8, 2, rowLayer(2, 4, {{0, zipped({1, 2})}}))), "u.psd").code, 102);
    PsdSpec wide(RGB, 8, 13000, 1, {{}, {}, {}});
    EXPECT_EQ(decodeBytes(makePsd(wide), "w.psd").init, 102);
    // CMYK needs four colour channels and gets three.
    PsdSpec fewChannels(CMYK, 8, 1, 1, {{1}, {2}, {3}});
    EXPECT_EQ(decodeBytes(makePsd(fewChannels), "c.psd").init, 102);
    PsdSpec mode5(5, 8, 1, 1, {{1}});
    EXPECT_EQ(decodeBytes(makePsd(mode5), "m.psd").init, 102);
    PsdSpec cut(RGB, 8, 8, 8, {Bytes(64, 1), Bytes(64, 2), Bytes(64, 3)});
    Bytes file = makePsd(cut);
    // The planes take 3 * 64 = 192 bytes at the end of the file. Cutting 70 removes all of blue
    // and the last 6 bytes of green.
    file.resize(file.size() - 70);
    EXPECT_EQ(decodeBytes(file, "t.psd").code, 105);
    // The last layer channel runs past the end of the file; the section's
    // length ends it two bytes early, where the merged image's compression
    // is found.
    const Bytes second(64, 2);
    file = makePsd(layeredRgb(8, 64, rowLayer(64, 0, {{0, Bytes(64, 1)}, {1, second}, {2, Bytes(64, 0)}})));
    // Steps over the 64 twos and the 2-byte compression word of the next channel, to the first
    // sample of the last one.
    const auto lastData = std::search(file.begin(), file.end(), second.begin(), second.end()) + 64 + 2;
    file.resize(std::size_t(lastData - file.begin()) + 10);
    // The 26-byte header and the empty colour and resource sections, 4 bytes of length each, come
    // first: 26 + 4 + 4 = 34.
    constexpr std::size_t kSectionLengthAt = 34;
    // The length counts from after its own four bytes to two bytes before the end of the file.
    // Those two bytes are zeros of the last channel and read as a compression word of 0, raw.
    const auto sectionLength = std::uint32_t(file.size() - 2 - (kSectionLengthAt + 4));
    // Writes the length most significant byte first, as PSD stores numbers. The lengths inside the
    // section keep their values.
    for (int i = 0; i < 4; ++i)
        file[kSectionLengthAt + std::size_t(i)] = std::uint8_t(sectionLength >> (24 - 8 * i));
    EXPECT_EQ(decodeBytes(file, "l.psd").code, 105);
}

TEST(PsdDecode, CraftedLayerRectanglesAreRefusedNotAllocated)
{
    // A layer claiming a 2^31-wide rectangle (its sides overflow 32 bits).
    LayerSpec huge(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, {{0, {1}}});
    PsdSpec s(RGB, 8, 1, 1, {{0}, {0}, {0}});
    s.layerSection = layerSection({huge});
    EXPECT_EQ(decodeBytes(makePsd(s), "h.psd").init, 102);

    // The layer itself is an ordinary 1 × 1; the 20000 columns are in the mask's rectangle, so
    // that has to be checked apart from the layer's.
    LayerSpec wideMask(0, 0, 1, 1, {{0, {1}}, {-2, {1}}});
    wideMask.mask = true;
    wideMask.maskBottom = 1;
    wideMask.maskRight = 20000;
    s.layerSection = layerSection({wideMask});
    EXPECT_EQ(decodeBytes(makePsd(s), "m.psd").init, 102);

    LayerSpec tooManyChannels(0, 0, 1, 1, {});
    for (int i = 0; i < 257; ++i)
        tooManyChannels.channels.push_back({0, {1}});
    // The spec is reused and its layer section replaced whole, so nothing of the earlier layers
    // remains in this document.
    s.layerSection = layerSection({tooManyChannels});
    EXPECT_EQ(decodeBytes(makePsd(s), "c.psd").init, 102);
}

} // namespace
