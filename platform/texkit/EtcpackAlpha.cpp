// EAC alpha block encoders: a base, a multiplier and one of 16 modifier
// tables, with a 3-bit index per pixel.

#include "platform/texkit/EtcDecoder.h"
#include "platform/texkit/Etcpack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace etcpack {

namespace {

using texkit::etc::kAlphaModifier;

// The error starts at the largest int, so the first fit tried replaces these defaults.
struct AlphaFit {
    int error = std::numeric_limits<int>::max();
    int base = 0, multiplier = 1, table = 0;
};

int decoded(int table, int multiplier, int index, int base)
{
    // The lookup is used once the table has been built; otherwise the value is computed, so
    // encoding also works without it.
    if (g_valtab)
        return g_valtab[((table * 16 + multiplier) * 8 + index) * 256 + base];
    return std::clamp(base + kAlphaModifier[table][index] * multiplier, 0, 255);
}

int nearestIndex(int table, int multiplier, int base, int alpha, int* error)
{
    int best = 0, smallest = std::numeric_limits<int>::max();
    for (int i = 0; i < 8; ++i) {
        const int d = alpha - decoded(table, multiplier, i, base);
        // The strict comparison leaves ties, common where values clamp to 0 or 255, with the
        // lowest index.
        if (d * d < smallest) {
            smallest = d * d;
            best = i;
        }
    }
    *error = smallest;
    return best;
}

int fitError(const int* alpha, int table, int multiplier, int base, int limit)
{
    int sum = 0;
    // Stops once the sum reaches limit. The partial sum is then at least limit, so the caller's
    // "smaller than best" test still rejects it.
    for (int p = 0; p < 16 && sum < limit; ++p) {
        int e = 0;
        nearestIndex(table, multiplier, base, alpha[p], &e);
        sum += e;
    }
    return sum;
}

void gather(const uint8_t* data, int ix, int iy, int width, int height, int* alpha)
{
    // etc_exit throws, so nothing is read or written for a block that is not wholly inside the
    // image.
    if (!data || ix < 0 || iy < 0 || ix + 4 > width || iy + 4 > height)
        etc_exit(1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            alpha[y * 4 + x] = data[size_t(iy + y) * size_t(width) + size_t(ix + x)];
}

void pack(const int* alpha, const AlphaFit& fit, uint8_t* out)
{
    uint64_t indices = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            int e = 0;
            const int i = nearestIndex(fit.table, fit.multiplier, fit.base, alpha[y * 4 + x], &e);
            // Column by column from the top bits, the order in which decodeAlphaBlock reads them.
            indices |= uint64_t(i) << (45 - 3 * (x * 4 + y));
        }
    out[0] = uint8_t(fit.base);
    out[1] = uint8_t(fit.multiplier << 4 | fit.table);
    for (int i = 0; i < 6; ++i)
        out[2 + i] = uint8_t(indices >> (40 - 8 * i));
}

// Per table, the multiplier and base that stretch the modifiers over the
// block's range, then a window of bases and multipliers around them.
AlphaFit search(const int* alpha, int baseReach, int multiplierReach)
{
    const int lo = *std::min_element(alpha, alpha + 16), hi = *std::max_element(alpha, alpha + 16);
    AlphaFit best;
    if (lo == hi) {
        // Table 13 has a zero modifier: a flat block is exact.
        best = AlphaFit{0, lo, 1, 13};
        return best;
    }
    for (int table = 0; table < 16; ++table) {
        const int* m = kAlphaModifier[table];
        // In each table entry 3 is the lowest modifier and entry 7 the highest. Table 0 spans 29,
        // so a block range of 58 gives multiplier 2.
        const int span = m[7] - m[3];
        const int multiplier = std::clamp(int(std::lround(double(hi - lo) / span)), 1, 15);
        // Multiplier 0 is left out, as it would reduce every index to the base.
        for (int mu = std::max(multiplier - multiplierReach, 1); mu <= std::min(multiplier + multiplierReach, 15); ++mu) {
            // Centres the stretched modifiers on the block's range. For 40..98 with table 0 and mu
            // = 2 this is 69 + 1 = 70, which reaches 70 - 30 = 40 and 70 + 28 = 98.
            const int base0 = int(std::lround((lo + hi) / 2.0 - (m[3] + m[7]) * mu / 2.0));
            for (int base = std::max(base0 - baseReach, 0); base <= std::min(base0 + baseReach, 255); ++base) {
                const int e = fitError(alpha, table, mu, base, best.error);
                if (e < best.error)
                    best = AlphaFit{e, base, mu, table};
            }
        }
    }
    return best;
}

}  // namespace

void compressBlockAlphaFast(const uint8_t* data, int ix, int iy, int width, int height, uint8_t* returnData)
{
    int alpha[16];
    gather(data, ix, iy, width, height, alpha);
    // Tries at most 3 multipliers with 3 bases each per table.
    pack(alpha, search(alpha, 1, 1), returnData);
}

void compressBlockAlphaSlow(const uint8_t* data, int ix, int iy, int width, int height, uint8_t* returnData)
{
    int alpha[16];
    gather(data, ix, iy, width, height, alpha);
    // Tries at most 7 multipliers with 9 bases each per table.
    pack(alpha, search(alpha, 4, 3), returnData);
}

}  // namespace etcpack
