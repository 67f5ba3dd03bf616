// PSD decoding: colour modes and depths of the merged image, layers with
// transparency and masks, and crafted documents that must be refused.
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <bit>
#include <functional>

using namespace qditest;

namespace {

enum Mode { Bitmap = 0, Grey = 1, Indexed = 2, RGB = 3, CMYK = 4, Lab = 9 };

struct PsdSpec {
    PsdSpec(int m, int d, int w, int h, std::vector<Bytes> p, int comp = 0)
        : mode(m), depth(d), width(w), height(h), planes(std::move(p)), compression(comp) {}
    int mode = RGB, depth = 8, width = 2, height = 2;
    std::vector<Bytes> planes;   // raw samples of each channel, rows from the top
    Bytes colourData;
    Bytes layerSection;          // without its length
    int compression = 0;         // 0 raw, 1 PackBits (of the stored bytes)
    int channelsOverride = 0;
};

// PackBits: runs of three or more equal bytes repeated, the rest literal.
Bytes packBitsRow(const Bytes& row)
{
    Bytes out;
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            out.push_back(std::uint8_t(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        const std::size_t start = i;
        while (i < row.size() && i - start < 128
               && !(i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2]))
            ++i;
        out.push_back(std::uint8_t(i - start - 1));
        out.insert(out.end(), row.begin() + std::ptrdiff_t(start), row.begin() + std::ptrdiff_t(i));
    }
    return out;
}

Bytes makePsd(const PsdSpec& s)
{
    Writer w;
    w.bigEndian = true;
    w.text("8BPS").u16(1).zeros(6).u16(unsigned(s.channelsOverride ? s.channelsOverride : int(s.planes.size())));
    w.u32(std::uint32_t(s.height)).u32(std::uint32_t(s.width)).u16(unsigned(s.depth)).u16(unsigned(s.mode));
    w.u32(std::uint32_t(s.colourData.size())).bytes(s.colourData);
    w.u32(0); // no image resources
    w.u32(std::uint32_t(s.layerSection.size())).bytes(s.layerSection);
    w.u16(unsigned(s.compression));
    if (s.compression == 1) {
        const std::size_t rowBytes = s.planes.empty() ? 0 : s.planes[0].size() / std::size_t(s.height);
        std::vector<Bytes> rows;
        for (const Bytes& plane : s.planes)
            for (int y = 0; y < s.height; ++y)
                rows.push_back(packBitsRow(Bytes(plane.begin() + std::ptrdiff_t(rowBytes * std::size_t(y)),
                                                 plane.begin() + std::ptrdiff_t(rowBytes * std::size_t(y + 1)))));
        for (const Bytes& r : rows)
            w.u16(unsigned(r.size()));
        for (const Bytes& r : rows)
            w.bytes(r);
    } else {
        for (const Bytes& plane : s.planes)
            w.bytes(plane);
    }
    return w.data;
}

Bytes floats(std::initializer_list<float> values)
{
    Writer w;
    w.bigEndian = true;
    for (float f : values)
        w.u32(std::bit_cast<std::uint32_t>(f));
    return w.data;
}

struct LayerSpec {
    LayerSpec(std::int32_t t, std::int32_t l, std::int32_t b, std::int32_t r, std::vector<std::pair<int, Bytes>> ch)
        : top(t), left(l), bottom(b), right(r), channels(std::move(ch)) {}
    std::int32_t top, left, bottom, right;
    std::vector<std::pair<int, Bytes>> channels; // id, stored data (raw samples unless compressed)
    int compression = 0;                         // of every channel
    std::uint8_t flags = 0;
    bool mask = false;
    std::int32_t maskTop = 0, maskLeft = 0, maskBottom = 0, maskRight = 0;
    std::uint8_t maskDefault = 0;
};

enum class LayerPlace { Info, Lr16Block };

Bytes layerSection(const std::vector<LayerSpec>& layers, LayerPlace place = LayerPlace::Info)
{
    Writer info;
    info.bigEndian = true;
    info.u16(unsigned(layers.size()));
    for (const LayerSpec& l : layers) {
        info.u32(std::uint32_t(l.top)).u32(std::uint32_t(l.left)).u32(std::uint32_t(l.bottom)).u32(std::uint32_t(l.right));
        info.u16(unsigned(l.channels.size()));
        for (const auto& [id, data] : l.channels)
            info.u16(unsigned(id) & 0xFFFF).u32(std::uint32_t(data.size() + 2));
        info.text("8BIM").text("norm").u8(255).u8(0).u8(l.flags).u8(0);
        Writer extra;
        extra.bigEndian = true;
        if (l.mask) {
            extra.u32(20).u32(std::uint32_t(l.maskTop)).u32(std::uint32_t(l.maskLeft));
            extra.u32(std::uint32_t(l.maskBottom)).u32(std::uint32_t(l.maskRight)).u8(l.maskDefault).u8(0).u16(0);
        } else {
            extra.u32(0);
        }
        extra.u32(0).u8(3).text("abc"); // no blending ranges; name padded to 4
        info.u32(std::uint32_t(extra.data.size())).bytes(extra.data);
    }
    for (const LayerSpec& l : layers)
        for (const auto& [id, data] : l.channels)
            info.u16(unsigned(l.compression)).bytes(data);
    if (info.data.size() % 2)
        info.u8(0);
    Writer section;
    section.bigEndian = true;
    if (place == LayerPlace::Info)
        section.u32(std::uint32_t(info.data.size())).bytes(info.data).u32(0);
    else // empty layer info, empty global mask info, then the tagged block
        section.u32(0).u32(0).text("8BIM").text("Lr16").u32(std::uint32_t(info.data.size())).bytes(info.data);
    return section.data;
}

Bytes zipped(const Bytes& raw)
{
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
    const Bytes plane(std::size_t(width * ((depth + 7) / 8)), 0);
    PsdSpec s(RGB, depth, width, 1, {plane, plane, plane});
    s.layerSection = layerSection({layer}, place);
    return s;
}

LayerSpec rowLayer(int width, int compression, std::vector<std::pair<int, Bytes>> channels)
{
    LayerSpec l(0, 0, 1, width, std::move(channels));
    l.compression = compression;
    return l;
}

struct PsdCase {
    const char* name;
    std::function<PsdSpec()> make;
    int layerBits;
    bool alpha;
    std::vector<std::tuple<int, int, std::uint32_t>> pixels;
};

void PrintTo(const PsdCase& c, std::ostream* os) { *os << c.name; }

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
         return layeredRgb(16, 2, rowLayer(2, 3, {{0, plane}, {1, plane}, {2, plane}}));
     },
     24, false, {{0, 0, 0x121212FFu}, {1, 0, 0x010101FFu}}},
    {"layer32_zip_predicted",
     [] {
         // Floats 1.0 and 0.5 split into byte planes (3F 3F, 80 00, 00 00,
         // 00 00) and then differenced byte by byte.
         const Bytes plane = zipped({0x3F, 0x00, 0x41, 0x80, 0, 0, 0, 0});
         return layeredRgb(32, 2, rowLayer(2, 3, {{0, plane}, {1, plane}, {2, plane}}));
     },
     24, false, {{0, 0, 0xFFFFFFFFu}, {1, 0, 0xB9B9B9FFu}}},
    {"layer16_in_tagged_block",
     [] {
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

INSTANTIATE_TEST_SUITE_P(Table, PsdDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PsdDecode, LayersAreDeliveredBottomFirstAndHiddenOnesLeftOut)
{
    LayerSpec bottom(0, 0, 1, 1, {{0, {10}}, {1, {20}}, {2, {30}}});
    LayerSpec hidden(0, 0, 1, 1, {{0, {1}}, {1, {1}}, {2, {1}}});
    hidden.flags = 0x02;
    LayerSpec top(0, 0, 1, 1, {{-1, {128}}, {0, {40}}, {1, {50}}, {2, {60}}});
    PsdSpec s(RGB, 8, 1, 1, {{0}, {0}, {0}});
    s.layerSection = layerSection({bottom, hidden, top});
    const Bytes file = makePsd(s);
    const Decoded d = decodeBytes(file, "l.psd");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.frameCount, 3);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[0].pixel(0, 0), 0x0A141EFFu);
    EXPECT_EQ(d.layers[1].pixel(0, 0), 0x28323C80u);

    Options all;
    all.params = {{QDIDEC_PARAM_PSD_DROP_HIDDEN, 0}};
    const Decoded withHidden = decodeBytes(file, "l.psd", all);
    ASSERT_EQ(withHidden.layers.size(), 3u);
    EXPECT_FALSE(withHidden.layers[1].visible);
    EXPECT_TRUE(withHidden.layers[0].visible);
}

TEST(PsdDecode, AnEmptyFirstLayerCoversTheDocument)
{
    LayerSpec empty(0, 0, 0, 0, {{0, {}}, {1, {}}, {2, {}}});
    PsdSpec s(RGB, 8, 4, 3, {Bytes(12, 0), Bytes(12, 0), Bytes(12, 0)});
    s.layerSection = layerSection({empty});
    const Decoded d = decodeBytes(makePsd(s), "e.psd");
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.layers.at(0).width, 4);
    EXPECT_EQ(d.layers[0].height, 3);
}

TEST(PsdDecode, RefusedDocuments)
{
    // Zip data is read in layer channels only, and must hold every row.
    PsdSpec zip(RGB, 8, 1, 1, {{1}, {2}, {3}});
    zip.compression = 2;
    EXPECT_EQ(decodeBytes(makePsd(zip), "z.psd").init, 102);
    EXPECT_EQ(decodeBytes(makePsd(layeredRgb(8, 2, rowLayer(2, 2, {{0, {1, 2, 3, 4}}}))), "g.psd").code, 102);
    EXPECT_EQ(decodeBytes(makePsd(layeredRgb(8, 2, rowLayer(2, 2, {{0, zipped({1})}}))), "s.psd").code, 102);
    EXPECT_EQ(decodeBytes(makePsd(layeredRgb(8, 2, rowLayer(2, 4, {{0, zipped({1, 2})}}))), "u.psd").code, 102);
    PsdSpec wide(RGB, 8, 13000, 1, {{}, {}, {}});
    EXPECT_EQ(decodeBytes(makePsd(wide), "w.psd").init, 102);
    PsdSpec fewChannels(CMYK, 8, 1, 1, {{1}, {2}, {3}});
    EXPECT_EQ(decodeBytes(makePsd(fewChannels), "c.psd").init, 102);
    PsdSpec mode5(5, 8, 1, 1, {{1}});
    EXPECT_EQ(decodeBytes(makePsd(mode5), "m.psd").init, 102);
    PsdSpec cut(RGB, 8, 8, 8, {Bytes(64, 1), Bytes(64, 2), Bytes(64, 3)});
    Bytes file = makePsd(cut);
    file.resize(file.size() - 70);
    EXPECT_EQ(decodeBytes(file, "t.psd").code, 105);
}

TEST(PsdDecode, CraftedLayerRectanglesAreRefusedNotAllocated)
{
    // A layer claiming a 2^31-wide rectangle (its sides overflow 32 bits).
    LayerSpec huge(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, {{0, {1}}});
    PsdSpec s(RGB, 8, 1, 1, {{0}, {0}, {0}});
    s.layerSection = layerSection({huge});
    EXPECT_EQ(decodeBytes(makePsd(s), "h.psd").init, 102);

    LayerSpec wideMask(0, 0, 1, 1, {{0, {1}}, {-2, {1}}});
    wideMask.mask = true;
    wideMask.maskBottom = 1;
    wideMask.maskRight = 20000;
    s.layerSection = layerSection({wideMask});
    EXPECT_EQ(decodeBytes(makePsd(s), "m.psd").init, 102);

    LayerSpec tooManyChannels(0, 0, 1, 1, {});
    for (int i = 0; i < 257; ++i)
        tooManyChannels.channels.push_back({0, {1}});
    s.layerSection = layerSection({tooManyChannels});
    EXPECT_EQ(decodeBytes(makePsd(s), "c.psd").init, 102);
}

} // namespace
