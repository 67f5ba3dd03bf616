// The PVRTC pre-filter: bleeding of visible colours into the pixels of alpha
// 0, pass by pass outwards, then one of nine treatments of the filled area.
// Neighbourhoods wrap around the level's edges, as PVRTC's do.

#include "texture/libqdipvr/pvrtc_optimizer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include <vector>

namespace qdipvr {

namespace {

// Mask values: 0 for a pixel with any alpha above 0, k + 1 for one filled in pass k, 255 for one
// not reached. 255 has to stay above kPasses, so that tests such as mask <= k never accept an
// unfilled pixel.
constexpr uint8_t kOpaque = 0, kUnfilled = 255;
constexpr int kPasses = 30;

class FilterLevel {
public:
    FilterLevel(uint8_t* bgra, int width, int height) : bgra_(bgra), width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    size_t index(int x, int y) const
    {
        // The second remainder is needed because C++ keeps the sign: with a width of 4, x = -9
        // gives -1 and then 3.
        x = ((x % width_) + width_) % width_;
        y = ((y % height_) + height_) % height_;
        return size_t(y) * size_t(width_) + size_t(x);
    }
    uint8_t* pixel(int x, int y) const { return bgra_ + index(x, y) * 4; }

private:
    uint8_t* bgra_;
    int width_, height_;
};

constexpr int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};  // (dy, dx)

// Grows the filled area by one ring per pass. A pass reads only pixels marked k or lower and marks
// its own k + 1, so the scan order does not affect the result. Pixels more than 30 steps from a
// visible one stay kUnfilled.
void bleed(const FilterLevel& level, std::vector<uint8_t>& mask)
{
    for (int k = 0; k < kPasses; ++k)
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x) {
                if (mask[level.index(x, y)] != kUnfilled)
                    continue;
                const uint8_t* seed = nullptr;
                for (const auto& n : kNeighbours)
                    if (mask[level.index(x + n[1], y + n[0])] <= k) {
                        seed = level.pixel(x + n[1], y + n[0]);
                        break;
                    }
                if (!seed)
                    continue;  // waits for a later pass
                const bool bright = seed[0] >= 250 || seed[1] >= 250 || seed[2] >= 250;
                // Around a bright seed the first pass averages direct neighbours only. Any radius
                // includes those neighbours, so the seed itself is counted and n is at least 1 in
                // the division.
                const int radius = k == 0 && bright ? 1 : (k >= 3 && k <= 5) ? 3 : 2;
                int sum[3] = {}, n = 0;
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) {
                        if ((dx == 0 && dy == 0) || mask[level.index(x + dx, y + dy)] > k)
                            continue;
                        const uint8_t* p = level.pixel(x + dx, y + dy);
                        for (int c = 0; c < 3; ++c)
                            sum[c] += p[c];
                        ++n;
                    }
                uint8_t* p = level.pixel(x, y);
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(sum[c] / n);
                mask[level.index(x, y)] = uint8_t(k + 1);
            }
}

// Continues the colours of the visible side into the filled area along the
// mean direction towards it.
void pvr_mirror_color(const FilterLevel& level, const std::vector<uint8_t>& mask, int strength)
{
    // A pixel marked m touches a pixel marked m - 1 but nothing lower, so it finds neighbours only
    // in round m - 1. Rings 1 to 20 are therefore each changed once, outwards, from rings that are
    // already finished.
    for (int i = 0; i < 20; ++i)
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x) {
                if (mask[level.index(x, y)] <= i)
                    continue;
                int sx = 0, sy = 0, count = 0;
                for (const auto& n : kNeighbours)
                    if (mask[level.index(x + n[1], y + n[0])] <= i) {
                        sx += n[1];
                        sy += n[0];
                        ++count;
                    }
                if (count == 0)
                    continue;
                const double mx = double(sx) / count, my = double(sy) / count;
                uint8_t* own = level.pixel(x, y);
                int sum[3] = {}, samples = 0;
                // Walks along the mean direction; a mean of -0.5 gives offsets 0, 0, -1, -1, -2,
                // so a pixel can count twice. If opposite neighbours cancel out on both axes,
                // nothing is sampled and the pixel keeps its colour.
                for (int t = 0; t < 20; ++t) {
                    const int ox = std::clamp(int(std::trunc(mx * t)), -20, 20);
                    const int oy = std::clamp(int(std::trunc(my * t)), -20, 20);
                    if (mask[level.index(x + ox, y + oy)] > i)
                        continue;
                    const uint8_t* p = level.pixel(x + ox, y + oy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c];
                    ++samples;
                }
                for (int c = 0; c < 3; ++c) {
                    const int average = samples ? sum[c] / samples : own[c];
                    // strength is a percentage: an average of 200 over an own value of 100 gives
                    // 125 at strength 25.
                    own[c] = uint8_t(std::clamp((average * strength + own[c] * (100 - strength)) / 100, 0, 255));
                }
            }
}

void pvr_blur(const FilterLevel& level, const std::vector<uint8_t>& mask)
{
    // The separate buffer lets every average read unblurred neighbours. Visible pixels feed the
    // averages but are not changed.
    std::vector<uint8_t> result(size_t(level.width()) * size_t(level.height()) * 3);
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x) {
            if (mask[level.index(x, y)] == kOpaque)
                continue;
            double sum[3] = {};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const double w = (dx != 0 && dy != 0) ? 0.7 : 1.0;
                    const uint8_t* p = level.pixel(x + dx, y + dy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * p[c];
                }
            // 7.8 is the sum of the weights, five of 1.0 and four corners of 0.7; the clamp
            // catches rounding just above 255.
            for (int c = 0; c < 3; ++c)
                result[level.index(x, y) * 3 + size_t(c)] = uint8_t(std::clamp(sum[c] / 7.8, 0.0, 255.0));
        }
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x)
            if (mask[level.index(x, y)] != kOpaque)
                for (int c = 0; c < 3; ++c)
                    level.pixel(x, y)[c] = result[level.index(x, y) * 3 + size_t(c)];
}

void pvr_fade_out1(const FilterLevel& level, const std::vector<uint8_t>& mask, int r, int g, int b)
{
    // Arranged in the byte order of the BGRA pixels.
    const int colour[3] = {b, g, r};
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x) {
            const uint8_t m = mask[level.index(x, y)];
            uint8_t* p = level.pixel(x, y);
            if (m == kUnfilled) {
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(colour[c]);
            } else if (m >= 2) {
                // Ring 2 keeps its colour, ring 12 is mixed half and half, and ring 22 onwards
                // takes the fade colour fully. Ring 1 is not touched, which keeps the border with
                // the visible pixels.
                const double t = std::min((m - 2) / 20.0, 1.0);
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(std::clamp(colour[c] * t + p[c] * (1 - t), 0.0, 255.0));
            }
        }
}

void randomColours(const FilterLevel& level, const std::vector<uint8_t>& mask)
{
    // The fixed seed makes the output repeatable for the same level. Values run from 78 to 177,
    // and the order of the three draws is part of the result.
    std::minstd_rand random(1);
    auto next = [&random] { return uint8_t(78 + ((random() >> 5) % 100)); };
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x) {
            const uint8_t m = mask[level.index(x, y)];
            if (m < 1 || m > 254)
                continue;
            uint8_t* p = level.pixel(x, y);
            p[2] = next();  // red, then green, then blue
            p[1] = next();
            p[0] = next();
        }
}

// Covers all pixels of alpha 0, replacing what bleed wrote. Only three bytes per pixel are
// written, so the alpha tested in the same buffer stays intact.
void paintClear(const FilterLevel& level, const uint8_t* bgra, uint8_t value)
{
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x)
            if (bgra[level.index(x, y) * 4 + 3] == 0)
                std::fill(level.pixel(x, y), level.pixel(x, y) + 3, value);
}

}  // namespace

void pvrtc_optimize_filter(uint8_t* bgra, int width, int height, int filter_type)
{
    if (!bgra || width < 1 || height < 1)
        return;
    const size_t pixels = size_t(width) * size_t(height);
    // A level without any pixel of alpha 0 returns before anything is allocated or written.
    bool anyClear = false;
    for (size_t i = 0; i < pixels && !anyClear; ++i)
        anyClear = bgra[i * 4 + 3] == 0;
    if (!anyClear)
        return;
    try {
        const FilterLevel level(bgra, width, height);
        std::vector<uint8_t> mask(pixels);
        for (size_t i = 0; i < pixels; ++i)
            mask[i] = bgra[i * 4 + 3] == 0 ? kUnfilled : kOpaque;
        bleed(level, mask);
        // The treatments rely on the ring numbers that bleed has just stored. Types outside 1 to 9
        // keep the plain bleed.
        switch (filter_type) {
        case 1: pvr_mirror_color(level, mask, 25); break;
        case 2: pvr_mirror_color(level, mask, 50); break;
        case 3: pvr_mirror_color(level, mask, 75); pvr_blur(level, mask); break;
        case 4: pvr_mirror_color(level, mask, 100); pvr_blur(level, mask); break;
        case 5: randomColours(level, mask); break;
        case 6: paintClear(level, bgra, 255); break;
        case 7: paintClear(level, bgra, 0); break;
        case 8: pvr_fade_out1(level, mask, 255, 255, 255); break;
        case 9: pvr_fade_out1(level, mask, 0, 0, 0); break;
        default: break;
        }
        // Pixels the bleed did not reach get one flat colour, matching the paint or fade of types
        // 6 to 9. A level with no visible pixel has no seeds, so it ends up entirely in this
        // colour.
        const uint8_t rest = filter_type == 6 || filter_type == 8 ? 255 : 0;
        for (size_t i = 0; i < pixels; ++i)
            if (mask[i] == kUnfilled)
                std::fill(bgra + i * 4, bgra + i * 4 + 3, rest);
    } catch (const std::bad_alloc&) {
        // Without room for the mask the level stays as it is.
    }
}

}  // namespace qdipvr
