// ETC1 individual mode: a 4-bit base colour and a codeword per sub-block,
// searched independently, and the exact fit for blocks of few colours.

#include "texture/libqdipvr/etclib2_work.h"

#include <algorithm>
#include <array>

namespace qdipvr {

namespace {

using Memo16 = std::array<int, 16 * 16 * 16>;

// Each base must be in 0..15; red varies slowest.
int& memo_at(Memo16& memo, int r, int g, int b) { return memo[size_t((r * 16 + g) * 16 + b)]; }

// One sub-block's search (steps of the level), through calc for its side.
void search_sub_block(ETC_ENC_WORK* work, COLOR_HG_LIST* list, int* error,
                      int (*calc)(ETC_ENC_WORK*, int, int, int, int*))
{
    // A grey block tries all 16 grey bases whatever the level, so it needs no memo.
    if (work->grey) {
        for (int c = 0; c < 16; ++c)
            calc(work, c, c, c, error);
        return;
    }
    Memo16 memo;
    memo.fill(kEtcUnknown);
    // A separate flag is needed because kEtcUnknown cannot mark an empty cell: calc also returns
    // it once the error has reached 0.
    std::array<bool, 16 * 16 * 16> computed{};
    auto eval = [&](int r, int g, int b) {
        const size_t at = size_t((r * 16 + g) * 16 + b);
        if (!computed[at]) {
            computed[at] = true;
            // calc does more than measure: it also stores an improvement in the trial record and
            // lowers the error. Evaluating a base is therefore all the steps below have to do, and
            // repeated bases cost nothing.
            memo[at] = calc(work, r, g, b, error);
        }
    };
    const int level = work->level;
    set_list_mean(list);
    const int r0 = list->mean.r >> 4, g0 = list->mean.g >> 4, b0 = list->mean.b >> 4;
    eval(r0, g0, b0);
    if (level >= 1)
        for (int dr = -1; dr <= 1; ++dr)
            for (int dg = -1; dg <= 1; ++dg)
                for (int db = -1; db <= 1; ++db)
                    eval(std::clamp(r0 + dr, 0, 15), std::clamp(g0 + dg, 0, 15), std::clamp(b0 + db, 0, 15));
    // Walks up to five steps lighter and darker, moving all channels together and stopping each at
    // 0 or 15.
    if (level >= 2)
        for (int k = 0; k <= 4; ++k) {
            eval(std::min(r0 + 1 + k, 15), std::min(g0 + 1 + k, 15), std::min(b0 + 1 + k, 15));
            eval(std::max(r0 - 1 - k, 0), std::max(g0 - 1 - k, 0), std::max(b0 - 1 - k, 0));
        }
    if (level >= 3)
        for (int i = 0; i < list->n; ++i)
            eval(list->colour[i].r >> 4, list->colour[i].g >> 4, list->colour[i].b >> 4);

    ETC_RGBA4 lo = list->min, hi = list->max;
    set_scan_range16(&lo, &hi, level);
    const int step = level == 15 ? 1 : 2;
    // The centre follows the best base of the coarse scan itself, not the running error, so it is
    // found even when an earlier step already did better.
    int cr = 0, cg = 0, cb = 0, centre_error = kEtcUnknown;
    for (int r = lo.r; r <= hi.r; r += step)
        for (int g = lo.g; g <= hi.g; g += step)
            for (int b = lo.b; b <= hi.b; b += step) {
                eval(r, g, b);
                if (memo_at(memo, r, g, b) < centre_error) {
                    centre_error = memo_at(memo, r, g, b);
                    cr = r, cg = g, cb = b;
                }
            }
    // Step 2 skips every other base, and a radius of 1 fills in those next to the centre. Level 15
    // scans with step 1 and has no gaps to fill.
    if (level <= 14)
        for (int r = std::max(cr - 1, 0); r <= std::min(cr + 1, 15); ++r)
            for (int g = std::max(cg - 1, 0); g <= std::min(cg + 1, 15); ++g)
                for (int b = std::max(cb - 1, 0); b <= std::min(cb + 1, 15); ++b)
                    eval(r, g, b);
}

int calc_indiv(ETC_ENC_WORK* work, const COLOR_HG_LIST* list, int r, int g, int b, int* error, bool second)
{
    // An exact result cannot be improved, so the remaining evaluations of the sub-block end here
    // at once.
    if (*error == 0)
        return kEtcUnknown;
    int errors[8];
    sub_block_errors(work, list, indiv_yuv(r, g, b), errors);
    int smallest = kEtcUnknown;
    for (int t = work->table_lo; t <= work->table_hi; ++t) {
        const int e = errors[t];
        if (e < *error) {
            *error = e;
            UNPACK_ETC_DATA& d = work->trial;
            if (second)
                d.table2 = uint8_t(t), d.R2 = uint8_t(r), d.G2 = uint8_t(g), d.B2 = uint8_t(b);
            else
                d.table1 = uint8_t(t), d.R1 = uint8_t(r), d.G1 = uint8_t(g), d.B1 = uint8_t(b);
        }
        // The base's own smallest error is returned even when it did not beat *error; the coarse
        // scan needs it to choose its centre.
        smallest = std::min(smallest, e);
    }
    return smallest;
}

// Exact individual fit of one list: base and codeword, or false.
bool fit_indiv_list(const ETC_ENC_WORK* work, const COLOR_HG_LIST* list, uint8_t* table, uint8_t* r_out,
                    uint8_t* g_out, uint8_t* b_out)
{
    for (int t = 0; t < 8; ++t) {
        // On grey blocks channel 2, red, stands for all three.
        if (work->grey) {
            for (int c = 0; c < 16; ++c) {
                if (channel_fits(list, 2, expand4(c), t)) {
                    *r_out = *g_out = *b_out = uint8_t(c);
                    *table = uint8_t(t);
                    return true;
                }
            }
            continue;
        }
        bool marks[3][16] = {};  // blue, green, red
        bool every_channel = true;
        for (int ch = 0; ch < 3 && every_channel; ++ch) {
            bool any = false;
            for (int c = 0; c < 16; ++c) {
                marks[ch][c] = channel_fits(list, ch, expand4(c), t);
                any = any || marks[ch][c];
            }
            every_channel = any;
        }
        if (!every_channel)
            continue;
        // The marks show which bases fit each channel alone. The full test is still needed,
        // because a pixel uses one modifier index for all its channels. The first fit wins, and
        // the outputs are written only then.
        for (int r = 0; r < 16; ++r)
            for (int g = 0; g < 16; ++g)
                for (int b = 0; b < 16; ++b)
                    if (marks[2][r] && marks[1][g] && marks[0][b] &&
                        fits_exactly(list, expand4(r), expand4(g), expand4(b), t)) {
                        *r_out = uint8_t(r), *g_out = uint8_t(g), *b_out = uint8_t(b);
                        *table = uint8_t(t);
                        return true;
                    }
    }
    return false;
}

// A cheap test that can rule a list out but not prove a fit: every channel value must be
// reachable, and one and the same codeword must reach them all. Whether a common base exists is
// left to fit_indiv_list.
bool values_reachable(const COLOR_HG_LIST* list)
{
    for (int i = 0; i < list->n; ++i)
        for (int ch = 0; ch < 3; ++ch)
            if (!rev_imap_indiv_flag[channel_of(list->colour[i], ch)])
                return false;
    bool some_t = false;
    for (int t = 0; t < 8 && !some_t; ++t) {
        bool all = true;
        for (int i = 0; i < list->n && all; ++i)
            for (int ch = 0; ch < 3 && all; ++ch)
                all = rev_imap_indiv_tbl[channel_of(list->colour[i], ch)][t] != 0;
        some_t = all;
    }
    return some_t;
}

}  // namespace

// This and the next function fix the list and the half of the record, giving search_sub_block one
// signature for either side.
int calc_indiv_block1(ETC_ENC_WORK* work, int r, int g, int b, int* error1)
{
    return calc_indiv(work, &work->list1, r, g, b, error1, false);
}

int calc_indiv_block2(ETC_ENC_WORK* work, int r, int g, int b, int* error2)
{
    return calc_indiv(work, &work->list2, r, g, b, error2, true);
}

// Replaces 8-bit extremes with 4-bit scan bounds. For 80 and 120 the shifts give 5 and 7, widened
// to 4..8. That holds up to level 5; level 8 adds 6 on each side, clamped to 0..14.
void set_scan_range16(ETC_RGBA4* lo, ETC_RGBA4* hi, int level)
{
    each_channel(lo, hi, [level](uint8_t& l, uint8_t& h) {
        int a = std::max((l >> 4) - 1, 0), b = std::min((h >> 4) + 1, 15);
        if (level >= 5) {
            const int w = 2 * level - 10;
            a = std::max(a - w, 0);
            b = std::min(b + w, 15);
        }
        l = uint8_t(a);
        h = uint8_t(b);
    });
}

int enc_indiv(ETC_ENC_WORK* work, int flip)
{
    if (!work)
        return 0;
    start_trial(work, flip, 0);
    UNPACK_ETC_DATA& d = work->trial;
    // The sub-blocks share no bits for their bases, so each has its own error and is searched
    // alone; the block's error is the sum.
    int error1 = kEtcUnknown, error2 = kEtcUnknown;

    search_sub_block(work, &work->list1, &error1, calc_indiv_block1);
    // The second search would repeat the first, so its result is copied.
    if (same_single_colour(work)) {
        d.table2 = d.table1, d.R2 = d.R1, d.G2 = d.G1, d.B2 = d.B1;
        error2 = error1;
    } else {
        search_sub_block(work, &work->list2, &error2, calc_indiv_block2);
    }
    assign_pixel_index(work);
    if (error1 + error2 < work->best_error) {
        work->best_error = error1 + error2;
        work->best = d;
    }
    return 1;
}

int check_color_indiv_mode(ETC_ENC_WORK* work)
{
    if (!work || work->list1.n > 4 || work->list2.n > 4)
        return 0;
    UNPACK_ETC_DATA& d = work->trial;
    d.diff = 0;
    if (!values_reachable(&work->list1) || !values_reachable(&work->list2))
        return 0;
    // The first half of the record is written before the second list is tried, so a return of 0
    // can leave the trial partly filled.
    return fit_indiv_list(work, &work->list1, &d.table1, &d.R1, &d.G1, &d.B1) &&
                   fit_indiv_list(work, &work->list2, &d.table2, &d.R2, &d.G2, &d.B2)
               ? 1
               : 0;
}

int rev_indiv_mode(ETC_ENC_WORK* work)
{
    // Both bases are stored in full, so unlike differential mode there is no sum to check before
    // decoding.
    return work ? rev_pixels(work) : 0;
}

}  // namespace qdipvr
