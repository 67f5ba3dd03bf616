#pragma once
// Test images for the texture encoders (shared with bench/texture) and the
// quality measure they are judged by.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace texfixture {

// A photo-like BGRA image: smooth shading, a textured disc, hard edges,
// grain, and (with alpha) a soft-edged transparent corner and a fully
// transparent band. Deterministic.
inline std::vector<uint8_t> photoLike(int width, int height, bool alpha = false)
{
    std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
    uint32_t seed = 12345;
    auto grain = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 15) - 8;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            double r = 60 + 150 * u, g = 40 + 120 * v + 40 * std::sin(6.0 * u), b = 150 - 90 * u * v;
            const double dx = u - 0.6, dy = v - 0.4;
            if (dx * dx + dy * dy < 0.05) {
                r = 200 + 40 * std::sin(40.0 * u);
                g = 120 + 50 * std::cos(33.0 * v);
                b = 60;
            }
            if (x > width / 5 && x < width / 5 + width / 10 && y > height / 2)
                r = g = b = 235;
            const int n = grain();
            uint8_t* p = &out[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(std::clamp(int(b) + n, 0, 255));
            p[1] = uint8_t(std::clamp(int(g) + n, 0, 255));
            p[2] = uint8_t(std::clamp(int(r) + n, 0, 255));
            int a = 255;
            if (alpha) {
                if (y < height / 8)
                    a = 0;
                else if (u + v > 1.5)
                    a = std::clamp(int((1.8 - u - v) * 850), 0, 255);
            }
            p[3] = uint8_t(a);
        }
    return out;
}

// PSNR of the first channels (3: colour, 4: with alpha) of two 4-byte-pixel
// images; pixels of a whose alpha is below minAlpha are skipped.
inline double psnr(const uint8_t* a, const uint8_t* b, size_t pixels, int channels = 3, int minAlpha = 0)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < pixels; ++i) {
        if (a[i * 4 + 3] < minAlpha)
            continue;
        for (int c = 0; c < channels; ++c) {
            const double d = double(a[i * 4 + c]) - b[i * 4 + c];
            sum += d * d;
        }
        n += size_t(channels);
    }
    if (n == 0 || sum == 0)
        return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 * double(n) / sum);
}

// The floor every block codec must beat: each 4x4 block (clipped at the
// edges) replaced by its average colour and alpha.
inline std::vector<uint8_t> averageBlocks(const std::vector<uint8_t>& bgra, int width, int height)
{
    std::vector<uint8_t> out(bgra.size());
    for (int by = 0; by < height; by += 4)
        for (int bx = 0; bx < width; bx += 4) {
            int sum[4] = {}, n = 0;
            for (int y = by; y < std::min(by + 4, height); ++y)
                for (int x = bx; x < std::min(bx + 4, width); ++x, ++n)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += bgra[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)];
            for (int y = by; y < std::min(by + 4, height); ++y)
                for (int x = bx; x < std::min(bx + 4, width); ++x)
                    for (int c = 0; c < 4; ++c)
                        out[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum[c] + n / 2) / n);
        }
    return out;
}

}  // namespace texfixture
