// APNG decoding: the chunk walk, composition of frames, and the rules that
// refuse broken animations.
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

using namespace qditest;

namespace {

// The CRC runs over the type and the data but not the length, as PNG lays down, so the length goes
// out first and stays out of the sum. The chunk is built in its own Writer and then appended,
// which lets makeApng add chunks one after another in file order.
void chunk(Bytes& out, const char* type, const Bytes& data)
{
    Writer w;
    w.bigEndian = true;
    w.u32(std::uint32_t(data.size())).text(type).bytes(data);
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(type), 4);
    if (!data.empty()) // a null buffer would answer the initial value
        crc = crc32(crc, data.data(), uInt(data.size()));
    w.u32(std::uint32_t(crc));
    out.insert(out.end(), w.data.begin(), w.data.end());
}

// The IDAT payload libpng writes for an image of the given rows.
Bytes idatOf(const PngSpec& plan)
{
    const Bytes file = makePng(plan);
    Bytes data;
    std::size_t p = 8;
    while (p + 8 <= file.size()) {
        const std::uint32_t len = std::uint32_t(file[p]) << 24 | file[p + 1] << 16 | file[p + 2] << 8 | file[p + 3];
        // libpng may split its compressed stream over several IDAT chunks. Joining the payloads
        // gives one stream that can go into a single IDAT or fdAT.
        if (std::memcmp(&file[p + 4], "IDAT", 4) == 0)
            data.insert(data.end(), file.begin() + std::ptrdiff_t(p + 8), file.begin() + std::ptrdiff_t(p + 8 + len));
        // Twelve bytes surround the data: length, type and CRC, four each.
        p += 12 + len;
    }
    return data;
}

struct ApngFrameSpec {
    std::uint32_t width, height, x = 0, y = 0;
    Bytes rgba;               // width × height × 4 (colour type 6) or indexes (type 3)
    // Delay as a fraction of a second. The tests read it back in hundredths: 1/10 becomes 10.
    std::uint16_t num = 1, den = 10;
    // Dispose 0 leaves the canvas, 1 clears the frame's rectangle, 2 restores what was there
    // before. Blend 0 replaces pixels, 1 composes over them.
    std::uint8_t dispose = 0, blend = 0;
};

struct ApngSpec {
    int width = 2, height = 2;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    Bytes palette, trns;
    std::vector<ApngFrameSpec> frames;
    // When set, the pixels of frame 0 go into IDAT, so that frame must be as large as the image
    // and sit at 0,0.
    bool defaultImageIsFrame = true;
    Bytes defaultImage;       // when the default image is not a frame
    std::uint32_t declaredFrames = 0; // 0: the number of frames
    // Index of the frame whose fcTL gets a number one too high; -1 matches no frame.
    int badSequenceAt = -1;
};

// The body is 26 bytes long: five 32-bit fields, two 16-bit ones and two single bytes. The CRC
// test counts on that length.
Bytes fctl(std::uint32_t seq, const ApngFrameSpec& f)
{
    Writer w;
    w.bigEndian = true;
    w.u32(seq).u32(f.width).u32(f.height).u32(f.x).u32(f.y).u16(f.num).u16(f.den).u8(f.dispose).u8(f.blend);
    return w.data;
}

// Turns one frame into a still image of the frame's own size, so that idatOf can have it filtered
// and compressed. Just the IDAT payload of that image is used; the PLTE and tRNS of the animation
// come from makeApng. pixels must hold w × h × bpp bytes.
PngSpec frameImage(const ApngSpec& s, std::uint32_t w, std::uint32_t h, const Bytes& pixels)
{
    const int bpp = s.colorType == PNG_COLOR_TYPE_PALETTE ? 1 : 4;
    std::vector<Bytes> rows;
    for (std::uint32_t y = 0; y < h; ++y)
        rows.emplace_back(pixels.begin() + std::ptrdiff_t(y * w * bpp), pixels.begin() + std::ptrdiff_t((y + 1) * w * bpp));
    PngSpec p(int(w), int(h), s.colorType, 8, false, rows);
    for (std::size_t i = 0; i < s.palette.size(); ++i)
        p.palette.push_back(s.palette[i]);
    p.trnsAlpha = s.trns;
    return p;
}

// The chunk order matters: PLTE comes before tRNS, and acTL before the first IDAT, since that is
// what marks the file as animated.
Bytes makeApng(const ApngSpec& s)
{
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Writer ihdr;
    ihdr.bigEndian = true;
    ihdr.u32(std::uint32_t(s.width)).u32(std::uint32_t(s.height)).u8(8).u8(unsigned(s.colorType)).u8(0).u8(0).u8(0);
    chunk(out, "IHDR", ihdr.data);
    if (!s.palette.empty())
        chunk(out, "PLTE", s.palette);
    if (!s.trns.empty())
        chunk(out, "tRNS", s.trns);
    Writer actl;
    actl.bigEndian = true;
    // Three plays, which the blend test expects back as loopCount.
    actl.u32(s.declaredFrames ? s.declaredFrames : std::uint32_t(s.frames.size())).u32(3);
    chunk(out, "acTL", actl.data);
    std::uint32_t seq = 0;
    // An IDAT with no fcTL before it is a picture outside the animation.
    if (!s.defaultImageIsFrame)
        chunk(out, "IDAT", idatOf(frameImage(s, std::uint32_t(s.width), std::uint32_t(s.height), s.defaultImage)));
    for (std::size_t i = 0; i < s.frames.size(); ++i) {
        const ApngFrameSpec& f = s.frames[i];
        // fcTL and fdAT share one counter. Two frames give fcTL 0, IDAT, fcTL 1, fdAT 2. With
        // badSequenceAt 1 the second fcTL says 2 while the counter goes on unchanged, so just that
        // one number is wrong.
        chunk(out, "fcTL", fctl(int(i) == s.badSequenceAt ? seq + 1 : seq, f));
        ++seq;
        const Bytes data = idatOf(frameImage(s, f.width, f.height, f.rgba));
        if (i == 0 && s.defaultImageIsFrame) {
            chunk(out, "IDAT", data);
        } else {
            Writer fd;
            fd.bigEndian = true;
            // fdAT is IDAT data with a sequence number in front.
            fd.u32(seq++).bytes(data);
            chunk(out, "fdAT", fd.data);
        }
    }
    chunk(out, "IEND", {});
    return out;
}

Bytes solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    Bytes px;
    for (std::uint32_t i = 0; i < w * h; ++i)
        px.insert(px.end(), {r, g, b, a});
    return px;
}

Options apngOnly()
{
    Options o;
    // With APNG alone in the filter, even a still PNG is expected to report QDIFORMAT_APNG.
    o.filter = {QDIFORMAT_APNG};
    o.ignoreExtension = true;
    return o;
}

TEST(ApngDecode, StillPngsGoThroughTheNestedDecoder)
{
    const Bytes still = makePng(PngSpec(2, 1, PNG_COLOR_TYPE_RGB, 8, false, {Bytes{1, 2, 3, 4, 5, 6}}));
    const Decoded d = decodeBytes(still, "s.png", apngOnly());
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, QDIFORMAT_APNG);
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].pixel(1, 0), 0x040506FFu);
}

TEST(ApngDecode, BlendOverHalfAlphaOnOpaqueRed)
{
    ApngSpec s;
    s.frames = {{2, 2, 0, 0, solid(2, 2, 255, 0, 0, 255)}, {1, 1, 1, 1, solid(1, 1, 0, 0, 200, 128)}};
    s.frames[1].blend = 1;
    const Decoded d = decodeBytes(makeApng(s), "a.png", apngOnly());
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.frameCount, 2);
    EXPECT_EQ(d.animationMode, 1);
    EXPECT_EQ(d.loopCount, 3);
    ASSERT_EQ(d.layers.size(), 2u);
    // Layers are whole canvases: the 1 × 1 frame yields a 2 × 2 layer, with red kept where the
    // frame does not reach.
    EXPECT_EQ(d.layers[1].width, 2);
    EXPECT_EQ(d.layers[1].pixel(0, 0), 0xFF0000FFu);
    // Over an opaque background, source × alpha and background × (255 - alpha) are each divided by
    // 255 and rounded down: red 255 × 127 / 255 = 127, blue 200 × 128 / 255 = 100, so the pixel is
    // 0x7F0064FF.
    const unsigned red = 255 * (255 - 128) / 255;
    const unsigned blue = 200 * 128 / 255;
    EXPECT_EQ(d.layers[1].pixel(1, 1), (red << 24) | (blue << 8) | 255u);
    EXPECT_EQ(d.layers[0].frameDelay, 10);
}

TEST(ApngDecode, DisposalOfTheFirstFrameClearsItsRectangle)
{
    // The first frame has nothing before it to restore, so dispose 2 must act like 1. The second
    // frame covers just the corner 0,0, which leaves pixel 1,1 to show the cleared canvas.
    for (std::uint8_t dispose : {1, 2}) {
        ApngSpec s;
        s.frames = {{2, 2, 0, 0, solid(2, 2, 9, 9, 9, 255)}, {1, 1, 0, 0, solid(1, 1, 1, 2, 3, 255)}};
        s.frames[0].dispose = dispose;
        s.frames[1].blend = 1;
        const Decoded d = decodeBytes(makeApng(s), "d.png", apngOnly());
        ASSERT_EQ(d.code, 0);
        EXPECT_EQ(d.layers.at(1).pixel(1, 1) & 0xFF, 0u) << "dispose " << int(dispose);
        EXPECT_EQ(d.layers[1].pixel(0, 0), 0x010203FFu);
    }
}

TEST(ApngDecode, DefaultImageOutsideTheAnimationIsNotALayer)
{
    ApngSpec s;
    s.defaultImageIsFrame = false;
    s.defaultImage = solid(2, 2, 1, 1, 1, 255);
    s.frames = {{2, 2, 0, 0, solid(2, 2, 7, 7, 7, 255)}};
    s.frames[0].num = 1;
    // APNG reads a zero denominator as 100, so 1/0 is one hundredth of a second and frameDelay is
    // 1.
    s.frames[0].den = 0;
    const Decoded d = decodeBytes(makeApng(s), "x.png", apngOnly());
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].pixel(0, 0), 0x070707FFu);
    EXPECT_EQ(d.layers[0].frameDelay, 1);
}

TEST(ApngDecode, AtMost256Frames)
{
    ApngSpec s;
    s.width = s.height = 1;
    // Red follows the index and wraps at 256. Layer 255 with red 255 shows that the first 256
    // frames are kept; had the last 256 been taken, it would be frame 299 with red 43.
    for (int i = 0; i < 300; ++i)
        s.frames.push_back({1, 1, 0, 0, solid(1, 1, std::uint8_t(i), 0, 0, 255)});
    const Decoded d = decodeBytes(makeApng(s), "m.png", apngOnly());
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.frameCount, 256);
    ASSERT_EQ(d.layers.size(), 256u);
    EXPECT_EQ(d.layers[255].pixel(0, 0), 0xFF0000FFu);
}

TEST(ApngDecode, PaletteFramesComposeOnIndexes)
{
    ApngSpec s;
    s.colorType = PNG_COLOR_TYPE_PALETTE;
    s.height = 1;
    // Index 0 is black and made clear by tRNS, 1 is red, 2 is green.
    s.palette = {0, 0, 0, 255, 0, 0, 0, 255, 0};
    s.trns = {0, 255, 255};
    s.frames = {{2, 1, 0, 0, Bytes{1, 1}}, {2, 1, 0, 0, Bytes{0, 2}}};
    s.frames[1].blend = 1;
    const Decoded d = decodeBytes(makeApng(s), "p.png", apngOnly());
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[1].bits, 8);
    EXPECT_EQ(d.layers[1].pixel(0, 0), 0xFF0000FFu); // index 0 is clear: red stays
    EXPECT_EQ(d.layers[1].pixel(1, 0), 0x00FF00FFu);
}

TEST(ApngDecode, AnimationOffGivesTheDefaultImage)
{
    ApngSpec s;
    s.frames = {{2, 2, 0, 0, solid(2, 2, 5, 6, 7, 255)}, {1, 1, 0, 0, solid(1, 1, 1, 1, 1, 255)}};
    Options o = apngOnly();
    o.params = {{QDIDEC_PARAM_APNG_ANIMATION, 0}};
    const Decoded d = decodeBytes(makeApng(s), "o.png", o);
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].pixel(1, 1), 0x050607FFu);
}

TEST(ApngDecode, BrokenAnimationsAreRefused)
{
    ApngSpec outside;
    // Two pixels from x = 1 end at 3, past the canvas width of 2.
    outside.frames = {{2, 2, 0, 0, solid(2, 2, 1, 1, 1, 255)}, {2, 1, 1, 0, solid(2, 1, 1, 1, 1, 255)}};
    EXPECT_EQ(decodeBytes(makeApng(outside), "a.png", apngOnly()).init, 102); // the probe's 103
    ApngSpec sequence;
    sequence.frames = {{2, 2, 0, 0, solid(2, 2, 1, 1, 1, 255)}, {1, 1, 0, 0, solid(1, 1, 1, 1, 1, 255)}};
    sequence.badSequenceAt = 1;
    EXPECT_EQ(decodeBytes(makeApng(sequence), "b.png", apngOnly()).init, 102);
    // badSequenceAt is reset so that the frame count, 3 declared against 2 present, is the one
    // thing wrong.
    ApngSpec count = sequence;
    count.badSequenceAt = -1;
    count.declaredFrames = 3;
    EXPECT_EQ(decodeBytes(makeApng(count), "c.png", apngOnly()).init, 102);
}

TEST(ApngDecode, CrcOfAncillaryChunksIsIgnoredButNotOfImageData)
{
    ApngSpec s;
    s.frames = {{2, 2, 0, 0, solid(2, 2, 1, 1, 1, 255)}, {1, 1, 0, 0, solid(1, 1, 1, 1, 1, 255)}};
    Bytes file = makeApng(s);
    const std::string text(file.begin(), file.end());
    Bytes fctlDamaged = file;
    // The inner search finds the fcTL of the first frame, the outer one that of the second.
    const auto fc = text.find("fcTL", text.find("fcTL") + 1);
    fctlDamaged[fc + 4 + 26] ^= 0xFF; // its CRC
    EXPECT_EQ(decodeBytes(fctlDamaged, "f.png", apngOnly()).code, 0);
    Bytes idatDamaged = file;
    const auto idat = text.find("IDAT");
    // The length sits in the four bytes before the type; added to the end of the type, it leads to
    // the CRC.
    const std::uint32_t len = std::uint32_t(file[idat - 4]) << 24 | file[idat - 3] << 16 | file[idat - 2] << 8 | file[idat - 1];
    idatDamaged[idat + 4 + len] ^= 0xFF;
    EXPECT_EQ(decodeBytes(idatDamaged, "i.png", apngOnly()).init, 102);
}

TEST(ApngDecode, AFrameThatCannotBeDecodedIsSkippedAndLogged)
{
    ApngSpec s;
    s.frames = {{2, 2, 0, 0, solid(2, 2, 1, 1, 1, 255)}, {2, 2, 0, 0, solid(2, 2, 9, 9, 9, 255)}};
    s.frames[1].blend = 1;
    Bytes file = makeApng(s);
    const std::string text(file.begin(), file.end());
    const auto fd = text.find("fdAT");
    // Steps over the type, the sequence number and the two-byte zlib header, so the damage hits
    // the first deflate byte.
    file[fd + 4 + 4 + 2] ^= 0x55; // inside the compressed data; fdAT CRCs are not checked
    LogWatch watch;
    const Decoded d = decodeBytes(file, "s.png", apngOnly());
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[1].pixel(0, 0) & 0xFF, 0u); // left cleared
    bool logged = false;
    // The log counts from 1: its frame 2 is layers[1].
    for (const auto& line : watch.lines)
        logged = logged || line.find("APNG frame 2") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(ApngDecode, FramesOfAnIndependentEncoderDecodeLikePillowReadsThem)
{
    const std::string dir = makeTempDir();
    const std::string path = dir + "/anim.png";
    // Three 9 × 7 frames with mixed alpha. The middle one is disposed to background, so the third
    // starts from a cleared area; blend 0 makes them replace pixels, alpha included.
    const std::string script =
        "import sys\nfrom PIL import Image\n"
        "frames = []\n"
        "for i in range(3):\n"
        "    im = Image.new('RGBA', (9, 7), (0, 0, 0, 0))\n"
        "    im.putdata([((x * 28 + i * 40) % 256, y * 36, 90, 255 if (x + y + i) % 3 else 100)"
        " for y in range(7) for x in range(9)])\n"
        "    frames.append(im)\n"
        "frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:], duration=[40, 50, 60],"
        " loop=0, disposal=[0, 1, 0], blend=[0, 0, 0])\n";
    // Needs Python with Pillow; without them the test fails rather than being skipped.
    ASSERT_TRUE(run({"/usr/bin/python3", "-c", script, path}));
    const Decoded d = decodeFile(path, apngOnly());
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.layers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        int w = 0, h = 0;
        Bytes expected;
        // Pillow reads frame i back from the same file, so its handling of disposal is the measure
        // for the layer, byte for byte.
        ASSERT_TRUE(pillowRGBA(path, &w, &h, &expected, i));
        EXPECT_EQ(d.layers[std::size_t(i)].rgba, expected) << "frame " << i;
    }
    run({"/bin/rm", "-rf", dir});
}

} // namespace
