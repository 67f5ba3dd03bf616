#include "app/imaging/MoPngChooser.h"

#include <algorithm>
#include <cmath>

bool MoPngChooser::byFigures(std::size_t residuals, std::size_t nonzero, MoPngWay& way) {
    const bool after = speckled_;
    speckled_ = nonzero * kMoPngSpeck > residuals && nonzero * kMoPngSparse <= residuals;
    if (nonzero * kMoPngSparse <= residuals) {
        way = speckled_ && after ? MoPngWay::deep : MoPngWay::near;
        return true;
    }
    drawn_ = double(nonzero) <= kMoPngNoisy * double(residuals);
    return false;
}

bool MoPngChooser::nextTry(const double (&sizes)[kMoPngWays], double entropy, MoPngWay& way) const {
    const auto tried = [&sizes](MoPngWay w) { return sizes[int(w)] >= 0; };
    if (!tried(tried_)) {
        way = tried_;
        return true;
    }
    for (const MoPngWay w : {MoPngWay::near, MoPngWay::far, MoPngWay::runs}) {
        if (!tried(w)) {
            way = w;
            return true;
        }
    }
    const double fastest = std::min({sizes[int(MoPngWay::near)], sizes[int(MoPngWay::far)], sizes[int(MoPngWay::runs)]});
    const bool repeats = fastest <= kMoPngRepeats * entropy;
    if (!tried(MoPngWay::deep) && (drawn_ || repeats)) {
        way = MoPngWay::deep;
        return true;
    }
    return false;
}

MoPngWay MoPngChooser::choose(const double (&sizes)[kMoPngWays], double entropy) {
    MoPngWay way = MoPngWay::near;
    for (const MoPngWay w : {MoPngWay::far, MoPngWay::runs})
        if (sizes[int(w)] >= 0 && sizes[int(w)] <= kMoPngPays * sizes[int(way)]) way = w;
    const double deep = sizes[int(MoPngWay::deep)];
    if (deep >= 0 && deep <= kMoPngDeepPays * sizes[int(way)] && deep <= kMoPngRepeats * entropy)
        way = MoPngWay::deep;
    tried_ = way;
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
