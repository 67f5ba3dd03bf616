/*
 * Reduces the colours of 24-bit images to a palette of limited size. Pixels are counted in a
 * histogram of YUV colours, BuildTree splits that set recursively along its axis of greatest
 * spread into more leaves than asked for, and MakePalette merges the cheapest pairs of leaves back
 * down and numbers the result. The steps must run in that order: ClearHistogram, AddImage for each
 * image, BuildTree, MakePalette. They share the histogram, the item array that tree nodes refer to
 * by index range, and a cancel flag which the progress callback can raise and which makes the
 * later steps return early.
 */
#include "app/imaging/moimglib/MoQuantizerEngine.h"

#include "app/imaging/qdimg/QdiImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace MoColorQuantizer {

// ---- image view -------------------------------------------------------------

MoDibImage::MoDibImage(const BITMAPINFO* block, bool owns)
    : Block(block), Owns(owns), Width(0), Height(0), ColorCount(0), PaletteSize(0), Bits(nullptr)
{
    // A null block leaves the sizes at zero and Bits null, which AddImage takes as nothing to
    // count.
    if (!block)
        return;
    const BITMAPINFOHEADER& h = block->bmiHeader;
    Width = h.biWidth;
    Height = h.biHeight;
    // An explicit colour count in the header wins over the one implied by the bit depth. With
    // neither, as for 24-bit images, the count stays 0 and the pixels follow the header directly.
    if (h.biClrUsed != 0)
        ColorCount = int(h.biClrUsed);
    else if (h.biBitCount == 1)
        ColorCount = 2;
    else if (h.biBitCount == 4)
        ColorCount = 16;
    else if (h.biBitCount == 8)
        ColorCount = 256;
    // Palette entries take four bytes each, so an 8-bit image with a 40-byte header and no
    // explicit count has its pixels at 40 + 1024 = 1064.
    PaletteSize = 4 * ColorCount;
    Bits = reinterpret_cast<const std::uint8_t*>(block) + h.biSize + std::size_t(PaletteSize);
}

MoDibImage::~MoDibImage()
{
    // An owned block goes back through std::free, so it has to come from the malloc family and not
    // from new.
    if (Owns)
        std::free(const_cast<BITMAPINFO*>(Block));
}

// ---- memory pool and histogram ----------------------------------------------

void MoColorHistogram::Insert(int y, int u, int v, int weight)
{
    // The offset 1550 is 4 * 320 + 270, which cancels the lowest U and V that ToYuv returns, so
    // the sum is never negative and the remainder is a valid bucket index.
    std::int32_t& head = buckets[std::size_t((256 * y + 4 * u + v + 1550) % kBuckets)];
    const std::int32_t key = keyOf(y, u, v);
    std::int32_t prev = -1;
    for (std::int32_t at = head; at >= 0; prev = at, at = entries[std::size_t(at)].next) {
        Entry& e = entries[std::size_t(at)];
        if (e.key == key) {
            e.weight += weight;
            // A colour found further down its chain moves to the front, since neighbouring pixels
            // tend to repeat colours and the next search then ends at once. Links are indices into
            // entries, not pointers, so they survive the vector growing.
            if (prev >= 0) {
                entries[std::size_t(prev)].next = e.next;
                e.next = head;
                head = at;
            }
            return;
        }
    }
    try {
        entries.push_back({key, head, double(weight)});
    } catch (const std::bad_alloc&) {
        return; // out of memory: the pixel goes uncounted
    }
    head = std::int32_t(entries.size() - 1);
    ++count;
}

// ---- engine -----------------------------------------------------------------

namespace {

// Builds an odd-symmetric table for differences from -1024 to 1024, stored with an offset of 1024.
// Differences up to 7 are kept as they are; from 8 on a power curve takes over, which starts at 8
// + 0 and so joins without a jump.
std::vector<int> limitTable(double power, double factor)
{
    std::vector<int> t(2049);
    for (int e = 0; e <= 1024; ++e) {
        const int v = e <= 7 ? e : 8 + int(std::pow(double(e - 8), power) * factor * (1.0 / 256.0));
        t[std::size_t(1024 + e)] = v;
        t[std::size_t(1024 - e)] = -v;
    }
    return t;
}

// One row per quality level. The multiplier, in sixteenths, says how many leaves to grow for each
// colour requested; the second number is the largest node that is sorted exactly and also the
// number of bins used for bigger ones.
struct LevelRow {
    int multiplier;
    int exactSortLimit;
};
constexpr LevelRow kLevels[16] = {{16, 512},   {16, 768},   {16, 1024},  {16, 1280}, {16, 1536},  {16, 1792},
                                  {24, 2048},  {28, 2048},  {32, 2048},  {40, 4096}, {48, 4096},  {64, 8192},
                                  {80, 8192},  {96, 16384}, {112, 32768}, {128, 65536}};

// Packs a colour into one integer that orders by Y, then U, then V. V spans less than 1000 and
// 1000 * U less than 1000000, so a lower field can't outweigh a higher one, and the difference of
// two keys still fits an int.
int colorKey(const PixelBgr& c)
{
    const YUV v = MoQuantizerEngine::ToYuv(c);
    return 1000000 * v.Y + 1000 * v.U + v.V + 500500;
}

int compareColorKeys(const PixelBgr& a, const PixelBgr& b) { return colorKey(a) - colorKey(b); }

// The histogram and split buffers of the last engine on this thread, kept
// for the next one: a writer quantises frame after frame on the same
// threads, and fresh blocks of this size cost a page fault every 4 KiB.
struct SpareBuffers {
    // Buffers with room for more colours than this are freed with their engine, which bounds the
    // memory a thread holds on to.
    static constexpr std::size_t kMaxColors = std::size_t(1) << 18;
    std::unique_ptr<MoColorHistogram> histogram;
    std::vector<MoHistogramItem> items;
};
thread_local SpareBuffers tSpare;

} // namespace

MoQuantizerEngine::MoQuantizerEngine()
{
    static const std::vector<int> kLimitY = limitTable(0.9, 241), kLimitU = limitTable(0.85, 253),
                                  kLimitV = limitTable(0.85, 229);
    limitY_ = kLimitY;
    limitU_ = kLimitU;
    limitV_ = kLimitV;
    SetGamma(1.3);
    ClearLookupCache();
}

MoQuantizerEngine::~MoQuantizerEngine()
{
    if (histogram_ && !tSpare.histogram && histogram_->entries.capacity() <= SpareBuffers::kMaxColors)
        tSpare.histogram = std::move(histogram_);
    // The larger of the two item buffers is kept. It is emptied first, so BuildTree can swap it in
    // and find only capacity, no old items.
    if (items_.capacity() > tSpare.items.capacity() && items_.capacity() <= SpareBuffers::kMaxColors) {
        items_.clear();
        tSpare.items.swap(items_);
    }
}

void MoQuantizerEngine::SetProgressProc(ProgressProc proc)
{
    progress_ = proc;
    lastPercent_ = 0;
}

// Fills lin_ with the curve 511 * (y / 511)^gamma, which leaves 0 and 511 where they are. The
// palette's linear luma is derived from this table and has to be refreshed with it. setMeanColor
// and clusterColor apply the inverse power, so gamma must not change between BuildTree and
// MakePalette.
void MoQuantizerEngine::SetGamma(double gamma)
{
    gamma_ = gamma;
    for (int y = 0; y < 512; ++y)
        lin_[std::size_t(y)] = std::pow(double(y) * (1.0 / 511.0), gamma) * 511.0;
    updatePaletteLin();
}

void MoQuantizerEngine::updatePaletteLin()
{
    // These flags depend on the gamma, the weights and the palette, so a change to any of the
    // three clears them.
    lumaBoundHolds_.fill(false);
    for (int k = 0; k < paletteCount_; ++k)
        paletteLin_[std::size_t(k)] = lin_[std::size_t(std::clamp(palette_[std::size_t(k)].Y, 0, 511))];
}

// Levels up to 23 are stored, but BuildTree clamps to the 16 rows of its table, so 15 and above
// build the same tree.
void MoQuantizerEngine::SetLevel(unsigned char level) { level_ = std::min<int>(level, 23); }

void MoQuantizerEngine::SetWeightY(int w)
{
    wY_ = w;
    wY2_ = w * w;
    lumaBoundHolds_.fill(false);
}

void MoQuantizerEngine::SetWeightU(int w)
{
    wU_ = w;
    wU2_ = w * w;
    lumaBoundHolds_.fill(false);
}

void MoQuantizerEngine::SetWeightV(int w)
{
    wV_ = w;
    wV2_ = w * w;
    lumaBoundHolds_.fill(false);
}

// Records the percentage even with no callback, because the callers compare against lastPercent_
// to space their reports. With takeAnswer false the callback's result is ignored; otherwise a
// nonzero result cancels, and after that the callback isn't called from here again.
void MoQuantizerEngine::report(int kind, int percent, bool takeAnswer)
{
    lastPercent_ = percent;
    if (cancelled_ || !progress_)
        return;
    if (progress_(kind, percent) != 0 && takeAnswer)
        cancelled_ = 1;
}

// Converts to a luma of doubled scale, so white gives 510, and two signed colour differences. The
// three luma factors add up to 2 * 65536, while those of U and V add up to about zero, which puts
// greys at U = V = 0.
YUV MoQuantizerEngine::ToYuv(const PixelBgr& p)
{
    const int r = p.r, g = p.g, b = p.b;
    int y = (39190 * r + 76940 * g + 14942 * b + 32768) >> 16;
    int u = (78118 * r - 35914 * g - 42206 * b) / 65536;
    int v = (27656 * r - 68420 * g + 40764 * b) / 65536;
    // Compress the chroma extremes so that the axes stay within their ranges.
    if (u > 245)
        u = (2 * u - 490) / 3 + 245;
    if (v < -215)
        v = (2 * v + 430) / 3 - 215;
    // Pulls in colours where V is far above U. For u = -135, v = 150 the excess is 20, so k = 5
    // and the result is -130, 145; ToBgr then sees an excess of 10, halves it and gets back to
    // -135, 150.
    if (v - u > 265) {
        const int k = (v - u - 265) / 4;
        u += k;
        v -= k;
    }
    // The luma correction uses the compressed U and V. ToBgr therefore has to take it off first,
    // before it expands them again.
    if (u < 0 && v > 0)
        y += (-u * v) / 512;
    return {std::clamp(y, 0, 511), std::clamp(u, -320, 319), std::clamp(v, -270, 269)};
}

// Undoes the steps of ToYuv in reverse order. The results are clamped to 0..511 and then halved to
// bytes, so YUV colours outside the RGB range are clipped and several YUV values can give the same
// pixel.
PixelBgr MoQuantizerEngine::ToBgr(const YUV& c)
{
    int y = c.Y, u = c.U, v = c.V;
    if (u < 0 && v > 0)
        y -= (-u * v) / 512;
    y = std::clamp(y, 0, 511);
    if (v - u > 265) {
        const int k = (v - u - 265) / 2;
        u -= k;
        v += k;
    }
    if (u > 245)
        u = (3 * u - 735) / 2 + 245;
    if (v < -215)
        v = (3 * v + 645) / 2 - 215;
    const auto byte = [](std::int64_t value) {
        return std::uint8_t(std::clamp<std::int64_t>(value / 65536, 0, 511) / 2);
    };
    const std::int64_t Y = 65536LL * y;
    return {byte(Y - 72428LL * u + 111714LL * v), byte(Y - 17836LL * u - 42489LL * v),
            byte(Y + 62629LL * u + 40822LL * v)};
}

// Compares the colours as 8-bit pixels, since YUV values that differ slightly may look the same in
// the output.
bool MoQuantizerEngine::identical(const YUV& a, const YUV& b) const
{
    const PixelBgr x = ToBgr(a), y = ToBgr(b);
    return x.b == y.b && x.g == y.g && x.r == y.r;
}

// Starts a new count and drops the tree and items of the last one. If there is no memory for a
// histogram, histogram_ stays null, and AddImage and BuildTree then do nothing.
void MoQuantizerEngine::ClearHistogram()
{
    root_.reset();
    items_.clear();
    items_.shrink_to_fit();
    histogram_.reset();
    if (tSpare.histogram) {
        histogram_ = std::move(tSpare.histogram);
        // A reused histogram still holds the old chains. Each bucket must go back to -1, the end
        // mark, before entries is cleared, or Insert would follow indices to entries that are
        // gone.
        std::fill(histogram_->buckets.begin(), histogram_->buckets.end(), -1);
        histogram_->entries.clear();
        histogram_->count = 0;
        return;
    }
    try {
        histogram_ = std::make_unique<MoColorHistogram>();
    } catch (const std::bad_alloc&) {
    }
}

// Adds the pixels of one image to the histogram; several images can be added in turn to share a
// palette. Pixels are read as 24-bit BGR.
void MoQuantizerEngine::AddImage(const MoDibImage& image)
{
    if (!histogram_ || !image.Bits || image.Width < 1 || image.Height < 1)
        return;
    report(1, 0, false);
    // Rows are padded to four bytes: a width of 5 needs 15 bytes and gives (120 + 31) / 32 * 4 =
    // 16.
    const std::size_t stride = std::size_t((image.Width * 24 + 31) / 32) * 4;
    // At low levels the lowest bit of U or V is cleared, so two neighbouring values share one
    // entry and the histogram stays smaller. The mask rounds down for negative values too, so -3
    // becomes -4.
    const int uMask = level_ < 2 ? -2 : -1;
    const int vMask = level_ < 5 ? -2 : -1;
    for (int row = 0; row < image.Height && !cancelled_; ++row) {
        const int p = row * 100 / image.Height;
        if (p > lastPercent_ + 5)
            report(1, p, true);
        const auto* px = reinterpret_cast<const PixelBgr*>(image.Bits + stride * std::size_t(row));
        // The first pixel of a row is compared with itself, so the end of the row before has no
        // influence on it.
        int prevY = ToYuv(px[0]).Y;
        for (int x = 0; x < image.Width; ++x) {
            const YUV c = ToYuv(px[x]);
            // Pixels next to a moderate luma step count most; flat areas and
            // hard edges count less.
            int w = 16 - std::abs(16 - std::abs(c.Y - prevY)) / 8;
            if (w < 1)
                w = 1;
            // A step of 0 gives weight 16 - 16 / 8 = 14, a step of 16 gives the full 16, and from
            // 136 on the weight is 1.
            histogram_->Insert(c.Y, c.U & uMask, c.V & vMask, w);
            prevY = c.Y;
        }
    }
    lastPercent_ = 0;
}

void MoQuantizerEngine::setMeanColor(MoSplitNode& node, double w, double sy, double su, double sv) const
{
    node.weight = w;
    const double my = sy / w, mu = su / w, mv = sv / w;
    node.color.U = int(mu / wU_);
    node.color.V = int(mv / wV_);
    node.color.Y = my < 0 ? 0 : int(std::pow(my / wY_ / 511.0, 1.0 / gamma_) * 511.0 + 0.5);
}

// Gives a node its mean colour and finds the best place to cut it in two. It reorders only the
// node's own range of items_, so other nodes' ranges stay valid. Nodes that can't be cut get
// splittable = 0 and no gain.
void MoQuantizerEngine::analyse(MoSplitNode& node)
{
    const int count = node.end - node.first;
    MoHistogramItem* items = items_.data() + node.first;
    if (count == 1) {
        node.color = {items[0].Y, items[0].U, items[0].V};
        node.weight = items[0].weight;
        node.splittable = 0;
        return;
    }

    // Weighted mean and covariance of the weighted coordinates.
    double W = 0, s[3] = {0, 0, 0}, m2[3][3] = {};
    for (int i = 0; i < count; ++i) {
        const MoHistogramItem& e = items[i];
        const double x[3] = {coordY(e.Y), double(wU_ * e.U), double(wV_ * e.V)};
        W += e.weight;
        for (int a = 0; a < 3; ++a) {
            s[a] += e.weight * x[a];
            for (int b = a; b < 3; ++b)
                m2[a][b] += e.weight * x[a] * x[b];
        }
    }
    const double mean[3] = {s[0] / W, s[1] / W, s[2] / W};
    double C[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = a; b < 3; ++b)
            C[a][b] = C[b][a] = m2[a][b] / W - mean[a] * mean[b];

    // Principal axis by cyclic Jacobi rotations.
    double d[3] = {C[0][0], C[1][1], C[2][2]};
    double V[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static constexpr int kPairs[3][2] = {{0, 1}, {2, 0}, {1, 2}};
    // Each rotation zeroes one off-diagonal element of the covariance matrix C while V collects
    // the rotations, so the columns of V end up as the axes and d as the spread along them.
    for (int sweep = 0; sweep < 300; ++sweep) {
        if (std::fabs(C[0][1]) + std::fabs(C[0][2]) + std::fabs(C[1][2]) == 0)
            break;
        for (const auto& pair : kPairs) {
            const int p = pair[0], q = pair[1], r = 3 - p - q;
            const double a = C[p][q];
            if (a == 0)
                continue;
            const double diff = d[q] - d[p];
            double t;
            // When a is negligible beside diff, the quotient is used directly, since theta would
            // be huge and its square could overflow.
            if (std::fabs(diff) + 100.0 * std::fabs(a) == std::fabs(diff)) {
                t = a / diff;
            } else {
                const double theta = diff / (2.0 * a);
                t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                if (theta < 0)
                    t = -t;
            }
            const double c = 1.0 / std::sqrt(t * t + 1.0);
            const double sn = t * c;
            const double tau = sn / (1.0 + c);
            d[p] -= t * a;
            d[q] += t * a;
            C[p][q] = C[q][p] = 0;
            const double g = C[r][p], h = C[r][q];
            C[r][p] = C[p][r] = g - sn * (h + tau * g);
            C[r][q] = C[q][r] = h + sn * (g - tau * h);
            for (auto& row : V) {
                const double vg = row[p], vh = row[q];
                row[p] = vg - sn * (vh + tau * vg);
                row[q] = vh + sn * (vg - tau * vh);
            }
        }
    }
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(d[i]) > std::fabs(d[k]))
            k = i;
    const double e0 = V[0][k], e1 = V[1][k], e2 = V[2][k];

    double lo = 0, hi = 0;
    for (int i = 0; i < count; ++i) {
        MoHistogramItem& e = items[i];
        e.projection = lin_[std::size_t(e.Y)] * wY_ * e0 + double(e.U * wU_) * e1 + double(e.V * wV_) * e2;
        if (i == 0 || e.projection < lo)
            lo = e.projection;
        if (i == 0 || e.projection > hi)
            hi = e.projection;
    }
    // All items project to one point, so no cut can separate them, and the bin formula below would
    // divide by about zero.
    if (hi - lo < 1e-9) {
        setMeanColor(node, W, s[0], s[1], s[2]);
        node.splittable = 0;
        return;
    }

    // Bins along the axis: each item alone when few enough to sort exactly.
    const bool exact = count <= exactSortLimit_;
    const int B = exact ? count : binCount_;
    std::vector<Bin>& bins = bins_;
    try {
        bins.assign(std::size_t(B), Bin{0, 0, 0, 0, 0});
    } catch (const std::bad_alloc&) {
        setMeanColor(node, W, s[0], s[1], s[2]);
        node.splittable = 0;
        return;
    }
    // In exact mode bin i belongs to item i, so the items must be in projection order before the
    // bins are filled.
    if (exact)
        sortByProjection(items, count);
    for (int i = 0; i < count; ++i) {
        const MoHistogramItem& e = items[i];
        int bin = i;
        if (!exact)
            bin = std::clamp(int((e.projection - lo) * B / (hi - lo)), 0, B - 1);
        const double y = coordY(e.Y), u = double(wU_ * e.U), v = double(wV_ * e.V);
        Bin& b = bins[std::size_t(bin)];
        b.w += e.weight;
        b.sy += e.weight * y;
        b.su += e.weight * u;
        b.sv += e.weight * v;
        b.q += e.weight * (y * y + u * u + v * v);
    }
    Bin total{0, 0, 0, 0, 0};
    for (const Bin& b : bins) {
        total.w += b.w;
        total.sy += b.sy;
        total.su += b.su;
        total.sv += b.sv;
        total.q += b.q;
    }

    // The cut that leaves the least squared error in the two halves.
    double bestE = 1e300;
    int best = 0;
    Bin L{0, 0, 0, 0, 0};
    for (int i = 0; i + 1 < B; ++i) {
        const Bin& b = bins[std::size_t(i)];
        L.w += b.w;
        L.sy += b.sy;
        L.su += b.su;
        L.sv += b.sv;
        // An empty bin gives the same cut as the one before it, and skipping it also keeps L.w
        // from being zero in the division.
        if (b.w <= 0)
            continue;
        double wr = total.w - L.w;
        if (wr <= 0)
            wr = 0.0001;
        const double ry = total.sy - L.sy, ru = total.su - L.su, rv = total.sv - L.sv;
        // Sum of squares minus |sum|^2 / weight for each half. Two items of weight 1 at 0 and 10
        // on one axis have q = 100; cutting between them leaves 100 - 0 - 100 = 0.
        const double E = total.q - (L.sy * L.sy + L.su * L.su + L.sv * L.sv) / L.w - (ry * ry + ru * ru + rv * rv) / wr;
        if (E < bestE) {
            bestE = E;
            best = i + 1;
        }
    }

    if (exact) {
        node.split = node.first + (best == 0 ? 1 : best);
    } else if (count == 2) {
        node.split = node.first + 1;
    } else {
        double t = lo + best * (hi - lo) / B;
        if (t >= hi)
            t = hi - 0.0001;
        MoHistogramItem* mid =
            std::partition(items, items + count, [t](const MoHistogramItem& e) { return e.projection < t; });
        // At least one item must stay on the right. An empty left half is corrected in BuildTree.
        const int below = int(mid - items);
        node.split = node.first + (below == count ? count - 1 : below);
    }

    setMeanColor(node, total.w, total.sy, total.su, total.sv);
    const double my = total.sy / total.w, mu = total.su / total.w, mv = total.sv / total.w;
    // The error removed by the cut over the root of the weight. In the example above the uncut
    // error is 100 - 25 * 2 = 50, so the gain is 50 / sqrt(2), about 35.4.
    node.gain = ((total.q - (my * my + mu * mu + mv * mv) * total.w) - bestE) / std::sqrt(total.w);
}

// Sorts the items by projection into the order std::sort gives. Distinct
// projections have one sorted order, which a radix sort of their bits finds
// without std::sort's mispredicted comparisons; equal ones (or NaN) are
// left to std::sort itself, whose order among them is its own.
void MoQuantizerEngine::sortByProjection(MoHistogramItem* items, int count)
{
    const auto byProjection = [](const MoHistogramItem& a, const MoHistogramItem& b) {
        return a.projection < b.projection;
    };
    const std::size_t n = std::size_t(count);
    try {
        sortKeys_.resize(n);
        sortSpare_.resize(n);
        sorted_.resize(n);
    } catch (const std::bad_alloc&) {
        std::sort(items, items + count, byProjection);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double p = items[i].projection;
        if (std::isnan(p)) {
            std::sort(items, items + count, byProjection);
            return;
        }
        std::uint64_t bits;
        std::memcpy(&bits, &p, sizeof bits);
        // Negative numbers in reverse, all of them below the positive ones.
        bits = bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
        sortKeys_[i] = {bits, std::uint32_t(i)};
    }
    // Sorts by one byte at a time from the lowest up. This works because each pass keeps the order
    // of equal digits.
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::uint32_t, 257> start{};
        for (const SortKey& k : sortKeys_)
            ++start[std::size_t((k.bits >> shift) & 255) + 1];
        if (start[std::size_t((sortKeys_[0].bits >> shift) & 255) + 1] == n)
            continue; // every key has this digit
        for (std::size_t d = 1; d < 257; ++d)
            start[d] += start[d - 1];
        for (const SortKey& k : sortKeys_)
            sortSpare_[start[std::size_t((k.bits >> shift) & 255)]++] = k;
        sortKeys_.swap(sortSpare_);
    }
    // Compares values, not bits, so -0.0 and 0.0 count as equal. The items haven't been moved yet,
    // so std::sort starts from their original order.
    for (std::size_t i = 1; i < n; ++i) {
        if (items[sortKeys_[i - 1].position].projection == items[sortKeys_[i].position].projection) {
            std::sort(items, items + count, byProjection);
            return;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        sorted_[i] = items[sortKeys_[i].position];
    std::copy(sorted_.begin(), sorted_.end(), items);
}

// Returns the splittable leaf with the highest gain, or null if there is none; on a tie the right
// side wins.
MoSplitNode* MoQuantizerEngine::bestLeaf(MoSplitNode* node) const
{
    if (!node)
        return nullptr;
    if (node->isLeaf())
        return node->splittable ? node : nullptr;
    MoSplitNode* l = bestLeaf(node->left.get());
    MoSplitNode* r = bestLeaf(node->right.get());
    if (l && (!r || l->gain > r->gain))
        return l;
    return r;
}

int MoQuantizerEngine::LeafCount() const
{
    int count = 0;
    std::vector<const MoSplitNode*> stack;
    if (root_)
        stack.push_back(root_.get());
    while (!stack.empty()) {
        const MoSplitNode* n = stack.back();
        stack.pop_back();
        if (n->isLeaf())
            ++count;
        if (n->right)
            stack.push_back(n->right.get());
        if (n->left)
            stack.push_back(n->left.get());
    }
    return count;
}

void MoQuantizerEngine::BuildTree(int colors)
{
    if (cancelled_)
        return;
    requested_ = std::clamp(colors, 1, kMaxColors);
    const LevelRow& row = kLevels[std::clamp(level_, 0, 15)];
    // Growing more leaves than requested leaves the merging step a choice: 64 colours with
    // multiplier 24 give 96 leaves.
    const int target = std::min(requested_ * row.multiplier / 16, kMaxLeaves);
    exactSortLimit_ = binCount_ = row.exactSortLimit;

    root_.reset();
    items_.clear();
    report(2, 0, false);
    if (!histogram_ || histogram_->count == 0)
        return;
    if (items_.capacity() < tSpare.items.capacity())
        items_.swap(tSpare.items);
    try {
        // Space for each entry is reserved here, so the push_back calls below don't reallocate.
        items_.reserve(std::size_t(histogram_->count));
    } catch (const std::bad_alloc&) {
        return;
    }
    const std::vector<MoColorHistogram::Entry>& entries = histogram_->entries;
    for (std::int32_t head : histogram_->buckets) {
        for (std::int32_t at = head; at >= 0; at = entries[std::size_t(at)].next) {
            const MoColorHistogram::Entry& e = entries[std::size_t(at)];
            const YUV c = MoColorHistogram::colorOf(e.key);
            items_.push_back({e.weight, 0, c.Y, c.U, c.V});
        }
    }

    root_ = std::make_unique<MoSplitNode>();
    root_->end = int(items_.size());
    analyse(*root_);
    report(2, 4, false);

    int leaves = 1;
    while (leaves < target && !cancelled_) {
        MoSplitNode* node = bestLeaf(root_.get());
        if (!node)
            break;
        int split = node->split;
        if (split <= node->first)
            split = node->first + 1;
        if (split >= node->end)
            split = node->end - 1;
        // Cleared before the split, so a node whose halves are dropped again isn't picked a second
        // time and the loop ends.
        node->splittable = 0;
        if (!node->isLeaf() || split <= node->first || split >= node->end)
            continue;
        node->left = std::make_unique<MoSplitNode>();
        node->left->first = node->first;
        node->left->end = split;
        node->right = std::make_unique<MoSplitNode>();
        node->right->first = split;
        node->right->end = node->end;

        analyse(*node->left);
        if (node->left->weight < 1.0)
            node->left.reset();
        if (30 * leaves / target > lastPercent_ + 5)
            report(2, 30 * leaves / target + 5, true);
        analyse(*node->right);
        if (node->right->weight < 1.0)
            node->right.reset();
        if ((120 * leaves + 60) / target > lastPercent_ + 5)
            report(2, 30 * leaves / target + 5, true);
        // Two halves that come out as one colour are no split at all.
        if (node->left && node->right && identical(node->left->color, node->right->color)) {
            node->left.reset();
            node->right.reset();
        }
        // The leaf split in two adds one leaf; with one half (or none) left
        // the count stays.
        if (node->left && node->right)
            ++leaves;
    }
    lastPercent_ = 0;
}

void MoQuantizerEngine::collectLeaves(MoSplitNode* node)
{
    if (!node || leaves_.size() >= std::size_t(kMaxLeaves))
        return;
    if (node->isLeaf()) {
        leaves_.push_back(node);
        return;
    }
    collectLeaves(node->left.get());
    collectLeaves(node->right.get());
}

YUV MoQuantizerEngine::clusterColor(double w, double sy, double su, double sv) const
{
    return {int(std::pow(sy / w / wY_ / 511.0, 1.0 / gamma_) * 511.0 + 0.5), int(su / w / wU_ + 0.5),
            int(sv / w / wV_ + 0.5)};
}

// Merges the leaves pairwise until n clusters remain and writes those into the first nodes of
// leaves_. Returns their number, or -1 when cancelled or out of memory.
int MoQuantizerEngine::mergeClusters(int n)
{
    const int L = int(leaves_.size());
    if (L <= n)
        return L;
    struct Cluster {
        double w, sy, su, sv;
        float q;
        bool live;
    };
    std::vector<Cluster> c;
    std::vector<float> cost; // upper triangle, row i holds j = i+1 .. L-1
    std::vector<float> rowMin;
    std::vector<std::size_t> rowStart;
    try {
        c.resize(std::size_t(L));
        rowMin.resize(std::size_t(L));
        rowStart.resize(std::size_t(L));
        std::size_t at = 0;
        for (int i = 0; i < L; ++i) {
            // The offset lets a row be indexed by j directly. For row 0 it wraps around below
            // zero, and adding j >= 1 wraps it back to j - 1.
            rowStart[std::size_t(i)] = at - std::size_t(i) - 1;
            at += std::size_t(L - i - 1);
        }
        cost.resize(at);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const auto sq = [](const Cluster& k) {
        return k.w == 0 ? 0.0f : float((k.sy * k.sy + k.su * k.su + k.sv * k.sv) / k.w);
    };
    for (int k = 0; k < L; ++k) {
        const MoSplitNode* leaf = leaves_[std::size_t(k)];
        Cluster& cl = c[std::size_t(k)];
        cl.w = leaf->weight;
        cl.sy = cl.w * coordY(std::clamp(leaf->color.Y, 0, 511));
        cl.su = cl.w * double(wU_ * leaf->color.U);
        cl.sv = cl.w * double(wV_ * leaf->color.V);
        cl.q = sq(cl);
        cl.live = true;
    }
    const float kNone = 3.4e38f;
    const auto pairCost = [&](int i, int j) {
        const Cluster &a = c[std::size_t(i)], &b = c[std::size_t(j)];
        const double w = a.w + b.w;
        if (w <= 0)
            return kNone;
        const double y = a.sy + b.sy, u = a.su + b.su, v = a.sv + b.sv;
        // The squared error added by the merge: weights of 1 at 0 and 10 cost 0 + 100 - 100 / 2 =
        // 50.
        return float(a.q + b.q - float((y * y + u * u + v * v) / w));
    };
    const auto at = [&](int i, int j) -> float& { return cost[rowStart[std::size_t(i)] + std::size_t(j)]; };
    for (int i = 0; i < L; ++i) {
        float mn = kNone;
        for (int j = i + 1; j < L; ++j) {
            at(i, j) = pairCost(i, j);
            mn = std::min(mn, at(i, j));
        }
        rowMin[std::size_t(i)] = mn;
    }

    int remaining = L;
    while (remaining > n && !cancelled_) {
        int bi = -1, bj = -1;
        // Near the end, pairs that give the same output pixel are merged first, so they don't take
        // up two palette entries.
        if (remaining - n < 32) {
            for (int i = 0; i < L && bi < 0; ++i) {
                const Cluster& a = c[std::size_t(i)];
                if (!a.live || a.w <= 0)
                    continue;
                const YUV ca = clusterColor(a.w, a.sy, a.su, a.sv);
                for (int j = i + 1; j < L; ++j) {
                    const Cluster& b = c[std::size_t(j)];
                    if (b.live && b.w > 0 && identical(ca, clusterColor(b.w, b.sy, b.su, b.sv))) {
                        bi = i;
                        bj = j;
                        break;
                    }
                }
            }
        }
        if (bi < 0) {
            float best = kNone;
            for (int i = 0; i < L; ++i) {
                // rowMin may be too low after a merge but never too high, so a skipped row can't
                // hold a better pair.
                if (!c[std::size_t(i)].live || rowMin[std::size_t(i)] > best)
                    continue;
                for (int j = i + 1; j < L; ++j) {
                    if (c[std::size_t(j)].live && at(i, j) < best) {
                        best = at(i, j);
                        bi = i;
                        bj = j;
                    }
                }
            }
            if (bi < 0)
                break;
        }
        Cluster &a = c[std::size_t(bi)], &b = c[std::size_t(bj)];
        b.sy += a.sy;
        b.su += a.su;
        b.sv += a.sv;
        b.w += a.w;
        b.q = sq(b);
        a.live = false;
        --remaining;
        float mn = kNone;
        for (int k = bj + 1; k < L; ++k) {
            if (!c[std::size_t(k)].live)
                continue;
            at(bj, k) = pairCost(bj, k);
            mn = std::min(mn, at(bj, k));
        }
        rowMin[std::size_t(bj)] = mn;
        for (int k = 0; k < bj; ++k) {
            if (!c[std::size_t(k)].live)
                continue;
            at(k, bj) = pairCost(k, bj);
            rowMin[std::size_t(k)] = std::min(rowMin[std::size_t(k)], at(k, bj));
        }
        if (remaining % 16 == 0)
            report(2, 60 + 40 * (L + 1 - remaining) / (L - n + 1), true);
    }
    if (cancelled_)
        return -1;
    int out = 0;
    for (int k = 0; k < L; ++k) {
        const Cluster& cl = c[std::size_t(k)];
        if (!cl.live)
            continue;
        MoSplitNode* node = leaves_[std::size_t(out++)];
        node->weight = cl.w;
        node->color = cl.w > 0 ? clusterColor(cl.w, cl.sy, cl.su, cl.sv) : node->color;
    }
    return out;
}

void MoQuantizerEngine::MakePalette()
{
    if (cancelled_ || !root_)
        return;
    leaves_.clear();
    collectLeaves(root_.get());
    paletteCount_ = mergeClusters(requested_);
    if (paletteCount_ < 0)
        return;
    paletteCount_ = std::min(paletteCount_, kMaxColors);
    if (progress_ && progress_(2, 100) != 0) {
        cancelled_ = 1;
        return;
    }
    const int n = paletteCount_;
    for (int k = 0; k < n; ++k)
        palette_[std::size_t(k)] = leaves_[std::size_t(k)]->color;
    // Sorted by luma, as start_ below requires; updatePaletteLin follows because it uses the same
    // positions.
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            if (palette_[std::size_t(j)].Y < palette_[std::size_t(i)].Y)
                std::swap(palette_[std::size_t(i)], palette_[std::size_t(j)]);
    updatePaletteLin();
    // start_ holds the first entry with a luma above y, or the last entry if none is. For lumas
    // 10, 40 and 90, y = 40 gives 2 and y = 5 gives 0.
    for (int y = 0; y < 512; ++y) {
        int pos = n - 1;
        for (int k = 0; k < n; ++k) {
            if (palette_[std::size_t(k)].Y > y) {
                pos = k;
                break;
            }
        }
        start_[std::size_t(y)] = pos;
    }
    paletteColors_.fill(PixelBgr{0, 0, 0});
    for (int k = 0; k < n; ++k)
        paletteColors_[std::size_t(k)] = ToBgr(palette_[std::size_t(k)]);
    for (int k = 0; k < kMaxColors; ++k)
        outputNumbers_[std::size_t(k)] = std::uint16_t(k);
    // Only the colours produced take part in the numbering: they get the
    // first table entries and the unused entries stay black at the end.
    SortPalette(0, n - 1, compareColorKeys);
}

// Renumbers the entries whose output numbers lie in low..high and leaves palette_ itself in luma
// order. With numbers 0, 1, 2 on entries whose keys are 30, 10 and 20, the new numbers are 2, 0,
// 1.
void MoQuantizerEngine::SortPalette(int low, int high, ColorCompare compare)
{
    std::vector<int> positions, numbers;
    for (int k = 0; k < paletteCount_; ++k) {
        const int number = outputNumbers_[std::size_t(k)];
        if (number >= low && number <= high) {
            positions.push_back(k);
            numbers.push_back(number);
        }
    }
    const std::size_t m = positions.size();
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = i; j < m; ++j)
            if (compare(paletteColors_[std::size_t(positions[i])], paletteColors_[std::size_t(positions[j])]) > 0)
                std::swap(positions[i], positions[j]);
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t k = 0; k < m; ++k)
        outputNumbers_[std::size_t(positions[k])] = std::uint16_t(numbers[k]);
}

} // namespace MoColorQuantizer
