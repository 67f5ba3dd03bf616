// The PNG encoder of the pictures the program writes: every file decodes,
// in libpng, in the program's own decoder, in Pillow and in ImageMagick, to
// exactly the pixels it was given (straight alpha kept, RGB for opaque
// pictures), its rows use each filter where it pays, its files stay near
// the size of libpng's defaults whatever their bands hold, and it refuses
// what is no picture. What it
// holds beside the picture stays small whatever the picture's size, goes
// when the encoding or its workspace does, and a picture whose memory runs
// out fails alone. The files written through libpng decode likewise, with
// the settings their users fix.
#include "app/imaging/MoLibpngWriter.h"
#include "app/imaging/MoPngChooser.h"
#include "app/imaging/MoPngEncoder.h"
#include "app/imaging/MoPngFilter.h"
#include "tests/app/imaging/QdiTestSupport.h"
#include "tests/platform/rtl/MoAllocationProbe.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <thread>

using namespace qditest;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::size_t pitch = 0;
    Bytes rgba;   // pitch bytes a row
};

// Pixels that ask for each filter in bands of five rows: sparse specks on
// nothing (none), shading across the row from a level each row draws at
// random (sub), a random row that the rows below repeat a step brighter
// (up), shading down and across (paeth, or average where it weighs
// less). The top row holds every alpha from
// 0 to 255, where it is wide enough, over colour that the alpha does not
// clear.
Picture picture(int width, int height, std::size_t padding = 0, bool sparse = false) {
    Picture p{width, height, std::size_t(width) * 4 + padding, {}};
    p.rgba.assign(p.pitch * std::size_t(height), 0xEE);   // padding the encoder must not read
    std::uint32_t noise = 12345;
    const auto next = [&noise] { return noise = noise * 1103515245u + 12345u; };
    for (int y = 0; y < height; ++y) {
        const std::uint32_t level = next();
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &p.rgba[std::size_t(y) * p.pitch + std::size_t(x) * 4];
            const std::uint32_t across = std::uint32_t(x) * 2654435761u, speck = next();
            for (int c = 0; c < 4; ++c) {
                switch ((y / 5) % 4) {
                case 0: px[c] = speck % 8 == 0 ? std::uint8_t(speck >> (8 * c)) : 0; break;
                case 1: px[c] = std::uint8_t(x * (c + 1) + (level >> (8 * c))); break;
                case 2: px[c] = std::uint8_t((across >> (8 * c)) + y); break;
                default: px[c] = std::uint8_t(x * (c + 2) + y * (2 * c + 3)); break;
                }
            }
            if (y == 0) px[0] = 0x5A, px[3] = std::uint8_t(x % 256);
            // Mostly empty ground: the bands in one small patch.
            if (sparse && (x < width / 3 || x >= width / 3 + 40 || y < height / 3 || y >= height / 3 + 30))
                std::memset(px, 0, 4);
        }
    }
    return p;
}

// libpng's reading, as straight RGBA.
bool libpngRGBA(const Bytes& file, int* width, int* height, Bytes* rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    rgba->resize(PNG_IMAGE_SIZE(image));
    *width = int(image.width);
    *height = int(image.height);
    return png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr) != 0;
}

// What a file should decode to: the rows without padding, alpha 255 when
// the file holds none.
Bytes expected(const Picture& p, bool alpha) {
    Bytes out(std::size_t(p.width) * std::size_t(p.height) * 4);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&out[std::size_t(y) * std::size_t(p.width) * 4], &p.rgba[std::size_t(y) * p.pitch],
                    std::size_t(p.width) * 4);
    if (!alpha)
        for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

// The IHDR colour type and the filter types of the rows.
void inspect(const Bytes& file, int* colourType, std::set<int>* filters) {
    Bytes deflated;
    std::size_t rowBytes = 0, height = 0;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = std::size_t(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        const std::string type(file.begin() + std::ptrdiff_t(at) + 4, file.begin() + std::ptrdiff_t(at) + 8);
        const std::uint8_t* data = &file[at + 8];
        if (type == "IHDR") {
            *colourType = data[9];
            const std::size_t width = std::size_t(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3];
            height = std::size_t(data[4]) << 24 | data[5] << 16 | data[6] << 8 | data[7];
            rowBytes = 1 + width * (data[9] == 6 ? 4 : 3);
        } else if (type == "IDAT") {
            deflated.insert(deflated.end(), data, data + length);
        }
        at += 12 + length;
    }
    Bytes rows(rowBytes * height);
    uLongf size = uLongf(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &size, deflated.data(), uLong(deflated.size())), Z_OK);
    ASSERT_EQ(size, rows.size());
    for (std::size_t y = 0; y < height; ++y) filters->insert(rows[y * rowBytes]);
}

TEST(MoPngEncoder, FilesDecodeToThePixelsGiven) {
    struct Row {
        const char* what;
        int width, height;
        std::size_t padding;
        bool alpha;
        bool sparse = false;
    } rows[] = {
        {"opaque, as RGB", 97, 40, 0, false},
        {"straight alpha, every alpha from 0 to 255", 256, 31, 0, true},
        {"1 x 1 with alpha", 1, 1, 0, true},
        {"1 x 1 opaque", 1, 1, 0, false},
        {"an odd width with alpha", 33, 17, 0, true},
        {"an odd width, opaque", 7, 23, 0, false},
        {"a column", 1, 50, 0, true},
        {"rows further apart than the pixels", 45, 16, 12, true},
        {"rows further apart, opaque", 45, 16, 12, false},
        {"mostly empty ground with alpha", 1280, 720, 0, true, true},
        {"mostly empty ground, opaque", 1280, 720, 0, false, true},
        {"4096 x 4096", 4096, 4096, 0, true},
    };
    for (const Row& row : rows) {
        for (const bool given : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (given ? ", rows given one by one" : ""));
            const Picture p = picture(row.width, row.height, row.padding, row.sparse);
            Bytes file;
            if (given) {
                // Each row made in the buffer the encoder hands over with it: the
                // row above, made in the other one, still holds.
                int asked = 0;
                ASSERT_TRUE(MoEncodePng(
                    p.width, p.height, row.alpha,
                    [&](std::int32_t y, std::uint8_t* buffer) {
                        EXPECT_EQ(y, asked++);
                        std::memcpy(buffer, &p.rgba[std::size_t(y) * p.pitch], std::size_t(p.width) * 4);
                        return buffer;
                    },
                    file));
                EXPECT_EQ(asked, row.height);
            } else {
                ASSERT_TRUE(MoEncodePng(p.rgba.data(), p.width, p.height, p.pitch, row.alpha, file));
            }
            const Bytes want = expected(p, row.alpha);
            int width = 0, height = 0, colourType = -1;
            Bytes got;
            ASSERT_TRUE(libpngRGBA(file, &width, &height, &got));
            EXPECT_EQ(width, row.width);
            EXPECT_EQ(height, row.height);
            EXPECT_TRUE(got == want);
            std::set<int> filters;
            inspect(file, &colourType, &filters);
            EXPECT_EQ(colourType, row.alpha ? 6 : 2);
            if (row.height >= 20 && row.width >= 3 && !row.sparse) {
                const std::set<int> asked{0, 1, 2, 4}, all{0, 1, 2, 3, 4};
                EXPECT_TRUE(std::includes(filters.begin(), filters.end(), asked.begin(), asked.end()));
                EXPECT_TRUE(std::includes(all.begin(), all.end(), filters.begin(), filters.end()));
            }

            const Decoded own = decodeBytes(file, "frame.png");
            ASSERT_EQ(own.code, 0);
            ASSERT_EQ(own.layers.size(), 1u);
            EXPECT_TRUE(own.layers[0].rgba == want);
        }
    }
}

TEST(MoPngEncoder, PillowAndImageMagickReadThePixelsGiven) {
    const std::string folder = makeTempDir();
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "with alpha" : "opaque");
        const Picture p = picture(301, 33);
        Bytes file;
        ASSERT_TRUE(MoEncodePng(p.rgba.data(), p.width, p.height, p.pitch, alpha, file));
        const std::string path = folder + (alpha ? "/alpha.png" : "/opaque.png");
        writeFile(path, file);
        int width = 0, height = 0;
        Bytes got;
        ASSERT_TRUE(pillowRGBA(path, &width, &height, &got));
        EXPECT_EQ(width, p.width);
        EXPECT_EQ(height, p.height);
        EXPECT_TRUE(got == expected(p, alpha));
        ASSERT_TRUE(magickRGBA(path, &width, &height, &got));
        EXPECT_EQ(width, p.width);
        EXPECT_EQ(height, p.height);
        EXPECT_TRUE(got == expected(p, alpha));
    }
}

// Pixels of each kind a band can hold, each deflated the way that suits it:
// a ground of one colour (opaque, or empty), specks on it, a shading,
// grain, grey grain (the same in every channel, whose strings repeat), a
// photograph, random bytes, a sprite on an empty ground, and flat shapes
// with edges that repeat down the picture, as drawn frames have.
using PixelKind = std::function<void(int x, int y, std::uint32_t random, std::uint8_t* px)>;
const PixelKind kFlat = [](int, int, std::uint32_t, std::uint8_t* px) { px[0] = px[1] = px[2] = 96, px[3] = 255; };
const PixelKind kEmpty = [](int, int, std::uint32_t, std::uint8_t* px) { std::memset(px, 0, 4); };
const PixelKind kSpecks = [](int x, int y, std::uint32_t random, std::uint8_t* px) {
    kFlat(x, y, random, px);
    if (random % 8000 == 0) px[0] = std::uint8_t(random >> 24), px[1] = std::uint8_t(random >> 16);
};
// Specks as thick as on a cut-out frame's ground, where slivers of shapes
// and their edges fall.
const PixelKind kManySpecks = [](int x, int y, std::uint32_t random, std::uint8_t* px) {
    kFlat(x, y, random, px);
    if (random % 600 == 0) px[0] = std::uint8_t(random >> 24), px[1] = std::uint8_t(random >> 16);
};
const PixelKind kShading = [](int x, int y, std::uint32_t, std::uint8_t* px) {
    px[0] = std::uint8_t(x * 255 / 319), px[1] = std::uint8_t(y * 255 / 239);
    px[2] = std::uint8_t((x + y) / 3), px[3] = std::uint8_t(255 - y / 2);
};
const PixelKind kGrain = [](int x, int y, std::uint32_t random, std::uint8_t* px) {
    kShading(x, y, random, px);
    for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(std::min(255, px[c] + int((random >> (4 * c)) & 15)));
};
const PixelKind kGreyGrain = [](int x, int y, std::uint32_t random, std::uint8_t* px) {
    kShading(x, y, random, px);
    const int grain = int(random % 9) - 4;
    for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(std::clamp(px[c] + grain, 0, 255));
};
// Soft light, a round shape with a soft edge, and a grey grain of a few
// levels, as a camera gives.
const PixelKind kPhoto = [](int x, int y, std::uint32_t random, std::uint8_t* px) {
    double light = 110 + 50 * std::sin(x * 0.008 + 1) * std::cos(y * 0.011) + 25 * std::sin((x + y) * 0.02);
    const double dx = x - 260, dy = y - 170, inside = 1 / (1 + std::exp((std::sqrt(dx * dx + dy * dy) - 90) / 3));
    light = light * (1 - inside) + 70 * inside;
    const int grain = int(random % 9) - 4;
    const int tint[3] = {12, 0, -10};
    for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(std::clamp(int(light) + tint[c] + grain, 0, 255));
    px[3] = 255;
};
const PixelKind kRandom = [](int, int, std::uint32_t random, std::uint8_t* px) { std::memcpy(px, &random, 4); };
const PixelKind kSprite = [](int x, int y, std::uint32_t, std::uint8_t* px) {
    const int dx = x - 300, dy = y - 180;
    std::memset(px, 0, 4);
    if (dx * dx + dy * dy > 60 * 60) return;
    px[0] = std::uint8_t(200 + dx / 4), px[1] = std::uint8_t(80 + (dy & 15)), px[2] = 40, px[3] = 255;
};
const PixelKind kDrawn = [](int x, int y, std::uint32_t, std::uint8_t* px) {
    static const std::uint8_t colours[5][4] = {
        {250, 240, 200, 255}, {40, 120, 200, 255}, {200, 60, 60, 230}, {30, 30, 30, 255}, {120, 200, 80, 160}};
    const int wave = int(30 * std::sin(x * 0.031) + 40 * std::cos(y * 0.023));
    std::memcpy(px, colours[((wave + 100) / 25 + x / 97 + y / 61) % 5], 4);
};

// Every file decodes to the pixels given, within 1.3 times the size of
// libpng's defaults (every filter tried on every row, level 6), specks
// spread over a ground within 1.1 times: a band of any kind, and a picture
// whose bands change kind, in every order, ending on any deflater.
TEST(MoPngEncoder, BandsOfEveryKindDecodeNearTheSizeOfLibpngsDefaults) {
    struct Row {
        const char* what;
        int width, height;
        bool alpha;
        std::vector<const PixelKind*> stripes;   // in turn down the picture
        int stripeRows = 1 << 30;
        double within = 1.3;   // times the size of libpng's defaults
    } rows[] = {
        {"one flat colour, opaque", 1280, 720, false, {&kFlat}},
        {"an empty ground", 1280, 720, true, {&kEmpty}},
        {"specks on a flat ground", 1280, 720, false, {&kSpecks}, 1 << 30, 1.1},
        {"smooth shading", 320, 240, true, {&kShading}},
        {"grain", 640, 360, false, {&kGrain}},
        {"grey grain of a few levels", 640, 360, false, {&kGreyGrain}},
        {"a photograph", 640, 360, false, {&kPhoto}},
        {"random bytes", 640, 360, true, {&kRandom}},
        {"a sprite on a transparent ground", 640, 360, true, {&kSprite}},
        {"flat shapes with edges", 640, 360, true, {&kDrawn}},
        {"every kind in turn, a band or two each", 1280, 720, false,
         {&kFlat, &kRandom, &kDrawn, &kSpecks, &kDrawn, &kGrain, &kFlat, &kPhoto, &kGreyGrain, &kPhoto}, 40},
        {"every kind in turn, two bands each, from and to a drawn one", 1280, 720, true,
         {&kDrawn, &kEmpty, &kDrawn, &kRandom, &kSpecks, &kGrain}, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Picture p{row.width, row.height, std::size_t(row.width) * 4, {}};
        p.rgba.resize(p.pitch * std::size_t(row.height));
        PngSpec plan(row.width, row.height, row.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8);
        std::uint32_t random = 2463534242u;
        for (int y = 0; y < row.height; ++y) {
            std::uint8_t* line = &p.rgba[std::size_t(y) * p.pitch];
            Bytes packed;
            for (int x = 0; x < row.width; ++x) {
                random ^= random << 13, random ^= random >> 17, random ^= random << 5;
                std::uint8_t* px = line + 4 * x;
                (*row.stripes[std::size_t(y / row.stripeRows) % row.stripes.size()])(x, y, random, px);
                packed.insert(packed.end(), px, px + (row.alpha ? 4 : 3));
            }
            plan.rows.push_back(std::move(packed));
        }
        Bytes file;
        ASSERT_TRUE(MoEncodePng(p.rgba.data(), p.width, p.height, p.pitch, row.alpha, file));
        int width = 0, height = 0;
        Bytes got;
        ASSERT_TRUE(libpngRGBA(file, &width, &height, &got));
        EXPECT_TRUE(got == expected(p, row.alpha));
        const std::size_t reference = makePng(plan).size();
        EXPECT_LE(double(file.size()), row.within * double(reference)) << file.size() << " bytes beside " << reference;
    }
}

// Noise that repeats along each row, 64 pixels apart, new on each row.
const PixelKind kTiled = [](int x, int y, std::uint32_t, std::uint8_t* px) {
    std::uint32_t h = std::uint32_t(x % 64) * 2654435761u ^ std::uint32_t(y) * 2246822519u;
    h ^= h >> 15, h *= 2246822519u, h ^= h >> 13;
    std::memcpy(px, &h, 3);
    px[3] = 255;
};

// Noise in the left 40 % of each row of 512 pixels, the rest flat: a band
// no noisier than a drawn one, whose flat runs look like repeats.
const PixelKind kNoiseBesideFlat = [](int x, int y, std::uint32_t random, std::uint8_t* px) {
    if (x < 205) return kRandom(x, y, random, px);
    kFlat(x, y, random, px);
};

// The chooser's table: pictures of one kind a band, in sequences made to
// mislead a chooser that learns from the bands before (kinds that change
// every band, every two or three, a first noisy band unlike the rest, a
// noisy band after 32 flat ones), each band taking the way its own rows
// call for (N near, F far, R runs, D deep, S specks, B blank, T tiles),
// the whole within 1.05 times the size of libpng's defaults.
TEST(MoPngChooser, EachBandTakesItsOwnWayWhateverTheBandsBefore) {
    struct Row {
        const char* what;
        std::vector<const PixelKind*> bands;
        const char* ways;
    } rows[] = {
        {"row-tiled and plain noise in turn", {&kTiled, &kRandom, &kTiled, &kRandom, &kTiled, &kRandom}, "TNTNTN"},
        {"every two bands", {&kTiled, &kTiled, &kRandom, &kRandom, &kTiled, &kTiled, &kRandom, &kRandom}, "TTNNTTNN"},
        {"every three bands", {&kRandom, &kRandom, &kRandom, &kTiled, &kTiled, &kTiled, &kRandom, &kRandom}, "NNNTTTNN"},
        {"one band of plain noise, then row-tiled", {&kRandom, &kTiled, &kTiled, &kTiled, &kTiled}, "NTTTT"},
        {"one band of row-tiled noise, then plain", {&kTiled, &kRandom, &kRandom, &kRandom, &kRandom}, "TNNNN"},
        {"drawn shapes and a photograph in turn", {&kDrawn, &kPhoto, &kDrawn, &kPhoto, &kDrawn, &kPhoto}, "SFDFRF"},
        {"grain and grey grain in turn", {&kGrain, &kGreyGrain, &kGrain, &kGreyGrain}, "NFNF"},
        {"an empty ground, specks, a shading", {&kEmpty, &kEmpty, &kSpecks, &kShading, &kShading}, "BBNDD"},
        {"empty grounds between others", {&kEmpty, &kRandom, &kEmpty, &kEmpty, &kShading, &kEmpty}, "BNBBDB"},
        {"noise beside a flat part between drawn shapes", {&kNoiseBesideFlat, &kDrawn, &kNoiseBesideFlat}, "NSN"},
        {"specks thick on a ground, band after band", {&kFlat, &kManySpecks, &kManySpecks, &kManySpecks, &kFlat}, "NSSSN"},
        {"a noisy band after 32 flat ones",
         [] {
             std::vector<const PixelKind*> bands(32, &kFlat);
             bands.insert(bands.end(), {&kTiled, &kRandom, &kFlat});
             return bands;
         }(),
         "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNTNN"},
    };
    constexpr int width = 512, bandRows = (128 << 10) / (width * 3 + 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int height = int(row.bands.size()) * bandRows;
        Picture p{width, height, std::size_t(width) * 4, {}};
        p.rgba.resize(p.pitch * std::size_t(height));
        PngSpec plan(width, height, PNG_COLOR_TYPE_RGB, 8);
        std::uint32_t random = 2463534242u;
        for (int y = 0; y < height; ++y) {
            Bytes packed;
            for (int x = 0; x < width; ++x) {
                random ^= random << 13, random ^= random >> 17, random ^= random << 5;
                std::uint8_t* px = &p.rgba[std::size_t(y) * p.pitch + std::size_t(x) * 4];
                (*row.bands[std::size_t(y / bandRows)])(x, y, random, px);
                packed.insert(packed.end(), px, px + 3);
            }
            plan.rows.push_back(std::move(packed));
        }
        Bytes file;
        std::vector<MoPngWay> ways;
        ASSERT_TRUE(MoEncodePngWays(width, height, false,
                                    [&p](std::int32_t y, std::uint8_t*) { return &p.rgba[std::size_t(y) * p.pitch]; },
                                    file, ways));
        std::string told;
        for (const MoPngWay way : ways) told += "NFRDSBT"[int(way)];
        EXPECT_EQ(told, row.ways);
        int w = 0, h = 0;
        Bytes got;
        ASSERT_TRUE(libpngRGBA(file, &w, &h, &got));
        EXPECT_TRUE(got == expected(p, false));
        const std::size_t reference = makePng(plan).size();
        EXPECT_LE(double(file.size()), 1.05 * double(reference)) << file.size() << " bytes beside " << reference;
        // The same bytes from a workspace that encoded another picture first.
        MoPngWorkspace workspace;
        Bytes again, other;
        const Picture before = picture(300, 200);
        ASSERT_TRUE(MoEncodePng(300, 200, true,
                                [&before](std::int32_t y, std::uint8_t*) { return &before.rgba[std::size_t(y) * before.pitch]; },
                                workspace, other));
        ASSERT_TRUE(MoEncodePng(width, height, false,
                                [&p](std::int32_t y, std::uint8_t*) { return &p.rgba[std::size_t(y) * p.pitch]; },
                                workspace, again));
        EXPECT_TRUE(again == file);
    }
}

TEST(MoPngFilter, TheVectorCodeGivesThePlainCodesBytes) {
    if (MoPngFilterCodeHere() != MoPngFilterCode::vector) GTEST_SKIP() << "no vector code on this processor";
    std::uint32_t random = 88172645u;
    const auto next = [&random] {
        random ^= random << 13, random ^= random >> 17, random ^= random << 5;
        return random;
    };
    // Rows that ask for each filter, and values about every edge of the
    // paeth predictor's comparisons (0, 255, equal neighbours).
    const std::function<std::uint8_t(std::size_t, int)> kinds[] = {
        [&](std::size_t, int) { return std::uint8_t(next()); },
        [&](std::size_t i, int y) { return std::uint8_t(i * 3 + std::size_t(y) * 5 + (next() & 3)); },
        [&](std::size_t, int) { return std::uint8_t((next() & 1) ? 0 : 255); },
        [&](std::size_t i, int) { return std::uint8_t((next() & 7) == 0 ? next() : i / 7); },
    };
    for (const std::size_t bpp : {std::size_t(3), std::size_t(4)})
        for (std::size_t width : {1, 2, 7, 8, 10, 11, 12, 19, 33, 64, 65, 333, 1000})
            for (const auto& kind : kinds) {
                const std::size_t bytes = width * bpp;
                Bytes above(bytes), row(bytes), plain(bytes + 1), vector(bytes + 1);
                for (int y = 0; y < 6; ++y) {
                    for (std::size_t i = 0; i < bytes; ++i) row[i] = kind(i, y);
                    const std::size_t a = MoPngFilterRow(row.data(), above.data(), bytes, bpp, plain.data(), MoPngFilterCode::plain);
                    const std::size_t b = MoPngFilterRow(row.data(), above.data(), bytes, bpp, vector.data(), MoPngFilterCode::vector);
                    ASSERT_EQ(a, b) << width << " pixels of " << bpp;
                    ASSERT_TRUE(plain == vector) << width << " pixels of " << bpp << ", filter " << int(plain[0]);
                    above = row;
                }
                Bytes rgba(width * 4), packedPlain(width * 3 + 40, 7), packedVector(width * 3 + 40, 7);
                for (std::uint8_t& v : rgba) v = std::uint8_t(next());
                MoPngPackRgb(rgba.data(), width, packedPlain.data(), MoPngFilterCode::plain);
                MoPngPackRgb(rgba.data(), width, packedVector.data(), MoPngFilterCode::vector);
                ASSERT_TRUE(packedPlain == packedVector) << width << " pixels";
            }
}

TEST(MoPngEncoder, RefusesWhatIsNoPicture) {
    const Bytes pixels(64, 7);
    struct Row {
        const char* what;
        const std::uint8_t* rgba;
        int width, height;
        std::size_t pitch;
    } rows[] = {
        {"no pixels", nullptr, 2, 2, 8},
        {"no width", pixels.data(), 0, 2, 8},
        {"no height", pixels.data(), 2, 0, 8},
        {"a negative side", pixels.data(), -2, 2, 8},
        {"wider than a row's weights can add up", pixels.data(), (1 << 22) + 1, 1, std::size_t(1) << 25},
        {"rows closer than the pixels", pixels.data(), 4, 2, 12},
    };
    for (const Row& row : rows) {
        Bytes file{1, 2, 3};
        EXPECT_FALSE(MoEncodePng(row.rgba, row.width, row.height, row.pitch, true, file)) << row.what;
        EXPECT_TRUE(file.empty()) << row.what;
    }
    // Rows made as they are asked for: none at all, or one that cannot be
    // made, on a sparse picture and on a busy one.
    const Picture busy = picture(64, 40), sparse = picture(640, 360, 0, true);
    Bytes file{1, 2, 3};
    EXPECT_FALSE(MoEncodePng(8, 8, true, MoPngRows(), file));
    EXPECT_TRUE(file.empty());
    for (const Picture* p : {&busy, &sparse}) {
        file = {1, 2, 3};
        EXPECT_FALSE(MoEncodePng(p->width, p->height, true,
                                 [p](std::int32_t y, std::uint8_t*) -> const std::uint8_t* {
                                     return y == p->height - 3 ? nullptr : &p->rgba[std::size_t(y) * p->pitch];
                                 },
                                 file));
        EXPECT_TRUE(file.empty());
    }
}

// Paeth on every row and zlib at level 9 (its header's level bits 3), RGBA
// or RGB; false, and the caller told, when a row is not given or the bytes
// are refused.
TEST(MoLibpngWriter, FilesDecodeToThePixelsGivenPaethAtLevelNine) {
    const Picture p = picture(97, 40, 12);
    const MoLibpngRows rows = [&p](std::int32_t y) { return &p.rgba[std::size_t(y) * p.pitch]; };
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "with alpha" : "opaque");
        Bytes file;
        ASSERT_TRUE(MoWritePngThroughLibpng(p.width, p.height, alpha, rows, [&file](const std::uint8_t* data, std::size_t size) {
            file.insert(file.end(), data, data + size);
            return true;
        }));
        int width = 0, height = 0, colourType = -1;
        Bytes got;
        ASSERT_TRUE(libpngRGBA(file, &width, &height, &got));
        EXPECT_TRUE(got == expected(p, alpha));
        std::set<int> filters;
        inspect(file, &colourType, &filters);
        EXPECT_EQ(colourType, alpha ? 6 : 2);
        EXPECT_EQ(filters, std::set<int>{4});
        const std::size_t idat = std::string(file.begin(), file.end()).find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        EXPECT_EQ(file[idat + 5] >> 6, 3);
    }
    std::size_t taken = 0;
    const MoLibpngBytes count = [&taken](const std::uint8_t*, std::size_t size) { return (taken += size) > 0; };
    EXPECT_FALSE(MoWritePngThroughLibpng(p.width, p.height, true,
                                         [&](std::int32_t y) { return y == 20 ? nullptr : rows(y); }, count));
    EXPECT_FALSE(MoWritePngThroughLibpng(p.width, p.height, true, rows,
                                         [](const std::uint8_t*, std::size_t) { return false; }));
    EXPECT_FALSE(MoWritePngThroughLibpng(0, p.height, true, rows, count));
}

// Runs f on a thread of its own: one that never encoded before.
void onNewThread(const std::function<void()>& f) { std::thread(f).join(); }

// About a megabyte beside the picture and the file it makes, whatever the
// picture's size, on either deflater (an empty ground, a shading); nothing
// left once the encoding, or the workspace of several, is gone.
TEST(MoPngEncoder, HoldsLittleBesideThePictureAndNothingOnceDone) {
    if (!MoAllocationProbe::available()) GTEST_SKIP() << "the sanitizer's runtime owns the allocator";
    struct Row {
        const char* what;
        int side;
        bool alpha;
        bool shaded;
        int pictures;   // encoded one after another in one workspace; 0: each in its own
    } rows[] = {
        {"flat red, opaque, 4096 x 4096", 4096, false, false, 0},
        {"a shading with alpha, 4096 x 4096", 4096, true, true, 0},
        {"three shadings in one workspace", 1024, true, true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t pitch = std::size_t(row.side) * 4;
        Bytes rgba(pitch * std::size_t(row.side));
        for (int y = 0; y < row.side; ++y)
            for (int x = 0; x < row.side; ++x) {
                std::uint8_t* px = &rgba[std::size_t(y) * pitch + std::size_t(x) * 4];
                px[0] = row.shaded ? std::uint8_t(x / 16) : 255;
                px[1] = row.shaded ? std::uint8_t(y / 16) : 0;
                px[2] = row.shaded ? std::uint8_t((x + y) / 32) : 0;
                px[3] = row.shaded ? std::uint8_t(255 - y / 16) : 255;
            }
        const MoPngRows given = [&](std::int32_t y, std::uint8_t*) { return &rgba[std::size_t(y) * pitch]; };
        MoAllocationProbe::Counts counts;
        std::size_t fileBytes = 0;
        bool encoded = true;
        onNewThread([&] {
            MoAllocationProbe::start();
            {
                Bytes file;
                if (row.pictures == 0) {
                    encoded = MoEncodePng(row.side, row.side, row.alpha, given, file);
                } else {
                    MoPngWorkspace workspace;
                    for (int i = 0; i < row.pictures; ++i)
                        encoded = MoEncodePng(row.side, row.side, row.alpha, given, workspace, file) && encoded;
                }
                fileBytes = file.capacity();
            }
            counts = MoAllocationProbe::stop();
        });
        ASSERT_TRUE(encoded);
        // The file grows as its vector does: its last two blocks at once.
        EXPECT_LE(counts.peak, (3 << 19) + 3 * (long long)(fileBytes) / 2)
            << counts.peak << " bytes at most beside a file of " << fileBytes;
        EXPECT_EQ(counts.held, 0);
    }
}

// Whichever allocation of an encoding fails, on a thread that never
// encoded before, that picture fails with an empty file and the next on
// the same thread is encoded whole, with a workspace of its own or in the
// one the failed picture had. The picture has empty ground and a busy
// patch: both deflaters.
TEST(MoPngEncoder, APictureWhoseMemoryRunsOutFailsAlone) {
    if (!MoAllocationProbe::available()) GTEST_SKIP() << "the sanitizer's runtime owns the allocator";
    const Picture failing = picture(640, 360, 0, true), next = picture(97, 40);
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "in one workspace" : "each with a workspace of its own");
        MoPngWorkspace workspace;
        bool allTried = false;
        for (long failAt = 1; failAt < 1000 && !allTried; ++failAt) {
            SCOPED_TRACE("allocation " + std::to_string(failAt) + " fails");
            const auto encode = [&](const Picture& p, Bytes& file) {
                const MoPngRows rows = [&p](std::int32_t y, std::uint8_t*) { return &p.rgba[std::size_t(y) * p.pitch]; };
                return shared ? MoEncodePng(p.width, p.height, true, rows, workspace, file)
                              : MoEncodePng(p.width, p.height, true, rows, file);
            };
            Bytes failed{1, 2, 3}, file;
            bool failedEncoded = false, nextEncoded = false;
            onNewThread([&] {
                MoAllocationProbe::start(failAt);
                failedEncoded = encode(failing, failed);
                allTried = !MoAllocationProbe::stop().failed;
                nextEncoded = encode(next, file);
            });
            if (!failedEncoded) {
                EXPECT_TRUE(failed.empty());
            }
            ASSERT_TRUE(nextEncoded);
            int width = 0, height = 0;
            Bytes got;
            ASSERT_TRUE(libpngRGBA(file, &width, &height, &got));
            EXPECT_TRUE(got == expected(next, true));
        }
        EXPECT_TRUE(allTried);
    }
}

}  // namespace
