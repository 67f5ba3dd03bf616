// ETC2 colour block encoders. Every mode fits its own candidates; the
// candidates of all modes are then decoded by the kit's decoder and the one
// with the smallest weighted error is kept, so a code is always judged by
// what a reader will see.

#include "platform/texkit/EtcDecoder.h"
#include "platform/texkit/Etcpack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace etcpack {

namespace {

using texkit::etc::kDistance;
using texkit::etc::kIntensity;

// Factors for the squared error of R, G and B. The two sets below have different sums (3 and 128),
// so errors measured with one cannot be compared with errors measured with the other.
struct Weights {
    int w[3];
};
constexpr Weights kPlain{{1, 1, 1}};
constexpr Weights kPerceptual{{38, 75, 15}};  // about 0.30, 0.59, 0.11

struct Block {
    int c[16][3];         // raster order, R, G, B
    bool transparent[16];  // punch-through: alpha below 128
    // One transparent pixel is enough to clear the opaque bit for the whole block, which costs
    // every pixel the use of index 2 as a colour.
    bool anyTransparent = false;
    bool punch = false;  // g_format is kFormatRGBA1
};

// The weights steer the search of one encoding run; exhaustive widens the base boxes and adds
// restarts and refinement to the paint modes.
struct Options {
    Weights weights;
    bool exhaustive;
};

// The same as repeating the four bits: 15 becomes 255 and 8 becomes 136. These helpers must agree
// with the decoder's, or fits would be made against colours that are never shown.
int expand4(int v) { return v * 17; }
int expand5(int v) { return (v << 3) | (v >> 2); }
int expand6(int v) { return (v << 2) | (v >> 4); }
int expand7(int v) { return (v << 1) | (v >> 6); }
int clamp255(int v) { return std::clamp(v, 0, 255); }

// The first colour is usually a source pixel and the second a decoded one, but farthestPair also
// uses this as the distance between two source pixels.
int64_t colourError(const int* a, int r, int g, int b, const Weights& w)
{
    const int dr = a[0] - r, dg = a[1] - g, db = a[2] - b;
    return int64_t(w.w[0]) * dr * dr + int64_t(w.w[1]) * dg * dg + int64_t(w.w[2]) * db * db;
}

// Converts row order to the column order of the index bits. Raster 9 is column 1, row 2, and gives
// 1 * 4 + 2 = 6.
int bitPosition(int raster) { return (raster & 3) * 4 + (raster >> 2); }

// Bits are only ever added, so the index bits of the word must still be zero and each pixel may be
// set once. Raster 9 with index 2 sets bit 22.
uint64_t setIndex(uint64_t word, int raster, int index)
{
    const int p = bitPosition(raster);
    return word | uint64_t(index & 1) << p | uint64_t(index >> 1) << (p + 16);
}

// Weighted error of a code as the kit's decoder reads it; transparent
// pixels of a punch-through block must decode transparent, and their colour
// does not count.
int64_t codeError(const Block& block, uint64_t code, const Weights& w)
{
    // The code is written out with its top byte first, as decodeColourBlock loads it.
    uint8_t bytes[8], rgba[64];
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(code >> (56 - 8 * i));
    texkit::etc::decodeColourBlock(bytes, rgba, block.punch);
    int64_t sum = 0;
    for (int i = 0; i < 16; ++i) {
        const bool clear = rgba[i * 4 + 3] == 0;
        // The largest value marks the code as unusable: consider accepts only a smaller error, so
        // such a code cannot replace any candidate.
        if (block.transparent[i] != clear)
            return std::numeric_limits<int64_t>::max();
        if (!clear)
            sum += colourError(block.c[i], rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], w);
    }
    return sum;
}

struct Candidate {
    uint64_t code = 0;
    int64_t error = std::numeric_limits<int64_t>::max();
};

// On a tie the earlier code stays, so the order in which encode tries the modes decides between
// equal results.
void consider(const Block& block, const Weights& w, uint64_t code, Candidate& best)
{
    const int64_t e = codeError(block, code, w);
    if (e < best.error)
        best = Candidate{code, e};
}

// --- individual and differential modes ------------------------------------

// Modifier of an index; in a punch-through block with transparent pixels
// (opaque bit 0) index 0 keeps the base and index 2 is transparent.
int modifier(int table, int index, bool nonOpaque)
{
    // Table 0 gives 2, 8, -2, -8 for indices 0 to 3, and with nonOpaque set 0, 8, 0, -8. Callers
    // skip index 2 in that case, since it carries no colour.
    int m = kIntensity[table][index & 1];
    if (nonOpaque && (index & 1) == 0)
        m = 0;
    return (index & 2) ? -m : m;
}

// The entries of index follow the pixel list given to fitHalf, not raster order; packHalves needs
// the same list to put them in place.
struct HalfFit {
    int64_t error = std::numeric_limits<int64_t>::max();
    int table = 0;
    int index[8] = {};
};

// Tries all eight modifier tables, gives each pixel of the half its nearest colour, and keeps the
// table with the smallest sum. The base is expected already expanded to 8 bits.
HalfFit fitHalf(const Block& block, const int* pixels, const int* base, bool nonOpaque, const Weights& w)
{
    HalfFit best;
    for (int t = 0; t < 8; ++t) {
        HalfFit fit;
        fit.error = 0;
        fit.table = t;
        for (int i = 0; i < 8; ++i) {
            const int p = pixels[i];
            if (nonOpaque && block.transparent[p]) {
                // Index 2 is the transparent one. The pixel adds no error because its colour is
                // not seen.
                fit.index[i] = 2;
                continue;
            }
            int64_t smallest = std::numeric_limits<int64_t>::max();
            for (int k = 0; k < 4; ++k) {
                if (nonOpaque && k == 2)
                    continue;
                const int m = modifier(t, k, nonOpaque);
                const int64_t e = colourError(block.c[p], clamp255(base[0] + m), clamp255(base[1] + m),
                                              clamp255(base[2] + m), w);
                if (e < smallest) {
                    smallest = e;
                    fit.index[i] = k;
                }
            }
            fit.error += smallest;
            // Errors only add up, so this table can no longer win. Its unfinished index list is
            // dropped by the same comparison below.
            if (fit.error >= best.error)
                break;
        }
        if (fit.error < best.error)
            best = fit;
    }
    return best;
}

// Lists the eight raster positions of one half, split as in the decoder. Flip 0 with half 1 gives
// 2, 3, 6, 7, 10, 11, 14, 15; flip 1 with half 0 gives 0 to 7.
void halfPixels(int flip, int half, int* out)
{
    int n = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((flip ? y >= 2 : x >= 2) == (half == 1))
                out[n++] = y * 4 + x;
}

void halfMean(const Block& block, const int* pixels, double* mean)
{
    double sum[3] = {};
    int n = 0;
    for (int i = 0; i < 8; ++i) {
        // The colour behind a transparent pixel must not pull the base away from the visible ones.
        if (block.punch && block.transparent[pixels[i]])
            continue;
        for (int c = 0; c < 3; ++c)
            sum[c] += block.c[pixels[i]][c];
        ++n;
    }
    // A half with no visible pixel gets black; any base would do, since none of its pixels counts.
    for (int c = 0; c < 3; ++c)
        mean[c] = n ? sum[c] / n : 0;
}

uint64_t packHalves(int flip, bool diffBit, const int* field, const HalfFit* fits, const int (*pixels)[8])
{
    // field: R1/R, R2/dR, G1/G, G2/dG, B1/B, B2/dB in the bit widths of the mode.
    uint64_t word;
    // The first field of each channel has 5 bits here and the second is a 3-bit difference. The
    // fields are joined without masking, so a negative difference must already be cut to three
    // bits.
    if (diffBit)
        word = uint64_t(field[0]) << 59 | uint64_t(field[1]) << 56 | uint64_t(field[2]) << 51 |
               uint64_t(field[3]) << 48 | uint64_t(field[4]) << 43 | uint64_t(field[5]) << 40;
    else
        word = uint64_t(field[0]) << 60 | uint64_t(field[1]) << 56 | uint64_t(field[2]) << 52 |
               uint64_t(field[3]) << 48 | uint64_t(field[4]) << 44 | uint64_t(field[5]) << 40;
    // The table of half 0 sits above that of half 1, followed by the differential bit at 33 and
    // the flip bit at 32.
    word |= uint64_t(fits[0].table) << 37 | uint64_t(fits[1].table) << 34 | uint64_t(diffBit) << 33 |
            uint64_t(flip) << 32;
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 8; ++i)
            word = setIndex(word, pixels[h][i], fits[h].index[i]);
    return word;
}

// Bases around a rounded value: just it, or the +-1 box when exhaustive.
template <typename Visit>
void baseBox(const int* centre, int maxValue, bool wide, Visit visit)
{
    // The wide box has up to 27 points. Points outside 0..maxValue are skipped, so a channel
    // centred on 0 tries only 0 and 1.
    const int reach = wide ? 1 : 0;
    for (int r = centre[0] - reach; r <= centre[0] + reach; ++r)
        for (int g = centre[1] - reach; g <= centre[1] + reach; ++g)
            for (int b = centre[2] - reach; b <= centre[2] + reach; ++b)
                if (r >= 0 && r <= maxValue && g >= 0 && g <= maxValue && b >= 0 && b <= maxValue) {
                    const int base[3] = {r, g, b};
                    visit(base);
                }
}

// The two bases are stored independently in this mode, so each half searches its own box: at most
// 27 fits per half instead of 27 * 27 pairs.
void tryIndividual(const Block& block, const Options& opt, int flip, Candidate& best)
{
    int pixels[2][8];
    HalfFit fits[2];
    int bases[2][3];
    for (int h = 0; h < 2; ++h) {
        halfPixels(flip, h, pixels[h]);
        double mean[3];
        halfMean(block, pixels[h], mean);
        // Steps of the 4-bit scale are 17 apart: a mean of 200 gives 12, which expands to 204.
        // Means lie in 0..255, so the centre lies in 0..15 and at least one base is always
        // visited.
        const int centre[3] = {int(std::lround(mean[0] / 17)), int(std::lround(mean[1] / 17)),
                               int(std::lround(mean[2] / 17))};
        baseBox(centre, 15, opt.exhaustive, [&](const int* base) {
            const int base8[3] = {expand4(base[0]), expand4(base[1]), expand4(base[2])};
            const HalfFit fit = fitHalf(block, pixels[h], base8, false, opt.weights);
            if (fit.error < fits[h].error) {
                fits[h] = fit;
                std::copy(base, base + 3, bases[h]);
            }
        });
    }
    const int field[6] = {bases[0][0], bases[1][0], bases[0][1], bases[1][1], bases[0][2], bases[1][2]};
    consider(block, opt.weights, packHalves(flip, false, field, fits, pixels), best);
}

// Searches pairs of 5-bit bases whose second member is stored as a difference of -4 to 3 per
// channel, so unlike in individual mode the halves cannot be chosen separately.
void tryDifferential(const Block& block, const Options& opt, int flip, bool nonOpaque, Candidate& best)
{
    int pixels[2][8];
    int centre[2][3];
    for (int h = 0; h < 2; ++h) {
        halfPixels(flip, h, pixels[h]);
        double mean[3];
        halfMean(block, pixels[h], mean);
        for (int c = 0; c < 3; ++c)
            centre[h][c] = int(std::lround(mean[c] * 31 / 255));
    }
    // Second bases: each candidate's fit, reused for every first base.
    struct Second {
        int base[3];
        HalfFit fit;
    };
    // The box yields at most 27 entries, so the index cannot run past the array.
    std::array<Second, 27 + 1> seconds{};
    int secondCount = 0;
    baseBox(centre[1], 31, opt.exhaustive, [&](const int* base) {
        const int base8[3] = {expand5(base[0]), expand5(base[1]), expand5(base[2])};
        seconds[size_t(secondCount++)] = Second{{base[0], base[1], base[2]},
                                                fitHalf(block, pixels[1], base8, nonOpaque, opt.weights)};
    });
    baseBox(centre[0], 31, opt.exhaustive, [&](const int* base) {
        const int base8[3] = {expand5(base[0]), expand5(base[1]), expand5(base[2])};
        HalfFit fits[2];
        fits[0] = fitHalf(block, pixels[0], base8, nonOpaque, opt.weights);
        // A negative first entry means that no second base has been chosen yet.
        int chosen[3] = {-1, -1, -1};
        for (int s = 0; s < secondCount; ++s) {
            // A first base of 20 reaches seconds from 16 to 23, and all three channels must be in
            // reach.
            bool reach = true;
            for (int c = 0; c < 3; ++c)
                reach = reach && seconds[size_t(s)].base[c] >= base[c] - 4 && seconds[size_t(s)].base[c] <= base[c] + 3;
            if (reach && seconds[size_t(s)].fit.error < fits[1].error) {
                fits[1] = seconds[size_t(s)].fit;
                std::copy(seconds[size_t(s)].base, seconds[size_t(s)].base + 3, chosen);
            }
        }
        if (chosen[0] < 0) {
            // Out of reach: the second base clamped towards the first.
            for (int c = 0; c < 3; ++c)
                chosen[c] = std::clamp(centre[1][c], std::max(base[c] - 4, 0), std::min(base[c] + 3, 31));
            const int second8[3] = {expand5(chosen[0]), expand5(chosen[1]), expand5(chosen[2])};
            fits[1] = fitHalf(block, pixels[1], second8, nonOpaque, opt.weights);
        }
        // Cuts the difference to its three stored bits: -3 becomes 5, which signExtend3 in the
        // decoder turns back into -3.
        const int field[6] = {base[0], (chosen[0] - base[0]) & 7, base[1], (chosen[1] - base[1]) & 7,
                              base[2], (chosen[2] - base[2]) & 7};
        // In a punch-through block the differential bit is the opaque bit.
        uint64_t word = packHalves(flip, true, field, fits, pixels);
        // packHalves was asked for the differential bit, so it is cleared here for a block with
        // transparent pixels. The indices were already fitted by the rules of a cleared bit.
        if (nonOpaque)
            word &= ~(uint64_t(1) << 33);
        consider(block, opt.weights, word, best);
    });
}

// --- T and H modes ----------------------------------------------------------

struct Clusters {
    double mean[2][3];
};

// Two-means over the block's visible pixels, from the two given seeds.
Clusters twoMeans(const Block& block, int seedA, int seedB, const Weights& w)
{
    Clusters k{};
    for (int c = 0; c < 3; ++c) {
        k.mean[0][c] = block.c[seedA][c];
        k.mean[1][c] = block.c[seedB][c];
    }
    // A fixed number of rounds bounds the work; the result only has to be a good start, as it is
    // quantised to four bits afterwards.
    for (int round = 0; round < 4; ++round) {
        double sum[2][3] = {};
        int n[2] = {};
        for (int p = 0; p < 16; ++p) {
            if (block.punch && block.transparent[p])
                continue;
            double d[2] = {};
            for (int g = 0; g < 2; ++g)
                for (int c = 0; c < 3; ++c)
                    d[g] += w.w[c] * (block.c[p][c] - k.mean[g][c]) * (block.c[p][c] - k.mean[g][c]);
            // A pixel equally far from both means goes to the first cluster, so if both seeds have
            // the same colour the second cluster stays empty.
            const int g = d[1] < d[0] ? 1 : 0;
            ++n[g];
            for (int c = 0; c < 3; ++c)
                sum[g][c] += block.c[p][c];
        }
        // An empty cluster keeps its previous mean, which also avoids a division by zero. The
        // plain average needs no weights, because scaling a channel's squared error does not move
        // its minimum.
        for (int g = 0; g < 2; ++g)
            if (n[g])
                for (int c = 0; c < 3; ++c)
                    k.mean[g][c] = sum[g][c] / n[g];
    }
    return k;
}

// Starts looking at from itself and returns -1 at the end of the block, so loops continue with the
// last result plus one.
int visiblePixel(const Block& block, int from)
{
    for (int p = from; p < 16; ++p)
        if (!(block.punch && block.transparent[p]))
            return p;
    return -1;
}

// Seeds: the two visible pixels farthest apart.
bool farthestPair(const Block& block, const Weights& w, int& a, int& b)
{
    // Starting below zero lets a pair of equal colours, at distance 0, count. The result is false,
    // with a and b untouched, only when fewer than two pixels are visible.
    int64_t widest = -1;
    for (int i = visiblePixel(block, 0); i >= 0; i = visiblePixel(block, i + 1))
        for (int j = visiblePixel(block, i + 1); j >= 0; j = visiblePixel(block, j + 1)) {
            const int64_t d = colourError(block.c[i], block.c[j][0], block.c[j][1], block.c[j][2], w);
            if (d > widest) {
                widest = d;
                a = i;
                b = j;
            }
        }
    return widest >= 0;
}

// Rounds a mean to the nearest 4-bit colour, the precision of both colours in T and H mode.
void quantise4(const double* mean, int* out)
{
    for (int c = 0; c < 3; ++c)
        out[c] = std::clamp(int(std::lround(mean[c] / 17)), 0, 15);
}

// Paint colours (4 x RGB) of a T or H candidate.
void paints(bool hMode, const int* c1, const int* c2, int d, int (*out)[3])
{
    // The order of the four colours must match the decoder's, because the pixel index is a
    // position in this list. For T with b = 136 and d = 16 the entries after the first are 152,
    // 136 and 120.
    for (int c = 0; c < 3; ++c) {
        const int a = expand4(c1[c]), b = expand4(c2[c]);
        if (hMode) {
            out[0][c] = clamp255(a + d), out[1][c] = clamp255(a - d);
            out[2][c] = clamp255(b + d), out[3][c] = clamp255(b - d);
        } else {
            out[0][c] = a, out[1][c] = clamp255(b + d), out[2][c] = b, out[3][c] = clamp255(b - d);
        }
    }
}

// Stops early (returning at least limit) once the sum reaches limit.
int64_t paintError(const Block& block, const int (*paint)[3], bool nonOpaque, const Weights& w, int* index,
                   int64_t limit = std::numeric_limits<int64_t>::max())
{
    int64_t sum = 0;
    // The index list is complete only when limit is not reached. A caller that wants the indices
    // therefore leaves limit at its default.
    for (int p = 0; p < 16 && sum < limit; ++p) {
        if (nonOpaque && block.transparent[p]) {
            if (index)
                index[p] = 2;
            continue;
        }
        int64_t smallest = std::numeric_limits<int64_t>::max();
        for (int k = 0; k < 4; ++k) {
            if (nonOpaque && k == 2)
                continue;
            const int64_t e = colourError(block.c[p], paint[k][0], paint[k][1], paint[k][2], w);
            if (e < smallest) {
                smallest = e;
                if (index)
                    index[p] = k;
            }
        }
        sum += smallest;
    }
    return sum;
}

// Orders colours by red, then green, then blue, the same comparison that the decoder makes for H
// blocks.
int packed12(const int* c) { return c[0] << 8 | c[1] << 4 | c[2]; }

// Distance indices a pair of H colours can carry: the order of the colours
// holds the lowest bit.
bool hDistanceAllowed(const int* c1, const int* c2, int di)
{
    // If c1 is not below c2 only indices 1, 3, 5, 7 (distances 6, 16, 32, 64) can be stored,
    // otherwise only 0, 2, 4, 6 (3, 11, 23, 41).
    return (di & 1) == (packed12(c1) >= packed12(c2) ? 1 : 0);
}

int64_t bestDistance(const Block& block, bool hMode, const int* c1, const int* c2, bool nonOpaque, const Weights& w,
                     int& bestDi, int64_t best = std::numeric_limits<int64_t>::max())
{
    // If no distance beats the given best, that value is returned and bestDi keeps what it had, so
    // callers must compare before they use the index.
    for (int di = 0; di < 8; ++di) {
        if (hMode && !hDistanceAllowed(c1, c2, di))
            continue;
        int paint[4][3];
        paints(hMode, c1, c2, kDistance[di], paint);
        const int64_t e = paintError(block, paint, nonOpaque, w, nullptr, best);
        if (e < best) {
            best = e;
            bestDi = di;
        }
    }
    return best;
}

// Sets the free bits of a 5-bit field and its 3-bit difference (hi: the two
// fixed low bits of the field, lo: the two fixed low bits of the difference)
// so that their sum leaves 0..31, which selects the T, H or planar mode.
uint64_t overflowBits(int hi, int lo, int fieldTop, int diffTop)
{
    // With hi = 3 and lo = 2 the field becomes 28 + 3 = 31 and the sum 33. With hi = 1 and lo = 2
    // the field stays 1, the difference becomes 2 - 4 = -2 and the sum -1.
    return hi + lo >= 4 ? uint64_t(7) << (fieldTop - 2) : uint64_t(1) << diffTop;
}

uint64_t packT(const int* c1, const int* c2, int di, bool opaqueBit, const int* index)
{
    // Red of the first colour is split in two pairs around bit 58, and the lowest distance bit
    // goes to bit 32 because bit 33 is taken by the opaque flag.
    uint64_t w = uint64_t(c1[0] >> 2) << 59 | uint64_t(c1[0] & 3) << 56 | uint64_t(c1[1]) << 52 |
                 uint64_t(c1[2]) << 48 | uint64_t(c2[0]) << 44 | uint64_t(c2[1]) << 40 | uint64_t(c2[2]) << 36 |
                 uint64_t(di >> 1) << 34 | uint64_t(opaqueBit) << 33 | uint64_t(di & 1) << 32;
    // Overflowing red selects T mode. The decoder tests red first, so the green and blue sums may
    // be anything.
    w |= overflowBits(c1[0] >> 2, c1[0] & 3, 63, 58);
    for (int p = 0; p < 16; ++p)
        w = setIndex(w, p, index[p]);
    return w;
}

uint64_t packH(const int* c1, const int* c2, int di, bool opaqueBit, const int* index)
{
    // The first colour is scattered to leave bits 63, 55 to 53 and 50 free for the mode selection.
    // The lowest bit of di is not stored; the order of the colours must supply it, as
    // hDistanceAllowed checks.
    uint64_t w = uint64_t(c1[0]) << 59 | uint64_t(c1[1] >> 1) << 56 | uint64_t(c1[1] & 1) << 52 |
                 uint64_t(c1[2] >> 3) << 51 | uint64_t(c1[2] & 7) << 47 | uint64_t(c2[0]) << 43 |
                 uint64_t(c2[1]) << 39 | uint64_t(c2[2]) << 35 | uint64_t(di >> 2) << 34 |
                 uint64_t(opaqueBit) << 33 | uint64_t((di >> 1) & 1) << 32;
    // The green field overflows; the red one must not (bit 63 follows bit 58).
    w |= overflowBits(((c1[1] & 1) << 1) | (c1[2] >> 3), (c1[2] >> 1) & 3, 55, 50);
    // With bit 58 set the difference is negative and the field becomes at least 16; with it clear
    // the field is at most 15 and the difference at most 3. The red sum stays in 0..31 either way,
    // so the decoder does not take the block for T mode.
    w |= ((w >> 58) & 1) << 63;
    for (int p = 0; p < 16; ++p)
        w = setIndex(w, p, index[p]);
    return w;
}

void emitPaintCode(const Block& block, const Options& opt, bool hMode, const int* c1, const int* c2, int di,
                   bool nonOpaque, Candidate& best)
{
    // The distance search kept no indices, so they are worked out again for the chosen colours and
    // distance.
    int paint[4][3], index[16] = {};
    paints(hMode, c1, c2, kDistance[di], paint);
    paintError(block, paint, nonOpaque, opt.weights, index);
    // Outside punch-through blocks nonOpaque is false, which sets bit 33. Without that bit the
    // decoder would read the code as individual mode.
    const uint64_t code = hMode ? packH(c1, c2, di, !nonOpaque, index) : packT(c1, c2, di, !nonOpaque, index);
    consider(block, opt.weights, code, best);
}

// Coordinate descent on one colour of a pair within +-1 per channel.
void refineColour(const Block& block, bool hMode, int* colour, const int* other, bool first, bool nonOpaque,
                  const Weights& w, int64_t& error, int& di)
{
    // A copy is needed because colour is overwritten during the visit, while baseBox keeps reading
    // its centre to bound the loops.
    const int start[3] = {colour[0], colour[1], colour[2]};
    baseBox(start, 15, true, [&](const int* c) {
        int d = 0;
        // The position of the colour matters: T spreads only the second one, and in H the order
        // limits the distances. The current error serves as the bound, so a distance that cannot
        // improve on it is dropped early.
        const int64_t e = first ? bestDistance(block, hMode, c, other, nonOpaque, w, d, error)
                                : bestDistance(block, hMode, other, c, nonOpaque, w, d, error);
        if (e < error) {
            error = e;
            di = d;
            std::copy(c, c + 3, colour);
        }
    });
}

void tryPaintModes(const Block& block, const Options& opt, bool nonOpaque, Candidate& best)
{
    int seedA = 0, seedB = 0;
    // With fewer than two visible pixels there is no pair to seed from, and the block is left to
    // the other modes.
    if (!farthestPair(block, opt.weights, seedA, seedB))
        return;
    Clusters starts[4];
    int startCount = 0;
    starts[startCount++] = twoMeans(block, seedA, seedB, opt.weights);
    int* scratch = nullptr;
    if (opt.exhaustive) {
        // Random restarts from other seed pairs; the state is local and
        // seeded alike for every block, so codes do not depend on threads.
        scratch = static_cast<int*>(etc_malloc(sizeof(int) * 16));
        if (!scratch)
            etc_exit(1);
        uint32_t state = 0;
        etc_srand(&state, 10000);
        int visible = 0;
        // Collects the raster positions of visible pixels, so that a random draw cannot hit a
        // transparent one.
        for (int p = visiblePixel(block, 0); p >= 0; p = visiblePixel(block, p + 1))
            scratch[visible++] = p;
        // Every pass fills one slot, even if both draws give the same pixel, so the loop ends
        // after three passes. The repeated start costs time but changes no result.
        while (startCount < 4 && visible >= 2) {
            const int a = scratch[etc_rand(&state) % visible], b = scratch[etc_rand(&state) % visible];
            if (a != b)
                starts[startCount++] = twoMeans(block, a, b, opt.weights);
            else
                starts[startCount++] = starts[0];
        }
        etc_free(scratch);
    }
    for (int s = 0; s < startCount; ++s) {
        int q[2][3];
        quantise4(starts[s].mean[0], q[0]);
        quantise4(starts[s].mean[1], q[1]);
        for (const bool hMode : {false, true}) {
            // Both orders are tried because swapping the colours changes which one T leaves flat,
            // and for H it opens the other set of distances.
            for (int order = 0; order < 2; ++order) {
                int c1[3], c2[3];
                std::copy(q[order], q[order] + 3, c1);
                std::copy(q[1 - order], q[1 - order] + 3, c2);
                int di = 0;
                int64_t error = bestDistance(block, hMode, c1, c2, nonOpaque, opt.weights, di);
                if (error == std::numeric_limits<int64_t>::max())
                    continue;
                // The colours are refined in turn, each against the latest state of the other.
                // error and di carry over between calls, so the fit can only improve.
                if (opt.exhaustive)
                    for (int round = 0; round < 2; ++round) {
                        refineColour(block, hMode, c1, c2, true, nonOpaque, opt.weights, error, di);
                        refineColour(block, hMode, c2, c1, false, nonOpaque, opt.weights, error, di);
                    }
                emitPaintCode(block, opt, hMode, c1, c2, di, nonOpaque, best);
            }
        }
    }
}

// --- planar mode --------------------------------------------------------------

uint64_t packPlanar(const int (*o)[3])
{
    // o[0] origin, o[1] horizontal, o[2] vertical; R, B in 6 bits, G in 7.
    const int oR = o[0][0], oG = o[0][1], oB = o[0][2];
    const int hR = o[1][0], hG = o[1][1], hB = o[1][2];
    const int vR = o[2][0], vG = o[2][1], vB = o[2][2];
    // Origin green is split around bit 55 and origin blue around bits 47 to 45 and 42, which are
    // needed for the mode selection. Bit 33 is set because the decoder takes a block without
    // punch-through for individual mode when it is clear.
    uint64_t w = uint64_t(oR) << 57 | uint64_t(oG >> 6) << 56 | uint64_t(oG & 63) << 49 | uint64_t(oB >> 5) << 48 |
                 uint64_t((oB >> 3) & 3) << 43 | uint64_t(oB & 7) << 39 | uint64_t(hR >> 1) << 34 | uint64_t(1) << 33 |
                 uint64_t(hR & 1) << 32 | uint64_t(hG) << 25 | uint64_t(hB) << 19 | uint64_t(vR) << 13 |
                 uint64_t(vG) << 6 | uint64_t(vB);
    // Red and green must stay in range (bits 63 and 55 follow 58 and 50);
    // blue overflows.
    w |= ((w >> 58) & 1) << 63;
    // Copying the sign bit of the green difference to the top of its field keeps that sum within
    // 0..31, as for red above; otherwise the block would be read as H mode.
    w |= ((w >> 50) & 1) << 55;
    // The two fixed bits of the blue field are bits 4 and 3 of the origin blue, and those of the
    // difference are bits 2 and 1. Without the overflow the block would decode as differential
    // mode.
    w |= overflowBits((oB >> 3) & 3, (oB >> 1) & 3, 47, 42);
    return w;
}

void tryPlanar(const Block& block, const Options& opt, Candidate& best)
{
    int q[3][3];
    for (int c = 0; c < 3; ++c) {
        // Least squares of c = a + bx * x + by * y over the block.
        double mean = 0, sx = 0, sy = 0;
        for (int p = 0; p < 16; ++p)
            mean += block.c[p][c];
        mean /= 16;
        for (int p = 0; p < 16; ++p) {
            // Columns and rows are measured from the block's centre at 1.5. On this even grid the
            // two directions do not influence each other, so each slope has its own sum.
            sx += ((p & 3) - 1.5) * (block.c[p][c] - mean);
            sy += ((p >> 2) - 1.5) * (block.c[p][c] - mean);
        }
        // 20 is the sum of (x - 1.5)^2 over the 16 pixels. A ramp of 10 per column has mean 15 and
        // sx = 200, so bx = 10 and a = 15 - 15 = 0.
        const double bx = sx / 20, by = sy / 20, a = mean - 1.5 * bx - 1.5 * by;
        const int bits = c == 1 ? 7 : 6, top = (1 << bits) - 1;
        // The decoder reaches the second and third colours four steps from the origin, hence the
        // factor 4. The ramp above gives 0, 40 and 0.
        const double values[3] = {a, a + 4 * bx, a + 4 * by};
        int centre[3];
        for (int i = 0; i < 3; ++i)
            centre[i] = std::clamp(int(std::lround(values[i] * top / 255)), 0, top);
        // The channels are independent: the best of the +-1 box per channel.
        int64_t smallest = std::numeric_limits<int64_t>::max();
        // The three coordinates of the box are here origin, horizontal and vertical of one
        // channel, not R, G and B. No weight is needed, since it would scale all errors of the
        // channel alike.
        baseBox(centre, top, true, [&](const int* v) {
            const int ex[3] = {c == 1 ? expand7(v[0]) : expand6(v[0]), c == 1 ? expand7(v[1]) : expand6(v[1]),
                               c == 1 ? expand7(v[2]) : expand6(v[2])};
            int64_t e = 0;
            for (int p = 0; p < 16; ++p) {
                const int x = p & 3, y = p >> 2;
                // The same rounding and clamping as in decodePlanar, so the error is that of the
                // decoded pixel.
                const int d = block.c[p][c] - clamp255((x * (ex[1] - ex[0]) + y * (ex[2] - ex[0]) + 4 * ex[0] + 2) >> 2);
                e += int64_t(d) * d;
            }
            if (e < smallest) {
                smallest = e;
                for (int i = 0; i < 3; ++i)
                    q[i][c] = v[i];
            }
        });
    }
    consider(block, opt.weights, packPlanar(q), best);
}

// --- the encoders ---------------------------------------------------------------

Block loadBlock(const uint8_t* img, const uint8_t* alphaimg, int width, int startx, int starty)
{
    Block block{};
    // The format belongs to the thread, so it must be set on the thread that encodes. From here on
    // the block carries it.
    block.punch = g_format == kFormatRGBA1;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const size_t at = size_t(starty + y) * size_t(width) + size_t(startx + x);
            for (int c = 0; c < 3; ++c)
                block.c[y * 4 + x][c] = img[at * 3 + size_t(c)];
            // An alpha of 127 counts as transparent and 128 as opaque. Without an alpha image no
            // pixel is transparent.
            block.transparent[y * 4 + x] = block.punch && alphaimg && alphaimg[at] < 128;
            block.anyTransparent = block.anyTransparent || block.transparent[y * 4 + x];
        }
    return block;
}

uint64_t encode(const Block& block, const Options& opt)
{
    Candidate best;
    const bool nonOpaque = block.anyTransparent;
    for (int flip = 0; flip < 2; ++flip) {
        // Individual mode needs bit 33 clear, but in a punch-through block that bit means opaque
        // or not, so the mode does not exist there.
        if (!block.punch)
            tryIndividual(block, opt, flip, best);
        tryDifferential(block, opt, flip, nonOpaque, best);
    }
    tryPaintModes(block, opt, nonOpaque, best);
    // Planar blocks decode fully opaque, so a block with a transparent pixel would be rejected
    // anyway.
    if (!nonOpaque)
        tryPlanar(block, opt, best);
    return best.code;
}

// Gives the decoded colours without alpha; transparent pixels come out black, as the decoder
// writes them.
void decodeInto(const Block& block, uint64_t code, uint8_t* rgb)
{
    uint8_t bytes[8], rgba[64];
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(code >> (56 - 8 * i));
    texkit::etc::decodeColourBlock(bytes, rgba, block.punch);
    for (int p = 0; p < 16; ++p)
        for (int c = 0; c < 3; ++c)
            rgb[p * 3 + c] = rgba[p * 4 + c];
}

void store(uint64_t code, unsigned int& compressed1, unsigned int& compressed2)
{
    compressed1 = unsigned(code >> 32);
    compressed2 = unsigned(code & 0xFFFFFFFFu);
}

void writeDecoded(const Block& block, uint64_t code, uint8_t* imgdec, int width, int startx, int starty)
{
    // The decoded image is optional. If given, it has the layout of the source, and only the 4x4
    // pixels of this block are written.
    if (!imgdec)
        return;
    uint8_t rgb[48];
    decodeInto(block, code, rgb);
    for (int y = 0; y < 4; ++y)
        std::memcpy(imgdec + (size_t(starty + y) * size_t(width) + size_t(startx)) * 3, rgb + y * 12, 12);
}

void encodeTier(const uint8_t* img, uint8_t* imgdec, int width, int height, int startx, int starty,
                const Options& opt, unsigned int& compressed1, unsigned int& compressed2)
{
    if (!img || startx < 0 || starty < 0 || startx + 4 > width || starty + 4 > height)
        etc_exit(1);
    // No alpha is passed, so all pixels count as opaque even if the thread's format is
    // punch-through; that format then still rules out individual mode.
    const Block block = loadBlock(img, nullptr, width, startx, starty);
    uint64_t code = encode(block, opt);
    if (opt.exhaustive) {
        // Never worse than the Fast encoder by the common measure.
        const uint64_t fast = encode(block, Options{kPlain, false});
        uint8_t source[48], mine[48], theirs[48];
        for (int p = 0; p < 16; ++p)
            for (int c = 0; c < 3; ++c)
                source[p * 3 + c] = uint8_t(block.c[p][c]);
        decodeInto(block, code, mine);
        decodeInto(block, fast, theirs);
        // Both codes are judged by the same measure, whatever weights found them. On a tie the
        // code of the wider search stays.
        if (etc2ColourError(source, theirs) < etc2ColourError(source, mine))
            code = fast;
    }
    writeDecoded(block, code, imgdec, width, startx, starty);
    store(code, compressed1, compressed2);
}

}  // namespace

// The one encoder here that takes an alpha image, and so the only one that can produce transparent
// pixels. The alpha matters only while g_format is kFormatRGBA1.
void compressBlockETC2Fast(const uint8_t* img, const uint8_t* alphaimg, uint8_t* imgdec, int width, int height,
                           int startx, int starty, unsigned int& compressed1, unsigned int& compressed2)
{
    // Stops with an exception before any output is touched if the block is not wholly inside the
    // image.
    if (!img || startx < 0 || starty < 0 || startx + 4 > width || starty + 4 > height)
        etc_exit(1);
    const Block block = loadBlock(img, alphaimg, width, startx, starty);
    const uint64_t code = encode(block, Options{kPlain, false});
    writeDecoded(block, code, imgdec, width, startx, starty);
    store(code, compressed1, compressed2);
}

void compressBlockETC2FastPerceptual(const uint8_t* img, uint8_t* imgdec, int width, int height, int startx,
                                     int starty, unsigned int& compressed1, unsigned int& compressed2)
{
    // With exhaustive off no comparison with the plain encoder is made, so by etc2ColourError this
    // result can be the worse one.
    encodeTier(img, imgdec, width, height, startx, starty, Options{kPerceptual, false}, compressed1, compressed2);
}

void compressBlockETC2Exhaustive(const uint8_t* img, uint8_t* imgdec, int width, int height, int startx,
                                 int starty, unsigned int& compressed1, unsigned int& compressed2)
{
    encodeTier(img, imgdec, width, height, startx, starty, Options{kPlain, true}, compressed1, compressed2);
}

void compressBlockETC2ExhaustivePerceptual(const uint8_t* img, uint8_t* imgdec, int width, int height, int startx,
                                           int starty, unsigned int& compressed1, unsigned int& compressed2)
{
    // The perceptual weights guide the search, but the final choice against the fast code uses
    // etc2ColourError.
    encodeTier(img, imgdec, width, height, startx, starty, Options{kPerceptual, true}, compressed1, compressed2);
}

}  // namespace etcpack
