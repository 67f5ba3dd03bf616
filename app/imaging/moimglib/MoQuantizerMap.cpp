// Mapping of pixels onto the quantiser's palette (serpentine error diffusion
// with a per-luma nearest-colour cache) and the quantiser's entry points.

#include "app/imaging/moimglib/MoQuantizerEngine.h"

#include "app/imaging/qdimg/QdiImage.h"
#include "platform/bitmap/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace MoColorQuantizer {

namespace {

constexpr int kQuantizeMaxSide = 12999;
// MapImage spreads sixteen times each error, in shares of 7, 3, 5 and 1, and divides by one of
// these. Level 11 takes 16 and passes the whole error on, while level 0 takes 100 and passes 16
// percent, both before the limit tables are applied.
constexpr int kDitherDivisors[12] = {100, 80, 60, 40, 32, 25, 22, 20, 19, 18, 17, 16};

// The rounding bits of one mapping; each mapping starts from seed 1, so the
// same image always maps alike.
struct MoRandom {
    std::uint32_t seed = 1;
    void SetRandomSeed(std::uint32_t value) { seed = value; }
    int NextRandom()
    {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. From seed 1 the
        // state becomes 2745024, whose upper half gives 41 as the first number; the mask keeps
        // results within 0 to 32767.
        seed = seed * 214013u + 2531011u;
        return int((seed >> 16) & 0x7fff);
    }
};

// The block comes back zeroed, so header fields that the callers leave unset read as 0, among them
// biCompression, which headerAcceptable checks. Release it with std::free, as FreeDib does.
void* MemAlloc(std::size_t size) { return std::calloc(size == 0 ? 1 : size, 1); }

bool headerAcceptable(const BITMAPINFO* bi, int bits)
{
    const BITMAPINFOHEADER& h = bi->bmiHeader;
    return h.biSize == 40 && h.biWidth >= 1 && h.biWidth <= kQuantizeMaxSide && h.biHeight >= 1 && h.biHeight <= kQuantizeMaxSide &&
           h.biPlanes == 1 && h.biBitCount == bits && h.biCompression == 0;
}

bool paramAcceptable(const QuantizeParam* param)
{
    return param->colorCount >= 1 && param->colorCount <= MoQuantizerEngine::kMaxColors &&
           param->ditherLevel >= 0 && param->ditherLevel <= 11;
}

MoQuantizerEngine* engine(QuantizerHandle q) { return static_cast<MoQuantizerEngine*>(q); }

} // namespace

// Luma is compared on the gamma scale of lin_, with Y held to 0 to 511, while chroma is compared
// as it stands. With the default weights, two colours of equal luma whose U differs by 3 are 3 * 3
// * 100 = 900 apart.
int MoQuantizerEngine::Distance(const YUV& a, const YUV& b) const
{
    const double dy = lin_[std::size_t(std::clamp(a.Y, 0, 511))] - lin_[std::size_t(std::clamp(b.Y, 0, 511))];
    const int du = a.U - b.U, dv = a.V - b.V;
    return int(dy * dy * wY2_ + double(du * du * wU2_) + double(dv * dv * wV2_));
}

// A position of -1 marks a slot as empty. The slots hold positions in the palette, so they must be
// cleared when the palette or the weights change, or FindNearest would answer from the old one.
void MoQuantizerEngine::ClearLookupCache()
{
    for (CacheEntry& e : cache_)
        e = {-1, 0, 0};
}

int MoQuantizerEngine::FindNearest(const YUV& color)
{
    const int y = std::clamp(color.Y, 0, 511);
    const YUV query{y, color.U, color.V};
    CacheEntry& cached = cache_[std::size_t(y)];
    if (cached.position >= 0 && cached.U == color.U && cached.V == color.V)
        return cached.position;

    const double ly = lin_[std::size_t(y)];
    // Distance against a palette entry, its luma taken from paletteLin_.
    const auto distanceTo = [&](int position) {
        const YUV& p = palette_[std::size_t(position)];
        const double dy = ly - paletteLin_[std::size_t(position)];
        const int du = query.U - p.U, dv = query.V - p.V;
        return int(dy * dy * wY2_ + double(du * du * wU2_) + double(dv * dv * wV2_));
    };
    const int s = start_[std::size_t(y)];
    int best = s;
    int bestD = distanceTo(s);
    // Walk outward in luma; a side stops once its luma gap alone is too far.
    const auto lumaGap = [&](int position) {
        const int dy = int((paletteLin_[std::size_t(position)] - ly) * wY_);
        return std::int64_t(dy) * dy;
    };
    int up = s, down = s;
    bool upActive = true, downActive = true;
    while (upActive || downActive) {
        if (upActive) {
            // The palette ascends in Y, so gaps grow outward and a side that has stopped need not
            // be looked at again. Ties go to the upper side (d <= bestD) and not to the lower one
            // (d < bestD), which fixes the result for equally near entries.
            if (++up >= paletteCount_ || lumaGap(up) > bestD) {
                upActive = false;
            } else {
                // Chosen without a branch: which entry wins is hard to
                // foresee, and a mispredicted jump costs more than the move.
                const int d = distanceTo(up);
                const bool nearer = d <= bestD;
                best = nearer ? up : best;
                bestD = nearer ? d : bestD;
            }
        }
        if (downActive) {
            if (--down < 0 || lumaGap(down) > bestD) {
                downActive = false;
            } else {
                const int d = distanceTo(down);
                const bool nearer = d < bestD;
                best = nearer ? down : best;
                bestD = nearer ? d : bestD;
            }
        }
    }
    cached = {best, color.U, color.V};
    return best;
}

// Where every entry's luma gap (as the walk truncates it) is within its
// distance, the walk passes over no entry nearer than the one it returns.
void MoQuantizerEngine::checkLumaBound()
{
    for (int y = 0; y < 512; ++y) {
        const double ly = lin_[std::size_t(y)];
        bool holds = true;
        for (int k = 0; k < paletteCount_ && holds; ++k) {
            const double dy = ly - paletteLin_[std::size_t(k)];
            const int gap = int((paletteLin_[std::size_t(k)] - ly) * wY_);
            // When wY2_ is the square of wY_, both sides measure the same gap and differ just by
            // truncation and rounding. For a weighted gap of 2.5 the left side gives 2 * 2 = 4 and
            // the right side 6, so the bound holds.
            holds = std::int64_t(gap) * gap <= std::int64_t(int(dy * dy * wY2_));
        }
        lumaBoundHolds_[std::size_t(y)] = holds;
    }
}

// Whether some palette colour lies at a distance below `limit`. Only the
// entries whose luma part alone stays below it are measured: the distance
// adds whole, non-negative chroma terms to that part, and the part grows
// with every step away from the query's luma.
bool MoQuantizerEngine::hasColorWithin(const YUV& color, int limit) const
{
    const int y = std::clamp(color.Y, 0, 511);
    const double ly = lin_[std::size_t(y)];
    const auto lumaReaches = [&](int position) {
        const double dy = ly - paletteLin_[std::size_t(position)];
        return int(dy * dy * wY2_) >= limit;
    };
    const auto within = [&](int position) { return Distance(palette_[std::size_t(position)], color) < limit; };
    const int s = start_[std::size_t(y)];
    for (int k = s; k < paletteCount_ && !lumaReaches(k); ++k)
        if (within(k))
            return true;
    for (int k = s - 1; k >= 0 && !lumaReaches(k); --k)
        if (within(k))
            return true;
    return false;
}

int MoQuantizerEngine::clampedTable(const std::vector<int>& table, int index) const
{
    // Errors are offset by 1024 before they get here, so those below -1024 or above 1023 take the
    // end entries of the table.
    return table[std::size_t(std::clamp(index, 0, 2047))];
}

BITMAPINFO* MoQuantizerEngine::MapImage(const MoDibImage& image, int divisor)
{
    if (cancelled_ || paletteCount_ < 1 || !image.Bits || image.Width < 1 || image.Height < 1 || divisor < 1)
        return nullptr;
    report(3, 0, false);
    ClearLookupCache();
    checkLumaBound();

    const int width = image.Width, height = image.Height, n = requested_;
    // Rows are padded to whole 4-byte units: at width 5 a source row takes (120 + 31) / 32 * 4 =
    // 16 bytes and an output row (40 + 31) / 32 * 4 = 8.
    const std::size_t srcStride = std::size_t((width * 24 + 31) / 32) * 4;
    const std::size_t dstStride = std::size_t((width * 8 + 31) / 32) * 4;
    // The colour table has room for the requested number of colours, not for 256, so the pixels
    // start at 40 + 4 * n, which is byte 104 for 16 colours.
    const std::size_t headerBytes = 40 + 4 * std::size_t(n);
    auto* out = static_cast<BITMAPINFO*>(MemAlloc(headerBytes + dstStride * std::size_t(height)));
    if (!out)
        return nullptr;
    BITMAPINFOHEADER& h = out->bmiHeader;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    // 256 does not fit the mask and is stored as 0, which in an 8-bit bitmap means a full table.
    h.biClrUsed = std::uint32_t(n & 255);
    for (int k = 0; k < n; ++k) {
        const PixelBgr& c = paletteColors_[std::size_t(k)];
        out->bmiColors[outputNumbers_[std::size_t(k)]] = {c.b, c.g, c.r, 0};
    }
    std::uint8_t* dstBits = reinterpret_cast<std::uint8_t*>(out) + headerBytes;

    // Working rows with one margin cell at each end.
    const std::size_t cells = std::size_t(width) + 2;
    // E holds the error due to the current row and N that for the next, P the source row above and
    // C the current one. Pixel x sits in cell x + 1, so the neighbours of the first and last pixel
    // need no special case.
    std::vector<YUV> E, N, P, C;
    try {
        E.assign(cells, YUV{});
        N.assign(cells, YUV{});
        P.assign(cells, YUV{});
        C.assign(cells, YUV{});
    } catch (const std::bad_alloc&) {
        std::free(out);
        return nullptr;
    }
    const auto loadRow = [&](std::vector<YUV>& dst, int r) {
        const auto* px = reinterpret_cast<const PixelBgr*>(image.Bits + srcStride * std::size_t(r));
        for (int x = 0; x < width; ++x)
            dst[std::size_t(x) + 1] = ToYuv(px[x]);
        dst[0] = dst[1];
        dst[cells - 1] = dst[cells - 2];
    };

    MoRandom random;
    random.SetRandomSeed(1);
    // The first row has none above it, so it serves as its own predecessor in the smoothing.
    loadRow(P, 0);
    const int limitY2 = 2 * wY2_, edgeLimit = 110 * wY2_;
    for (int r = 0; r < height; ++r) {
        const int p = r * 100 / height;
        if (p > lastPercent_ + 5)
            report(3, p, true);
        int rnd[4];
        // Four numbers are drawn for every row, used or not, so the rounding in one row does not
        // depend on how many pixels were diffused earlier.
        for (int& v : rnd)
            v = random.NextRandom();
        loadRow(C, r);
        std::uint8_t* dst = dstBits + dstStride * std::size_t(r);
        // Even rows run right to left and odd rows left to right; ahead and behind turn with them,
        // so that error is pushed towards pixels still to come.
        const bool leftward = r % 2 == 0;
        const int step = leftward ? -1 : 1;
        for (int i = 0; i < width; ++i) {
            const int x = leftward ? width - 1 - i : i;
            const std::size_t c = std::size_t(x) + 1;
            const std::size_t ahead = c + std::size_t(step), behind = c - std::size_t(step);
            // The weights add up to 16, so a flat area keeps its value: 100 in all six cells gives
            // 1600 / 16 = 100. The row below takes no part.
            const auto smooth = [&](int YUV::*k) {
                return (2 * (P[c - 1].*k) + 3 * (P[c].*k) + 2 * (P[c + 1].*k) + 3 * (C[c - 1].*k) + 3 * (C[c].*k) +
                        3 * (C[c + 1].*k)) /
                       16;
            };
            const YUV s{smooth(&YUV::Y), smooth(&YUV::U), smooth(&YUV::V)};
            // Diffuse only where the neighbourhood lies between palette
            // colours and the pixel is no edge against it. Where the walk
            // finds the nearest colour of all, any colour that near will do.
            const bool between = lumaBoundHolds_[std::size_t(std::clamp(s.Y, 0, 511))]
                                     ? !hasColorWithin(s, limitY2)
                                     : Distance(palette_[std::size_t(FindNearest(s))], s) >= limitY2;
            int position;
            if (between && Distance(C[c], s) < edgeLimit) {
                const int rho = rnd[(r + x) % 4];
                // The cell holds sixteenths of the errors, and one random bit per channel varies
                // the rounding. With divisor 16, an error of 10 from the pixel before arrives as 7
                // * 10 = 70, and 70 / 16 = 4 makes the table index 1028.
                const int eY = (E[c].Y + (rho & 1)) / divisor + 1024;
                const int eU = (E[c].U + ((rho / 2) & 1)) / divisor + 1024;
                const int eV = (E[c].V + ((rho / 4) & 1)) / divisor + 1024;
                YUV t{s.Y + clampedTable(limitY_, eY), s.U + clampedTable(limitU_, eU), s.V + clampedTable(limitV_, eV)};
                // Luma outside the range becomes plain black or white without chroma. The error
                // below is then measured from that replaced colour, so the excess is not carried
                // on.
                if (t.Y < 0)
                    t = {0, 0, 0};
                else if (t.Y > 511)
                    t = {511, 0, 0};
                position = FindNearest(t);
                const YUV& q = palette_[std::size_t(position)];
                const YUV d{t.Y - q.Y, t.U - q.U, t.V - q.V};
                const auto spread = [](YUV& cell, const YUV& e, int f) {
                    cell.Y += f * e.Y;
                    cell.U += f * e.U;
                    cell.V += f * e.V;
                };
                // The shares are those of Floyd-Steinberg dithering. Error pushed past the row's
                // end lands in a margin cell, which no pixel reads.
                spread(E[ahead], d, 7);
                spread(N[behind], d, 3);
                spread(N[c], d, 5);
                spread(N[ahead], d, 1);
            } else {
                // Edges and areas already close to a palette colour take the unsmoothed pixel, and
                // the error waiting in E for this cell is dropped.
                position = FindNearest(C[c]);
            }
            dst[x] = std::uint8_t(outputNumbers_[std::size_t(position)]);
        }
        if (cancelled_)
            break;
        // The error gathered for the next row becomes the current one, and N must be zero again
        // before spread adds to it. Swapping P and C keeps this row as the upper neighbour of the
        // next.
        std::swap(E, N);
        std::fill(N.begin(), N.end(), YUV{});
        std::swap(P, C);
        std::fill(C.begin(), C.end(), YUV{});
    }
    if (cancelled_) {
        std::free(out);
        return nullptr;
    }
    return out;
}

// ---- entry points -------------------------------------------------------------

int InitParam(QuantizeParam* param)
{
    if (!param)
        return QUANTIZE_BAD_ARGUMENT;
    *param = {256, 0, 9};
    return QUANTIZE_OK;
}

// Gives a zeroed block that FreeDib releases, or null for a side outside 1 to 12999 or another
// depth. Eight-bit blocks get a full table of 256 entries, so their pixels start at byte 1064.
BITMAPINFO* AllocDib(int width, int height, int bits)
{
    if (width < 1 || width > kQuantizeMaxSide || height < 1 || height > kQuantizeMaxSide || (bits != 8 && bits != 24 && bits != 32))
        return nullptr;
    const std::size_t stride = std::size_t((width * bits + 31) / 32) * 4;
    const std::size_t table = bits == 8 ? 1024 : 0;
    auto* bi = static_cast<BITMAPINFO*>(MemAlloc(40 + table + stride * std::size_t(height)));
    if (!bi)
        return nullptr;
    BITMAPINFOHEADER& h = bi->bmiHeader;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = std::uint16_t(bits);
    h.biSizeImage = std::uint32_t(stride * std::size_t(height));
    return bi;
}

void FreeDib(BITMAPINFO* dib) { std::free(dib); }

int BitmapToDib(const TBitmap* bitmap, BITMAPINFO* dib)
{
    if (!bitmap || !dib)
        return 0;
    const BITMAPINFOHEADER& h = dib->bmiHeader;
    if (h.biWidth != bitmap->Width() || h.biHeight != bitmap->Height() || h.biBitCount != 24)
        return 0;
    // Mapping for reading leaves the pixels as they are.
    auto* source = const_cast<TBitmap*>(bitmap);
    TBitmapData data;
    if (!source->Map(TMapAccess::Read, data))
        return 0;
    const int width = h.biWidth, height = h.biHeight;
    const std::size_t stride = std::size_t((width * 24 + 31) / 32) * 4;
    std::uint8_t* bits = reinterpret_cast<std::uint8_t*>(dib) + 40;
    for (int y = 0; y < height; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(data.GetScanline(y));
        // The DIB stores the bottom row first: of three rows, row 0 goes to stored row 2.
        std::uint8_t* dst = bits + stride * std::size_t(height - 1 - y);
        if (data.PixelFormat == TPixelFormat::RGBA) {
            for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
        } else if (data.PixelFormat == TPixelFormat::BGRA) {
            for (int x = 0; x < width; ++x, src += 4, dst += 3)
                std::memcpy(dst, src, 3);
        }
    }
    source->Unmap(data);
    return 1;
}

// Runs one engine through a fixed order of settings, histogram, tree, palette and mapping, each
// step working on what the one before left in the engine. On success the caller owns *out and
// releases it with FreeDib.
int QuantizeDib(const BITMAPINFO* source, BITMAPINFO** out, const QuantizeParam* param)
{
    if (!source || !out || !param)
        return QUANTIZE_BAD_ARGUMENT;
    *out = nullptr;
    if (!headerAcceptable(source, 24) || !paramAcceptable(param))
        return QUANTIZE_BAD_ARGUMENT;
    auto* q = new (std::nothrow) MoQuantizerEngine;
    if (!q)
        return QUANTIZE_NO_MEMORY;
    q->SetProgressProc(nullptr);
    q->SetGamma(1.27);
    q->SetLevel(4);
    q->SetWeightY(20);
    q->SetWeightU(20);
    q->SetWeightV(20);
    q->ClearHistogram();
    // The image is a view that does not own its block, so source stays with the caller.
    const MoDibImage image(source);
    q->AddImage(image);
    q->BuildTree(param->colorCount);
    q->MakePalette();
    BITMAPINFO* result = q->MapImage(image, kDitherDivisors[param->ditherLevel]);
    delete q;
    if (!result)
        return QUANTIZE_NO_MEMORY;
    if (!headerAcceptable(result, 8)) {
        FreeDib(result);
        return QUANTIZE_BAD_RESULT;
    }
    *out = result;
    return QUANTIZE_OK;
}

// Converts the bitmap to a temporary 24-bit DIB, since QuantizeDib takes no other depth, and frees
// it whatever the outcome. The sides are checked first, so a null from AllocDib can be reported as
// lack of memory.
int QuantizeBitmap(const TBitmap* bitmap, BITMAPINFO** out, const QuantizeParam* param)
{
    if (!bitmap || !out || !param)
        return QUANTIZE_BAD_ARGUMENT;
    *out = nullptr;
    if (bitmap->Width() < 1 || bitmap->Width() > kQuantizeMaxSide || bitmap->Height() < 1 || bitmap->Height() > kQuantizeMaxSide ||
        !paramAcceptable(param))
        return QUANTIZE_BAD_ARGUMENT;
    BITMAPINFO* dib = AllocDib(bitmap->Width(), bitmap->Height(), 24);
    if (!dib)
        return QUANTIZE_NO_MEMORY;
    BitmapToDib(bitmap, dib);
    const int result = QuantizeDib(dib, out, param);
    FreeDib(dib);
    return result;
}

// ---- the engine behind a handle -------------------------------------------------

QuantizerHandle CreateQuantizer() { return new (std::nothrow) MoQuantizerEngine; }
// The handle is the engine pointer itself. Deleting a null handle does nothing, but the calls
// below dereference it, so they need a live handle from CreateQuantizer.
void DeleteQuantizer(QuantizerHandle q) { delete engine(q); }
void SetProgressProc(QuantizerHandle q, ProgressProc proc) { engine(q)->SetProgressProc(proc); }
void SetGamma(QuantizerHandle q, double gamma) { engine(q)->SetGamma(gamma); }
void SetLevel(QuantizerHandle q, unsigned char level) { engine(q)->SetLevel(level); }
void SetWeightY(QuantizerHandle q, int w) { engine(q)->SetWeightY(w); }
void SetWeightU(QuantizerHandle q, int w) { engine(q)->SetWeightU(w); }
void SetWeightV(QuantizerHandle q, int w) { engine(q)->SetWeightV(w); }
void ClearHistogram(QuantizerHandle q) { engine(q)->ClearHistogram(); }
void AddImage(QuantizerHandle q, const MoDibImage& image) { engine(q)->AddImage(image); }
void BuildTree(QuantizerHandle q, int colors) { engine(q)->BuildTree(colors); }
void MakePalette(QuantizerHandle q) { engine(q)->MakePalette(); }
void SortPalette(QuantizerHandle q, int low, int high, ColorCompare compare)
{
    engine(q)->SortPalette(low, high, compare);
}
BITMAPINFO* MapImage(QuantizerHandle q, const MoDibImage& image, int divisor)
{
    return engine(q)->MapImage(image, divisor);
}
int FindNearest(QuantizerHandle q, const YUV& color) { return engine(q)->FindNearest(color); }
void ClearLookupCache(QuantizerHandle q) { engine(q)->ClearLookupCache(); }

} // namespace MoColorQuantizer
