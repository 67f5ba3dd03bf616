// BMP format decoder: Windows and OS/2 layouts, bitmap arrays, every depth,
// run-length, bit-field and R565 encodings.
#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_bmp {

// Decodes one bitmap in two stages: a mode 0 call parses the header and creates the context, and a
// later call with a positive mode parses the header again and then loads palette, masks and
// pixels. The header parser fills a shared BmpContext, and decode picks a row loader from its bit
// depth and compression. Each loader builds one row at a time in the decoder's line buffer, and
// put_bmp_line hands it on under its picture row number. Alpha is gathered along the way and
// judged only at the end, when decideAlpha keeps or drops it.
constexpr std::uint32_t kCompressionR565 = 0x35363552; // "R565"

// Holds what the header said plus the caller's alpha settings. _load_info resets most header
// fields on each parse but leaves keep_alpha and the two policies alone, so settings made after
// the mode 0 call still hold when decode parses the header again.
struct BmpContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    std::uint32_t bits_offset = 0;
    int width = 0, height = 0, bits = 0;
    std::uint32_t compression = 0;
    // Set for the 12-byte header only; it changes how the palette is read and makes indexed alpha
    // policy 2 drop the alpha.
    bool core_palette = false;
    std::uint32_t colors_used = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    bool top_down = false;
    // Tells get_rgb_mask that the masks were already read inside the header and must not be read
    // again from the stream.
    bool masks_from_header = false;
    bool keep_alpha = false;
    // For both policies, 0 drops alpha, 1 keeps it (for true colour only if the pixel format has
    // alpha bits), and 2 decides from the data.
    int indexed_alpha_policy = 2;
    int truecolor_alpha_policy = 2;
};

namespace {

std::uint32_t u32(QDIDECODER_IMPL* d) { return std::uint32_t(get_long(d)); }

void skip(QDIDECODER_IMPL* d, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        get_byte(d);
}

// Consumes two bytes and returns 1 for a plain bitmap, 2 for a bitmap array and 0 for anything
// else. The read position has moved on even when the result is 0.
int bmp_id_check(BmpContext& ctx)
{
    const int a = get_byte(ctx.decoder);
    const int b = get_byte(ctx.decoder);
    if (a == 'B' && b == 'M')
        return 1;
    if (a == 'B' && b == 'A')
        return 2;
    return 0;
}

void set_width(BmpContext& ctx, std::int64_t value)
{
    if (value < 1 || value > 12800)
        error_abort(QDIERR_SIZE);
    ctx.width = int(value);
}

// A negative height marks rows stored from the top down. Because the value is 64-bit, negating the
// lowest 32-bit integer cannot overflow; the range check then rejects it.
void set_height(BmpContext& ctx, std::int64_t value)
{
    if (value < 0) {
        ctx.top_down = true;
        value = -value;
    }
    if (value < 1 || value > 12800)
        error_abort(QDIERR_SIZE);
    ctx.height = int(value);
}

void set_bits(BmpContext& ctx, int value)
{
    switch (value) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: ctx.bits = value; break;
    default: error_abort(QDIERR_INVALID);
    }
}

// Parses the info header, whose leading size field selects the layout. Everything a header might
// leave out is cleared first, since the same context goes through here once per parse and old
// values would otherwise leak in.
void _load_info(BmpContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    ctx.compression = 0;
    ctx.colors_used = 0;
    std::fill(std::begin(ctx.masks), std::end(ctx.masks), 0u);
    ctx.masks_from_header = false;
    ctx.core_palette = false;
    ctx.top_down = false;
    const std::uint32_t size = u32(d);
    if (size == 12) {
        const int w = get_word(d);
        const int h = get_word(d);
        vcheck(1, w, 12800);
        vcheck(1, h, 12800);
        set_width(ctx, w);
        set_height(ctx, h);
        // The plane count is read here, with 1 as both bounds, so no other value is accepted.
        vcheck(1, get_word(d), 1);
        set_bits(ctx, get_word(d));
        ctx.core_palette = true;
    } else if (size == 16 || size == 36 || size >= 40) {
        set_width(ctx, std::int32_t(u32(d)));
        set_height(ctx, std::int32_t(u32(d)));
        vcheck(1, get_word(d), 1);
        set_bits(ctx, get_word(d));
        // Sizes add up field by field: a 16-byte header ends after the bit count, these five
        // fields bring it to 36, and the next one to 40.
        if (size >= 36) {
            ctx.compression = u32(d);
            u32(d); // image size
            u32(d); // resolutions
            u32(d);
            ctx.colors_used = u32(d);
        }
        if (size >= 40) {
            u32(d); // colours important
            // Four masks take 16 bytes, so 56 bytes have been consumed by the end of the loop. A
            // 108-byte header then skips 52 more, which leaves the stream exactly at the end of
            // the header.
            if (size == 56 || size == 108 || size == 124) {
                for (auto& m : ctx.masks)
                    m = u32(d);
                ctx.masks_from_header = true;
                skip(d, size - 56);
            } else {
                skip(d, size - 40);
            }
        }
    } else {
        error_abort(QDIERR_INVALID);
    }
    // The count is an unsigned file value, so it is capped to the largest int before the
    // conversion to keep it from turning negative.
    const int colors = int(std::min<std::uint32_t>(ctx.colors_used, 0x7FFFFFFF));
    // Uncompressed 16-bit pixels carry five bits per colour, so they are announced as depth 15;
    // other 16-bit encodings stay at 16.
    if (ctx.bits == 16 && ctx.compression == 0)
        set_size(d, ctx.width, ctx.height, 15, 0);
    else
        set_size(d, ctx.width, ctx.height, ctx.bits, colors);
}

// Finds the signature, follows a bitmap array if there is one, then reads the file header and info
// header. On return the stream stands just past the info header, where decode expects the palette
// or the masks.
void load_header(BmpContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    set_byte_order(d, false);
    int id = 0;
    // The signature is tried at three start offsets in turn, and the first match wins.
    for (const std::uint32_t offset : {0u, 64u, 128u}) {
        rdpos_set_skip(d, offset);
        if ((id = bmp_id_check(ctx)) != 0)
            break;
    }
    if (id == 0)
        error_abort(QDIERR_INVALID);
    if (id == 2) {
        // OS/2 bitmap array: follow it to its last entry. Each entry must lie
        // further on, so a looping chain cannot hold the decoder forever.
        std::uint32_t here = 0;
        for (;;) {
            if (u32(d) != 40)
                error_abort(QDIERR_INVALID);
            const std::uint32_t next = u32(d);
            if (next == 0)
                break;
            if (next <= here)
                error_abort(QDIERR_INVALID);
            here = next;
            rdpos_set(d, next);
            if (bmp_id_check(ctx) != 2)
                error_abort(QDIERR_INVALID);
        }
        // The last array entry still has two words to pass before the ordinary bitmap signature
        // that must follow.
        get_word(d);
        get_word(d);
        if (bmp_id_check(ctx) != 1)
            error_abort(QDIERR_INVALID);
    }
    u32(d);     // file size
    get_word(d); // reserved
    get_word(d);
    ctx.bits_offset = u32(d);
    _load_info(ctx);
    init_rgb(d, 8);
}

// Rows are padded to a multiple of 4 bytes. For 5 bytes, 4 - 1 gives 3 to skip; for 8 bytes, 4 - 0
// gives 4, which the outer remainder turns into 0.
void skip_pad(BmpContext& ctx, std::uint32_t count) { skip(ctx.decoder, (4 - count % 4) % 4); }
void skip_odd(BmpContext& ctx, std::uint32_t count) { skip(ctx.decoder, count & 1); }

// Maps a row's place in the file to its place in the picture. With height 10 and bottom-up
// storage, file row 0 is picture row 9. Pixel and alpha rows both go through this, so they stay
// aligned.
int pictureRow(const BmpContext& ctx, int fileRow) { return ctx.top_down ? fileRow : ctx.height - 1 - fileRow; }

void put_bmp_line(BmpContext& ctx, int fileRow)
{
    put_line(ctx.decoder, pictureRow(ctx, fileRow));
    qdimg::do_progress(ctx.decoder, std::uint32_t(fileRow), std::uint32_t(ctx.height));
}

// Reads one row of file bytes into a buffer that the caller reuses between rows, then steps over
// the padding. A short read aborts the decode instead of leaving stale bytes in the row.
void readRow(BmpContext& ctx, std::vector<std::uint8_t>& buf, std::uint32_t bytes)
{
    buf.resize(bytes);
    if (get_read(ctx.decoder, buf.data(), bytes) != int(bytes))
        error_abort(QDIERR_READ);
    skip_pad(ctx, bytes);
}

// Uncompressed 1, 2 and 4 bits: pixels packed most significant first.
void load_packed(BmpContext& ctx, int bitsPerPixel)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    // Rounds up to whole bytes: 13 pixels at 1 bit give (13 + 7) / 8 = 2 bytes, before padding.
    const std::uint32_t bytes = (std::uint32_t(ctx.width) * bitsPerPixel + 7) / 8;
    std::vector<std::uint8_t> buf;
    const int perByte = 8 / bitsPerPixel;
    const int mask = (1 << bitsPerPixel) - 1;
    for (int y = 0; y < ctx.height; ++y) {
        readRow(ctx, buf, bytes);
        for (int x = 0; x < ctx.width; ++x) {
            // For 4 bits, x = 0 gives shift 4 (the high nibble) and x = 1 gives shift 0 (the low
            // nibble).
            const int shift = 8 - bitsPerPixel * (x % perByte + 1);
            d->line[x] = std::uint8_t((buf[std::size_t(x / perByte)] >> shift) & mask);
        }
        put_bmp_line(ctx, y);
    }
}

enum class Rle { Bits8, Bits4, Bits1 };

// Zeroes the line from x to its end, so pixels that the stream left out become index 0 and do not
// show the previous row. Nothing happens when the row is already full.
void fillRest(QDIDECODER_IMPL* d, int x)
{
    if (x < d->width)
        std::memset(d->line + x, 0, std::size_t(d->width - x));
}

// Runs the byte-code interpreter for all three run-length kinds. Throughout, x stays between 0 and
// width, and the line buffer is valid for the current row up to x; fillRest completes the
// remainder before a row is emitted. A non-zero first byte is a run length, while zero introduces
// an escape code.
void load_rle(BmpContext& ctx, Rle kind)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const int width = ctx.width;
    int x = 0;
    int y = 0;
    fillRest(d, 0);
    // Writes count pixels taken alternately from the high and low half of v. For 1-bit data each
    // half supplies only its lowest bit, so 0x10 yields 1, 0, 1, 0 and so on. Pixels beyond the
    // right edge are counted but not stored, and x is pulled back to width afterwards.
    auto putNibbles = [&](int v, int count) {
        for (int i = 0; i < count; ++i, ++x) {
            if (x >= width)
                continue;
            if (kind == Rle::Bits1)
                d->line[x] = std::uint8_t(i % 2 == 0 ? (v >> 4) & 1 : v & 1);
            else
                d->line[x] = std::uint8_t(i % 2 == 0 ? v >> 4 : v & 15);
        }
        x = std::min(x, width);
    };
    for (;;) {
        const int n = get_byte(d);
        if (n != 0) {
            const int v = get_byte(d);
            if (kind == Rle::Bits8) {
                // Clipping the run to the space left keeps x from passing width; a run on a full
                // row becomes a count of 0.
                const int count = std::min(n, width - x);
                put_nbyte(d, x, count, v);
                x += count;
            } else {
                putNibbles(v, n);
            }
            continue;
        }
        const int e = get_byte(d);
        // Ends the row. The line buffer is not cleared for the next one, because every pixel below
        // x gets written and fillRest covers the rest.
        if (e == 0) {
            fillRest(d, x);
            put_bmp_line(ctx, y);
            x = 0;
            if (++y >= ctx.height)
                return;
        } else if (e == 1 && kind != Rle::Bits1) {
            fillRest(d, x);
            put_bmp_line(ctx, y);
            return;
        } else if (e == 2 && kind != Rle::Bits1) {
            const int dx = std::min(get_byte(d), width - x);
            put_nbyte(d, x, dx, 0);
            x += dx;
            const int dy = get_byte(d);
            // For 8 bits a jump may run past the last row, which ends the decode below. For 4 bits
            // it stops at the last row, which stays open for further codes.
            const int limit = kind == Rle::Bits8 ? ctx.height : ctx.height - 1;
            for (int i = 0; i < dy && y < limit; ++i) {
                fillRest(d, x);
                put_bmp_line(ctx, y);
                ++y;
                // The new row starts at column x, so the pixels to its left must be cleared to
                // keep the buffer valid up to x.
                if (y < ctx.height)
                    std::memset(d->line, 0, std::size_t(x));
            }
            if (kind == Rle::Bits8 && y >= ctx.height)
                return;
        } else if (kind == Rle::Bits8) {
            // All e literal bytes are consumed even when the row is full; stopping early would
            // make the next code start in the middle of the literals.
            for (int i = 0; i < e; ++i) {
                const int v = get_byte(d);
                if (x < width)
                    d->line[x++] = std::uint8_t(v);
            }
            skip_odd(ctx, std::uint32_t(e));
        } else {
            // Each byte holds two pixels. With e = 5 there are 3 bytes, giving 2, 2 and 1 pixels,
            // and one more byte is skipped to reach an even count.
            const int bytes = (e + 1) / 2;
            int left = e;
            for (int i = 0; i < bytes; ++i, left -= 2)
                putNibbles(get_byte(d), std::min(left, 2));
            skip_odd(ctx, std::uint32_t(bytes));
        }
    }
}

// Gives the left shift that brings the mask's highest bit to bit 31. The zero mask is handled
// apart, because countl_zero would return 32.
int sh_calc(std::uint32_t mask) { return mask == 0 ? 0 : std::countl_zero(mask); }

// Extracts a field into the top of a byte. For mask 0x7C00 the shift is 17, so a full field
// becomes 0xF8000000 and then 0xF8. Fields under 8 bits leave zeros at the bottom, and wider ones
// lose their low bits.
std::uint8_t channel(std::uint32_t value, std::uint32_t mask)
{
    return std::uint8_t((std::uint64_t(value & mask) << sh_calc(mask)) >> 24);
}

// Widens a left-aligned field to the full 0 to 255 range by repeating its upper bits below. With a
// 5-bit mask, 0xF8 becomes 0xF8 | 0x07 = 255. The loaders use it for alpha only, so full opacity
// really reaches 255.
std::uint8_t normalize_8bit(std::uint8_t a, std::uint32_t mask)
{
    std::uint32_t t;
    switch (mask) {
    case 0: return 0;
    case 0x00FF: case 0xFF00: case 0xFF0000: case 0xFF000000: return a;
    case 0x07E0: t = 0xFC; break;
    case 0x001F: case 0x003E: case 0xF800: case 0x7C00: t = 0xF8; break;
    case 0x8000: t = 0x80; break;
    default: t = ((std::uint64_t(mask) << sh_calc(mask)) >> 24) & 0xFF; break;
    }
    switch (t) {
    case 0xFF: return a;
    case 0x80: return (a & 0x80) ? 255 : 0;
    case 0xF0: return std::uint8_t(a | (a >> 4));
    case 0xF8: return std::uint8_t(a | (a >> 5));
    case 0xFC: return std::uint8_t(a | (a >> 6));
    default: break;
    }
    const int w = std::popcount(t);
    if (w == 0)
        return a;
    std::uint32_t out = a;
    // Repeats the field until the byte is full. A 3-bit 0xA0 gains 0x14 and then 0x02, giving
    // 0xB6.
    for (int s = w; s < 8; s += w)
        out |= std::uint32_t(a) >> s;
    return std::uint8_t(out);
}

void storeTrueColour(QDIDECODER_IMPL* d, int x, std::uint8_t b, std::uint8_t g, std::uint8_t r)
{
    d->line[x * 3] = b;
    d->line[x * 3 + 1] = g;
    d->line[x * 3 + 2] = r;
}

void load_image16(BmpContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    if (ctx.compression != 0 && ctx.compression != 3 && ctx.compression != kCompressionR565)
        error_abort(QDIERR_INVALID);
    std::uint32_t m[4];
    // A pixel has only 16 bits here, so mask bits above them are dropped before the shifts are
    // worked out.
    for (int i = 0; i < 4; ++i)
        m[i] = ctx.masks[i] & 0xFFFF;
    // When bit-field data comes with no masks at all, the 5-5-5 layout is assumed, without alpha.
    if (ctx.compression == 3 && !m[0] && !m[1] && !m[2] && !m[3]) {
        m[0] = 0x7C00;
        m[1] = 0x03E0;
        m[2] = 0x001F;
    }
    std::vector<std::uint8_t> buf;
    for (int y = 0; y < ctx.height; ++y) {
        readRow(ctx, buf, std::uint32_t(ctx.width) * 2);
        // The alpha row may be null, so each write is guarded. It is fetched by picture row, to
        // match where put_bmp_line places the colours.
        std::uint8_t* alpha = alpha_y_adr(d, pictureRow(ctx, y));
        for (int x = 0; x < ctx.width; ++x) {
            const std::uint32_t v = buf[std::size_t(2 * x)] | (std::uint32_t(buf[std::size_t(2 * x + 1)]) << 8);
            if (ctx.compression == 0) {
                storeTrueColour(d, x, std::uint8_t((v << 3) & 0xF8), std::uint8_t((v >> 2) & 0xF8),
                                std::uint8_t((v >> 7) & 0xF8));
                // The top bit, unused by the three 5-bit colours, serves as one-bit alpha. If it
                // is clear in the whole picture, policy 2 later discards the alpha instead of
                // leaving everything transparent.
                if (alpha)
                    alpha[x] = (v & 0x8000) ? 255 : 0;
            } else if (ctx.compression == kCompressionR565) {
                storeTrueColour(d, x, std::uint8_t((v << 3) & 0xF8), std::uint8_t((v >> 3) & 0xFC),
                                std::uint8_t((v >> 8) & 0xF8));
            } else {
                storeTrueColour(d, x, channel(v, m[2]), channel(v, m[1]), channel(v, m[0]));
                if (alpha && m[3])
                    alpha[x] = normalize_8bit(channel(v, m[3]), m[3]);
            }
        }
        put_bmp_line(ctx, y);
    }
}

// File rows already have the blue, green, red order that storeTrueColour writes, so they are read
// straight into the line buffer without a copy.
void load_image24(BmpContext& ctx)
{
    if (ctx.compression != 0)
        error_abort(QDIERR_INVALID);
    QDIDECODER_IMPL* d = ctx.decoder;
    const std::uint32_t bytes = std::uint32_t(ctx.width) * 3;
    for (int y = 0; y < ctx.height; ++y) {
        if (get_read(d, d->line, bytes) != int(bytes))
            error_abort(QDIERR_READ);
        skip_pad(ctx, bytes);
        put_bmp_line(ctx, y);
    }
}

void load_image32(BmpContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    if (ctx.compression != 0 && ctx.compression != 3)
        error_abort(QDIERR_INVALID);
    std::uint32_t m[4] = {ctx.masks[0], ctx.masks[1], ctx.masks[2], ctx.masks[3]};
    if (ctx.compression == 3 && !m[0] && !m[1] && !m[2] && !m[3]) {
        m[0] = 0xFF0000;
        m[1] = 0xFF00;
        m[2] = 0xFF;
        m[3] = 0xFF000000;
    }
    std::vector<std::uint8_t> buf;
    for (int y = 0; y < ctx.height; ++y) {
        readRow(ctx, buf, std::uint32_t(ctx.width) * 4);
        std::uint8_t* alpha = alpha_y_adr(d, pictureRow(ctx, y));
        for (int x = 0; x < ctx.width; ++x) {
            const std::uint8_t* p = buf.data() + std::size_t(4 * x);
            if (ctx.compression == 0) {
                storeTrueColour(d, x, p[0], p[1], p[2]);
                if (alpha)
                    alpha[x] = p[3];
            } else {
                // The last byte is cast before shifting, since as a promoted int a value of 0x80
                // or more would be shifted into the sign bit.
                const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
                storeTrueColour(d, x, channel(v, m[2]), channel(v, m[1]), channel(v, m[0]));
                if (alpha && m[3])
                    alpha[x] = normalize_8bit(channel(v, m[3]), m[3]);
            }
        }
        put_bmp_line(ctx, y);
    }
}

// Must run while the stream still stands just after the info header, before decode seeks to the
// pixels. It reads only red, green and blue, so alpha stays 0 on this path.
void get_rgb_mask(BmpContext& ctx)
{
    if (ctx.masks_from_header)
        return;
    std::fill(std::begin(ctx.masks), std::end(ctx.masks), 0u);
    if (ctx.compression == 3) {
        for (int i = 0; i < 3; ++i)
            ctx.masks[i] = u32(ctx.decoder);
    }
}

// Reports true also when there is no alpha image or its width does not match, so the caller treats
// unusable alpha like empty alpha. The scan stops at the first non-zero value.
bool alphaAllZero(QDIDECODER_IMPL* d)
{
    if (!d->alpha_image || d->alpha_image->bmiHeader.biWidth != d->width)
        return true;
    for (int y = 0; y < d->height; ++y) {
        const std::uint8_t* row = qdimg::img_y_adr(d->alpha_image, y);
        for (int x = 0; x < d->width; ++x) {
            if (row[x] != 0)
                return false;
        }
    }
    return true;
}

// Needs the pixels loaded, because policy 2 inspects the collected alpha values. keep_alpha
// overrides both policies.
void decideAlpha(BmpContext& ctx, int paletteSize)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    if (ctx.keep_alpha)
        return;
    if (ctx.bits <= 8) {
        if (ctx.indexed_alpha_policy == 0)
            reset_alpha(d);
        else if (ctx.indexed_alpha_policy == 2) {
            // Looks only at the palette entries that were read. If all have alpha 0, the byte is
            // taken as unused filler, as the picture would otherwise be fully transparent.
            const bool allZero = std::all_of(d->alpha_table.begin(), d->alpha_table.begin() + paletteSize,
                                             [](std::uint8_t a) { return a == 0; });
            if (ctx.core_palette || allZero)
                reset_alpha(d);
        }
        return;
    }
    const bool alphaMask = ctx.compression == 3 && ctx.masks[3] != 0;
    const bool bitsAlpha = ctx.bits == 32 || alphaMask || (ctx.bits == 16 && ctx.compression == 0);
    switch (ctx.truecolor_alpha_policy) {
    case 0: reset_alpha(d); break;
    case 1:
        if (!bitsAlpha)
            reset_alpha(d);
        break;
    default:
        // Formats with no alpha bits lose their alpha at once; the rest keep it only if some pixel
        // is non-zero.
        if (ctx.bits == 24 || (ctx.bits == 16 && !(ctx.compression == 0 || alphaMask)))
            reset_alpha(d);
        else if (alphaAllZero(d))
            reset_alpha(d);
        break;
    }
}

void decode(BmpContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    load_header(ctx);
    set_alpha(d, 1);
    int paletteSize = 0;
    if (ctx.bits <= 8) {
        // The depth sets the largest palette, and the header may only make it smaller: 4 bits with
        // 10 colours used reads 10 entries, while 0 or 300 reads 16.
        paletteSize = 1 << ctx.bits;
        if (ctx.colors_used > 0 && ctx.colors_used < std::uint32_t(paletteSize))
            paletteSize = int(ctx.colors_used);
        // The palette follows the header directly, so it has to be read before the seek to
        // bits_offset.
        get_rgb(d, paletteSize, true, !ctx.core_palette);
        rdpos_set(d, ctx.bits_offset);
        switch (ctx.bits) {
        case 1:
            if (ctx.compression == 0)
                load_packed(ctx, 1);
            else if (ctx.compression == 2)
                load_rle(ctx, Rle::Bits1);
            else
                error_abort(QDIERR_INVALID);
            break;
        case 2:
            if (ctx.compression != 0)
                error_abort(QDIERR_INVALID);
            load_packed(ctx, 2);
            break;
        case 4:
            if (ctx.compression == 0)
                load_packed(ctx, 4);
            else if (ctx.compression == 2)
                load_rle(ctx, Rle::Bits4);
            else
                error_abort(QDIERR_INVALID);
            break;
        default:
            if (ctx.compression == 0) {
                for (int y = 0; y < ctx.height; ++y) {
                    if (get_read(d, d->line, std::uint32_t(ctx.width)) != ctx.width)
                        error_abort(QDIERR_READ);
                    skip_pad(ctx, std::uint32_t(ctx.width));
                    put_bmp_line(ctx, y);
                }
            } else if (ctx.compression == 1) {
                load_rle(ctx, Rle::Bits8);
            } else {
                error_abort(QDIERR_INVALID);
            }
            break;
        }
    } else if (ctx.bits == 24) {
        rdpos_set(d, ctx.bits_offset);
        load_image24(ctx);
    } else {
        get_rgb_mask(ctx);
        rdpos_set(d, ctx.bits_offset);
        if (ctx.bits == 16)
            load_image16(ctx);
        else
            load_image32(ctx);
    }
    decideAlpha(ctx, paletteSize);
    call_singleimage_layercallback(d, 0);
}

} // namespace
} // namespace qdimgdecoder_bmp

using namespace qdimgdecoder_bmp;

// Mode 0 must come first, as it creates the context that the later decoding call fetches. A
// negative mode does nothing.
void qdi_decode_bmp(QDIDECODER_IMPL* d, int mode)
{
    if (mode < 0)
        return;
    if (mode == 0) {
        auto& ctx = new_format_context<BmpContext>(d);
        ctx.decoder = d;
        load_header(ctx);
        set_alpha(d, 1);
        return;
    }
    auto& ctx = format_context<BmpContext>(d);
    ctx.decoder = d;
    decode(ctx);
}

// Works only while the decoder holds a BMP context, so options are set after the mode 0 call. The
// dynamic_cast gives null for a missing context or one of another format, and both are refused.
int qdidec_setparam_bmp(QDIDECODER_IMPL* d, std::int32_t key, std::intptr_t value1, std::intptr_t)
{
    auto* ctx = dynamic_cast<BmpContext*>(d->format_data.get());
    if (!d->format || d->format->id != QDIFORMAT_BMP || !ctx)
        return QDIERR_PARAM;
    switch (key) {
    case QDIDEC_PARAM_BMP_KEEP_ALPHA: ctx->keep_alpha = value1 != 0; return QDIERR_OK;
    case QDIDEC_PARAM_BMP_INDEXED_ALPHA:
    case QDIDEC_PARAM_BMP_TRUECOLOR_ALPHA:
        // Policies outside 0 to 2 are rejected before the narrowing to int, and the old setting
        // stays.
        if (value1 < 0 || value1 >= 3)
            return QDIERR_CALL;
        (key == QDIDEC_PARAM_BMP_INDEXED_ALPHA ? ctx->indexed_alpha_policy : ctx->truecolor_alpha_policy) = int(value1);
        return QDIERR_OK;
    default: return QDIERR_PARAM;
    }
}
