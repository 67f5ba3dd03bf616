// The ETC1 encoder's frame: state, lazily built tables, colour lists,
// packing, pixel indices and the order in which the modes are tried.

#include "texture/libqdipvr/etclib2_work.h"

#include "platform/texkit/EtcDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace qdipvr {

// The column order makes the pixel index readable as two bits: bit 0 picks the larger step, bit 1
// the negative sign. Index 3 of codeword 0 is therefore -8.
const int tcw_tbl[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},     {9, 29, -9, -29},
                           {13, 42, -13, -42},   {18, 60, -18, -60},   {24, 80, -24, -80},
                           {33, 106, -33, -106}, {47, 183, -47, -183}};

uint8_t big_tcw_tbl[256][8][4];
uint8_t rev_imap_indiv_flag[256];
uint8_t rev_imap_indiv_tbl[256][8];
uint8_t rev_imap_diff_flag[256];
uint8_t rev_imap_diff_pair_flag[256 * 256];

namespace {

std::atomic<int> opt_optimize{10};
std::atomic<bool> etclib_init{false};
std::mutex etclib_mutex;

// Each flag guards one build. The other three builders read big_tcw_tbl, so big_tcw_built has to
// be ensured before them.
std::atomic<bool> big_tcw_built{false};
std::atomic<bool> rev_imap_built{false};
std::atomic<bool> indiv_yuv_built{false};
std::atomic<bool> diff_yuv_built{false};
std::unique_ptr<int16_t[]> indiv_yuv_tbl;  // [16][16][16][96]
std::unique_ptr<int16_t[]> diff_yuv_tbl;   // [32][32][32][96]

// Builds a table once: the flag is tested before and after taking the lock
// and set (release) only once the table is complete.
template <typename Build>
void ensure(std::atomic<bool>& built, Build build)
{
    // The acquire load pairs with the release store below: a thread that sees true here also sees
    // the finished table, without taking the lock.
    if (built.load(std::memory_order_acquire))
        return;
    std::lock_guard guard(etclib_mutex);
    // Another thread may have built the table while this one waited. Relaxed is enough because the
    // mutex already orders the two threads.
    if (built.load(std::memory_order_relaxed))
        return;
    build();
    built.store(true, std::memory_order_release);
}

void build_big_tcw()
{
    // Clamping happens here once, so lookups need no range check. With codeword 7, base 250 gives
    // 255 for index 1 (250 + 183) and base 10 gives 0 for index 3 (10 - 183).
    for (int v = 0; v < 256; ++v)
        for (int t = 0; t < 8; ++t)
            for (int k = 0; k < 4; ++k)
                big_tcw_tbl[v][t][k] = uint8_t(std::clamp(v + tcw_tbl[t][k], 0, 255));
}

void build_rev_imap()
{
    uint8_t reach5[32][256] = {};  // values some candidate of an expanded 5-bit base takes
    for (int c = 0; c < 16; ++c)
        for (int t = 0; t < 8; ++t)
            for (int k = 0; k < 4; ++k) {
                const int v = big_tcw_tbl[expand4(c)][t][k];
                rev_imap_indiv_flag[v] = 1;
                // Records which codewords can produce v from some 4-bit base, while the flag above
                // merely says that at least one can.
                rev_imap_indiv_tbl[v][t] = 1;
            }
    for (int c = 0; c < 32; ++c)
        for (int t = 0; t < 8; ++t)
            for (int k = 0; k < 4; ++k) {
                const int v = big_tcw_tbl[expand5(c)][t][k];
                rev_imap_diff_flag[v] = 1;
                reach5[c][v] = 1;
            }
    // d runs over the values of diff_val, so the pair table marks (x, y) when x is reachable in
    // sub-block 1 and y in sub-block 2 from bases a legal delta apart. The order of the pair
    // matters: a delta of -4 exists but +4 does not.
    for (int c = 0; c < 32; ++c)
        for (int d = -4; d <= 3; ++d) {
            // The second base must itself be a 5-bit value, which also keeps reach5[c + d] inside
            // its 32 rows.
            if (c + d < 0 || c + d > 31)
                continue;
            for (int x = 0; x < 256; ++x) {
                if (!reach5[c][x])
                    continue;
                for (int y = 0; y < 256; ++y)
                    if (reach5[c + d][y])
                        rev_imap_diff_pair_flag[x * 256 + y] = 1;
            }
        }
}

// Writes one 96-value record: Y at 0, U at 32, V at 64, each indexed by t * 4 + k. One k moves
// red, green and blue together, as a coded pixel does. The record layout is what
// sub_block_errors_body reads back.
void fill_yuv(int16_t* out, int r8, int g8, int b8)
{
    for (int t = 0; t < 8; ++t)
        for (int k = 0; k < 4; ++k) {
            const int r = big_tcw_tbl[r8][t][k], g = big_tcw_tbl[g8][t][k], b = big_tcw_tbl[b8][t][k];
            // The values fit int16_t: Y peaks at 4064 for white, while U and V stay within -2040
            // to 2040.
            out[t * 4 + k] = int16_t(yuv_y(r, g, b));
            out[32 + t * 4 + k] = int16_t(yuv_u(r, g, b));
            out[64 + t * 4 + k] = int16_t(yuv_v(r, g, b));
        }
}

void build_indiv_yuv()
{
    // 4096 bases of 96 values take 768 KB. The row formula used for filling must match the one in
    // indiv_yuv().
    indiv_yuv_tbl = std::make_unique<int16_t[]>(size_t(16 * 16 * 16) * 96);
    for (int r = 0; r < 16; ++r)
        for (int g = 0; g < 16; ++g)
            for (int b = 0; b < 16; ++b)
                fill_yuv(&indiv_yuv_tbl[size_t((r * 16 + g) * 16 + b) * 96], expand4(r), expand4(g), expand4(b));
}

void build_diff_yuv()
{
    // This table takes 6 MB, which is why etclib2_encode builds it after the cache lookup has
    // missed.
    diff_yuv_tbl = std::make_unique<int16_t[]>(size_t(32 * 32 * 32) * 96);
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b)
                fill_yuv(&diff_yuv_tbl[size_t((r * 32 + g) * 32 + b) * 96], expand5(r), expand5(g), expand5(b));
}

bool same_rgb(const ETC_RGBA4& a, const ETC_RGBA4& b) { return a.b == b.b && a.g == b.g && a.r == b.r; }

bool is_rgb(const ETC_RGBA4& c, int v) { return c.b == v && c.g == v && c.r == v; }

// Row-major pixel indices of each sub-block, by flip.
constexpr int scan_pos[2][2][8] = {{{0, 1, 4, 5, 8, 9, 12, 13}, {2, 3, 6, 7, 10, 11, 14, 15}},
                                   {{0, 1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14, 15}}};

// Grey test and luma weight: busier hues weigh luma more.
void set_luma_weight(ETC_ENC_WORK* work)
{
    // s adds up, over 16 pixels, the mean distance of the channels from the pixel's average.
    // Pixels of (30, 20, 10) give 6 each, 96 in all, so the weight is 1. Pure red gives 113 each,
    // 1808 in all, and the weight keeps the 3 set by the caller.
    bool grey = true;
    int s = 0;
    for (const ETC_RGBA4& p : work->block) {
        grey = grey && p.b == p.g && p.g == p.r;
        const int m = (p.r + p.g + p.b) / 3;
        s += (std::abs(p.r - m) + std::abs(p.g - m) + std::abs(p.b - m)) / 3;
    }
    if (grey) {
        work->grey = 1;
        work->luma_weight = 1;
    } else if (s <= 159) {
        work->luma_weight = 1;
    } else if (s <= 319) {
        work->luma_weight = 2;
    }
}

// Looks for a lossless coding before any search, individual mode first and both flips in each
// mode. After a true return the caller takes work->out as the finished code and does not pack
// work->best, so a rev step may return nonzero only once it has written out.
bool try_exact_fits(ETC_ENC_WORK* work)
{
    struct Attempt {
        int flip;
        int (*check)(ETC_ENC_WORK*);
        int (*rev)(ETC_ENC_WORK*);
    };
    static constexpr Attempt attempts[] = {{0, check_color_indiv_mode, rev_indiv_mode},
                                           {1, check_color_indiv_mode, rev_indiv_mode},
                                           {0, check_color_diff_mode, rev_diff_mode},
                                           {1, check_color_diff_mode, rev_diff_mode}};
    for (const Attempt& attempt : attempts) {
        work->trial.flip = uint8_t(attempt.flip);
        const int n1 = make_colorlist(work->block, attempt.flip, 0, &work->list1);
        const int n2 = make_colorlist(work->block, attempt.flip, 1, &work->list2);
        // A sub-block has one base and one codeword, hence four candidates at most; a fifth
        // distinct colour rules out an exact fit.
        if (n1 > 4 || n2 > 4)
            continue;
        if (attempt.check(work) && attempt.rev(work))
            return true;
    }
    return false;
}

}  // namespace

// Fixed-point conversion that keeps four fraction bits, so luma is about 16 times its 8-bit value;
// the 8 rounds it. The weights of U and V each sum to zero, so a grey has U = V = 0.
int yuv_y(int r, int g, int b) { return (76 * r + 150 * g + 29 * b + 8) >> 4; }
int yuv_u(int r, int g, int b) { return (128 * b - 43 * r - 85 * g) >> 4; }
int yuv_v(int r, int g, int b) { return (128 * r - 107 * g - 21 * b) >> 4; }

// The channels are 4-bit here and 5-bit in diff_yuv, not expanded values, and the table must
// already have been built. The pointer stays owned by the table.
const int16_t* indiv_yuv(int r, int g, int b) { return &indiv_yuv_tbl[size_t((r * 16 + g) * 16 + b) * 96]; }
const int16_t* diff_yuv(int r, int g, int b) { return &diff_yuv_tbl[size_t((r * 32 + g) * 32 + b) * 96]; }

void etclib2_open()
{
    // The flag is tested under the lock, so threads that open at the same moment switch the cache
    // on once.
    std::lock_guard guard(etclib_mutex);
    if (etclib_init.load())
        return;
    same_cache_on();
    etclib_init.store(true);
}

void etclib2_close()
{
    // Closing turns off the cache but keeps the tables and their flags, so a later open does not
    // rebuild them.
    std::lock_guard guard(etclib_mutex);
    if (!etclib_init.load())
        return;
    same_cache_off();
    etclib_init.store(false);
}

void etclib2_set_option(int level) { opt_optimize = std::clamp(level, 0, 15); }

// std::mutex is not recursive: a thread holding this lock must not call etclib2_open,
// etclib2_close or an encode that still has a table to build, as those take the same mutex.
void etclib2_lock() { etclib_mutex.lock(); }
void etclib2_unlock() { etclib_mutex.unlock(); }

// Collects the distinct colours of one sub-block with their pixel counts, ignoring alpha. Eight
// pixels are scanned, so n ends between 1 and 8, the arrays cannot overflow and the counts sum to
// 8. The mean is left zero until set_list_mean runs.
int make_colorlist(const ETC_RGBA4* block, int flip, int sub_block, COLOR_HG_LIST* list)
{
    if (!list)
        return 0;
    *list = COLOR_HG_LIST{};
    for (const int pos : scan_pos[flip ? 1 : 0][sub_block ? 1 : 0]) {
        const ETC_RGBA4& p = block[pos];
        int i = 0;
        while (i < list->n && !same_rgb(list->colour[i], p))
            ++i;
        if (i == list->n) {
            list->colour[i] = ETC_RGBA4{p.b, p.g, p.r, 0};
            ++list->n;
        }
        ++list->count[i];
    }
    if (list->n >= 2) {
        // Colour and count move together, so count[i] keeps belonging to colour[i]. The yuv rows
        // are filled after the swap for the same reason.
        auto swap01 = [list] {
            std::swap(list->colour[0], list->colour[1]);
            std::swap(list->count[0], list->count[1]);
        };
        // Pure white or pure black gives up first place to the second colour, unless that one is
        // the opposite extreme. White then red becomes red then white; white then black stays as
        // it is.
        if (is_rgb(list->colour[0], 255) && !is_rgb(list->colour[1], 0))
            swap01();
        if (is_rgb(list->colour[0], 0) && !is_rgb(list->colour[1], 255))
            swap01();
    }
    // The bounds start inverted so that the first colour sets both of them.
    list->min = ETC_RGBA4{255, 255, 255, 0};
    list->max = ETC_RGBA4{0, 0, 0, 0};
    for (int i = 0; i < list->n; ++i) {
        const ETC_RGBA4& c = list->colour[i];
        list->yuv[i][0] = int16_t(yuv_y(c.r, c.g, c.b));
        list->yuv[i][1] = int16_t(yuv_u(c.r, c.g, c.b));
        list->yuv[i][2] = int16_t(yuv_v(c.r, c.g, c.b));
        list->min = ETC_RGBA4{std::min(list->min.b, c.b), std::min(list->min.g, c.g), std::min(list->min.r, c.r), 0};
        list->max = ETC_RGBA4{std::max(list->max.b, c.b), std::max(list->max.g, c.g), std::max(list->max.r, c.r), 0};
    }
    return list->n;
}

// Dividing by 8 is right because the counts of a list sum to 8; the fraction is dropped. Five
// pixels of 100 and three of 20 give 560 / 8 = 70.
void set_list_mean(COLOR_HG_LIST* list)
{
    int b = 0, g = 0, r = 0;
    for (int i = 0; i < list->n; ++i) {
        b += list->count[i] * list->colour[i].b;
        g += list->count[i] * list->colour[i].g;
        r += list->count[i] * list->colour[i].r;
    }
    list->mean = ETC_RGBA4{uint8_t(b / 8), uint8_t(g / 8), uint8_t(r / 8), 0};
}

namespace {

// The searches spend most of their time here: fixed-length loops over all
// 32 candidates and 8 codewords that the compiler turns into vector code,
// built twice: for AVX2 and for the baseline processor.
[[gnu::always_inline]] inline void sub_block_errors_body(const ETC_ENC_WORK* work, const COLOR_HG_LIST* list,
                                                          const int16_t* yuv, int* errors)
{
    // For each colour and codeword, the cheapest of the four candidates counts, multiplied by the
    // number of pixels with that colour. Handling distinct colours instead of pixels gives the
    // same sum with less work.
    int sum[8] = {};
    const int lw = work->luma_weight;
    for (int i = 0; i < list->n; ++i) {
        const int y = list->yuv[i][0], u = list->yuv[i][1], v = list->yuv[i][2], count = list->count[i];
        int e[32];
        for (int j = 0; j < 32; ++j) {
            // With the weight at most 3, one error stays below 83 million and eight pixels below
            // 664 million, so int holds the sum. A larger weight or more fraction bits in the YUV
            // values would need this checked again.
            const int dy = y - yuv[j], du = u - yuv[32 + j], dv = v - yuv[64 + j];
            e[j] = lw * dy * dy + du * du + dv * dv;
        }
        for (int t = 0; t < 8; ++t) {
            const int a = std::min(e[t * 4], kEtcUnknown), b = e[t * 4 + 1], c = e[t * 4 + 2], d = e[t * 4 + 3];
            sum[t] += count * std::min(std::min(a, b), std::min(c, d));
        }
    }
    for (int t = 0; t < 8; ++t)
        errors[t] = sum[t];
}

// The shared body is inlined here and so compiled with AVX2 instructions; it may run only on a
// processor that has them.
[[gnu::target("avx2")]] void sub_block_errors_avx2(const ETC_ENC_WORK* work, const COLOR_HG_LIST* list,
                                                   const int16_t* yuv, int* errors)
{
    sub_block_errors_body(work, list, yuv, errors);
}

void sub_block_errors_baseline(const ETC_ENC_WORK* work, const COLOR_HG_LIST* list, const int16_t* yuv, int* errors)
{
    sub_block_errors_body(work, list, yuv, errors);
}

}  // namespace

void sub_block_errors(const ETC_ENC_WORK* work, const COLOR_HG_LIST* list, const int16_t* yuv, int* errors)
{
    // A static local is initialised once, even with several threads arriving, so the processor is
    // queried on the first call and later calls just follow the pointer.
    static const auto chosen = __builtin_cpu_supports("avx2") ? sub_block_errors_avx2 : sub_block_errors_baseline;
    chosen(work, list, yuv, errors);
}

void set_table_range(ETC_ENC_WORK* work)
{
    const COLOR_HG_LIST& l = work->list1;
    const int spread = std::max({l.max.b - l.min.b, l.max.g - l.min.g, l.max.r - l.min.r});
    struct Range {
        int below, lo, hi;
    };
    // The first row whose bound exceeds the spread wins: a spread of 100 passes 58 and 84 and
    // takes codewords 2 to 4. The last bound, 256, catches what remains, since a spread is at most
    // 255.
    static constexpr Range ranges[] = {{58, 0, 3}, {84, 1, 3}, {120, 2, 4}, {160, 3, 5}, {212, 4, 6}, {256, 5, 7}};
    // From level 10, the default, the search covers the full set of codewords whatever the spread.
    if (work->level >= 10) {
        work->table_lo = 0;
        work->table_hi = 7;
        return;
    }
    for (const Range& range : ranges)
        if (spread < range.below) {
            work->table_lo = range.lo;
            work->table_hi = range.hi;
            return;
        }
}

void start_trial(ETC_ENC_WORK* work, int flip, int diff)
{
    work->trial = UNPACK_ETC_DATA{};
    work->trial.flip = uint8_t(flip);
    work->trial.diff = uint8_t(diff);
    make_colorlist(work->block, flip, 0, &work->list1);
    make_colorlist(work->block, flip, 1, &work->list2);
    // This comes last because it reads the bounds of list1, which the calls above have just
    // rebuilt.
    set_table_range(work);
}

bool same_single_colour(const ETC_ENC_WORK* work)
{
    const COLOR_HG_LIST &l1 = work->list1, &l2 = work->list2;
    return l1.n == 1 && l2.n == 1 && same_rgb(l1.colour[0], l2.colour[0]);
}

// The rows hold red, green, blue, unlike the blue-first channel numbers of channel_of. In
// differential mode the delta is added before expansion, and the sum must stay within 0 to 31: R =
// 10 with code 5 (-3) gives 7, which expands to 57.
void trial_bases(const UNPACK_ETC_DATA& d, int base[2][3])
{
    if (d.diff) {
        base[0][0] = expand5(d.R), base[0][1] = expand5(d.G), base[0][2] = expand5(d.B);
        base[1][0] = expand5(d.R + diff_val[d.dR]);
        base[1][1] = expand5(d.G + diff_val[d.dG]);
        base[1][2] = expand5(d.B + diff_val[d.dB]);
    } else {
        base[0][0] = expand4(d.R1), base[0][1] = expand4(d.G1), base[0][2] = expand4(d.B1);
        base[1][0] = expand4(d.R2), base[1][1] = expand4(d.G2), base[1][2] = expand4(d.B2);
    }
}

namespace {

// Sets each pixel's index to pick(pixel, its sub-block's 4 candidates),
// which gives -1 when none serves; false at the first such pixel.
template <typename Pick>
bool set_indices(ETC_ENC_WORK* work, Pick pick)
{
    UNPACK_ETC_DATA& d = work->trial;
    int base[2][3];
    trial_bases(d, base);
    // i is a bit position, running down the columns, while block is stored by rows; spos converts.
    // Bit position 1 is pixel 4, the first of the second row. When pick fails, the indices before
    // that pixel have already been overwritten.
    for (int i = 0; i < 16; ++i) {
        const int sub = in_block2(i, d.flip) ? 1 : 0;
        const int t = sub ? d.table2 : d.table1;
        int candidates[4][3];
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c)
                candidates[k][c] = big_tcw_tbl[base[sub][c]][t][k];
        const int k = pick(work->block[spos[i]], candidates);
        if (k < 0)
            return false;
        d.index[i] = uint8_t(k);
    }
    return true;
}

}  // namespace

int rev_pixels(ETC_ENC_WORK* work)
{
    const bool exact = set_indices(work, [](const ETC_RGBA4& p, const int (*candidates)[3]) {
        // Clamping can make candidates equal; the lowest matching index is then used.
        for (int k = 0; k < 4; ++k)
            if (candidates[k][0] == p.r && candidates[k][1] == p.g && candidates[k][2] == p.b)
                return k;
        return -1;
    });
    // Packing waits until each pixel has matched, so out is untouched when this returns 0.
    if (!exact)
        return 0;
    pack_etc_data(&work->trial, work->out);
    return 1;
}

void assign_pixel_index(ETC_ENC_WORK* work)
{
    const int lw = work->luma_weight;
    // Uses the same weighted YUV error as sub_block_errors, so the indices agree with the costs
    // that function reports. The lambda returns 0 to 3, so set_indices cannot fail and its result
    // is ignored.
    set_indices(work, [lw](const ETC_RGBA4& p, const int (*candidates)[3]) {
        const int py = yuv_y(p.r, p.g, p.b), pu = yuv_u(p.r, p.g, p.b), pv = yuv_v(p.r, p.g, p.b);
        int best = 0, best_error = 0;
        for (int k = 0; k < 4; ++k) {
            const int r = candidates[k][0], g = candidates[k][1], b = candidates[k][2];
            const int dy = py - yuv_y(r, g, b), du = pu - yuv_u(r, g, b), dv = pv - yuv_v(r, g, b);
            int e = lw * dy * dy + du * du + dv * dv;
            if (k == 0)
                e = std::min(e, kEtcUnknown);
            // The strict comparison leaves a tie with the lower index.
            if (k == 0 || e < best_error) {
                best = k;
                best_error = e;
            }
        }
        return best;
    });
}

uint8_t channel_of(const ETC_RGBA4& c, int ch) { return ch == 0 ? c.b : ch == 1 ? c.g : c.r; }

// Tests one channel by itself, so it is a cheap filter: a base and codeword that fail here cannot
// pass fits_exactly, but passing proves nothing about the channels together.
bool channel_fits(const COLOR_HG_LIST* list, int ch, int base8, int t)
{
    for (int i = 0; i < list->n; ++i) {
        const uint8_t* candidates = big_tcw_tbl[base8][t];
        const uint8_t v = channel_of(list->colour[i], ch);
        if (candidates[0] != v && candidates[1] != v && candidates[2] != v && candidates[3] != v)
            return false;
    }
    return true;
}

// With bases of 100 and codeword 0 the candidates are 102, 108, 98 and 92. The colour (102, 108,
// 102) passes channel_fits in each channel but fails here, because no single k gives both 102 and
// 108.
bool fits_exactly(const COLOR_HG_LIST* list, int r8, int g8, int b8, int t)
{
    for (int i = 0; i < list->n; ++i) {
        const ETC_RGBA4& c = list->colour[i];
        bool found = false;
        for (int k = 0; k < 4 && !found; ++k)
            found = big_tcw_tbl[r8][t][k] == c.r && big_tcw_tbl[g8][t][k] == c.g && big_tcw_tbl[b8][t][k] == c.b;
        if (!found)
            return false;
    }
    return true;
}

// The fields are joined without masks, so each must already fit its width, or it would spill into
// its neighbour. In differential mode R = 10 with delta code 5 gives 80 | 5 = 85.
void pack_etc_data(const UNPACK_ETC_DATA* d, uint8_t* out)
{
    if (d->diff) {
        out[0] = uint8_t(d->R << 3 | d->dR);
        out[1] = uint8_t(d->G << 3 | d->dG);
        out[2] = uint8_t(d->B << 3 | d->dB);
    } else {
        out[0] = uint8_t(d->R1 << 4 | d->R2);
        out[1] = uint8_t(d->G1 << 4 | d->G2);
        out[2] = uint8_t(d->B1 << 4 | d->B2);
    }
    // Codewords 3 and 5 in differential mode without flip give 96 + 20 + 2 = 118.
    out[3] = uint8_t(d->table1 << 5 | d->table2 << 2 | d->diff << 1 | d->flip);
    // The indices are split into two 16-bit planes, high bits first, each stored with its upper
    // byte first. Index 3 at bit position 9 sets bit 1 of out[4] and bit 1 of out[6].
    unsigned msb = 0, lsb = 0;
    for (int i = 0; i < 16; ++i) {
        msb |= unsigned(d->index[i] >> 1) << i;
        lsb |= unsigned(d->index[i] & 1) << i;
    }
    out[4] = uint8_t(msb >> 8);
    out[5] = uint8_t(msb);
    out[6] = uint8_t(lsb >> 8);
    out[7] = uint8_t(lsb);
}

void etclib2_encode(const ETC_RGBA4* block, uint8_t* out)
{
    if (!block || !out)
        return;
    // A quick test without the lock; etclib2_open tests again under it.
    if (!etclib_init.load())
        etclib2_open();
    // This table must come first, since the reverse maps and both YUV tables are computed from it.
    ensure(big_tcw_built, build_big_tcw);
    ensure(rev_imap_built, build_rev_imap);
    // Read once, so the cache lookup, the search and the stored entry use one level even if the
    // option changes meanwhile.
    const int level = opt_optimize.load();
    if (get_same_cache(block, out, level))
        return;
    ensure(indiv_yuv_built, build_indiv_yuv);
    ensure(diff_yuv_built, build_diff_yuv);

    ETC_ENC_WORK work{};
    std::memcpy(work.block, block, sizeof work.block);
    work.out = out;
    work.best_error = kEtcUnknown;
    work.level = level;
    // The highest weight is the starting value; set_luma_weight lowers it for grey and less
    // saturated blocks and otherwise leaves it.
    work.luma_weight = 3;
    set_luma_weight(&work);

    if (try_exact_fits(&work)) {
        // An exact fit cannot be improved by a higher level, so it is stored under 255, above the
        // 15 that the option allows.
        add_same_cache(block, out, kEtcExactLevel);
        return;
    }
    // The four searches share one work record, and work.best carries the winner through to the
    // packing below.
    enc_indiv(&work, 0);
    enc_indiv(&work, 1);
    enc_diff(&work, 0);
    enc_diff(&work, 1);
    pack_etc_data(&work.best, out);
    add_same_cache(block, out, level);
}

void etclib2_decode(const uint8_t* code, ETC_RGBA4* block)
{
    if (!code || !block)
        return;
    uint8_t rgba[64];
    texkit::etc::decodeColourBlock(code, rgba, false);
    // The decoder writes R, G, B, A bytes while ETC_RGBA4 starts with blue, so red and blue change
    // places.
    for (int i = 0; i < 16; ++i)
        block[i] = ETC_RGBA4{rgba[i * 4 + 2], rgba[i * 4 + 1], rgba[i * 4], 255};
    // Pairs the decoded pixels with the code they came from, as an exact fit, since this code
    // reproduces them without loss.
    add_same_cache(block, code, kEtcExactLevel);
}

}  // namespace qdipvr
