// ETC1 differential mode: a 5-bit base for sub-block 1, 3-bit differences
// to sub-block 2's base, a codeword per sub-block; and the exact fit.

#include "texture/libqdipvr/etclib2_work.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace qdipvr {

namespace {

// Memo tables of one thread, [R][G][B] of 5-bit bases: the error of each
// codeword and their smallest. A generation stamp per cell stands for the
// refill with "not computed" at every search.
struct DiffMemo {
    // First index 0 is sub-block 1 and 1 is sub-block 2. A cell's other entries count only while
    // its stamp equals generation.
    std::array<uint32_t, 32 * 32 * 32> stamp[2]{};
    std::array<int, 32 * 32 * 32> smallest[2]{};
    // With 32,768 cells a side, the three tables take about 2.5 MiB, which is why the memo lives
    // on the heap and is reused rather than built for each search.
    std::array<std::array<int, 8>, 32 * 32 * 32> errors[2]{};
    // 0 marks a cell never computed, so searches run with 1 and up.
    uint32_t generation = 0;
};

// One memo a thread lets blocks be encoded in parallel without a lock here; it is freed when the
// thread ends.
thread_local std::unique_ptr<DiffMemo> tl_memo;

// Every search on a thread shares this object, so only one DiffSearch may be in use on a thread at
// a time: a second one would move the generation on under the first.
DiffMemo& thread_memo()
{
    if (!tl_memo)
        tl_memo = std::make_unique<DiffMemo>();
    return *tl_memo;
}

// Each base must be in 0..31. For example (1, 2, 3) gives (1 * 32 + 2) * 32 + 3 = 1091.
size_t cell(int r, int g, int b) { return size_t((r * 32 + g) * 32 + b); }

// Both ends are inclusive and in 5-bit units.
struct Range {
    int lo[3], hi[3];  // red, green, blue
};

// Step 4 of committing: the best pair of codewords below the block error.
bool commit_errors(ETC_ENC_WORK* work, const int* e1, const int* e2, int r, int g, int b, int dr, int dg, int db,
                   int* block_error)
{
    // The error is lowered inside the loops, so later pairs compete with the new value, and the
    // record ends up describing the pair whose error is returned. The comparison is strict: on a
    // tie the earlier candidate stays.
    bool committed = false;
    UNPACK_ETC_DATA& d = work->trial;
    for (int t1 = work->table_lo; t1 <= work->table_hi; ++t1)
        for (int t2 = work->table_lo; t2 <= work->table_hi; ++t2)
            if (e1[t1] + e2[t2] < *block_error) {
                *block_error = e1[t1] + e2[t2];
                d.table1 = uint8_t(t1), d.table2 = uint8_t(t2);
                d.R = uint8_t(r), d.G = uint8_t(g), d.B = uint8_t(b);
                // These are the 3-bit codes that index diff_val, not signed differences.
                d.dR = uint8_t(dr), d.dG = uint8_t(dg), d.dB = uint8_t(db);
                committed = true;
                if (*block_error == 0)
                    return true;
            }
    return committed;
}

// One search over a block. The memo supplies errors cheaply, while commit keeps the error member
// and the trial record in step, so the record describes the candidate that the error belongs to.
class DiffSearch {
public:
    explicit DiffSearch(ETC_ENC_WORK* work) : work_(work), memo_(thread_memo())
    {
        // After a wrap, stamps left by searches long past could equal a new generation and pass
        // off another block's errors as current.
        if (++memo_.generation == 0) {  // wrapped: clear the stamps once
            memo_.stamp[0].fill(0);
            memo_.stamp[1].fill(0);
            memo_.generation = 1;
        }
        same_ = same_single_colour(work);
    }

    int memo1(int r, int g, int b) { return memo(0, r, g, b); }
    int memo2(int r, int g, int b) { return memo(1, r, g, b); }

    // Commits a candidate from the memo's per-codeword errors, exactly as
    // calc_diff_block would compute them.
    bool commit(int r, int g, int b, int dr, int dg, int db)
    {
        // No range check is made here: the caller must pass codes that keep the second base in
        // 0..31, or the cell index leaves its table. The two memo calls fill the cells before
        // their errors are read.
        const int r2 = r + diff_val[dr], g2 = g + diff_val[dg], b2 = b + diff_val[db];
        memo(0, r, g, b);
        memo(1, r2, g2, b2);
        return commit_errors(work_, memo_.errors[0][cell(r, g, b)].data(), memo_.errors[1][cell(r2, g2, b2)].data(),
                             r, g, b, dr, dg, db, &error);
    }

    // All difference triples of a sub-block-1 base, optionally limited to a
    // range of sub-block-2 bases. True when some candidate was committed.
    bool triples(int r, int g, int b, const Range* limit)
    {
        // The first base is fixed throughout the loops, so its smallest error is looked up once.
        const int m1 = memo1(r, g, b);
        // The codes each channel allows, in code order.
        const int base[3] = {r, g, b};
        int codes[3][8], count[3] = {};
        for (int ch = 0; ch < 3; ++ch)
            for (int code = 0; code < 8; ++code) {
                // Codes leading outside 0..31 or the limit are dropped here, so the loops below
                // need no check. A base of 30 without a limit keeps the codes that give 26..31,
                // six of the eight.
                const int c = base[ch] + diff_val[code];
                if (c >= 0 && c <= 31 && (!limit || (c >= limit->lo[ch] && c <= limit->hi[ch])))
                    codes[ch][count[ch]++] = code;
            }
        bool committed = false;
        for (int i = 0; i < count[0]; ++i)
            for (int j = 0; j < count[1]; ++j)
                for (int k = 0; k < count[2]; ++k) {
                    const int dr = codes[0][i], dg = codes[1][j], db = codes[2][k];
                    // On a grey block the first base is grey too, so equal codes keep the second
                    // base grey.
                    if (work_->grey && (dr != dg || dg != db))
                        continue;
                    // The two smallest errors add up to the best this pair of bases can do, so
                    // commit runs only when it will improve the result.
                    if (m1 + memo2(r + diff_val[dr], g + diff_val[dg], b + diff_val[db]) < error)
                        committed = commit(r, g, b, dr, dg, db) || committed;
                    // When same_ is set, the first triple that gets this far is the only one
                    // tried.
                    if (same_)
                        return committed;
                }
        return committed;
    }

    // The error of the candidate in the trial record. It is public because enc_diff lets
    // calc_diff_block lower it directly for the first candidate.
    int error = kEtcUnknown;

private:
    int memo(int side, int r, int g, int b)
    {
        const size_t at = cell(r, g, b);
        // A stale stamp means the cell belongs to an earlier block, or to none, and is computed
        // now. The smallest covers only the codewords table_lo..table_hi, the same range
        // commit_errors walks.
        if (memo_.stamp[side][at] != memo_.generation) {
            memo_.stamp[side][at] = memo_.generation;
            int* errors = memo_.errors[side][at].data();
            sub_block_errors(work_, side ? &work_->list2 : &work_->list1, diff_yuv(r, g, b), errors);
            int smallest = kEtcUnknown;
            for (int t = work_->table_lo; t <= work_->table_hi; ++t)
                smallest = std::min(smallest, errors[t]);
            memo_.smallest[side][at] = smallest;
        }
        return memo_.smallest[side][at];
    }

    ETC_ENC_WORK* work_;
    DiffMemo& memo_;
    bool same_ = false;
};

Range scan_range(const COLOR_HG_LIST& list, int level)
{
    // Works on copies, because set_scan_range32 overwrites its arguments with 5-bit bounds and the
    // list's own 8-bit extremes must stay.
    ETC_RGBA4 lo = list.min, hi = list.max;
    set_scan_range32(&lo, &hi, level);
    return Range{{lo.r, lo.g, lo.b}, {hi.r, hi.g, hi.b}};
}

// Sub-block 2 of an exact fit whose sub-block 1 is set in the trial record.
bool fit_second(ETC_ENC_WORK* work)
{
    UNPACK_ETC_DATA& d = work->trial;
    // Channel order here is blue, green, red, as channel_fits takes it, so marks[2] below belongs
    // to red.
    const int base[3] = {d.B, d.G, d.R};  // blue, green, red
    for (int t2 = 0; t2 < 8; ++t2) {
        bool marks[3][8] = {};
        bool every_channel = true;
        for (int ch = 0; ch < 3 && every_channel; ++ch) {
            bool any = false;
            for (int code = 0; code < 8; ++code) {
                const int c = base[ch] + diff_val[code];
                // The range check comes first, so expand5 is not given a base outside 0..31.
                marks[ch][code] = c >= 0 && c <= 31 && channel_fits(&work->list2, ch, expand5(c), t2);
                any = any || marks[ch][code];
            }
            every_channel = any;
        }
        if (!every_channel)
            continue;
        // Channels that fit singly need not fit together, because a pixel has one modifier index
        // for all three. The marks only thin out the triples before the full test, and the first
        // that passes wins.
        for (int dr = 0; dr < 8; ++dr)
            for (int dg = 0; dg < 8; ++dg)
                for (int db = 0; db < 8; ++db)
                    if (marks[2][dr] && marks[1][dg] && marks[0][db] &&
                        fits_exactly(&work->list2, expand5(d.R + diff_val[dr]), expand5(d.G + diff_val[dg]),
                                     expand5(d.B + diff_val[db]), t2)) {
                        d.dR = uint8_t(dr), d.dG = uint8_t(dg), d.dB = uint8_t(db);
                        d.table2 = uint8_t(t2);
                        return true;
                    }
    }
    return false;
}

}  // namespace

int calc_diff_block1(ETC_ENC_WORK* work, int r, int g, int b)
{
    int errors[8];
    sub_block_errors(work, &work->list1, diff_yuv(r, g, b), errors);
    // table_hi is inclusive, hence the + 1 for the end that min_element excludes.
    return *std::min_element(errors + work->table_lo, errors + work->table_hi + 1);
}

// Takes the second sub-block's own 5-bit base, with the difference already added.
int calc_diff_block2(ETC_ENC_WORK* work, int r, int g, int b)
{
    int errors[8];
    sub_block_errors(work, &work->list2, diff_yuv(r, g, b), errors);
    return *std::min_element(errors + work->table_lo, errors + work->table_hi + 1);
}

// Computes the errors afresh instead of through the memo. False leaves the record and the error as
// they were: the error was already 0, the second base fell outside 0..31, or no pair of codewords
// did better.
bool calc_diff_block(ETC_ENC_WORK* work, int r, int g, int b, int dr, int dg, int db, int* block_error)
{
    if (*block_error == 0)
        return false;
    const int r2 = r + diff_val[dr], g2 = g + diff_val[dg], b2 = b + diff_val[db];
    if (r2 < 0 || r2 > 31 || g2 < 0 || g2 > 31 || b2 < 0 || b2 > 31)
        return false;
    int e1[8], e2[8];
    sub_block_errors(work, &work->list1, diff_yuv(r, g, b), e1);
    sub_block_errors(work, &work->list2, diff_yuv(r2, g2, b2), e2);
    return commit_errors(work, e1, e2, r, g, b, dr, dg, db, block_error);
}

// Takes 8-bit extremes and replaces them with 5-bit scan bounds. For 80 and 120 the shifts give 10
// and 15, widened to 9..16. Level 10 keeps that, level 4 narrows it to 11..13, level 11 widens it
// to 3..22, and level 15 scans 0..31.
void set_scan_range32(ETC_RGBA4* lo, ETC_RGBA4* hi, int level)
{
    each_channel(lo, hi, [level](uint8_t& l, uint8_t& h) {
        int a = std::max((l >> 3) - 1, 0), b = std::min((h >> 3) + 1, 31);
        if (level == 15) {
            a = 0, b = 31;
        } else if (level <= 9) {
            // Levels 0 and 1 count as 2. The bounds shrink towards the middle by k tenths, rounded
            // down.
            const int k = std::max(level, 2), mid = (a + b) >> 1;
            a = mid - (mid - a) * k / 10;
            b = mid + (b - mid) * k / 10;
        } else if (level >= 11) {
            const int w = 6 * level - 60;
            a = std::max(a - w, 0);
            b = std::min(b + w, 31);
        }
        l = uint8_t(a);
        h = uint8_t(b);
    });
}

int enc_diff(ETC_ENC_WORK* work, int flip)
{
    if (!work)
        return 0;
    // The trial is started before the search is built, since the search's constructor already
    // examines the work.
    start_trial(work, flip, 1);
    UNPACK_ETC_DATA& d = work->trial;
    DiffSearch search(work);
    const int level = work->level;
    const bool same = same_single_colour(work);

    set_list_mean(&work->list1);
    set_list_mean(&work->list2);
    int m1[3] = {work->list1.mean.r >> 3, work->list1.mean.g >> 3, work->list1.mean.b >> 3};
    int m2[3] = {work->list2.mean.r >> 3, work->list2.mean.g >> 3, work->list2.mean.b >> 3};
    bool out_of_reach = false;
    // A 3-bit difference spans -4..3. If even one channel is outside, all three take the midpoint
    // for both sub-blocks: 10 and 20 become 15 and 15, with difference 0.
    for (int ch = 0; ch < 3; ++ch)
        out_of_reach = out_of_reach || m2[ch] < m1[ch] - 4 || m2[ch] > m1[ch] + 3;
    if (out_of_reach)
        for (int ch = 0; ch < 3; ++ch)
            m1[ch] = m2[ch] = (m1[ch] + m2[ch]) / 2;
    // Masking with 7 turns a signed difference into its code: -3 becomes 5, and 3 stays 3. The
    // step above has brought each difference into reach.
    calc_diff_block(work, m1[0], m1[1], m1[2], (m2[0] - m1[0]) & 7, (m2[1] - m1[1]) & 7, (m2[2] - m1[2]) & 7,
                    &search.error);

    // Tries the 27 bases around the mean, each with every second base its differences can reach.
    if (level >= 4)
        for (int r = m1[0] - 1; r <= m1[0] + 1; ++r)
            for (int g = m1[1] - 1; g <= m1[1] + 1; ++g)
                for (int b = m1[2] - 1; b <= m1[2] + 1; ++b) {
                    if (r < 0 || r > 31 || g < 0 || g > 31 || b < 0 || b > 31)
                        continue;
                    if (work->grey && (r != g || g != b))
                        continue;
                    search.triples(r, g, b, nullptr);
                }

    // Pairs the actual colours of the two sub-blocks. Shifted bytes are already in 0..31, so only
    // the reach of the difference needs checking before commit.
    if (level >= 5)
        for (int i = 0; i < work->list1.n; ++i) {
            const ETC_RGBA4& c1 = work->list1.colour[i];
            const int b1[3] = {c1.r >> 3, c1.g >> 3, c1.b >> 3};
            const int e1 = search.memo1(b1[0], b1[1], b1[2]);
            for (int j = 0; j < work->list2.n; ++j) {
                const ETC_RGBA4& c2 = work->list2.colour[j];
                const int b2[3] = {c2.r >> 3, c2.g >> 3, c2.b >> 3};
                bool reach = true;
                for (int ch = 0; ch < 3; ++ch)
                    reach = reach && b2[ch] >= b1[ch] - 4 && b2[ch] <= b1[ch] + 3;
                if (!reach)
                    continue;
                if (e1 + search.memo2(b2[0], b2[1], b2[2]) < search.error)
                    search.commit(b1[0], b1[1], b1[2], (b2[0] - b1[0]) & 7, (b2[1] - b1[1]) & 7, (b2[2] - b1[2]) & 7);
            }
        }

    Range r1 = scan_range(work->list1, level), r2 = scan_range(work->list2, level);
    // The ranges are cut against each other, the second first, and the first is then cut by the
    // result. With 5..10 and 12..25, the second becomes 12..13 and the first 8..10. A range left
    // empty simply skips the coarse scan.
    for (int ch = 0; ch < 3; ++ch) {
        r2.lo[ch] = std::max(r2.lo[ch], r1.lo[ch] - 4);
        r2.hi[ch] = std::min(r2.hi[ch], r1.hi[ch] + 3);
        r1.lo[ch] = std::max(r1.lo[ch], r2.lo[ch] - 4);
        r1.hi[ch] = std::min(r1.hi[ch], r2.hi[ch] + 3);
    }
    const int step = level == 15 ? 2 : level >= 5 ? 3 : 4;
    int centre[3] = {0, 0, 0};
    for (int r = r1.lo[0]; r <= r1.hi[0]; r += step)
        for (int g = r1.lo[1]; g <= r1.hi[1]; g += step)
            for (int b = r1.lo[2]; b <= r1.hi[2]; b += step) {
                if (work->grey && (r != g || g != b))
                    continue;
                // The centre moves only when this base lowered the error, so it ends on the last
                // coarse base that did.
                if (search.triples(r, g, b, &r2))
                    centre[0] = r, centre[1] = g, centre[2] = b;
            }

    // The radius is one less than the step at every level, so the fine pass covers the bases the
    // coarse grid skipped around the centre.
    const int radius = level == 15 ? 1 : level >= 5 ? 2 : 3;
    for (int r = std::max(centre[0] - radius, 0); r <= std::min(centre[0] + radius, 31); ++r)
        for (int g = std::max(centre[1] - radius, 0); g <= std::min(centre[1] + radius, 31); ++g)
            for (int b = std::max(centre[2] - radius, 0); b <= std::min(centre[2] + radius, 31); ++b) {
                if (work->grey && (r != g || g != b))
                    continue;
                search.triples(r, g, b, &r2);
            }

    // Both halves get the same base and codeword. This must come before the pixel indices are
    // assigned, as they depend on the final record.
    if (same) {
        d.table2 = d.table1;
        d.dR = d.dG = d.dB = 0;
    }
    assign_pixel_index(work);
    // Replaces the best only when strictly better, so on a tie the mode or flip tried earlier
    // stays.
    if (search.error < work->best_error) {
        work->best_error = search.error;
        work->best = d;
    }
    return 1;
}

// Looks for an encoding without any error and returns 1 with bases, differences and codewords in
// the trial record. A codeword offers four modifiers, so a sub-block of more than four colours
// cannot fit. On 0 the record may still have been changed.
int check_color_diff_mode(ETC_ENC_WORK* work)
{
    if (!work || work->list1.n > 4 || work->list2.n > 4)
        return 0;
    UNPACK_ETC_DATA& d = work->trial;
    d.diff = 1;
    const COLOR_HG_LIST &l1 = work->list1, &l2 = work->list2;
    // Table lookups reject hopeless blocks before the costly search: first single channel values,
    // then pairs across the sub-blocks, indexed as first * 256 + second. Values 16 and 24 look at
    // entry 4120.
    for (const COLOR_HG_LIST* list : {&l1, &l2})
        for (int i = 0; i < list->n; ++i)
            for (int ch = 0; ch < 3; ++ch)
                if (!rev_imap_diff_flag[channel_of(list->colour[i], ch)])
                    return 0;
    for (int i = 0; i < l1.n; ++i)
        for (int j = 0; j < l2.n; ++j)
            for (int ch = 0; ch < 3; ++ch)
                if (!rev_imap_diff_pair_flag[channel_of(l1.colour[i], ch) * 256 + channel_of(l2.colour[j], ch)])
                    return 0;

    for (int t1 = 0; t1 < 8; ++t1) {
        bool marks[3][32] = {};
        bool every_channel = true;
        for (int ch = 0; ch < 3 && every_channel; ++ch) {
            bool any = false;
            for (int c = 0; c < 32; ++c) {
                marks[ch][c] = channel_fits(&l1, ch, expand5(c), t1);
                any = any || marks[ch][c];
            }
            every_channel = any;
        }
        if (!every_channel)
            continue;
        // With equal channels, a fit of red is a fit of all three, so one loop over 32 bases
        // replaces the search over 32,768 triples.
        if (work->grey) {
            for (int c = 0; c < 32; ++c) {
                if (!marks[2][c])
                    continue;
                d.R = d.G = d.B = uint8_t(c);
                d.table1 = uint8_t(t1);
                for (int t2 = 0; t2 < 8; ++t2)
                    for (int code = 0; code < 8; ++code) {
                        const int c2 = c + diff_val[code];
                        if (c2 < 0 || c2 > 31 || !channel_fits(&l2, 2, expand5(c2), t2))
                            continue;
                        d.dR = d.dG = d.dB = uint8_t(code);
                        d.table2 = uint8_t(t2);
                        return 1;
                    }
            }
            continue;
        }
        for (int r = 0; r < 32; ++r)
            for (int g = 0; g < 32; ++g)
                for (int b = 0; b < 32; ++b) {
                    if (!marks[2][r] || !marks[1][g] || !marks[0][b] ||
                        !fits_exactly(&l1, expand5(r), expand5(g), expand5(b), t1))
                        continue;
                    d.R = uint8_t(r), d.G = uint8_t(g), d.B = uint8_t(b);
                    d.table1 = uint8_t(t1);
                    // fit_second reads the base just stored in the record. If it fails, the loops
                    // go on and the next candidate overwrites that base.
                    if (fit_second(work))
                        return 1;
                }
    }
    return 0;
}

int rev_diff_mode(ETC_ENC_WORK* work)
{
    if (!work)
        return 0;
    const UNPACK_ETC_DATA& d = work->trial;
    // The record stores differences as codes, so the second base is rebuilt and checked before any
    // pixel is decoded: a base of 30 with a difference of 3 would be 33 and returns 0.
    const int r2 = d.R + diff_val[d.dR], g2 = d.G + diff_val[d.dG], b2 = d.B + diff_val[d.dB];
    if (r2 < 0 || r2 > 31 || g2 < 0 || g2 > 31 || b2 < 0 || b2 > 31)
        return 0;
    return rev_pixels(work);
}

}  // namespace qdipvr
