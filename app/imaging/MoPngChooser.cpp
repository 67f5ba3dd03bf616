#include "app/imaging/MoPngChooser.h"

#include <algorithm>
#include <cmath>

bool MoPngChooser::byFigures(std::size_t residuals, std::size_t nonzero, bool blank, MoPngWay& way) {
    const bool after = speckled_;
    speckled_ = nonzero * kMoPngSpeck > residuals && nonzero * kMoPngSparse <= residuals;
    if (nonzero * kMoPngSparse <= residuals) {
        way = speckled_ && after ? MoPngWay::specks : blank ? MoPngWay::blank : MoPngWay::near;
        return true;
    }
    if (nonzero * kMoPngSpecks <= residuals) {
        way = MoPngWay::specks;
        return true;
    }
    drawn_ = double(nonzero) <= kMoPngNoisy * double(residuals);
    partlyNoisy_ = double(nonzero) > kMoPngPartlyNoisy * double(residuals);
    return false;
}

namespace {

bool repeats(const double (&sizes)[kMoPngWays], double entropy) {
    return sizes[int(MoPngWay::far)] <= kMoPngRepeats * entropy;
}
bool repeatsLong(const double (&sizes)[kMoPngWays], double entropy) {
    return sizes[int(MoPngWay::far)] >= 0 && sizes[int(MoPngWay::far)] <= kMoPngLongRepeats * entropy;
}

// Where near, whose window holds little more than the byte before, packs
// a drawn band's sample about as small as far, what far found were the
// band's runs, not strings repeated far apart (noise beside a flat part).
bool runsAlone(const double (&sizes)[kMoPngWays]) {
    const double near = sizes[int(MoPngWay::near)];
    return near >= 0 && near <= kMoPngRunsAlone * sizes[int(MoPngWay::far)];
}

}  // namespace

bool MoPngChooser::nextTry(const double (&sizes)[kMoPngWays], double entropy, MoPngWay& way) const {
    const auto untried = [&sizes, &way](MoPngWay w) {
        way = w;
        return sizes[int(w)] < 0;
    };
    if (untried(MoPngWay::far)) return true;
    if (!drawn_ && repeatsLong(sizes, entropy)) return false;
    // Where the strings repeat, near and runs, which code little beyond
    // the bytes' entropy, cannot come near far: near is tried only to tell
    // a partly noisy drawn band's runs from its repeats.
    if (repeats(sizes, entropy)) return drawn_ ? partlyNoisy_ && untried(MoPngWay::near) : untried(kMoPngRepeatsTry);
    if (untried(MoPngWay::near) || untried(MoPngWay::runs)) return true;
    const double runs = sizes[int(MoPngWay::runs)];
    return runs <= kMoPngPays * std::min(sizes[int(MoPngWay::near)], sizes[int(MoPngWay::far)]) &&
           untried(MoPngWay::specks);
}

MoPngWay MoPngChooser::choose(const double (&sizes)[kMoPngWays], double entropy) const {
    if (!drawn_ && repeatsLong(sizes, entropy)) return MoPngWay::tiles;
    MoPngWay way = MoPngWay::near;
    if (drawn_ && repeats(sizes, entropy) && !(partlyNoisy_ && runsAlone(sizes))) {
        way = MoPngWay::deep;
    } else {
        if (sizes[int(way)] < 0) way = MoPngWay::far;
        for (const MoPngWay w : {MoPngWay::far, MoPngWay::runs, MoPngWay::specks, MoPngWay::deep})
            if (sizes[int(w)] >= 0 && sizes[int(w)] <= kMoPngPays * sizes[int(way)]) way = w;
    }
    return way;
}

double MoPngEntropyBytes(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::uint32_t counts[4][256] = {};
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        ++counts[0][data[i]], ++counts[1][data[i + 1]], ++counts[2][data[i + 2]], ++counts[3][data[i + 3]];
    for (; i < size; ++i) ++counts[0][data[i]];
    double bits = double(size) * std::log2(double(size));
    for (int b = 0; b < 256; ++b) {
        const double count = double(counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b]);
        if (count > 0) bits -= count * std::log2(count);
    }
    return bits / 8;
}
