// CMYK to screen colour: the mean of an interpolation in a 17-point grid and
// a simple ink-mixing model, remembered in a process-wide cache.
//
// The cache is shared by decoders on several loader threads. Each slot is one
// 64-bit word (key, used flag and colour), read and written atomically, so a
// reader sees either a whole entry or none; since a key's colour never
// changes, racing stores can only replace one correct entry by another.
#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace qdimgdecoder {

namespace {

constexpr int kGridPoints = 17;
constexpr int kGridEntries = kGridPoints * kGridPoints * kGridPoints * kGridPoints;
constexpr double kInv255 = 1.0 / 255.0;
constexpr double kInv15 = 1.0 / 15.0;

struct RGBDATA {
    std::int32_t r, g, b;
};

// Grid of B, G, R bytes in black-major order.
std::array<std::uint8_t, std::size_t(kGridEntries) * 3> gGrid;
std::once_flag gGridOnce;

int gridIndex(int c, int m, int y, int k) { return ((k * kGridPoints + y) * kGridPoints + m) * kGridPoints + c; }

void putGrid(int c, int m, int y, int k, int r, int g, int b)
{
    std::uint8_t* e = gGrid.data() + std::size_t(gridIndex(c, m, y, k)) * 3;
    e[0] = std::uint8_t(b);
    e[1] = std::uint8_t(g);
    e[2] = std::uint8_t(r);
}

// A printing profile sampled at 17 points per ink: the colours of the eight
// ink overprints on paper (and with full black), blended multilinearly with
// a dot gain per ink and channel. The measured rows are set exactly.
void buildGrid()
{
    // Overprints as R, G, B, indexed by cyan | magenta << 1 | yellow << 2.
    static const double kPaper[8][3] = {
        {255, 255, 255}, {0, 172, 239}, {231, 0, 139}, {50, 52, 146},
        {255, 242, 0},   {0, 164, 80},  {232, 34, 41}, {57, 57, 60},
    };
    static const double kBlack[3] = {40, 37, 38};
    static const double kInkGamma[3] = {1.1097, 1.0984, 1.0726};   // cyan, magenta, yellow per channel
    static const double kBlackGamma[3] = {0.9856, 1.0325, 1.0671}; // black per channel
    for (int k = 0; k < kGridPoints; ++k)
        for (int y = 0; y < kGridPoints; ++y)
            for (int m = 0; m < kGridPoints; ++m)
                for (int c = 0; c < kGridPoints; ++c) {
                    const double tc = std::min(16 * c, 255) * kInv255;
                    const double tm = std::min(16 * m, 255) * kInv255;
                    const double ty = std::min(16 * y, 255) * kInv255;
                    const double tk = std::min(16 * k, 255) * kInv255;
                    int out[3];
                    for (int ch = 0; ch < 3; ++ch) {
                        const double ac = std::pow(tc, kInkGamma[ch]);
                        const double am = std::pow(tm, kInkGamma[ch]);
                        const double ay = std::pow(ty, kInkGamma[ch]);
                        const double ak = std::pow(tk, kBlackGamma[ch]);
                        double v = 0;
                        for (int corner = 0; corner < 8; ++corner) {
                            const double w = ((corner & 1) ? ac : 1 - ac) * ((corner & 2) ? am : 1 - am)
                                             * ((corner & 4) ? ay : 1 - ay);
                            const double withBlack = corner == 7 ? 0 : kPaper[corner][ch] * kBlack[ch] / 255;
                            v += w * ((1 - ak) * kPaper[corner][ch] + ak * withBlack);
                        }
                        out[ch] = std::clamp(int(v + 0.5), 0, 255);
                    }
                    putGrid(c, m, y, k, out[0], out[1], out[2]);
                }
    putGrid(0, 0, 0, 0, 255, 255, 255);
    putGrid(16, 0, 0, 0, 0, 172, 239);
    putGrid(0, 16, 0, 0, 231, 0, 139);
    putGrid(0, 0, 16, 0, 255, 242, 0);
    putGrid(16, 16, 0, 0, 50, 52, 146);
    putGrid(16, 0, 16, 0, 0, 164, 80);
    putGrid(0, 16, 16, 0, 232, 34, 41);
    putGrid(16, 16, 16, 0, 57, 57, 60);
    putGrid(0, 0, 0, 16, 40, 37, 38);
    putGrid(16, 16, 16, 16, 0, 0, 0);
    putGrid(0, 0, 0, 8, 146, 148, 151);
    putGrid(8, 8, 8, 0, 142, 128, 124);
    putGrid(1, 0, 0, 0, 236, 248, 254);
}

void get_rgb_base(int c, int m, int y, int k, RGBDATA& out)
{
    const std::uint8_t* e = gGrid.data() + std::size_t(gridIndex(c, m, y, k)) * 3;
    out = {e[2], e[1], e[0]};
}

void get_rgb_diff(int c, int m, int y, int k, RGBDATA& out, const RGBDATA& base)
{
    get_rgb_base(c, m, y, k, out);
    out.r -= base.r;
    out.g -= base.g;
    out.b -= base.b;
}

// Trilinear interpolation in cyan, magenta and yellow on one black plane.
void interpolatePlane(const int* lo, const double* f, int k, double* out)
{
    RGBDATA base, dC, dM, dY, dCM, dCY, dMY, dCMY;
    const int c0 = lo[0], m0 = lo[1], y0 = lo[2];
    get_rgb_base(c0, m0, y0, k, base);
    get_rgb_diff(c0 + 1, m0, y0, k, dC, base);
    get_rgb_diff(c0, m0 + 1, y0, k, dM, base);
    get_rgb_diff(c0, m0, y0 + 1, k, dY, base);
    get_rgb_diff(c0 + 1, m0 + 1, y0, k, dCM, base);
    get_rgb_diff(c0 + 1, m0, y0 + 1, k, dCY, base);
    get_rgb_diff(c0, m0 + 1, y0 + 1, k, dMY, base);
    get_rgb_diff(c0 + 1, m0 + 1, y0 + 1, k, dCMY, base);
    const double fc = f[0], fm = f[1], fy = f[2];
    auto channel = [&](auto field) {
        const double b = base.*field, c = dC.*field, m = dM.*field, y = dY.*field;
        const double cm = dCM.*field, cy = dCY.*field, my = dMY.*field, cmy = dCMY.*field;
        return b + c * fc + m * fm + y * fy + (cm - c - m) * fc * fm + (cy - c - y) * fc * fy + (my - m - y) * fm * fy
               + (cmy + c + m + y - cm - cy - my) * fc * fm * fy;
    };
    out[0] = channel(&RGBDATA::b);
    out[1] = channel(&RGBDATA::g);
    out[2] = channel(&RGBDATA::r);
}

void gridConvert(const std::uint8_t* cmyk, std::uint8_t* bgr)
{
    std::call_once(gGridOnce, buildGrid);
    int lo[3];
    double f[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = cmyk[i] >> 4;
        f[i] = (cmyk[i] & 15) * kInv15;
    }
    const int k0 = cmyk[3] >> 4;
    const int kf = cmyk[3] & 15;
    double p0[3], p1[3];
    interpolatePlane(lo, f, k0, p0);
    interpolatePlane(lo, f, k0 + 1, p1);
    for (int ch = 0; ch < 3; ++ch) {
        const double v = (15 - kf) * p0[ch] * kInv15 + kf * p1[ch] * kInv15;
        bgr[ch] = std::uint8_t(qdimg::mvclip(int(v + 0.5)));
    }
}

// Tone curves of the ink model, filled once for the process.
struct ToneCurves {
    double c[256], m[256], y[256], k[256];
};
ToneCurves gCurves;
std::once_flag gCurvesOnce;

void fillCurves()
{
    for (int i = 0; i < 256; ++i) {
        gCurves.c[i] = 255 * std::pow(i * kInv255, 1.42);
        gCurves.m[i] = 255 * std::pow(i * kInv255, 1.5);
        gCurves.y[i] = 255 * std::pow(i * kInv255, 1.45);
        gCurves.k[i] = 255 * std::pow(i * kInv255, 0.68);
    }
}

constexpr int kCacheSlots = 16384;
std::array<std::atomic<std::uint64_t>, kCacheSlots> gCache{};

constexpr std::uint64_t kUsed = std::uint64_t(1) << 32;

} // namespace

void cmyk_to_rgb_func2(const std::uint8_t* cmyk, std::uint8_t* bgr)
{
    std::call_once(gCurvesOnce, fillCurves);
    static const int kInk[3][3] = {{0, 162, 232}, {234, 0, 128}, {255, 244, 0}}; // cyan, magenta, yellow as R, G, B
    static const int kPaperColour[3] = {255, 255, 250};
    const double c = gCurves.c[cmyk[0]];
    const double m = gCurves.m[cmyk[1]];
    const double y = gCurves.y[cmyk[2]];
    double overlap = c + m + y - 255;
    if (overlap < 0)
        overlap = 0;
    overlap = overlap * 0.5 * kInv255;
    if (overlap > 1)
        overlap = 1;
    const double w = (255 - 20.0 * overlap) * kInv255;
    int rgb[3];
    for (int ch = 0; ch < 3; ++ch) {
        double absorbed = ((255 - kInk[0][ch]) * c * kInv255 + (255 - kInk[1][ch]) * m * kInv255
                           + (255 - kInk[2][ch]) * y * kInv255)
                          * 0.96;
        if (absorbed > 255)
            absorbed = 255;
        const double v = ((kPaperColour[ch] + 255) * 0.5 - absorbed * w) * gCurves.k[255 - cmyk[3]] * kInv255;
        rgb[ch] = qdimg::mvclip(int(v + 0.5));
    }
    bgr[0] = std::uint8_t(rgb[2]);
    bgr[1] = std::uint8_t(rgb[1]);
    bgr[2] = std::uint8_t(rgb[0]);
}

void ConvertCMYKtoRGB(const std::uint8_t* cmyk, std::uint8_t* bgr)
{
    if (cmyk[3] == 255) {
        bgr[0] = bgr[1] = bgr[2] = 0;
        return;
    }
    const std::uint32_t key = std::uint32_t(cmyk[0]) | std::uint32_t(cmyk[1]) << 8 | std::uint32_t(cmyk[2]) << 16
                              | std::uint32_t(cmyk[3]) << 24;
    const int home = ((cmyk[0] << 6) ^ (cmyk[1] << 4) ^ (cmyk[2] << 2) ^ cmyk[3]) & 0x3FFF;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t slot = gCache[std::size_t((home + 17 * i) % kCacheSlots)].load(std::memory_order_relaxed);
        if ((slot & kUsed) && std::uint32_t(slot) == key) {
            bgr[0] = std::uint8_t(slot >> 40);
            bgr[1] = std::uint8_t(slot >> 48);
            bgr[2] = std::uint8_t(slot >> 56);
            return;
        }
    }
    std::uint8_t a[3], b[3];
    gridConvert(cmyk, a);
    cmyk_to_rgb_func2(cmyk, b);
    for (int ch = 0; ch < 3; ++ch)
        bgr[ch] = std::uint8_t((a[ch] + b[ch]) >> 1);
    const std::uint64_t entry = key | kUsed | std::uint64_t(bgr[0]) << 40 | std::uint64_t(bgr[1]) << 48
                                | std::uint64_t(bgr[2]) << 56;
    int target = home;
    for (int i = 0; i < 4; ++i) {
        const int s = (home + 17 * i) % kCacheSlots;
        if (!(gCache[std::size_t(s)].load(std::memory_order_relaxed) & kUsed)) {
            target = s;
            break;
        }
    }
    gCache[std::size_t(target)].store(entry, std::memory_order_relaxed);
}

} // namespace qdimgdecoder

namespace qdimg {

int mvclip(int v) { return std::clamp(v, 0, 255); }

} // namespace qdimg
