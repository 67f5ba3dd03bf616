// The PNG files `motool decode IN OUT` writes of every kind of picture a
// user may put in a cell map and render back out, beside libpng's defaults
// (every filter tried on every row, zlib level 6) for size and beside
// `ffmpeg -i IN -c:v png OUT` for processor time (user and system, the
// median of three, both including the decode of the same level-1 input), in
// the same run. Each kind is one benchmark; size_vs_libpng and cpu_vs_ffmpeg
// are the two ratios, the limits 1.05 and 0.5. With MOTOOL_BEFORE naming
// another motool (an earlier build), both are run the same way and the
// counters give both: a changed constant of the encoder shows on every kind
// in one run (BENCH_PNG_KINDS_KEEP keeps the inputs). Pictures made to mislead a chooser of each band's deflater
// are among the kinds: kinds that alternate every 1, 2, 3, 4 and 8 bands, a
// first noisy band unlike the rest, a noisy band after 32 flat ones.

#include <benchmark/benchmark.h>
#include <png.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Draws synthetic pictures, encodes them with libpng and runs external programs on the result to
// compare their output size and processor time. A picture comes from a PixelKind called for each
// pixel, laid out by stripes() or columns(), or from a function that draws shapes. The kinds()
// table pairs a name with a function that makes the picture, and the initializer at the end
// registers one benchmark per entry. BM_Kind then makes the picture, writes it as a PNG at level
// 1, lets cpuMs() run the programs on that file and sets the counters. The random generators have
// fixed seeds, so a kind gives the same picture in every run.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Four bytes are stored per pixel whether or not alpha is set; the flag only decides if libpng()
// writes the fourth one. at() does no range check, so callers clip x and y first.
struct Picture {
    int width = 0, height = 0;
    bool alpha = false;
    Bytes rgba;
    std::uint8_t* at(int x, int y) { return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
};

// The encoder's band: the filtered rows of 128 KiB deflated at a time.
int bandRows(int width, bool alpha) { return std::max(1, (128 << 10) / (width * (alpha ? 4 : 3) + 1)); }

// Every bit random (xorshift), the same in every run.
struct Random {
    std::uint32_t state;
    // A xorshift state of 0 would stay 0 for good, so a seed of 0 is replaced by 1.
    explicit Random(std::uint32_t seed) : state(seed ? seed : 1) {}
    std::uint32_t operator()() {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    }
    // Twelve uniform draws from 0 to 1 have a mean of 6 and a variance of 1, so the sum less 6 is
    // close to a normal draw of sigma 1, bounded to -6 to 6. A call uses up twelve draws, so
    // adding or removing one shifts all the values after it.
    double gauss() {
        double s = 0;
        for (int i = 0; i < 12; ++i) s += double((*this)() >> 8) / double(1 << 24);
        return s - 6;
    }
};

// Rounds before it clamps: 101.5 gives 102, -3 gives 0 and 300 gives 255.
std::uint8_t clampByte(double v) { return std::uint8_t(std::clamp(int(std::lround(v)), 0, 255)); }

// A photograph: a plasma fractal per channel, blurred, 2048 x 2048.
const Bytes& photograph() {
    static const Bytes made = [] {
        constexpr int n = 2048;
        Bytes out(std::size_t(n) * n * 4);
        for (int c = 0; c < 3; ++c) {
            Random next(1234u + unsigned(c));
            // The grid has n + 1 points a side, so that halving the step from 2048 down to 2 lands
            // on whole points and the far edges have corners of their own.
            std::vector<float> g(std::size_t(n + 1) * (n + 1));
            const auto v = [&](int x, int y) -> float& { return g[std::size_t(y) * (n + 1) + std::size_t(x)]; };
            v(0, 0) = v(n, 0) = v(0, n) = v(n, n) = 128;
            float amp = 128;
            // Eleven passes, with the jitter shrinking from 128 to about 0.3, give large soft
            // shapes with fine detail on them.
            for (int step = n; step > 1; step /= 2, amp *= 0.55f) {
                const int h = step / 2;
                const auto jitter = [&] { return (float(next() >> 8) / float(1 << 24) - 0.5f) * 2 * amp; };
                // The centre of each square is set first, from its four corners. The loop after
                // this one reads those centres, so the two can't be swapped.
                for (int y = h; y < n; y += step)
                    for (int x = h; x < n; x += step)
                        v(x, y) = (v(x - h, y - h) + v(x + h, y - h) + v(x - h, y + h) + v(x + h, y + h)) / 4 +
                                  jitter();
                for (int y = 0; y <= n; y += h)
                    for (int x = (y / h) % 2 ? 0 : h; x <= n; x += step) {
                        // A point on the border has three neighbours inside the grid and one
                        // within it has four, so the sum is divided by the number found.
                        float s = 0;
                        int k = 0;
                        if (x >= h) s += v(x - h, y), ++k;
                        if (x + h <= n) s += v(x + h, y), ++k;
                        if (y >= h) s += v(x, y - h), ++k;
                        if (y + h <= n) s += v(x, y + h), ++k;
                        v(x, y) = s / float(k) + jitter();
                    }
            }
            // A 5 x 5 box blur, as a lens softens, and the sensor's grain.
            std::vector<float> row(std::size_t(n) * n);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    float s = 0;
                    // The blur is split into a pass along the rows and one down the columns, ten
                    // reads a pixel instead of 25. This pass reads the grid, which has a column n,
                    // hence the clamp to n; the next reads a buffer of n rows and clamps to n - 1.
                    for (int d = -2; d <= 2; ++d) s += v(std::clamp(x + d, 0, n), y);
                    row[std::size_t(y) * n + std::size_t(x)] = s / 5;
                }
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    float s = 0;
                    for (int d = -2; d <= 2; ++d) s += row[std::size_t(std::clamp(y + d, 0, n - 1)) * n + std::size_t(x)];
                    // The grain is added after the blur, which would otherwise smooth it away.
                    out[(std::size_t(y) * n + std::size_t(x)) * 4 + std::size_t(c)] =
                        clampByte(double(s / 5) + next.gauss() * 1.5);
                }
        }
        for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
        return out;
    }();
    return made;
}

// Black text on white: lines of glyphs of a made-up face, 10 x 14 pixels a
// glyph cell, their edges smoothed.
bool textInk(int x, int y, double* ink) {
    // 64 glyphs of seven rows, five random bits a row. They are made once, so a glyph looks the
    // same wherever it occurs, and the text has the repeats a compressor finds in real text.
    static const std::vector<std::uint8_t> glyphs = [] {
        std::vector<std::uint8_t> g(64 * 7);
        Random next(77);
        for (std::uint8_t& row : g) row = std::uint8_t(next() & 0x1F);
        return g;
    }();
    // Lines are 20 pixels apart and use the first 14, which leaves six blank rows between them.
    const int line = y / 20, inLine = y % 20;
    if (inLine >= 14) return false;
    const int cell = x / 10, inCell = x % 10;
    // The glyph follows from the line and the cell alone, so all the pixels of a cell agree on it
    // without any stored text.
    std::uint32_t h = std::uint32_t(line) * 2654435761u ^ std::uint32_t(cell) * 40503u;
    h ^= h >> 15, h *= 2246822519u, h ^= h >> 13;
    if (h % 7 == 0 || (line * 37 + cell) % 97 > 80) return false;   // spaces, line ends
    const int glyph = int(h % 64);
    // 5 x 7 dots, two pixels each, a grey where a dot's edge meets none.
    const int gx = inCell / 2, gy = inLine / 2;
    if (gx >= 5 || gy >= 7) return false;
    const bool dot = glyphs[std::size_t(glyph * 7 + gy)] >> gx & 1;
    if (!dot) return false;
    // Only the right-hand pixel of a dot with no dot to its right is softened. Its ink of 0.55
    // becomes a grey of 114 in kText, where full ink gives 0.
    const bool edge = (inCell % 2) == 1 && (gx == 4 || !(glyphs[std::size_t(glyph * 7 + gy)] >> (gx + 1) & 1));
    *ink = edge ? 0.55 : 1.0;
    return true;
}

// A pixel of a kind at x, y; random is the pixel's own draw.
using PixelKind = std::function<void(int x, int y, Random& random, std::uint8_t* px)>;

// Colours are clamped, so kinds may add noise past either end of the range. Alpha is merely cast
// and must already be within 0 to 255.
void put(std::uint8_t* px, int r, int g, int b, int a = 255) {
    px[0] = clampByte(r), px[1] = clampByte(g), px[2] = clampByte(b), px[3] = std::uint8_t(a);
}
// Depends on its two arguments alone, so equal coordinates give equal noise wherever and whenever
// they are asked for. The constant added to b keeps b = 0 from dropping out of the mix.
std::uint32_t hash(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u) * 2246822519u;
    h ^= h >> 15, h *= 2246822519u, h ^= h >> 13, h *= 3266489917u, h ^= h >> 16;
    return h;
}
// A slope of its own for each channel c from 0 to 2, wrapping at 256. For x = 90, y = 70, c = 1 it
// is 270 / 9 + 140 / 7 + 40 = 90.
int shade(int x, int y, int c) { return (x * (c + 2) / 9 + y * (3 - c) / 7 + 40 * c) % 256; }

const PixelKind kFlat = [](int, int, Random&, std::uint8_t* px) { put(px, 96, 128, 160); };
const PixelKind kEmpty = [](int, int, Random&, std::uint8_t* px) { std::memset(px, 0, 4); };
const PixelKind kNoise = [](int, int, Random& r, std::uint8_t* px) {
    const std::uint32_t v = r();
    put(px, int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255));
};
const PixelKind kGreyNoise = [](int, int, Random& r, std::uint8_t* px) {
    const int v = int(r() & 255);
    put(px, v, v, v);
};
// Noise that repeats along a row but not from row to row. With a period of 64 the same bytes come
// back 192 bytes later in an RGB row, within reach of deflate's window, while the neighbouring
// pixel predicts nothing. It takes no draws from the Random passed in.
PixelKind tiledNoise(int period) {
    return [period](int x, int y, Random&, std::uint8_t* px) {
        const std::uint32_t v = hash(std::uint32_t(x % period), std::uint32_t(y));
        put(px, int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255));
    };
}
PixelKind grain(int amplitude) {
    return [amplitude](int x, int y, Random& r, std::uint8_t* px) {
        // An amplitude of 4 gives a span of 9, so the remainder 0 to 8 less 4 runs from -4 to 4.
        // The ground under it lies between 64 and 191; an amplitude of 96 can thus leave the byte
        // range and is clamped in put().
        const int span = 2 * amplitude + 1;
        put(px, shade(x, y, 0) / 2 + 64 + int(r() % unsigned(span)) - amplitude,
            shade(x, y, 1) / 2 + 64 + int(r() % unsigned(span)) - amplitude,
            shade(x, y, 2) / 2 + 64 + int(r() % unsigned(span)) - amplitude);
    };
}
// One draw shifts all three channels alike, so the grain is grey: the differences between the
// channels stay smooth, unlike in grain(), which draws for each channel.
const PixelKind kGreyGrain = [](int x, int y, Random& r, std::uint8_t* px) {
    const int g = int(std::lround(r.gauss() * 8));
    put(px, x / 12 + 40 + g, y / 12 + 40 + g, (x + y) / 24 + 40 + g);
};
const PixelKind kShading = [](int x, int y, Random&, std::uint8_t* px) {
    put(px, x * 255 / 2047, y * 255 / 2047, 255 - (x + y) * 255 / 4094);
};
const PixelKind kDithered = [](int x, int y, Random& r, std::uint8_t* px) {
    const double t = double(x) / 1919.0 * 180 + double(y) / 1079.0 * 60;
    // Adding a draw from 0 to 1 before the floor rounds up as often as the fraction says: 100.3
    // becomes 101 in about 30% of the pixels and 100 in the rest.
    const auto d = [&](double v) { return int(std::floor(v + double(r() >> 8) / double(1 << 24))); };
    put(px, d(t * 0.9 + 20), d(t * 0.6 + 50), d(t * 0.3 + 90));
};
const PixelKind kPhoto = [](int x, int y, Random&, std::uint8_t* px) {
    // The photograph repeats every 2048 pixels both ways, so a larger picture doesn't read past
    // its end.
    std::memcpy(px, &photograph()[(std::size_t(y % 2048) * 2048 + std::size_t(x % 2048)) * 4], 4);
};
const PixelKind kText = [](int x, int y, Random&, std::uint8_t* px) {
    double ink = 0;
    const int v = textInk(x, y, &ink) ? int(255 * (1 - ink)) : 255;
    put(px, v, v, v);
};
const PixelKind kSpecks = [](int x, int y, Random& r, std::uint8_t* px) {
    kFlat(x, y, r, px);
    // One pixel in 5000 on average, about 184 in a picture of 1280 x 720.
    if (r() % 5000 == 0) put(px, 250, 40, 30);
};
const PixelKind kSparseNoise = [](int, int, Random& r, std::uint8_t* px) {
    // The low digits of the draw decide whether the pixel is coloured and its upper 24 bits give
    // the colour, so one draw a pixel is enough.
    const std::uint32_t v = r();
    if (v % 100 < 45) put(px, int(v >> 8 & 255), int(v >> 16 & 255), int(v >> 24));
    else put(px, 0, 0, 0);
};
// A window of a program: a title bar, panels with borders, text on them,
// a shaded button and a photograph in a frame.
const PixelKind kScreen = [](int x, int y, Random& r, std::uint8_t* px) {
    // The first test that holds paints the pixel, so the title bar runs across the side panel, and
    // the photograph and the button lie over the page of text.
    if (y < 30) return put(px, 45, 50, 60);
    if (x < 260) {
        if (x == 259) return put(px, 180, 180, 180);
        double ink = 0;
        if (textInk(x - 12, y - 40, &ink) && x > 12 && y > 40) return put(px, int(40 + 200 * (1 - ink)), 40, 50);
        return put(px, 236, 238, 241);
    }
    if (x > 1400 && y > 600 && x < 1800 && y < 900) return kPhoto(x, y, r, px);
    if (y > 950 && y < 990 && x > 1500 && x < 1700) return put(px, 60 + (y - 950) * 2, 120 + (y - 950), 220);
    double ink = 0;
    const int v = textInk(x - 280, y - 60, &ink) && x > 280 && y > 60 && x < 1380 ? int(255 * (1 - ink)) : 255;
    put(px, v, v, v);
};
const PixelKind kHalfAlphaNoise = [](int x, int, Random& r, std::uint8_t* px) {
    if (x % 1000 < 400) {
        const std::uint32_t v = r();
        // All four bytes are random, alpha included. In a picture 2000 wide this fills columns 0
        // to 399 and 1000 to 1399.
        std::memcpy(px, &v, 4);
    } else {
        std::memset(px, 0, 4);
    }
};
const PixelKind kNoiseColumns = [](int x, int y, Random& r, std::uint8_t* px) {
    // 11 columns of every 25 are noise, which is the 44% in the kind's name.
    if (x % 25 < 11) kNoise(x, y, r, px);
    else kFlat(x, y, r, px);
};

// Line art: black lines of two pixels, smoothed, on white.
Picture lineArt(int width, int height) {
    Picture p{width, height, false, Bytes(std::size_t(width) * std::size_t(height) * 4, 255)};
    Random r(99);
    for (int i = 0; i < 260; ++i) {
        const double x0 = r() % unsigned(width), y0 = r() % unsigned(height);
        const double x1 = std::clamp(x0 + double(int(r() % 400) - 200), 0.0, width - 1.0);
        const double y1 = std::clamp(y0 + double(int(r() % 400) - 200), 0.0, height - 1.0);
        // At least 1, so that a line whose two ends fall on the same point doesn't divide by zero
        // below; it comes out as a dot.
        const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1.0);
        for (int y = int(std::min(y0, y1)) - 2; y <= int(std::max(y0, y1)) + 2; ++y)
            for (int x = int(std::min(x0, x1)) - 2; x <= int(std::max(x0, x1)) + 2; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                // The nearest point of the segment: t is the pixel's projection on the line, held
                // between the two ends.
                const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0);
                const double d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                // Full ink up to half a pixel from the line, none from 1.5 on. A distance of 0.9
                // gives 0.6, hence a grey of 102. The margin of two pixels around the ends covers
                // this reach.
                const double ink = std::clamp(1.5 - d, 0.0, 1.0);
                std::uint8_t* px = p.at(x, y);
                // The darker value stays, so the soft edge of a later line doesn't lighten one it
                // crosses.
                for (int c = 0; c < 3; ++c) px[c] = std::min(px[c], clampByte(255 * (1 - ink)));
            }
    }
    return p;
}

// Sprites on a transparent ground: shaded discs with smoothed edges.
Picture sprites(int width, int height) {
    Picture p{width, height, true, Bytes(std::size_t(width) * std::size_t(height) * 4, 0)};
    Random r(5);
    for (int i = 0; i < 24; ++i) {
        const int cx = int(r() % unsigned(width)), cy = int(r() % unsigned(height)), rad = 20 + int(r() % 90);
        const int hue = int(r() % 200);
        for (int y = std::max(0, cy - rad - 1); y < std::min(height, cy + rad + 2); ++y)
            for (int x = std::max(0, cx - rad - 1); x < std::min(width, cx + rad + 2); ++x) {
                const double d = std::hypot(x - cx, y - cy);
                // Alpha falls from 1 to 0 over the last pixel of the radius. A quarter of a pixel
                // inside the rim it is 0.25, stored as 63.
                const double a = std::clamp(double(rad) - d, 0.0, 1.0);
                if (a <= 0) continue;
                const double light = 1 - 0.6 * d / rad;
                // The pixel is replaced, not blended, so where discs overlap the later one wins,
                // its soft edge included.
                put(p.at(x, y), int((hue + 40) * light), int((240 - hue) * light), int(120 * light), int(255 * a));
            }
    }
    return p;
}

// The stripes in turn down the picture, each its rows long.
Picture stripes(int width, int height, bool alpha, std::vector<PixelKind> kinds, int rows) {
    Picture p{width, height, alpha, Bytes(std::size_t(width) * std::size_t(height) * 4)};
    // One generator runs through the whole picture in row order, so changing how many draws one
    // kind takes changes the random pixels of the kinds after it.
    Random r(2463534242u);
    for (int y = 0; y < height; ++y) {
        // rows must be at least 1 and kinds must not be empty, as both divide. With three kinds
        // and rows of 1, row 4 takes kind 4 % 3 = 1, the second. Kinds get the picture's own x and
        // y, so a pattern carries on across the stripes between.
        const PixelKind& kind = kinds[std::size_t(y / rows) % kinds.size()];
        for (int x = 0; x < width; ++x) kind(x, y, r, p.at(x, y));
    }
    return p;
}
Picture whole(int width, int height, bool alpha, const PixelKind& kind) {
    // With rows equal to the height, y / rows is 0 on every row and the one kind fills the
    // picture.
    return stripes(width, height, alpha, {kind}, height);
}
// Bands of the encoder of each kind in turn, every bands of them.
Picture byBands(int width, int height, std::vector<PixelKind> kinds, int bands) {
    // At a width of 1024 a row takes 3073 bytes with its filter byte, so a band is 131072 / 3073 =
    // 42 rows, and 8 bands make stripes of 336 rows.
    return stripes(width, height, false, std::move(kinds), bands * bandRows(width, false));
}
// The first kind in the first band, the second in the rest.
Picture firstBand(int width, int height, const PixelKind& first, const PixelKind& rest) {
    // The second kind is painted everywhere and the top band then painted over from a generator of
    // its own, so the rows below are the same as in whole().
    Picture p = whole(width, height, false, rest);
    Random r(31);
    for (int y = 0; y < std::min(height, bandRows(width, false)); ++y)
        for (int x = 0; x < width; ++x) first(x, y, r, p.at(x, y));
    return p;
}
Picture columns(int width, int height, std::vector<PixelKind> kinds, int span) {
    Picture p{width, height, false, Bytes(std::size_t(width) * std::size_t(height) * 4)};
    Random r(8);
    // Goes row by row like stripes(), but picks the kind by x. A span of 64 over 1920 pixels makes
    // 30 columns, six for each of five kinds.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) kinds[std::size_t(x / span) % kinds.size()](x, y, r, p.at(x, y));
    return p;
}

// make draws the picture when the benchmark runs, so filling the table costs little and the
// pictures aren't all in memory together.
struct Kind {
    const char* name;
    std::function<Picture()> make;
};

// The position in this list is the number in the benchmark's name and in the name of a kept input.
// An entry put in the middle renumbers those after it.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"flat, opaque 1280x720", [] { return whole(1280, 720, false, kFlat); }},
        {"empty ground 1280x720", [] { return whole(1280, 720, true, kEmpty); }},
        {"specks on a flat ground 1280x720", [] { return whole(1280, 720, false, kSpecks); }},
        {"line art 1280x720", [] { return lineArt(1280, 720); }},
        {"sprites on transparency 1280x720", [] { return sprites(1280, 720); }},
        {"shading 2048x1024", [] { return whole(2048, 1024, false, kShading); }},
        {"photograph 2048x1536", [] { return whole(2048, 1536, false, kPhoto); }},
        {"dithered gradient 1920x1080", [] { return whole(1920, 1080, false, kDithered); }},
        {"grain +-1 1024x1024", [] { return whole(1024, 1024, false, grain(1)); }},
        {"grain +-4 1024x1024", [] { return whole(1024, 1024, false, grain(4)); }},
        {"grain +-16 1024x1024", [] { return whole(1024, 1024, false, grain(16)); }},
        {"grain +-96 1024x1024", [] { return whole(1024, 1024, false, grain(96)); }},
        {"grey grain sigma 8 2048x2048", [] { return whole(2048, 2048, false, kGreyGrain); }},
        {"grey noise 1024x1024", [] { return whole(1024, 1024, false, kGreyNoise); }},
        {"colour noise 1024x1024", [] { return whole(1024, 1024, false, kNoise); }},
        {"sparse noise 45% 1024x1024", [] { return whole(1024, 1024, false, kSparseNoise); }},
        {"row-tiled noise, period 8 1024x496", [] { return whole(1024, 496, false, tiledNoise(8)); }},
        {"row-tiled noise, period 64 1024x496", [] { return whole(1024, 496, false, tiledNoise(64)); }},
        {"row-tiled noise, period 256 1024x496", [] { return whole(1024, 496, false, tiledNoise(256)); }},
        {"text on white 1920x1080", [] { return whole(1920, 1080, false, kText); }},
        {"screen content 1920x1080", [] { return whole(1920, 1080, false, kScreen); }},
        {"left half noise, right half flat 2048x1024",
         [] { return columns(2048, 1024, {kNoise, kFlat}, 1024); }},
        {"40% random-alpha noise, rest transparent 2000x1000",
         [] { return whole(2000, 1000, true, kHalfAlphaNoise); }},
        {"44% noise columns 1000x1000", [] { return whole(1000, 1000, false, kNoiseColumns); }},
        {"grey grain and colour noise by bands 1024x1024",
         [] { return byBands(1024, 1024, {kGreyGrain, kNoise}, 1); }},
        {"mixed band by band 1920x1080",
         [] { return byBands(1920, 1080, {kText, kPhoto, kNoise, kFlat, tiledNoise(64), kShading}, 1); }},
        {"mixed row by row 1920x1080", [] { return stripes(1920, 1080, false, {kText, kNoise, kPhoto}, 1); }},
        {"mixed column by column 1920x1080",
         [] { return columns(1920, 1080, {kText, kNoise, kPhoto, kFlat, grain(8)}, 64); }},
        {"1 px high 4096x1", [] { return whole(4096, 1, false, grain(4)); }},
        {"1 px wide 1x4096", [] { return whole(1, 4096, false, grain(4)); }},
        {"1 px wide noise 1x4096", [] { return whole(1, 4096, true, kNoise); }},
        // Made to mislead a chooser.
        {"row-tiled and plain noise, every band 1024x496",
         [] { return byBands(1024, 496, {tiledNoise(64), kNoise}, 1); }},
        {"row-tiled and plain noise, every 2 bands 1024x1536",
         [] { return byBands(1024, 1536, {tiledNoise(64), kNoise}, 2); }},
        {"row-tiled and plain noise, every 3 bands 1024x1536",
         [] { return byBands(1024, 1536, {tiledNoise(64), kNoise}, 3); }},
        {"row-tiled and plain noise, every 4 bands 1024x1536",
         [] { return byBands(1024, 1536, {tiledNoise(64), kNoise}, 4); }},
        {"row-tiled and plain noise, every 8 bands 1024x1536",
         [] { return byBands(1024, 1536, {tiledNoise(64), kNoise}, 8); }},
        {"text and photograph, every band 1920x1080", [] { return byBands(1920, 1080, {kText, kPhoto}, 1); }},
        {"text and photograph, every 2 bands 1920x1080", [] { return byBands(1920, 1080, {kText, kPhoto}, 2); }},
        {"text and photograph, every 3 bands 1920x1080", [] { return byBands(1920, 1080, {kText, kPhoto}, 3); }},
        {"grain and noise, every 4 bands 1024x1536",
         [] { return byBands(1024, 1536, {kGreyGrain, kNoise}, 4); }},
        {"flat and photograph, every 8 bands 1920x1080", [] { return byBands(1920, 1080, {kFlat, kPhoto}, 8); }},
        {"one band of plain noise, then row-tiled 1024x496",
         [] { return firstBand(1024, 496, kNoise, tiledNoise(64)); }},
        {"one band of plain noise, then row-tiled 2048x2040",
         [] { return firstBand(2048, 2040, kNoise, tiledNoise(64)); }},
        {"one band of row-tiled noise, then plain 1024x496",
         [] { return firstBand(1024, 496, tiledNoise(64), kNoise); }},
        {"a noisy band after 32 flat ones 1024x1536",
         [] {
             Picture p = whole(1024, 1536, false, kFlat);
             Random r(3);
             const int band = bandRows(1024, false);
             // Bands are 42 rows here, so the noise starts at row 1344. Band 32 is even and gets
             // the row-tiled noise, band 33 the plain noise, and so on down to a last band cut
             // short at row 1535.
             for (int y = 32 * band; y < 1536; ++y)
                 for (int x = 0; x < 1024; ++x) ((y / band) % 2 ? kNoise : tiledNoise(64))(x, y, r, p.at(x, y));
             return p;
         }},
    };
    return all;
}

void libpngWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<Bytes*>(png_get_io_ptr(png));
    // libpng hands over the file in pieces and in order, so appending them gives the whole file.
    file->insert(file->end(), data, data + size);
}

// libpng at its defaults (adaptive filters, zlib level 6), or at level 1
// for the input both programs decode.
Bytes libpng(const Picture& p, int level) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero; the
    // structures are freed and an empty file is returned. When info is null the jump buffer isn't
    // touched, as png may be null as well.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, libpngWrite, nullptr);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8,
                 p.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (level != 6) png_set_compression_level(png, level);
    png_write_info(png, info);
    // An opaque picture is declared as RGB but its rows hold four bytes a pixel. The filler makes
    // libpng drop the fourth; without it the rows would be read as packed triples and the colours
    // would shift.
    if (!p.alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < p.height; ++y) png_write_row(png, &p.rgba[std::size_t(y) * std::size_t(p.width) * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// The processor time of one run of a program, in milliseconds; negative
// when it did not exit with 0.
double cpuMs(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into args, which is this function's own copy and outlives the spawn. The
    // list must end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A name without a slash, such as ffmpeg, is looked up in PATH. The child gets this process's
    // environment.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage for children would add up all those
    // waited for so far. A child ended by a signal counts as failed too.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Sorts its own copy, so the caller's order stays. v must not be empty; for three values the
// result is the second smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_Kind(benchmark::State& state, std::size_t index) {
    const Kind& kind = kinds()[index];
    const fs::path folder = fs::temp_directory_path() / ("bench_png_kinds_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const Picture picture = kind.make();
    // The level 6 file is just the yardstick for size. The level 1 file is what the programs
    // decode, so the cost of reading it is the same for both.
    const Bytes reference = libpng(picture, 6), input = libpng(picture, 1);
    const std::string in = (folder / "in.png").string(), out = (folder / "out.png").string(),
                      peer = (folder / "peer.png").string();
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is copied or decoded.
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    // BENCH_PNG_KINDS_KEEP names a folder where each kind's input is kept
    // as its number, for a closer look.
    if (const char* keep = std::getenv("BENCH_PNG_KINDS_KEEP"))
        fs::copy_file(in, fs::path(keep) / (std::to_string(index) + ".png"), fs::copy_options::overwrite_existing);
    std::vector<std::pair<std::string, std::string>> tools = {{"", MOTOOL_PATH}};
    // The other motool goes in front, which leaves the one under test last; the bytes counter
    // below relies on that by taking the last size.
    if (const char* before = std::getenv("MOTOOL_BEFORE")) tools.insert(tools.begin(), {"before_", before});
    std::vector<std::vector<double>> ours(tools.size());
    std::vector<std::size_t> bytes(tools.size());
    std::vector<double> ffmpeg;
    for (auto _ : state)
        for (int run = 0; run < 3; ++run) {
            for (std::size_t t = 0; t < tools.size(); ++t) {
                ours[t].push_back(cpuMs({tools[t].second, "decode", in, out}));
                // All the tools write to the same path, so the size is read before the next one
                // replaces the file.
                bytes[t] = fs::file_size(out);
            }
            ffmpeg.push_back(cpuMs({"ffmpeg", "-v", "error", "-y", "-i", in, "-c:v", "png", peer}));
        }
    state.SetLabel(kind.name);
    const double peerMs = median(ffmpeg);
    for (std::size_t t = 0; t < tools.size(); ++t) {
        // The smallest time is tested, as the median would hide a single failure: -1, 40 and 42
        // have the median 40.
        if (*std::min_element(ours[t].begin(), ours[t].end()) < 0 || peerMs < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        // Both are ratios in which lower is better: 1050 bytes against libpng's 1000 give 1.05,
        // and 30 ms against ffmpeg's 60 give 0.5.
        state.counters[tools[t].first + "size_vs_libpng"] = double(bytes[t]) / double(reference.size());
        state.counters[tools[t].first + "cpu_vs_ffmpeg"] = median(ours[t]) / peerMs;
    }
    state.counters["libpng_bytes"] = double(reference.size());
    state.counters["bytes"] = double(bytes.back());
    state.counters["ffmpeg_ms"] = peerMs;
    fs::remove_all(folder);
}

// Runs while the program's globals are set up, so the benchmarks are registered before main starts
// them. The value itself has no further use. One iteration is enough, as BM_Kind makes its three
// runs inside it.
const bool registered = [] {
    for (std::size_t i = 0; i < kinds().size(); ++i)
        benchmark::RegisterBenchmark(("BM_Kind/" + std::to_string(i)).c_str(), BM_Kind, i)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
