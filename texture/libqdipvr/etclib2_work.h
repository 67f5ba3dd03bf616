#pragma once
// Records, tables and steps shared by the ETC1 encoder's units: the frame
// and cache (etclib2_main, etclib2_cache) and the two mode searches
// (etclib2_indiv, etclib2_diff).

#include "texture/libqdipvr/etclib2.h"

#include <cstdint>

namespace qdipvr {

inline constexpr int kEtcUnknown = 0x30000000;  // an error not yet known
inline constexpr int kEtcExactLevel = 255;        // cache level of exact fits

struct UNPACK_ETC_DATA {
    uint8_t flip, diff;
    uint8_t table1, table2;
    uint8_t R1, G1, B1, R2, G2, B2;  // individual mode, 4-bit
    uint8_t R, G, B;                 // differential mode, 5-bit
    uint8_t dR, dG, dB;              // differential mode, 3-bit codes
    uint8_t index[16];               // per bit position, msb * 2 + lsb
};

struct COLOR_HG_LIST {
    int16_t yuv[8][3];
    ETC_RGBA4 colour[8];
    uint8_t count[8];
    int n;
    ETC_RGBA4 mean;
    ETC_RGBA4 min;
    ETC_RGBA4 max;
};

struct ETC_ENC_WORK {
    ETC_RGBA4 block[16];
    COLOR_HG_LIST list1, list2;
    UNPACK_ETC_DATA trial;
    UNPACK_ETC_DATA best;
    uint8_t* out;
    int best_error;
    int level;
    int table_lo, table_hi;
    int luma_weight;
    int grey;
};

// Row-major pixel index of each bit position (bit i = x * 4 + y).
inline constexpr int spos[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
inline constexpr int diff_val[8] = {0, 1, 2, 3, -4, -3, -2, -1};
extern const int tcw_tbl[8][4];

// Tables built once (see ensure_*): candidate values, and the Y, U, V of
// the 32 (codeword, index) candidates of every 4-bit and 5-bit base.
extern uint8_t big_tcw_tbl[256][8][4];
extern uint8_t rev_imap_indiv_flag[256];
extern uint8_t rev_imap_indiv_tbl[256][8];
extern uint8_t rev_imap_diff_flag[256];
extern uint8_t rev_imap_diff_pair_flag[256 * 256];
const int16_t* indiv_yuv(int r, int g, int b);  // 96 values: 32 Y, 32 U, 32 V
const int16_t* diff_yuv(int r, int g, int b);

int yuv_y(int r, int g, int b);
int yuv_u(int r, int g, int b);
int yuv_v(int r, int g, int b);

inline int expand4(int c) { return c * 17; }
inline int expand5(int c) { return (c << 3) | (c >> 2); }

// True when bit position i lies in sub-block 2 under the flip.
inline bool in_block2(int i, int flip) { return flip ? (i & 2) != 0 : i >= 8; }

int make_colorlist(const ETC_RGBA4* block, int flip, int sub_block, COLOR_HG_LIST* list);
void pack_etc_data(const UNPACK_ETC_DATA* data, uint8_t* out);
// Per-channel count-weighted mean of a list, stored in its mean.
void set_list_mean(COLOR_HG_LIST* list);
// Sub-block errors of a base's candidates (Y, U, V table) for each of the
// 8 codewords, into errors[t]; the searches read table lo..hi of them.
void sub_block_errors(const ETC_ENC_WORK* work, const COLOR_HG_LIST* list, const int16_t* yuv, int* errors);
// Codeword range from list 1's spread and the level.
void set_table_range(ETC_ENC_WORK* work);
// A search's start: an empty trial record of the mode and flip, both colour
// lists rebuilt, the codeword range set.
void start_trial(ETC_ENC_WORK* work, int flip, int diff);
// Both lists hold exactly one colour, the same one.
bool same_single_colour(const ETC_ENC_WORK* work);
// Applies f to the blue, green and red bounds of a scan range.
template <typename F>
void each_channel(ETC_RGBA4* lo, ETC_RGBA4* hi, F f)
{
    f(lo->b, hi->b);
    f(lo->g, hi->g);
    f(lo->r, hi->r);
}
// The 16 pixel indices of the trial record.
void assign_pixel_index(ETC_ENC_WORK* work);
// Expanded base colours of the trial record's sub-blocks.
void trial_bases(const UNPACK_ETC_DATA& d, int base[2][3]);
// The exact pixel pass: every pixel equal to a candidate of its sub-block
// sets its index and the trial record is packed into out (1), else 0.
int rev_pixels(ETC_ENC_WORK* work);

// Exact-fit helpers. Channels are numbered blue 0, green 1, red 2.
uint8_t channel_of(const ETC_RGBA4& c, int ch);
// Every listed colour's value of the channel is a candidate value of the
// expanded base with codeword t.
bool channel_fits(const COLOR_HG_LIST* list, int ch, int base8, int t);
// Every listed colour equals one candidate (one k for all three channels).
bool fits_exactly(const COLOR_HG_LIST* list, int r8, int g8, int b8, int t);

void same_cache_on();
void same_cache_off();
void add_same_cache(const ETC_RGBA4* block, const uint8_t* code, int level);
int get_same_cache(const ETC_RGBA4* block, uint8_t* code, int level);

int enc_indiv(ETC_ENC_WORK* work, int flip);
int calc_indiv_block1(ETC_ENC_WORK* work, int r, int g, int b, int* error1);
int calc_indiv_block2(ETC_ENC_WORK* work, int r, int g, int b, int* error2);
void set_scan_range16(ETC_RGBA4* lo, ETC_RGBA4* hi, int level);
int check_color_indiv_mode(ETC_ENC_WORK* work);
int rev_indiv_mode(ETC_ENC_WORK* work);

int enc_diff(ETC_ENC_WORK* work, int flip);
int calc_diff_block1(ETC_ENC_WORK* work, int r, int g, int b);
int calc_diff_block2(ETC_ENC_WORK* work, int r, int g, int b);
bool calc_diff_block(ETC_ENC_WORK* work, int r, int g, int b, int dr, int dg, int db, int* block_error);
void set_scan_range32(ETC_RGBA4* lo, ETC_RGBA4* hi, int level);
int check_color_diff_mode(ETC_ENC_WORK* work);
int rev_diff_mode(ETC_ENC_WORK* work);

}  // namespace qdipvr
