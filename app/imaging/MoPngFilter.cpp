#include "app/imaging/MoPngFilter.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

enum PngFilter : std::uint8_t { pngNone = 0, pngSub = 1, pngUp = 2, pngAverage = 3, pngPaeth = 4 };

// A residual weighed as a signed byte, so that small steps down cost as
// little as small steps up.
inline unsigned pngWeight(std::uint8_t residual) { return unsigned(std::abs(int(std::int8_t(residual)))); }

// The neighbour (left a, above b or above left c) nearest to a + b - c.
inline std::uint8_t pngPaethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Byte i of a row filtered; a is the byte bpp before (0 in the first
// pixel), c the one above it.
inline std::uint8_t pngResidual(PngFilter filter, std::uint8_t x, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    switch (filter) {
    case pngNone: return x;
    case pngSub: return std::uint8_t(x - a);
    case pngUp: return std::uint8_t(x - b);
    case pngAverage: return std::uint8_t(x - ((a + b) >> 1));
    case pngPaeth: return std::uint8_t(x - pngPaethPredictor(a, b, c));
    }
    return x;
}

// Average is taken only on a row whose residuals weigh at least
// kPngAverageRows a byte each way (grain, gradients, photographs): on the
// rows of drawn shapes over a ground it barely wins, and its residuals,
// spread over more values, pack larger than the others' runs and repeats.
constexpr unsigned kPngAverageRows = 1;
// The filter whose residuals weigh least, and that weight, from the weight
// of each (ties to the first); up, average and paeth only with a row above.
PngFilter pngLightest(const unsigned (&weights)[5], bool above, std::size_t bytes, unsigned& best) {
    PngFilter filter = pngNone;
    best = weights[pngNone];
    for (const PngFilter f : {pngUp, pngSub, pngPaeth})
        if ((above || f == pngSub) && weights[f] < best) best = weights[f], filter = f;
    if (above && weights[pngAverage] < best && best >= kPngAverageRows * bytes)
        best = weights[pngAverage], filter = pngAverage;
    return filter;
}

std::size_t pngFilterPlain(const std::uint8_t* __restrict cur, const std::uint8_t* __restrict prev, std::size_t bytes,
                           std::size_t bpp, std::uint8_t* __restrict out) {
    unsigned weights[5] = {};
    const auto left = [&](std::size_t i) { return i >= bpp ? cur[i - bpp] : std::uint8_t(0); };
    const auto upLeft = [&](std::size_t i) { return prev && i >= bpp ? prev[i - bpp] : std::uint8_t(0); };
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint8_t b = prev ? prev[i] : 0;
        for (const PngFilter f : {pngNone, pngSub, pngUp, pngAverage, pngPaeth})
            weights[f] += pngWeight(pngResidual(f, cur[i], left(i), b, upLeft(i)));
    }
    unsigned best = 0;
    const PngFilter filter = pngLightest(weights, prev != nullptr, bytes, best);
    *out++ = filter;
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        nonzero += (out[i] = pngResidual(filter, cur[i], left(i), prev ? prev[i] : 0, upLeft(i))) != 0;
    return nonzero;
}

#if defined(__x86_64__)
#define MO_AVX2 __attribute__((target("avx2")))

MO_AVX2 inline __m256i atMost(__m256i p, __m256i q) { return _mm256_cmpeq_epi8(_mm256_min_epu8(p, q), p); }

// 32 bytes of a row filtered, from those of the row (x), the pixel before
// (a), above (b) and above before (c).
template <PngFilter F>
MO_AVX2 inline __m256i pngResidual32(__m256i x, __m256i a, __m256i b, __m256i c) {
    if constexpr (F == pngSub) return _mm256_sub_epi8(x, a);
    if constexpr (F == pngUp) return _mm256_sub_epi8(x, b);
    if constexpr (F == pngAverage) {
        const __m256i floor = _mm256_sub_epi8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), _mm256_set1_epi8(1)));
        return _mm256_sub_epi8(x, floor);
    }
    if constexpr (F == pngPaeth) {
        // pa = |b - c|, pb = |a - c|, pc = |a + b - 2c|: the sum of the two
        // where b and a lie on the same side of c, else their difference;
        // saturated at 255, which pa and pb never pass, so every comparison
        // comes out as in full.
        const __m256i pa = _mm256_sub_epi8(_mm256_max_epu8(b, c), _mm256_min_epu8(b, c));
        const __m256i pb = _mm256_sub_epi8(_mm256_max_epu8(a, c), _mm256_min_epu8(a, c));
        const __m256i bUp = _mm256_cmpeq_epi8(_mm256_max_epu8(b, c), b), aUp = _mm256_cmpeq_epi8(_mm256_max_epu8(a, c), a);
        const __m256i same = _mm256_cmpeq_epi8(bUp, aUp);
        const __m256i diff = _mm256_sub_epi8(_mm256_max_epu8(pa, pb), _mm256_min_epu8(pa, pb));
        const __m256i pc = _mm256_blendv_epi8(diff, _mm256_adds_epu8(pa, pb), same);
        const __m256i takeA = _mm256_and_si256(atMost(pa, pb), atMost(pa, pc));
        const __m256i predictor = _mm256_blendv_epi8(_mm256_blendv_epi8(c, b, atMost(pb, pc)), a, takeA);
        return _mm256_sub_epi8(x, predictor);
    }
    return x;
}

MO_AVX2 inline __m256i pngLoad32(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

MO_AVX2 inline __m256i pngWeigh32(__m256i residual) {
    return _mm256_sad_epu8(_mm256_abs_epi8(residual), _mm256_setzero_si256());
}

MO_AVX2 inline unsigned pngSum64(__m256i v) {
    const __m128i s = _mm_add_epi64(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    return unsigned(_mm_cvtsi128_si64(s) + _mm_extract_epi64(s, 1));
}

// The row filtered by F into out; the residuals not zero.
template <PngFilter F>
MO_AVX2 std::size_t pngApply(const std::uint8_t* cur, const std::uint8_t* prev, std::size_t bytes, std::size_t bpp,
                             std::uint8_t* out) {
    std::size_t zeros = 0, i = 0;
    for (; i < bpp; ++i) zeros += (out[i] = pngResidual(F, cur[i], 0, prev[i], 0)) == 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i r = pngResidual32<F>(pngLoad32(cur + i), pngLoad32(cur + i - bpp), pngLoad32(prev + i), pngLoad32(prev + i - bpp));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), r);
        zeros += std::size_t(__builtin_popcount(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(r, _mm256_setzero_si256())))));
    }
    for (; i < bytes; ++i) zeros += (out[i] = pngResidual(F, cur[i], cur[i - bpp], prev[i], prev[i - bpp])) == 0;
    return bytes - zeros;
}

MO_AVX2 std::size_t pngFilterVector(const std::uint8_t* __restrict cur, const std::uint8_t* __restrict prev,
                                    std::size_t bytes, std::size_t bpp, std::uint8_t* __restrict out) {
    unsigned weights[5] = {};
    std::size_t i = 0;
    for (; i < bpp && i < bytes; ++i)
        for (const PngFilter f : {pngNone, pngSub, pngUp, pngAverage, pngPaeth})
            weights[f] += pngWeight(pngResidual(f, cur[i], 0, prev[i], 0));
    __m256i sums[5] = {};
    for (; i + 32 <= bytes; i += 32) {
        const __m256i x = pngLoad32(cur + i), a = pngLoad32(cur + i - bpp), b = pngLoad32(prev + i), c = pngLoad32(prev + i - bpp);
        sums[pngNone] = _mm256_add_epi64(sums[pngNone], pngWeigh32(x));
        sums[pngSub] = _mm256_add_epi64(sums[pngSub], pngWeigh32(pngResidual32<pngSub>(x, a, b, c)));
        sums[pngUp] = _mm256_add_epi64(sums[pngUp], pngWeigh32(pngResidual32<pngUp>(x, a, b, c)));
        sums[pngAverage] = _mm256_add_epi64(sums[pngAverage], pngWeigh32(pngResidual32<pngAverage>(x, a, b, c)));
        sums[pngPaeth] = _mm256_add_epi64(sums[pngPaeth], pngWeigh32(pngResidual32<pngPaeth>(x, a, b, c)));
    }
    for (int f = 0; f < 5; ++f) weights[f] += pngSum64(sums[f]);
    for (; i < bytes; ++i)
        for (const PngFilter f : {pngNone, pngSub, pngUp, pngAverage, pngPaeth})
            weights[f] += pngWeight(pngResidual(f, cur[i], cur[i - bpp], prev[i], prev[i - bpp]));
    unsigned best = 0;
    const PngFilter filter = pngLightest(weights, true, bytes, best);
    *out++ = filter;
    switch (filter) {
    case pngNone: return pngApply<pngNone>(cur, prev, bytes, bpp, out);
    case pngSub: return pngApply<pngSub>(cur, prev, bytes, bpp, out);
    case pngUp: return pngApply<pngUp>(cur, prev, bytes, bpp, out);
    case pngAverage: return pngApply<pngAverage>(cur, prev, bytes, bpp, out);
    case pngPaeth: return pngApply<pngPaeth>(cur, prev, bytes, bpp, out);
    }
    return 0;
}

MO_AVX2 void pngPackVector(const std::uint8_t* rgba, std::size_t width, std::uint8_t* out) {
    // Each lane's four pixels to its first twelve bytes, then the lanes'
    // twelve together.
    const __m256i shuffle = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                                             8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i gather = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    std::size_t x = 0;
    for (; x + 11 <= width; x += 8) {   // 32 bytes stored, 24 of them this row's
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 3 * x),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(px, shuffle), gather));
    }
    for (; x < width; ++x) std::memcpy(out + 3 * x, rgba + 4 * x, 3);
}
#endif

}  // namespace

MoPngFilterCode MoPngFilterCodeHere() {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return MoPngFilterCode::vector;
#endif
    return MoPngFilterCode::plain;
}

std::size_t MoPngFilterRow(const std::uint8_t* cur, const std::uint8_t* prev, std::size_t bytes, std::size_t bpp,
                           std::uint8_t* out, MoPngFilterCode code) {
    // A row that leaves nothing (nothing drawn, or the row above again) is
    // taken at once.
    std::uint8_t any = 0;
    for (std::size_t i = 0; i < bytes; ++i) any |= cur[i];
    const bool again = any != 0 && prev && std::memcmp(cur, prev, bytes) == 0;
    if (any == 0 || again) {
        out[0] = again ? pngUp : pngNone;
        std::memset(out + 1, 0, bytes);
        return 0;
    }
#if defined(__x86_64__)
    if (code == MoPngFilterCode::vector && prev) return pngFilterVector(cur, prev, bytes, bpp, out);
#endif
    (void)code;
    return pngFilterPlain(cur, prev, bytes, bpp, out);
}

void MoPngPackRgb(const std::uint8_t* rgba, std::size_t width, std::uint8_t* out, MoPngFilterCode code) {
#if defined(__x86_64__)
    if (code == MoPngFilterCode::vector) return pngPackVector(rgba, width, out);
#endif
    (void)code;
    for (std::size_t x = 0; x < width; ++x) std::memcpy(out + 3 * x, rgba + 4 * x, 3);
}
