// The PVRTC 4 bpp post-pass: per level, refit every block's modulation to
// the source, search better base colours for blocks whose error is high
// (four sub-passes of blocks 8 pixels apart, so a sub-pass runs in parallel
// without locks), and turn empty blocks into punch-through blocks.

#include "texture/libqdipvr/pvrtc_optimizer.h"
#include "texture/libqdipvr/pvrlib_main.h"
#include "texture/libqdipvr/qdicmt.h"

#include "platform/texkit/PvrtcDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace qdipvr {

namespace {


// Copies the top bits into the low ones, so 0 stays 0, 16 becomes 132 and 31 becomes 255; shifting
// right by 3 gives the field back exactly.
int expand5(int v) { return (v << 3) | (v >> 2); }

// A base colour as its fields: opaque R5 G5 B5 (B4 in colour A), or
// translucent A3 R4 G4 B4 (B3 in colour A); fields [R, G, B, alpha].
struct Fields {
    bool opaque;
    int f[4];
};

// Bit 15 selects the opaque layout. Colour A's blue starts one bit higher and is one bit shorter,
// because bit 0 of its half holds the block's punch-through flag. Opaque colours get the fixed
// alpha field 7.
Fields fieldsOf(uint32_t half, bool isB)
{
    if (half & 0x8000)
        return Fields{true, {int(half >> 10 & 31), int(half >> 5 & 31), int(isB ? half & 31 : half >> 1 & 15), 7}};
    return Fields{false, {int(half >> 8 & 15), int(half >> 4 & 15), int(isB ? half & 15 : half >> 1 & 7), int(half >> 12 & 7)}};
}

// Inverse of fieldsOf. Colour A leaves bit 0 clear, and pvr_block_encode_4bpp puts the
// punch-through flag there. The fields must be in range already, since an oversized one would
// spill into its neighbour.
uint32_t halfOf(const Fields& c, bool isB)
{
    if (c.opaque)
        return 0x8000 | uint32_t(c.f[0]) << 10 | uint32_t(c.f[1]) << 5 | uint32_t(isB ? c.f[2] : c.f[2] << 1);
    return uint32_t(c.f[3]) << 12 | uint32_t(c.f[0]) << 8 | uint32_t(c.f[1]) << 4 | uint32_t(isB ? c.f[2] : c.f[2] << 1);
}

// Largest field value per channel.
int fieldTop(const Fields& c, bool isB, int ch)
{
    if (c.opaque)
        return ch == 3 ? 7 : ch == 2 && !isB ? 15 : 31;
    return ch == 3 ? 7 : ch == 2 && !isB ? 7 : 15;
}

// PVR_4BPP_BLOCK: one block unpacked.
struct PVR_4BPP_BLOCK {
    // The two words stay as they were read; later edits touch only the unpacked fields, from which
    // pvr_block_encode_4bpp builds new words.
    uint32_t modulation_word;
    uint32_t colour_word;
    int colour_b_raw, colour_b_opaque, colour_a_raw, colour_a_opaque, punch_through;
    int colour_a[4], colour_b[4];  // R, G, B, alpha as 8-bit values
    uint8_t modulation[16];
};

void expandColour(uint32_t half, bool isB, int* out)
{
    const texkit::pvrtc::Colour c = texkit::pvrtc::unpackColour(half, isB);
    for (int i = 0; i < 3; ++i)
        out[i] = expand5(c.c[i]);
    // Alpha is taken as unpackColour gives it; only red, green and blue are widened from 5 bits.
    out[3] = c.c[3];
}

PVR_4BPP_BLOCK unpackBlock(const uint8_t* p)
{
    PVR_4BPP_BLOCK b{};
    b.modulation_word = read_le32(p);
    b.colour_word = read_le32(p + 4);
    b.colour_b_raw = int(b.colour_word >> 16);
    b.colour_b_opaque = int(b.colour_word >> 31);
    b.colour_a_raw = int(b.colour_word & 0xFFFE);
    b.colour_a_opaque = int(b.colour_word >> 15 & 1);
    b.punch_through = int(b.colour_word & 1);
    expandColour(uint32_t(b.colour_a_raw), false, b.colour_a);
    expandColour(uint32_t(b.colour_b_raw), true, b.colour_b);
    // Pixel k = row * 4 + column owns bits 2k and 2k + 1: row 1, column 2 is k = 6, bits 12 and
    // 13.
    for (int k = 0; k < 16; ++k)
        b.modulation[k] = uint8_t(b.modulation_word >> (2 * k) & 3);
    return b;
}

// Updates the raw halves and the expanded colours together, because the encoder reads the former
// and the interpolation the latter. Modulation and punch-through flag are left alone.
void setColours(PVR_4BPP_BLOCK& b, const Fields& colourB, const Fields& colourA)
{
    b.colour_b_raw = int(halfOf(colourB, true));
    b.colour_a_raw = int(halfOf(colourA, false));
    b.colour_b_opaque = colourB.opaque;
    b.colour_a_opaque = colourA.opaque;
    expandColour(uint32_t(b.colour_a_raw), false, b.colour_a);
    expandColour(uint32_t(b.colour_b_raw), true, b.colour_b);
}

// The decoded colour of a pixel from its interpolated colours.
void decodedColour(const int* a, const int* b, int modulation, bool punch, int* out)
{
    for (int c = 0; c < 4; ++c) {
        switch (modulation) {
        case 0: out[c] = a[c]; break;
        case 3: out[c] = b[c]; break;
        // Indices 1 and 2 take 3/8 and 5/8 of colour B; with punch-through both give the plain
        // average. For a = 80 and b = 160, index 1 gives 110, or 120 with punch-through.
        case 1: out[c] = punch ? (a[c] + b[c]) >> 1 : (5 * a[c] + 3 * b[c]) >> 3; break;
        default: out[c] = punch ? (a[c] + b[c]) >> 1 : (3 * a[c] + 5 * b[c]) >> 3; break;
        }
    }
    // Only alpha is cleared. The averaged red, green and blue remain and still count in
    // pixelError.
    if (punch && modulation == 2)
        out[3] = 0;
}

// Error of a decoded BGRA-ordered source pixel against an R, G, B, A colour.
int pixelError(const uint8_t* source, const int* colour)
{
    const int db = source[0] - colour[2], dg = source[1] - colour[1], dr = source[2] - colour[0],
              da = source[3] - colour[3];
    // Alpha counts double. The largest possible result, 5 * 255 * 255 = 325125, fits an int.
    return db * db + dg * dg + dr * dr + 2 * da * da;
}

struct Context {
    const uint8_t* source;  // BGRA level
    bool flip;
    int width, height, padded_width, padded_height;
    uint8_t* blocks;    // the level's PVR data
    uint8_t* decoded;   // BGRA level
    int optimize_level;
    uint32_t blocksX() const { return uint32_t(padded_width / 4); }
    uint32_t blocksY() const { return uint32_t(padded_height / 4); }
    // Level row of PVR row r.
    int row(int r) const { return flip ? height - 1 - r : r; }
    // The level's rows are packed without padding, so coordinates must pass inLevel before they
    // are used here; blockAt, by contrast, addresses the padded grid.
    const uint8_t* sourceAt(int x, int y) const { return source + (size_t(row(y)) * size_t(width) + size_t(x)) * 4; }
    uint8_t* decodedAt(int x, int y) const { return decoded + (size_t(row(y)) * size_t(width) + size_t(x)) * 4; }
    uint8_t* blockAt(int bx, int by) const
    {
        // Adding the block count before the remainder wraps a neighbour at -1 to the far edge:
        // with 4 columns, -1 gives 3 and 4 gives 0.
        const uint32_t x = uint32_t((bx + int(blocksX())) % int(blocksX()));
        const uint32_t y = uint32_t((by + int(blocksY())) % int(blocksY()));
        return blocks + texkit::pvrtc::twiddleIndex(x, y, blocksX(), blocksY()) * 8;
    }
    // Tests the upper bounds only, so callers must pass non-negative coordinates; Window wraps its
    // positions before asking.
    bool inLevel(int x, int y) const { return x < width && y < height; }
};

using Neighbourhood = std::array<PVR_4BPP_BLOCK, 9>;

// Row by row, with the block itself at n[4]. The entries are copies, so an edit reaches the level
// only through pvr_block_encode_4bpp. On a level two blocks wide the left and right entries are
// the same block, but neither is the centre.
Neighbourhood pvr_load_decode_9block(const Context& ctx, int x, int y)
{
    Neighbourhood n;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            n[size_t(j * 3 + i)] = unpackBlock(ctx.blockAt(x / 4 + i - 1, y / 4 + j - 1));
    return n;
}

// Interpolated base colours at pixel (row, column) of the centre block;
// -2..5 reach into the neighbours.
void pvr_interpolate_base_color(int* outB, int* outA, const Neighbourhood& n, int row, int column)
{
    // A block's colour applies undiluted at its pixel (2, 2), so pixels above or left of that
    // blend with the preceding blocks. Row 2 gives top 1 and u 0, the centre alone; row 1 gives
    // top 0 and u 3, one quarter upper block and three quarters centre.
    const int top = row > 1 ? 1 : 0, left = column > 1 ? 1 : 0;
    const int u = row > 1 ? row - 2 : row + 2, v = column > 1 ? column - 2 : column + 2;
    const int w[4] = {(4 - u) * (4 - v), (4 - u) * v, u * (4 - v), u * v};
    const PVR_4BPP_BLOCK* r[4] = {&n[size_t(top * 3 + left)], &n[size_t(top * 3 + left + 1)],
                                  &n[size_t((top + 1) * 3 + left)], &n[size_t((top + 1) * 3 + left + 1)]};
    for (int c = 0; c < 4; ++c) {
        int sa = 0, sb = 0;
        for (int k = 0; k < 4; ++k) {
            sa += w[k] * (c < 3 ? r[k]->colour_a[c] >> 3 : r[k]->colour_a[c]);
            sb += w[k] * (c < 3 ? r[k]->colour_b[c] >> 3 : r[k]->colour_b[c]);
        }
        if (c < 3) {
            // The weights sum to 16, so sa is a 5-bit value times 16. Keeping the integer steps in
            // this order reproduces expand5 for a flat area: 31 gives 496, 248, 255, and 16 gives
            // 256, 128, 132. Alpha needs only the division by 16.
            outA[c] = (sa / 2) * 33 / 32;
            outB[c] = (sb / 2) * 33 / 32;
        } else {
            outA[c] = sa >> 4;
            outB[c] = sb >> 4;
        }
    }
}

// Writes the modulation word and then the colour word, lowest byte first whatever the host's byte
// order, which is the layout unpackBlock reads.
void pvr_block_encode_4bpp(uint8_t* out, const PVR_4BPP_BLOCK& b)
{
    uint32_t modulation = 0;
    for (int k = 0; k < 16; ++k)
        modulation |= uint32_t(b.modulation[k]) << (2 * k);
    const uint32_t colour = uint32_t(b.colour_b_raw) << 16 | uint32_t(b.colour_a_raw & 0xFFFE) | uint32_t(b.punch_through & 1);
    for (int i = 0; i < 4; ++i) {
        out[i] = uint8_t(modulation >> (8 * i));
        out[4 + i] = uint8_t(colour >> (8 * i));
    }
}

// Calls f(row, column, colour A, colour B) for the centre block's pixels
// that lie in the level, with their interpolated base colours.
template <typename F>
void eachBlockPixel(const Context& ctx, int x, int y, const Neighbourhood& n, F f)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            // Padding pixels have no source or decoded bytes, so skipping them lets the callbacks
            // use sourceAt and decodedAt freely. Their modulation keeps its old value.
            if (!ctx.inLevel(x + column, y + row))
                continue;
            int a[4], b[4];
            pvr_interpolate_base_color(b, a, n, row, column);
            f(row, column, a, b);
        }
}

// Picks the best of the four indices per pixel while the base colours stay fixed. The choice
// depends on the neighbours' colours but not on their modulation, so a loop that changes no
// colours may visit blocks in any order. Returns whether an index changed.
bool pvr_fix_modulation_data(const Context& ctx, int x, int y, Neighbourhood& n)
{
    PVR_4BPP_BLOCK& centre = n[4];
    bool changed = false;
    eachBlockPixel(ctx, x, y, n, [&](int row, int column, const int* a, const int* b) {
        const uint8_t* source = ctx.sourceAt(x + column, y + row);
        int best = 0, smallest = 0, colour[4][4];
        for (int m = 0; m < 4; ++m) {
            decodedColour(a, b, m, centre.punch_through, colour[m]);
            const int e = pixelError(source, colour[m]);
            // The strict comparison lets the lower index win a tie, so where colours A and B are
            // equal and punch-through is off, the index becomes 0.
            if (m == 0 || e < smallest) {
                smallest = e;
                best = m;
            }
        }
        uint8_t& stored = centre.modulation[row * 4 + column];
        if (stored != best) {
            stored = uint8_t(best);
            uint8_t* d = ctx.decodedAt(x + column, y + row);
            // The computed colour is in R, G, B order and the level in B, G, R, hence the swapped
            // subscripts.
            d[0] = uint8_t(colour[best][2]), d[1] = uint8_t(colour[best][1]), d[2] = uint8_t(colour[best][0]);
            d[3] = uint8_t(colour[best][3]);
            changed = true;
        }
    });
    if (changed)
        pvr_block_encode_4bpp(ctx.blockAt(x / 4, y / 4), centre);
    return changed;
}

// Also true for a block lying wholly in the padding, as none of its pixels is tested;
// optimiseBlock skips both kinds. Decoded alpha must be 0 as well, so an empty source block that
// still shows is not skipped.
bool pvr_check_alpha0_block(const Context& ctx, int x, int y)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (ctx.inLevel(x + column, y + row) &&
                (ctx.sourceAt(x + column, y + row)[3] != 0 || ctx.decodedAt(x + column, y + row)[3] != 0))
                return false;
    return true;
}

// Adds the worst pixel to the scaled sum, so one bad pixel is enough to start a search: a single
// opaque pixel off by 8 in one channel gives 64 / 32 + 64 = 66, over the threshold of 64.
double pvr_calc_block_error(const Context& ctx, int x, int y)
{
    double sum = 0, largest = 0;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            if (!ctx.inLevel(x + column, y + row))
                continue;
            const uint8_t* s = ctx.sourceAt(x + column, y + row);
            const uint8_t* d = ctx.decodedAt(x + column, y + row);
            if (s[3] == 0 && d[3] == 0)
                continue;
            // The weight is 1 where both pixels are opaque and falls towards 1/3 as both fade,
            // since colour errors show less there. The alpha term keeps its full factor of 3.
            const double w = (s[3] / 255.0 + d[3] / 255.0 + 1) / 3;
            double t = 3.0 * (d[3] - s[3]) * (d[3] - s[3]);
            for (int c = 0; c < 3; ++c)
                t += w * (d[c] - s[c]) * (d[c] - s[c]);
            sum += t;
            largest = std::max(largest, t);
        }
    return sum / 32 + largest;
}

// The 8 x 8 pixels whose colours the centre block's colours reach, as the
// source and the owning record's mode see them.
class Window {
public:
    // Positions, source pointers and modes do not change during a search, so they are gathered
    // once and error only has to interpolate again. Coordinates wrap around the padded size, and
    // pixels in the padding are dropped.
    Window(const Context& ctx, int x, int y, const Neighbourhood& n)
    {
        for (int row = -2; row < 6; ++row)
            for (int column = -2; column < 6; ++column) {
                const int px = ((x + column) % ctx.padded_width + ctx.padded_width) % ctx.padded_width;
                const int py = ((y + row) % ctx.padded_height + ctx.padded_height) % ctx.padded_height;
                if (!ctx.inLevel(px, py))
                    continue;
                Pixel p{row, column, ctx.sourceAt(px, py), false};
                // Index of the block that holds the pixel, whose mode decides how its modulation
                // decodes: row -1, column 5 gives 0 * 3 + 2 = 2, the upper right neighbour.
                const int owner = (row < 0 ? 0 : row > 3 ? 2 : 1) * 3 + (column < 0 ? 0 : column > 3 ? 2 : 1);
                p.punch = n[size_t(owner)].punch_through != 0;
                pixels_[count_++] = p;
            }
    }

    // Charges each pixel with its best index, not the stored one, so a candidate is judged as if
    // this block and its neighbours were refitted afterwards. The last loop of pvrtc_bin_optimizer
    // does that refit for the neighbours.
    double error(const Neighbourhood& n) const
    {
        double sum = 0;
        for (int i = 0; i < count_; ++i) {
            const Pixel& p = pixels_[size_t(i)];
            int a[4], b[4];
            pvr_interpolate_base_color(b, a, n, p.row, p.column);
            int smallest = 0;
            for (int m = 0; m < 4; ++m) {
                int colour[4];
                decodedColour(a, b, m, p.punch, colour);
                const int e = pixelError(p.source, colour);
                if (m == 0 || e < smallest)
                    smallest = e;
            }
            sum += smallest;
        }
        return sum;
    }

private:
    struct Pixel {
        int row, column;
        const uint8_t* source;
        bool punch;
    };
    std::array<Pixel, 64> pixels_{};
    int count_ = 0;
};

// A colour shifted from the starting one by whole field steps; false when a
// field leaves its range, an opaque alpha would move, or nothing moves.
bool shifted(const Fields& start, bool isB, const int* shift, Fields& out)
{
    // An all-zero shift leaves out untouched, whereas a range failure may leave it partly written.
    // The opaque or translucent mode is copied from start and never changes.
    if (!shift[0] && !shift[1] && !shift[2] && !shift[3])
        return false;
    out = start;
    for (int ch = 0; ch < 4; ++ch) {
        if (start.opaque && ch == 3) {
            if (shift[3])
                return false;
            continue;
        }
        out.f[ch] = start.f[ch] + shift[ch];
        if (out.f[ch] < 0 || out.f[ch] > fieldTop(start, isB, ch))
            return false;
    }
    return true;
}

// Colour B greater than colour A in at least one channel (8-bit values).
bool ordered(const Fields& colourB, const Fields& colourA)
{
    // Compares expanded values, not fields, because the two blues differ in width and the two
    // colours may be in different modes.
    int b[4], a[4];
    expandColour(halfOf(colourB, true), true, b);
    expandColour(halfOf(colourA, false), false, a);
    for (int c = 0; c < 4; ++c)
        if (b[c] > a[c])
            return true;
    return false;
}

struct SearchRanges {
    int single, grey, fine;
};

SearchRanges rangesFor(int level)
{
    // Indexed by level, clamped to 0..5. A single range of 16 already spans a 4-bit field and 32 a
    // 5-bit one. Grey costs (2 * grey + 1)^4 pairs, 625 for 2 but 83521 for 8, so it drives the
    // time at high levels.
    static constexpr SearchRanges kRanges[6] = {{16, 2, 1}, {20, 2, 1}, {20, 4, 1}, {25, 4, 2}, {25, 8, 2}, {32, 8, 2}};
    return kRanges[std::clamp(level, 0, 5)];
}

// Runs greedy stages that share one error measure. Every candidate is shifted from the starting
// colours, not from the best so far, and replaces the kept pair only on a strictly lower error, so
// by that measure the result is never worse than the start.
void pvr_base_color_optimize(const Context& ctx, int x, int y, Neighbourhood& n)
{
    PVR_4BPP_BLOCK& centre = n[4];
    const PVR_4BPP_BLOCK original = centre;
    const Fields startB = fieldsOf(uint32_t(centre.colour_b_raw), true);
    const Fields startA = fieldsOf(uint32_t(centre.colour_a_raw), false);
    const Window window(ctx, x, y, n);
    const SearchRanges range = rangesFor(ctx.optimize_level);

    // centre refers to n[4], so setColours changes the neighbourhood that window.error reads.
    // Afterwards n holds the last candidate tried, which need not be the best.
    auto evaluate = [&](const Fields& b, const Fields& a) {
        setColours(centre, b, a);
        return window.error(n);
    };
    const double e0 = evaluate(startB, startA);

    // 1. Colour B channel by channel; the winners are combined unevaluated.
    int winB[4] = {};
    for (int ch = 0; ch < 4; ++ch) {
        // Every channel starts again from e0 with the other channels at their starting values, so
        // the channels are searched independently.
        double best = e0;
        for (int s = -range.single; s <= range.single; ++s) {
            int shift[4] = {};
            shift[ch] = s;
            Fields b;
            if (!shifted(startB, true, shift, b))
                continue;
            const double e = evaluate(b, startA);
            if (e < best) {
                best = e;
                winB[ch] = s;
            }
        }
    }
    Fields bestB = startB;
    // The return value can be ignored: each winner was in range on its own, an opaque alpha never
    // wins a shift, and if nothing won, bestB simply stays at startB.
    shifted(startB, true, winB, bestB);
    // The gates compare with colour A's starting red, green and alpha and
    // the blue found so far.
    Fields gateA = startA;
    auto gateOpen = [&](const Fields& b) { return ordered(b, gateA); };

    // 2. Colour A channel by channel.
    int winA[4] = {};
    for (int ch = 0; ch < 4; ++ch) {
        double best = e0;
        for (int s = -range.single; s <= range.single; ++s) {
            int shift[4] = {};
            shift[ch] = s;
            Fields a;
            // The gate looks at gateA, not at the candidate, so within this stage its answer can
            // change only after a better blue has been stored.
            if (!shifted(startA, false, shift, a) || !gateOpen(bestB))
                continue;
            const double e = evaluate(bestB, a);
            if (e < best) {
                best = e;
                winA[ch] = s;
                if (ch == 2)
                    gateA.f[2] = a.f[2];
            }
        }
    }
    Fields bestA = startA;
    shifted(startA, false, winA, bestA);
    // The combined winners stay only if together they beat the start: each
    // was judged with the other colour at its start.
    double bestError = e0;
    if (const double combined = evaluate(bestB, bestA); combined < e0) {
        bestError = combined;
    } else {
        bestB = startB;
        bestA = startA;
    }

    // Both colours shifted from their starts, under the gate of the start.
    auto tryPair = [&](const int* shiftB, const int* shiftA) {
        Fields candidateB, candidateA;
        // As shifted rejects an all-zero shift, a pair in which just one colour moves is not tried
        // here; the fine searches cover moves of one colour.
        if (!shifted(startB, true, shiftB, candidateB) || !shifted(startA, false, shiftA, candidateA) ||
            !gateOpen(startB))
            return;
        const double error = evaluate(candidateB, candidateA);
        if (error < bestError) {
            bestError = error;
            bestB = candidateB;
            bestA = candidateA;
        }
    };

    // 3. Joint grey shifts of both colours.
    for (int a = -range.grey; a <= range.grey; ++a)
        for (int b = -range.grey; b <= range.grey; ++b)
            for (int c = -range.grey; c <= range.grey; ++c)
                for (int e = -range.grey; e <= range.grey; ++e) {
                    // One amount moves red, green and blue together and another moves alpha, which
                    // must be 0 for an opaque colour. Colour A's blue has one bit fewer, so the
                    // same step moves it about twice as far.
                    const int shiftB[4] = {a, a, a, b}, shiftA[4] = {c, c, c, e};
                    tryPair(shiftB, shiftA);
                }

    // 4 and 5. Fine searches of B, then of A.
    auto fine = [&](bool searchB) {
        for (int r = -range.fine; r <= range.fine; ++r)
            for (int g = -range.fine; g <= range.fine; ++g)
                for (int b = -range.fine; b <= range.fine; ++b)
                    for (int al = -range.fine; al <= range.fine; ++al) {
                        const int shift[4] = {r, g, b, al};
                        Fields candidate;
                        if (!shifted(searchB ? startB : startA, searchB, shift, candidate))
                            continue;
                        if (!searchB && !gateOpen(bestB))
                            continue;
                        // The error belongs to exactly the pair that would be kept, so bestError
                        // always describes bestB with bestA. B is searched first because the
                        // search of A builds on its result.
                        const double error = searchB ? evaluate(candidate, bestA) : evaluate(bestB, candidate);
                        if (error < bestError) {
                            bestError = error;
                            (searchB ? bestB : bestA) = candidate;
                        }
                    }
    };
    fine(true);
    fine(false);

    // 6. Both colours by one step in every channel.
    if (ctx.optimize_level >= 5)
        for (int i = 0; i < 81 * 81; ++i) {
            // Reads i as eight base-3 digits, the low four for B and the high four for A, with 0,
            // 1, 2 meaning -1, 0, 1. At i = 40 the low digits are all 1, so B would not move and
            // tryPair rejects the pair.
            const int j = i / 81;
            const int shiftB[4] = {i % 3 - 1, i / 3 % 3 - 1, i / 9 % 3 - 1, i / 27 % 3 - 1};
            const int shiftA[4] = {j % 3 - 1, j / 3 % 3 - 1, j / 9 % 3 - 1, j / 27 % 3 - 1};
            tryPair(shiftB, shiftA);
        }

    // 7. Keep the best colours, then refit the modulation.
    centre = original;
    if (halfOf(bestB, true) != halfOf(startB, true) || halfOf(bestA, false) != halfOf(startA, false)) {
        setColours(centre, bestB, bestA);
        // The colours must be written here, because pvr_fix_modulation_data encodes the block only
        // when an index changes.
        pvr_block_encode_4bpp(ctx.blockAt(x / 4, y / 4), centre);
    }
    pvr_fix_modulation_data(ctx, x, y, n);
}

// Measured in the units of pvr_calc_block_error. Sixteen opaque pixels, each off by 5 in one
// channel, score 400 / 32 + 25 = 37.5, so they are searched from level 3 upwards.
int thresholdFor(int level) { return level <= 2 ? 64 : level <= 4 ? 36 : 16; }

void optimiseBlock(const Context& ctx, int x, int y)
{
    if (pvr_check_alpha0_block(ctx, x, y))
        return;
    Neighbourhood n = pvr_load_decode_9block(ctx, x, y);
    if (pvr_calc_block_error(ctx, x, y) >= thresholdFor(ctx.optimize_level))
        pvr_base_color_optimize(ctx, x, y, n);
}

int mp_mtfunc(qdicmt::tag_cmt_work* job, int, int index)
{
    const auto* ctx = static_cast<const Context*>(qdicmt::cmt_func_get_src_buf(job, index));
    const unsigned param = qdicmt::cmt_func_get_param(job, index);
    // x is in the low 16 bits and y in the high 16, so both must stay below 65536; the block at
    // (8, 4) arrives as 0x40008.
    optimiseBlock(*ctx, int(param & 0xFFFF), int(param >> 16));
    return 1;
}

void baseColourPass(const Context& ctx, QDIPVR_PROGRESS_CALLBACK callback, void* user_data)
{
    constexpr int kOrigins[4][2] = {{0, 0}, {0, 4}, {4, 0}, {4, 4}};  // (y0, x0)
    for (int pass = 0; pass < 4; ++pass) {
        const int y0 = kOrigins[pass][0], x0 = kOrigins[pass][1];
        bool done = false;
        // The blocks of the sub-pass that start inside the level. A job is
        // sized by them, so a sub-pass with none (a level narrower than
        // its origin) is empty instead of waiting for blocks never added.
        std::vector<unsigned> params;
        for (int y = y0; y < ctx.height; y += 8)
            for (int x = x0; x < ctx.width; x += 8)
                params.push_back(unsigned(x) | unsigned(y) << 16);
        if (params.empty())
            continue;
        if (qdicmt::cmt_get_num_procs() > 1) {
            qdicmt::tag_cmt_work job;
            if (qdicmt::cmt_initialize(&job, qdicmt::kCmtMaxThreads, int(params.size()))) {
                for (const unsigned param : params)
                    qdicmt::cmt_add_block_param(&job, &ctx, nullptr, param);
                qdicmt::cmt_start(&job, mp_mtfunc);
                // The context is shared by pointer, so it has to outlive this wait. Each sub-pass
                // owns a quarter of the range from 30 to 100: in pass 2, a job progress of 50
                // reports 30 + 35 + 8 = 73.
                while (qdicmt::cmt_end_wait(&job))
                    if (report_progress(callback, user_data,
                                        30 + pass * 70 / 4 + qdicmt::cmt_get_progress(&job) * 70 / 400))
                        break;
                qdicmt::cmt_uninitialize(&job);
                done = true;
            }
        }
        if (!done) {
            // Used with a single processor or when the job could not be set up. The loops run over
            // the padded size, but blocks beyond the level hold no level pixel and optimiseBlock
            // returns from them at once.
            for (int y = y0; y < ctx.padded_height; y += 8)
                for (int x = x0; x < ctx.padded_width; x += 8)
                    optimiseBlock(ctx, x, y);
            if (report_progress(callback, user_data, 30 + pass * 70 / 4))
                return;
        }
    }
}

// Decoded alpha of the pixels of an empty block that lie in the level: when
// any shows, the block becomes punch-through with those pixels transparent.
bool clearEmptyBlock(const Context& ctx, int x, int y, Neighbourhood& n)
{
    PVR_4BPP_BLOCK& centre = n[4];
    bool shows = false;
    // Works from the block's indices and the current base colours, not from the decoded level, so
    // changes made to neighbouring colours are taken into account.
    eachBlockPixel(ctx, x, y, n, [&](int row, int column, const int* a, const int* b) {
        int colour[4];
        decodedColour(a, b, centre.modulation[row * 4 + column], centre.punch_through, colour);
        shows = shows || colour[3] != 0;
    });
    if (!shows)
        return false;
    centre.punch_through = 1;
    eachBlockPixel(ctx, x, y, n, [&](int row, int column, const int* a, const int* b) {
        int colour[4];
        // Index 2 is transparent only in punch-through mode, so the flag and the indices must
        // change together; a leftover 0, 1 or 3 would still show the interpolated alpha.
        centre.modulation[row * 4 + column] = 2;
        decodedColour(a, b, 2, true, colour);
        uint8_t* d = ctx.decodedAt(x + column, y + row);
        d[0] = uint8_t(colour[2]), d[1] = uint8_t(colour[1]), d[2] = uint8_t(colour[0]), d[3] = 0;
    });
    pvr_block_encode_4bpp(ctx.blockAt(x / 4, y / 4), centre);
    return true;
}

// A block with no pixel in the level counts as empty too, so the caller tests inLevel first.
bool sourceEmpty(const Context& ctx, int x, int y)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (ctx.inLevel(x + column, y + row) && ctx.sourceAt(x + column, y + row)[3] != 0)
                return false;
    return true;
}

}  // namespace

int pvrtc_bin_optimizer(const uint8_t* source, int width, int height, uint8_t* pvr, size_t length,
                        uint8_t* decoded, int levels, int optimize_level, QDIPVR_PROGRESS_CALLBACK callback,
                        void* user_data)
{
    // The minimum length keeps the header reads inside the buffer and stops length - 52 from
    // wrapping below.
    if (!source || !pvr || !decoded || length <= 52)
        return 0;
    size_t offset = 0;
    bool flip = false;
    if (read_le32(pvr + 44) == kPVR2Magic && read_le32(pvr) > 51) {
        offset = 52;
        flip = (read_le32(pvr + 16) & 0x10000) != 0;
    } else if (read_le32(pvr) == kPVR3Version) {
        const size_t metadata = read_le32(pvr + 48);
        if (metadata > length - 52)
            return 0;
        offset = 52 + metadata;
        size_t at = 52;
        // An entry is a 12-byte header followed by size bytes. Comparing size with what remains,
        // by subtraction, cannot overflow because at least 12 bytes are left at that point.
        while (offset - at >= 12) {
            const uint32_t fourCC = read_le32(pvr + at), key = read_le32(pvr + at + 4),
                           size = read_le32(pvr + at + 8);
            if (fourCC != kPVR3Version || size > offset - at - 12)
                break;
            // The orientation entry has one byte per axis; the data starts at at + 12, so at + 13
            // is the vertical one.
            if (key == 3 && size == 3)
                flip = pvr[at + 13] != 0;
            at += 12 + size;
        }
    } else {
        return 0;
    }

    for (int level = 0; level < std::max(levels, 1); ++level) {
        // Rounds up to whole blocks with a minimum of 8 pixels, so a side has at least two blocks.
        // A 12 x 6 level becomes 12 x 8 and takes 48 bytes at 4 bits a pixel.
        const int pw = width < 8 ? 8 : (width + 3) / 4 * 4, ph = height < 8 ? 8 : (height + 3) / 4 * 4;
        const size_t bytes = size_t(pw) * size_t(ph) / 2;
        // Levels before this one have already been rewritten in place when this returns 0.
        if (offset + bytes > length)
            return 0;
        // Levels of 2 pixels or an odd side are left as they are.
        if (width <= 2 || height <= 2 || width % 2 || height % 2)
            return 1;
        const Context ctx{source, flip, width, height, pw, ph, pvr + offset, decoded, optimize_level};

        // Fits the indices to the source before baseColourPass measures block errors; no base
        // colour changes here.
        for (int y = 0; y < ph; y += 4)
            for (int x = 0; x < pw; x += 4) {
                Neighbourhood n = pvr_load_decode_9block(ctx, x, y);
                pvr_fix_modulation_data(ctx, x, y, n);
            }
        baseColourPass(ctx, callback, user_data);
        for (int y = 0; y < ph; y += 4)
            for (int x = 0; x < pw; x += 4) {
                // Loaded afresh because the base colour pass may have changed this block and its
                // neighbours, which also shifts the best indices of blocks that were not searched.
                Neighbourhood n = pvr_load_decode_9block(ctx, x, y);
                // A cleared block must skip the refit, which could choose a visible index again if
                // its colour lay closer to the hidden source colour.
                if (optimize_level > 0 && ctx.inLevel(x, y) && sourceEmpty(ctx, x, y) && clearEmptyBlock(ctx, x, y, n))
                    continue;
                pvr_fix_modulation_data(ctx, x, y, n);
            }

        // The pixel levels are packed at their true size, while the block data advances by the
        // padded size.
        source += size_t(width) * size_t(height) * 4;
        decoded += size_t(width) * size_t(height) * 4;
        offset += bytes;
        // Only even sides get this far, so halving is exact: a width of 12 goes to 6 and 3, and
        // the level of 3 ends the loop.
        width /= 2;
        height /= 2;
    }
    return 1;
}

}  // namespace qdipvr
