// PSD format decoder: header, colour data, image resources, the merged image
// in every colour mode and depth, and the hand-over of layers.
#include "app/imaging/qdimg/QdiPsdContext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>

#include <zlib.h>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_psd {

namespace {

// The header's mode word is compared with these values directly; load_header aborts on a mode
// outside the list, so later code can rely on one of these eight.
enum ColourMode { Bitmap = 0, Grey = 1, Indexed = 2, RGB = 3, CMYK = 4, Multichannel = 7, Duotone = 8, Lab = 9 };

// Counts the planes that make up the picture itself. Channels beyond this number are treated as
// extra ones, so an RGB document with 5 channels has 3 colour planes and 2 extras.
int colourPlanes(int mode)
{
    switch (mode) {
    case RGB: case Lab: return 3;
    case CMYK: return 4;
    default: return 1;
    }
}

int alphaThreshold(int mode) { return colourPlanes(mode); }

std::uint8_t gGamma[256];
std::once_flag gGammaOnce;

void buildGamma()
{
    gGamma[0] = 0;
    for (int i = 1; i < 256; ++i)
        gGamma[i] = std::uint8_t(std::clamp(int(std::pow(i / 256.0, 1 / 2.2) * 255 + 0.5), 0, 255));
}

int gamma_conv(int v)
{
    // The table is shared by all decoders in the process; call_once lets several threads arrive
    // here together, and none reads the table before it is filled.
    std::call_once(gGammaOnce, buildGamma);
    return gGamma[std::clamp(v, 0, 255)];
}

// Turns a linear 32-bit float sample into a gamma-corrected byte. 0.5 becomes 127.5, is cut to
// 127, and the table gives 185. Values below 0 or above 1 are clamped first.
int conv_fp32(std::uint32_t bits)
{
    const float f = std::bit_cast<float>(bits);
    // This has to come before the clamp: a NaN passes through std::clamp unchanged, and converting
    // it to int is undefined. Infinities also end here, so a positive infinity turns black, not
    // white.
    if (!std::isfinite(f))
        return gamma_conv(0);
    const double v = std::clamp(double(f) * 255, 0.0, 255.0);
    return gamma_conv(int(v));
}

} // namespace

std::uint32_t read_u32(QDIDECODER_IMPL* d) { return std::uint32_t(get_long(d)); }

void skip_n_byte(QDIDECODER_IMPL* d, std::uint32_t count)
{
    if (count > 0)
        rdpos_set(d, rdpos_get(d) + count);
}

BITMAPINFO* psd_alloc_bmp(int width, int height, int depth, int colours)
{
    // A negative size gives null, which is also what a failed allocation gives, so callers have
    // one failure value to test.
    if (width < 0 || height < 0)
        return nullptr;
    // An empty rectangle still gets a real bitmap: one pixel is allocated and the header then says
    // 0 × 0. Callers can tell it from a failure, and loops over its rows and columns do nothing.
    if (width == 0 || height == 0) {
        BITMAPINFO* bi = qdiDIBAlloc(1, 1, depth, colours);
        if (bi) {
            bi->bmiHeader.biWidth = 0;
            bi->bmiHeader.biHeight = 0;
        }
        return bi;
    }
    return qdiDIBAlloc(width, height, depth, colours);
}

void load_palette(PsdContext& ctx, BITMAPINFO* bi)
{
    const int n = qdiDIBPaletteCount(bi);
    for (int i = 0; i < n; ++i) {
        const QDIRGB& c = ctx.decoder->rgb[std::size_t(i)];
        bi->bmiColors[i] = {c.blue, c.green, c.red, 0};
    }
}

// Writes a grey ramp from 0 to 255 over however many entries the palette has: with 256 entries v
// equals i, with 16 it is i * 17. The test for n > 1 avoids dividing by zero.
void load_palette_alpha(BITMAPINFO* bi)
{
    const int n = qdiDIBPaletteCount(bi);
    for (int i = 0; i < n; ++i) {
        const auto v = std::uint8_t(n > 1 ? i * 255 / (n - 1) : 0);
        bi->bmiColors[i] = {v, v, v, 0};
    }
}

namespace {

// Bytes one stored sample takes; deeper samples keep their high byte.
int sampleBytes(int depth) { return depth <= 8 ? 1 : depth <= 16 ? 2 : depth <= 24 ? 3 : 4; }

// The kind decides two things: whether rows of a bitmap document are packed bits (isMono), and
// whether storeRow spreads samples over 24-bit pixels or copies them as one byte per pixel.
enum class PlaneKind { Colour, Alpha, LayerMask };

// In bitmap documents the colour plane and layer masks hold one bit per pixel, while the merged
// image's extra channels are read as whole samples.
bool isMono(const PsdContext& ctx, PlaneKind kind) { return ctx.mode == Bitmap && kind != PlaneKind::Alpha; }

// Bytes of one stored row: packed bits for bitmap documents, whole samples
// otherwise (every compression works on these bytes).
std::size_t storedRowBytes(const PsdContext& ctx, int width, bool mono)
{
    const auto w = std::size_t(width);
    // A packed row is rounded up to whole bytes: 10 pixels take (10 + 7) / 8 = 2 bytes. An
    // unpacked 16-bit row of 10 pixels takes 20.
    return mono ? (w + 7) / 8 : w * std::size_t(sampleBytes(ctx.depth));
}

std::size_t storedRowBytes(const PsdContext& ctx, const BITMAPINFO* bi, bool mono)
{
    return storedRowBytes(ctx, bi->bmiHeader.biWidth, mono);
}

// Buffers grow and are not shrunk here, so after a wide plane they may be longer than the current
// row. Users must go by rowBytes and the bitmap's width, not by size(). A packed row also fits in
// line, because (w + 7) / 8 is at most w for any width from 1 up.
void ensureBuffers(PsdContext& ctx, std::size_t rowBytes, std::size_t samples)
{
    try {
        if (ctx.raw.size() < rowBytes)
            ctx.raw.resize(rowBytes);
        if (ctx.line.size() < samples)
            ctx.line.resize(samples);
    } catch (const std::bad_alloc&) {
        error_abort(QDIERR_MEMORY);
    }
}

// The stored row in ctx.raw as one 8-bit value per pixel in ctx.line
// (bitmap rows stay packed).
void rowToSamples(PsdContext& ctx, std::size_t rowBytes, bool mono)
{
    const std::uint8_t* src = ctx.raw.data();
    std::uint8_t* dst = ctx.line.data();
    const int step = sampleBytes(ctx.depth);
    if (mono || step == 1) {
        std::memcpy(dst, src, rowBytes);
    } else if (ctx.depth < 32) {
        // Samples are stored high byte first, so taking the first byte of each step keeps the most
        // significant part: 0x1234 becomes 0x12.
        for (std::size_t i = 0; i < rowBytes; i += std::size_t(step))
            *dst++ = src[i];
    } else {
        // The four bytes are joined high byte first into the float's bit pattern. 3F 00 00 00 is
        // 0.5 and comes out as 185 after conv_fp32.
        for (std::size_t i = 0; i < rowBytes; i += 4)
            *dst++ = std::uint8_t(conv_fp32(std::uint32_t(src[i]) << 24 | std::uint32_t(src[i + 1]) << 16
                                            | std::uint32_t(src[i + 2]) << 8 | src[i + 3]));
    }
}

void readExact(QDIDECODER_IMPL* d, std::uint8_t* out, std::size_t count)
{
    // Fewer bytes than asked for count as input that ended early. A count of zero does not touch
    // the reader.
    if (count > 0 && get_read(d, out, std::uint32_t(count)) != int(count))
        error_abort(QDIERR_READ);
}

// Stores one decoded row (samples in ctx.line, or packed bits for bitmap
// documents) into row y of the bitmap.
void storeRow(PsdContext& ctx, BITMAPINFO* bi, int y, int plane, int planes, PlaneKind kind, bool mono)
{
    const int w = bi->bmiHeader.biWidth;
    std::uint8_t* row = qdimg::img_y_adr(bi, y);
    const std::uint8_t* src = ctx.line.data();
    if (mono) {
        // Each packed bit becomes a byte of 0 or 1, with the leftmost pixel in the highest bit.
        // Pixel 10 is read from byte 1, shifted right by 7 - 2 = 5.
        for (int x = 0; x < w; ++x)
            row[x] = (src[x / 8] >> (7 - x % 8)) & 1;
    } else if (kind != PlaneKind::Colour || bi->bmiHeader.biBitCount == 8) {
        std::memcpy(row, src, std::size_t(w));
    } else if (ctx.mode == CMYK) {
        // The first three CMYK planes are only parked in the pixel's three bytes, in stored order.
        // The fourth plane triggers the conversion of the whole pixel, so it must be read last,
        // after the other three have filled the same bitmap.
        if (plane < 3) {
            for (int x = 0; x < w; ++x)
                row[x * 3 + plane] = src[x];
        } else {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = row + x * 3;
                // The stored values are inverted before conversion: a stored 255 means no ink and
                // becomes 0. The inks are copied into their own array because the result
                // overwrites the bytes they were parked in.
                const std::uint8_t ink[4] = {std::uint8_t(255 - p[0]), std::uint8_t(255 - p[1]),
                                             std::uint8_t(255 - p[2]), std::uint8_t(255 - src[x])};
                ConvertCMYKtoRGB(ink, p);
            }
        }
    } else {
        // Pixels are laid out blue, green, red, so plane 0 goes to offset 2, plane 1 to offset 1
        // and plane 2 to offset 0.
        for (int x = 0; x < w; ++x)
            row[x * 3 + 2 - plane] = src[x];
    }
    const int h = bi->bmiHeader.biHeight;
    // Extra channels and masks report no progress. For 24-bit images the planes are counted one
    // after another: in a merged RGB image 100 rows high, row 0 of plane 1 is step 100 of 300.
    if (kind == PlaneKind::Colour) {
        if (bi->bmiHeader.biBitCount == 8 || mono)
            qdimg::do_progress(ctx.decoder, std::uint32_t(y), std::uint32_t(h));
        else
            qdimg::do_progress(ctx.decoder, std::uint32_t(h * plane + y), std::uint32_t(planes * h));
    }
}

// PackBits into the stored row: at most its bytes and count bytes of input.
// Deeper samples are packed as bytes, like every row of the format.
void load_rle_image(PsdContext& ctx, std::size_t rowBytes, int count)
{
    std::uint8_t* out = ctx.raw.data();
    // Data that runs out before the row is full leaves the rest of it at zero rather than at the
    // previous row's bytes, since the buffer is reused.
    std::fill(out, out + rowBytes, 0);
    std::size_t x = 0;
    int used = 0;
    while (x < rowBytes && used < count) {
        const int n = get_byte(ctx.decoder);
        ++used;
        // A control byte below 128 is followed by n + 1 literal bytes, so 2 copies three. Above
        // 128 the next byte is repeated 257 - n times, so 254 gives three copies. 128 itself does
        // nothing and the loop moves on.
        if (n < 128) {
            for (int i = 0; i <= n && x < rowBytes && used < count; ++i, ++used)
                out[x++] = std::uint8_t(get_byte(ctx.decoder));
        } else if (n > 128) {
            // A repeat code may be the last byte the row's count allows. Reading its value anyway
            // would take a byte that belongs to the next row.
            if (used >= count)
                break;
            const auto v = std::uint8_t(get_byte(ctx.decoder));
            ++used;
            for (int i = 0; i < 257 - n && x < rowBytes; ++i)
                out[x++] = v;
        }
    }
}

// Raw rows have no table, so this reads from the current position and leaves the reader at the
// start of the next plane. Planes therefore have to be requested in file order, without gaps.
void readRawPlane(PsdContext& ctx, BITMAPINFO* bi, int plane, int planes, PlaneKind kind)
{
    const bool mono = isMono(ctx, kind);
    const std::size_t rowBytes = storedRowBytes(ctx, bi, mono);
    ensureBuffers(ctx, rowBytes, std::size_t(bi->bmiHeader.biWidth));
    for (int y = 0; y < bi->bmiHeader.biHeight; ++y) {
        readExact(ctx.decoder, ctx.raw.data(), rowBytes);
        rowToSamples(ctx, rowBytes, mono);
        storeRow(ctx, bi, y, plane, planes, kind, mono);
    }
}

// Row-length table of the run-length data that follows it.
struct RleTable {
    std::uint32_t data_start = 0;
    int rows = 0;
};

// Reads one 16-bit length per row for all the planes that share the table, then notes where the
// packed data begins. The lengths live in ctx.row_lengths, so the returned table is valid only
// until the next call replaces them.
RleTable load_scan_len(PsdContext& ctx, int planes, int rows)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    ctx.plane_count = planes;
    const std::size_t n = std::size_t(planes) * std::size_t(rows);
    try {
        ctx.row_lengths.assign(n, 0);
    } catch (const std::bad_alloc&) {
        error_abort(QDIERR_MEMORY);
    }
    for (std::size_t i = 0; i < n; ++i)
        ctx.row_lengths[i] = std::uint16_t(get_word(d));
    return {rdpos_get(d), rows};
}

// One plane of run-length data; every row starts where the table says, and
// the reader ends behind the plane's last row.
void load_plane_rle(PsdContext& ctx, const RleTable& table, BITMAPINFO* bi, int tablePlane, int plane, int planes,
                    PlaneKind kind)
{
    const bool mono = isMono(ctx, kind);
    const std::size_t rowBytes = storedRowBytes(ctx, bi, mono);
    ensureBuffers(ctx, rowBytes, std::size_t(bi->bmiHeader.biWidth));
    // The position is summed in 64 bits, because many row lengths added to a 32-bit start could
    // wrap round and point back into earlier data.
    std::uint64_t pos = table.data_start;
    // Steps over the data of the planes before this one. With 100 rows and tablePlane 2, entries 0
    // to 199 are added up, and this plane's own lengths are entries 200 to 299.
    for (std::size_t i = 0; i < std::size_t(tablePlane) * std::size_t(table.rows); ++i)
        pos += ctx.row_lengths[i];
    const int height = bi->bmiHeader.biHeight;
    for (int y = 0; y < table.rows; ++y) {
        const std::uint16_t count = ctx.row_lengths[std::size_t(tablePlane) * std::size_t(table.rows) + std::size_t(y)];
        // A layer channel's rows lie in its own data: a row the table places
        // beyond it is data that ended early.
        if (pos + count > ctx.channel_end)
            error_abort(QDIERR_READ);
        if (pos > 0xFFFFFFFFull)
            error_abort(QDIERR_BROKEN);
        // Seeking for each row keeps rows independent: one whose packed data fills the row before
        // its count is used up does not shift the rows after it.
        rdpos_set(ctx.decoder, std::uint32_t(pos));
        // Rows in the table beyond the bitmap's height are not decoded, but their lengths still
        // count towards the position left for the next plane.
        if (y < height) {
            load_rle_image(ctx, rowBytes, count);
            rowToSamples(ctx, rowBytes, mono);
            storeRow(ctx, bi, y, plane, planes, kind, mono);
        }
        pos += count;
    }
    if (pos <= 0xFFFFFFFFull)
        rdpos_set(ctx.decoder, std::uint32_t(pos));
}

// Rows of a zip-compressed channel, inflated one at a time from the
// channel's data, so a crafted length never asks for a large block.
class ZipRows {
public:
    ZipRows(QDIDECODER_IMPL* d, std::uint32_t length) : d_(d), left_(length)
    {
        // Relies on z_ having been zeroed by its initialiser: null allocator pointers make zlib
        // use its own, and there is no input yet, so the first call of next() fetches some.
        if (inflateInit(&z_) != Z_OK)
            error_abort(QDIERR_MEMORY);
    }
    ~ZipRows() { inflateEnd(&z_); }
    ZipRows(const ZipRows&) = delete;
    ZipRows& operator=(const ZipRows&) = delete;

    // The next count bytes; a stream that is broken or ends early: 102.
    void next(std::uint8_t* out, std::size_t count)
    {
        // The inflate state carries over between calls, so successive rows come out of one
        // continuous stream and must be asked for in order.
        z_.next_out = out;
        z_.avail_out = uInt(count);
        while (z_.avail_out > 0) {
            if (z_.avail_in == 0) {
                if (left_ == 0)
                    error_abort(QDIERR_INVALID);
                // Input is fetched in blocks of at most 16384 bytes and never more than what is
                // left of the channel, so the reader does not run into the next channel's data.
                const auto n = std::uint32_t(std::min<std::uint64_t>(left_, sizeof in_));
                readExact(d_, in_, n);
                left_ -= n;
                z_.next_in = in_;
                z_.avail_in = n;
            }
            const int rc = inflate(&z_, Z_NO_FLUSH);
            // The stream may end exactly as a row is completed, which is normal for the last row.
            // Ending with part of the row still unfilled means there is too little data.
            if (rc == Z_STREAM_END && z_.avail_out > 0)
                error_abort(QDIERR_INVALID);
            if (rc != Z_OK && rc != Z_STREAM_END)
                error_abort(QDIERR_INVALID);
        }
    }

private:
    QDIDECODER_IMPL* d_;
    std::uint32_t left_;
    z_stream z_{};
    std::uint8_t in_[16384];
};

// Undoes the row prediction of compression 3: differences of 8-bit and
// 16-bit samples, and of the bytes of 32-bit rows, which are stored split
// into four byte planes (high bytes first).
void unpredictRow(PsdContext& ctx, std::size_t rowBytes, int width)
{
    std::uint8_t* r = ctx.raw.data();
    if (ctx.depth == 8) {
        // Each byte is the difference from its left neighbour and wraps at 256: 250 followed by a
        // stored 10 gives 4. Working from left to right matters, since each result is the base for
        // the next.
        for (std::size_t i = 1; i < rowBytes; ++i)
            r[i] = std::uint8_t(r[i] + r[i - 1]);
    } else if (ctx.depth == 16) {
        // The addition is done on the full 16-bit value so that a carry reaches the high byte: 00
        // FF followed by the difference 00 02 gives 01 01. The first sample is stored as it is.
        for (std::size_t i = 2; i + 1 < rowBytes; i += 2) {
            const unsigned v = (unsigned(r[i]) << 8 | r[i + 1]) + (unsigned(r[i - 2]) << 8 | r[i - 1]);
            r[i] = std::uint8_t(v >> 8);
            r[i + 1] = std::uint8_t(v);
        }
    } else if (ctx.depth == 32) {
        // The differences run through the whole row, across the borders between the four byte
        // planes, so they have to be undone before the planes are joined.
        for (std::size_t i = 1; i < rowBytes; ++i)
            r[i] = std::uint8_t(r[i] + r[i - 1]);
        // Joining needs a copy, because writing pixel 0 already overwrites bytes still to be read.
        // With a width of 2, the bytes a0 a1 b0 b1 c0 c1 d0 d1 become a0 b0 c0 d0 a1 b1 c1 d1.
        ctx.planar.assign(r, r + rowBytes);
        const auto w = std::size_t(width);
        for (std::size_t x = 0; x < w; ++x)
            for (std::size_t b = 0; b < 4; ++b)
                r[x * 4 + b] = ctx.planar[b * w + x];
    } else {
        error_abort(QDIERR_INVALID); // the format predicts no other depth
    }
}

void load_plane_zip(PsdContext& ctx, BITMAPINFO* bi, int plane, PlaneKind kind, bool predicted,
                    std::uint32_t length)
{
    const bool mono = isMono(ctx, kind);
    // Prediction works on whole samples, which packed one-bit rows do not have.
    if (predicted && mono)
        error_abort(QDIERR_INVALID);
    const std::size_t rowBytes = storedRowBytes(ctx, bi, mono);
    ensureBuffers(ctx, rowBytes, std::size_t(bi->bmiHeader.biWidth));
    ZipRows rows(ctx.decoder, length);
    for (int y = 0; y < bi->bmiHeader.biHeight; ++y) {
        rows.next(ctx.raw.data(), rowBytes);
        // This must come before rowToSamples, which drops the low bytes that the differences are
        // still needed in.
        if (predicted)
            unpredictRow(ctx, rowBytes, bi->bmiHeader.biWidth);
        rowToSamples(ctx, rowBytes, mono);
        storeRow(ctx, bi, y, plane, 1, kind, mono);
    }
}

void load_header_rest(PsdContext& ctx);

} // namespace

int read_channel_compression(PsdContext& ctx, std::uint32_t length, int width, int height)
{
    const bool hasRows = width > 0 && height > 0;
    // Without room for the compression word nothing is read. That is accepted for an empty
    // rectangle, and -1 then tells load_channel_pixels that there is nothing to decode.
    if (length < 2) {
        if (hasRows)
            error_abort(QDIERR_READ);
        return -1;
    }
    const int compression = get_word(ctx.decoder);
    // The word of an empty rectangle is returned unchecked, as load_channel_pixels returns before
    // using it.
    if (!hasRows)
        return compression;
    if (compression > 3)
        error_abort(QDIERR_INVALID);
    // Zip data is measured as it is inflated (102 when it ends early).
    const bool mono = ctx.mode == Bitmap;
    // The least amount of data the rows can need. For 100 × 50 pixels at 8 bits, raw data needs
    // 5000 bytes and run-length data 2 * 50 = 100 for its table.
    const std::uint64_t needed = compression == 0 ? std::uint64_t(height) * storedRowBytes(ctx, width, mono)
                                 : compression == 1 ? 2 * std::uint64_t(height)
                                                    : 0;
    if (length - 2 < needed)
        error_abort(QDIERR_READ);
    return compression;
}

void load_channel_pixels(PsdContext& ctx, BITMAPINFO* bi, int plane, bool mask, int compression,
                         std::uint32_t length)
{
    if (compression < 0 || bi->bmiHeader.biWidth <= 0 || bi->bmiHeader.biHeight <= 0)
        return; // no data, or an empty rectangle: no rows
    // Every read of the pixels stops at the channel's end.
    struct ChannelEnd {
        // Resets the limit on every way out of the function, exceptions included, so that a
        // channel's end cannot be applied to data read later.
        PsdContext& ctx;
        ~ChannelEnd() { ctx.channel_end = kNoChannelEnd; }
    } bound{ctx};
    // Expects the reader to stand directly behind the compression word, hence the minus 2.
    // load_plane_rle checks this limit; raw data was measured beforehand by
    // read_channel_compression, and zip data is held to the length passed in.
    ctx.channel_end = std::uint64_t(rdpos_get(ctx.decoder)) + length - 2;
    const PlaneKind kind = mask ? PlaneKind::LayerMask : PlaneKind::Colour;
    switch (compression) {
    case 0: readRawPlane(ctx, bi, plane, 1, kind); break;
    // A layer channel has a table of its own, so its table plane is 0, while plane still selects
    // the byte within the pixel.
    case 1: load_plane_rle(ctx, load_scan_len(ctx, 1, bi->bmiHeader.biHeight), bi, 0, plane, 1, kind); break;
    case 2:
    case 3: load_plane_zip(ctx, bi, plane, kind, compression == 3, length - 2); break;
    default: error_abort(QDIERR_INVALID);
    }
}

// Scales the target by the mask: 200 under a mask value of 128 becomes 200 * 128 / 255 = 100. 255
// leaves a pixel alone and 0 clears it. Bitmaps that are missing, not 8-bit, empty or of different
// size leave the target unchanged.
void img_alpha_multiplex(BITMAPINFO* target, const BITMAPINFO* mask)
{
    if (!target || !mask || target->bmiHeader.biBitCount != 8 || mask->bmiHeader.biBitCount != 8
        || target->bmiHeader.biWidth != mask->bmiHeader.biWidth
        || target->bmiHeader.biHeight != mask->bmiHeader.biHeight || target->bmiHeader.biWidth <= 0
        || target->bmiHeader.biHeight <= 0)
        return;
    for (int y = 0; y < target->bmiHeader.biHeight; ++y) {
        std::uint8_t* t = qdimg::img_y_adr(target, y);
        const std::uint8_t* m = qdimg::img_y_adr(const_cast<BITMAPINFO*>(mask), y);
        for (int x = 0; x < target->bmiHeader.biWidth; ++x)
            t[x] = std::uint8_t(t[x] * m[x] / 255);
    }
}

namespace {

// Slots count from 1, so the list is extended until it has at least as many layers as the higher
// of the two slot numbers. Layers passed over on the way stay without a picture.
void appendLayers(PsdContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    while (ilGetSize(d) < std::uint32_t(std::max(ctx.image_slot, ctx.alpha_slot)))
        ilLayerAdd(d);
}

bool put_img(PsdContext& ctx, BITMAPINFO* bi, bool hidden)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const int slot = ctx.image_slot - 1;
    if (slot >= kMaxSlots)
        return false;
    appendLayers(ctx);
    // The layer gets its own copy and the caller keeps bi, so the source bitmap can be reused or
    // released afterwards.
    BITMAPINFO* copy = ctx.force24 ? qdimg::bmp_conv24(bi) : qdiDIBDuplicate(bi);
    if (!copy)
        error_abort(QDIERR_MEMORY);
    ilSetBI(d, std::uint32_t(slot), copy);
    // For a paletted image, transparency is given as a 16 × 16 bitmap whose palette maps each
    // colour index to an alpha value: 0 for the transparent index, 255 for the others.
    // complete_layers checks for this form. It does not apply to images widened to 24 bits.
    if (!ctx.force24 && ctx.use_transparent_index) {
        BITMAPINFO* lookup = qdiDIBAllocAlpha(16, 16, 8);
        if (!lookup)
            error_abort(QDIERR_MEMORY);
        if (ctx.transparent_index >= 0 && bi->bmiHeader.biBitCount <= 8) {
            for (int i = 0; i < 256; ++i) {
                const std::uint8_t a = i == ctx.transparent_index ? 0 : 255;
                lookup->bmiColors[i] = {a, a, a, 0};
            }
            ilSetBIA(d, std::uint32_t(slot), lookup);
        } else {
            qdifree(lookup);
        }
    }
    ilSetInvisible(d, std::uint32_t(slot), hidden);
    if (!ilGetBI(d, std::uint32_t(slot)))
        error_abort(QDIERR_MEMORY);
    return true;
}

bool put_alpha(PsdContext& ctx, BITMAPINFO* bi)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const int slot = ctx.alpha_slot - 1;
    if (slot >= kMaxSlots)
        return false;
    appendLayers(ctx);
    BITMAPINFO* copy = qdiDIBDuplicate(bi);
    if (!copy)
        error_abort(QDIERR_MEMORY);
    ilSetBIA(d, std::uint32_t(slot), copy);
    return true;
}

} // namespace

bool putpicture_func(PsdContext& ctx, BITMAPINFO* bi, int layerNumber, int sequence, int channelId, bool hidden)
{
    // merged_as_document switches a layered document to the flat rules below, which is how its
    // merged image can be delivered.
    const bool hasLayers = ctx.layer_count > 0 && !ctx.skip_layers && !ctx.merged_as_document;
    if (hasLayers) {
        // A new layer number moves on to the next slot, but not before the first call. Calls for
        // layers 1, 1, 2 use slots 1, 1, 2, so a layer's image and its alpha share a slot.
        if ((layerNumber != ctx.previous_layer || layerNumber == 0) && ctx.started) {
            if (ctx.image_slot < kMaxSlots && ctx.alpha_slot < kMaxSlots) {
                ++ctx.image_slot;
                ++ctx.alpha_slot;
            } else {
                // Once the slots are used up, this refuses all later pictures, until resetPass or
                // deliverMerged clears the flag.
                ctx.overflow = true;
            }
        }
        ctx.previous_layer = layerNumber;
    }
    if (ctx.overflow)
        return false;
    // Set even when the bitmap turns out to be empty, so an empty first layer still uses up its
    // slot and the next layer goes to slot 2.
    ctx.started = true;
    if (!bi || bi->bmiHeader.biWidth <= 0 || bi->bmiHeader.biHeight <= 0)
        return false;
    bool delivered = false;
    if (!hasLayers) {
        if (sequence == 0)
            delivered = put_img(ctx, bi, hidden);
        else if (sequence == 1)
            delivered = put_alpha(ctx, bi);
    } else if (layerNumber >= 1) {
        if (sequence == 0 && channelId == 0)
            delivered = put_img(ctx, bi, hidden);
        else if (sequence == 1 && channelId == -1)
            delivered = put_alpha(ctx, bi);
    }
    if (ctx.mask_multiply && sequence >= 2 && channelId == -1) {
        // Later mask channels narrow the alpha of the layer with this number.
        BITMAPINFO* alpha = ilGetBIA(ctx.decoder, std::uint32_t(layerNumber));
        img_alpha_multiplex(alpha, bi);
    }
    return delivered;
}

void complete_layers(PsdContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    // Layers handed over earlier are left alone; the check and the fill below cover just those
    // from layers_delivered on, so calling this after each layer does not repeat work.
    for (std::uint32_t i = d->layers_delivered; i < ilGetSize(d); ++i) {
        const BITMAPINFO* alpha = ilGetBIA(d, i);
        const BITMAPINFO* image = ilGetBI(d, i);
        if (!alpha || !image)
            continue;
        // Two alpha forms are accepted: for images above 8 bits an 8-bit alpha of the same size
        // with 256 palette entries, for paletted images the 16 × 16 lookup with at least as many
        // entries as the image's palette.
        bool ok = alpha->bmiHeader.biBitCount == 8;
        if (ok && image->bmiHeader.biBitCount > 8)
            ok = alpha->bmiHeader.biWidth == image->bmiHeader.biWidth
                 && alpha->bmiHeader.biHeight == image->bmiHeader.biHeight && qdiDIBPaletteCount(alpha) == 256;
        else if (ok)
            ok = alpha->bmiHeader.biWidth == 16 && alpha->bmiHeader.biHeight == 16
                 && qdiDIBPaletteCount(alpha) >= qdiDIBPaletteCount(image);
        if (!ok)
            error_abort(QDIERR_BROKEN);
    }
    if (ctx.fill_transparent) {
        // The fill colour has red in its lowest byte: 0x0000FF is pure red. Pixels are written as
        // blue, green, red.
        const std::uint8_t red = std::uint8_t(ctx.fill_colour);
        const std::uint8_t green = std::uint8_t(ctx.fill_colour >> 8);
        const std::uint8_t blue = std::uint8_t(ctx.fill_colour >> 16);
        for (std::uint32_t i = d->layers_delivered; i < ilGetSize(d); ++i) {
            BITMAPINFO* alpha = ilGetBIA(d, i);
            BITMAPINFO* image = ilGetBI(d, i);
            if (!alpha || !image || image->bmiHeader.biBitCount <= 8)
                continue;
            for (int y = 0; y < image->bmiHeader.biHeight; ++y) {
                std::uint8_t* p = qdimg::img_y_adr(image, y);
                const std::uint8_t* a = qdimg::img_y_adr(alpha, y);
                for (int x = 0; x < image->bmiHeader.biWidth; ++x) {
                    // Only fully transparent pixels are filled; partly transparent ones keep their
                    // colour. Reading a[x] relies on the size check above.
                    if (a[x] == 0) {
                        p[x * 3] = blue;
                        p[x * 3 + 1] = green;
                        p[x * 3 + 2] = red;
                    }
                }
            }
        }
    }
}

namespace {

void load_resource_data(PsdContext& ctx, int id, std::int64_t size, std::int64_t& remaining)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    if (size <= 0 || size > remaining)
        return;
    remaining -= size;
    const std::uint32_t start = rdpos_get(d);
    if (id == 1046 && size >= 2) {
        const int count = get_word(d);
        // The count becomes the palette size asked for when the merged bitmap is allocated; values
        // outside 2 to 255 leave it at 0.
        if (count >= 2 && count <= 255 && ctx.use_colour_count)
            ctx.colour_count = count;
    } else if (id == 1047 && size >= 2) {
        const int index = get_word(d);
        if (index < 256 && ctx.use_transparent_index)
            ctx.transparent_index = index;
    }
    // Moves to the end of the data whatever was read of it, which also skips resources of other
    // ids.
    rdpos_set(d, start + std::uint32_t(size));
    // Data of odd length is followed by a padding byte: 5 bytes of data take up 6.
    if ((size & 1) && remaining > 0) {
        get_byte(d);
        --remaining;
    }
}

void load_image_resource(PsdContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    ctx.resources_length = read_u32(d);
    // Computed in 64 bits so that a large length is noticed instead of wrapping to a position near
    // the start.
    const std::uint64_t end = std::uint64_t(rdpos_get(d)) + ctx.resources_length;
    if (end > 0xFFFFFFFFull)
        error_abort(QDIERR_BROKEN);
    auto remaining = [&] { return std::int64_t(end) - std::int64_t(rdpos_get(d)); };
    // 12 bytes is the smallest record: 4 for the signature, 2 for the id, 2 for an empty padded
    // name and 4 for the size.
    while (remaining() >= 12) {
        char sig[4];
        for (char& c : sig)
            c = char(get_byte(d));
        if (std::memcmp(sig, "8BIM", 4) != 0)
            break;
        const int id = get_word(d);
        const int nameLength = get_byte(d);
        skip_n_byte(d, std::uint32_t(nameLength));
        // The length byte and the name together take an even number of bytes. An empty name has
        // one padding byte, a name of 3 has none, and a name of 4 has one.
        if (nameLength % 2 == 0)
            get_byte(d);
        const std::int64_t size = read_u32(d);
        std::int64_t left = remaining();
        if (size > left)
            break;
        load_resource_data(ctx, id, size, left);
    }
    // Wherever the loop stopped, reading resumes at the section's stated end, so a damaged
    // resource costs the remaining resources but not the document.
    rdpos_set(d, std::uint32_t(end));
}

void load_header(PsdContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    // Numbers in the format are stored high byte first, so this has to be set before the first
    // word is read. The rewind after it matters because the header is read again in the decoding
    // pass.
    set_byte_order(d, true);
    rdpos_set_skip(d, 0);
    init_rgb(d, 8);
    char sig[4];
    for (char& c : sig)
        c = char(get_byte(d));
    if (std::memcmp(sig, "8BPS", 4) != 0)
        error_abort(QDIERR_INVALID);
    ctx.version = vcheck(1, get_word(d), 1);
    skip_n_byte(d, 6);
    ctx.channels = vcheck(1, get_word(d), 256);
    ctx.height = vcheck(1, std::int32_t(read_u32(d)), 30000);
    ctx.width = vcheck(1, std::int32_t(read_u32(d)), 30000);
    ctx.depth = vcheck(1, get_word(d), 32);
    ctx.mode = get_word(d);
    switch (ctx.mode) {
    case Bitmap:
        ctx.output_depth = 1;
        // In bitmap documents a 0 bit is white and a 1 bit is black.
        d->rgb[0] = {255, 255, 255};
        d->rgb[1] = {0, 0, 0};
        break;
    // Rows are reduced to one byte per sample, so 16-bit and 32-bit grey documents are announced
    // with 8 bits.
    case Grey: case Indexed: case Duotone: ctx.output_depth = std::min(ctx.depth, 8); break;
    case RGB: case CMYK: case Lab:
        // readMerged reads each colour plane without asking whether it exists; with fewer
        // channels, load_plane_rle would index past the end of the row-length table.
        if (ctx.channels < colourPlanes(ctx.mode))
            error_abort(QDIERR_INVALID);
        ctx.output_depth = 24;
        break;
    case Multichannel: ctx.output_depth = 8; break;
    default: error_abort(QDIERR_INVALID);
    }
    ctx.colour_data_length = read_u32(d);
    // A colour table is stored as 256 reds, then 256 greens, then 256 blues. Data of any other
    // length is passed over.
    if (ctx.colour_data_length == 768) {
        std::uint8_t table[768];
        if (get_read(d, table, 768) != 768)
            error_abort(QDIERR_READ);
        for (int i = 0; i < 256; ++i)
            d->rgb[std::size_t(i)] = {table[i], table[256 + i], table[512 + i]};
    } else {
        skip_n_byte(d, ctx.colour_data_length);
    }
    load_header_rest(ctx);
}

void load_header_rest(PsdContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    load_image_resource(ctx);
    if (ctx.skip_layers) {
        ctx.layer_section_length = read_u32(d);
        skip_n_byte(d, ctx.layer_section_length);
    } else {
        load_layer_mask_section(ctx);
    }
    ctx.compression = get_word(d);
    // The merged image is accepted raw or run-length coded only, unlike layer channels, which may
    // also be zipped.
    if (ctx.compression != 0 && ctx.compression != 1)
        error_abort(QDIERR_INVALID);
    // The size is announced once the layer records are known: layered
    // documents of indexed modes are widened to 24 bits, because their
    // layers carry a full-size transparency.
    const bool layered = ctx.layer_count > 0 && !ctx.skip_layers;
    ctx.force24 = wantsForce24(ctx);
    set_size(d, ctx.width, ctx.height, ctx.force24 ? 24 : ctx.output_depth, 0);
    if (ctx.channels > alphaThreshold(ctx.mode) || layered)
        set_alpha(d, 1);
    d->frame_count = ctx.layer_count;
}

// The merged image, read whole before any layer is handed over, so that a
// file that ends early is refused (105) whatever the callback keeps; it is
// kept for its delivery after the layers.
void readMerged(PsdContext& ctx)
{
    try {
        ctx.line.assign(std::size_t(ctx.width) * std::size_t(ctx.channels), 0);
    } catch (const std::bad_alloc&) {
        error_abort(QDIERR_MEMORY);
    }
    ctx.merged.reset(psd_alloc_bmp(ctx.width, ctx.height, ctx.output_depth, ctx.colour_count));
    BITMAPINFO* merged = ctx.merged.get();
    if (!merged)
        error_abort(QDIERR_MEMORY);
    load_palette(ctx, merged);
    ctx.plane_count = ctx.channels;
    const int planes = colourPlanes(ctx.mode);
    const int extraCount = ctx.channels - planes;
    const bool wantExtra = ctx.param_channels != 1;
    RleTable table;
    // The lengths for all channels stand together in front of the packed data, so one table is
    // read once and shared by the colour planes and the extras.
    if (ctx.compression == 1)
        table = load_scan_len(ctx, ctx.channels, ctx.height);
    for (int p = 0; p < planes; ++p) {
        if (ctx.compression == 0)
            readRawPlane(ctx, merged, p, planes, PlaneKind::Colour);
        else
            load_plane_rle(ctx, table, merged, p, p, planes, PlaneKind::Colour);
    }
    if (!wantExtra)
        return;
    // Only the first extra channel is delivered, as the alpha; the others
    // pass through one scratch bitmap and, with parameter 512, narrow that
    // alpha as their delivery would. So a few bytes of empty run-length rows
    // per channel never cost a bitmap of the document's size each.
    QdiBitmapPtr scratch;
    for (int i = 0; i < extraCount; ++i) {
        BITMAPINFO* extra = i == 0 ? nullptr : scratch.get();
        if (!extra) {
            extra = qdiDIBAlloc(ctx.width, ctx.height, 8, 0);
            if (!extra)
                error_abort(QDIERR_MEMORY);
            // An RGB document with 6 channels has 3 extras: the first is kept in ctx.extra, and
            // the other two are read into the same scratch bitmap in turn.
            if (i == 0)
                ctx.extra.emplace_back(extra);
            else
                scratch.reset(extra);
        }
        if (ctx.compression == 0) {
            readRawPlane(ctx, extra, 0, 1, PlaneKind::Alpha);
        } else {
            load_plane_rle(ctx, table, extra, planes + i, 0, 1, PlaneKind::Alpha);
        }
        load_palette_alpha(extra);
        if (i > 0 && ctx.mask_multiply)
            img_alpha_multiplex(ctx.extra[0].get(), extra);
    }
}

void deliverMerged(PsdContext& ctx)
{
    // A layered document none of whose layers was delivered (all of them
    // vector-only or hidden, say) opens as its merged image, as a flat one.
    if (ctx.layer_count > 0 && !ctx.skip_layers && ilGetSize(ctx.decoder) == 0) {
        ctx.merged_as_document = true;
        // Layers that were not delivered may have moved the slots on or used them up; the merged
        // image has to go into the first one.
        ctx.image_slot = ctx.alpha_slot = 1;
        ctx.overflow = false;
    }
    // A param_channels of 1 asks for the image without alpha, 2 for the alpha without image, and 0
    // for both.
    if (ctx.param_channels != 2)
        putpicture_func(ctx, ctx.merged.get(), 0, 0, 0, false);
    if (ctx.param_channels != 1) {
        for (std::size_t i = 0; i < ctx.extra.size(); ++i) {
            if (!putpicture_func(ctx, ctx.extra[i].get(), 0, int(i) + 1, ctx.mask_multiply ? -1 : 0, false))
                ctx.extra[i].reset();
        }
    }
}

void completion(PsdContext& ctx)
{
    complete_layers(ctx);
    call_layercallback(ctx.decoder);
}

// Clears what was learned from the file but leaves the parameters as they are, so settings made
// between the header pass and the decoding pass survive.
void resetPass(PsdContext& ctx)
{
    ctx.force24 = false;
    ctx.version = ctx.channels = ctx.depth = ctx.height = ctx.width = ctx.mode = 0;
    ctx.colour_data_length = ctx.resources_length = ctx.layer_section_length = 0;
    ctx.compression = ctx.output_depth = 0;
    ctx.layer_info_length = 0;
    ctx.layer_count = 0;
    ctx.merged_transparency = false;
    ctx.release();
    ctx.previous_layer = 1;
    ctx.started = false;
    ctx.image_slot = ctx.alpha_slot = 1;
    ctx.colour_count = 0;
    ctx.transparent_index = -1;
    ctx.overflow = false;
    ctx.channel_end = kNoChannelEnd;
    ctx.merged_as_document = false;
    ctx.channel_data_start = 0;
    ctx.widest = 0;
    ctx.records_had_pixels = false;
    ctx.delivery_ended = false;
}

} // namespace
} // namespace qdimgdecoder_psd

using namespace qdimgdecoder_psd;

// Mode 0 creates the context and reads the header, a positive mode decodes with that same context,
// and a negative mode frees its buffers. The decoding pass reads the header again, so parameters
// changed in between affect the announced size and depth too.
void qdi_decode_psd(QDIDECODER_IMPL* d, int mode)
{
    if (mode < 0) {
        if (auto* ctx = dynamic_cast<PsdContext*>(d->format_data.get()))
            ctx->release();
        return;
    }
    PsdContext* ctx = nullptr;
    if (mode == 0) {
        ctx = &new_format_context<PsdContext>(d);
        ctx->cmyk_invert = true;
    } else {
        ctx = &format_context<PsdContext>(d);
    }
    ctx->decoder = d;
    resetPass(*ctx);
    load_header(*ctx);
    if (mode == 0)
        return;
    // The merged image is read first but delivered last, because deliverMerged has to know whether
    // any layer was delivered.
    readMerged(*ctx);
    load_layer_channels(*ctx);
    if (ctx->delivery_ended)
        return; // the callback has what it wants
    deliverMerged(*ctx);
    completion(*ctx);
}

int qdidec_setparam_psd(QDIDECODER_IMPL* d, std::int32_t key, std::intptr_t value1, std::intptr_t value2)
{
    // Needs the context that the header pass creates; before that, or with another format active,
    // the call is refused.
    auto* ctx = dynamic_cast<PsdContext*>(d->format_data.get());
    if (!d->format || d->format->id != QDIFORMAT_PSD || !ctx)
        return QDIERR_PARAM;
    const bool on = value1 != 0;
    switch (key) {
    case QDIDEC_PARAM_PSD_MODE:
        if (value1 < 0 || value1 > 2)
            return QDIERR_PARAM;
        // Stored in reverse: 0, 1 and 2 become 2, 1 and 0.
        ctx->param_mode = 2 - int(value1);
        break;
    case QDIDEC_PARAM_PSD_CHANNELS:
        if (value1 < 0 || value1 > 2)
            return QDIERR_PARAM;
        ctx->param_channels = int(value1);
        break;
    case QDIDEC_PARAM_PSD_SKIP_LAYERS: ctx->skip_layers = on; break;
    case QDIDEC_PARAM_PSD_DROP_HIDDEN: ctx->drop_hidden = on; break;
    case QDIDEC_PARAM_PSD_FULL_CANVAS: ctx->full_canvas = on; break;
    case QDIDEC_PARAM_PSD_TRANSPARENCY: ctx->use_transparency = on; break;
    case QDIDEC_PARAM_PSD_USER_MASK: ctx->use_user_mask = on; break;
    case QDIDEC_PARAM_PSD_FILL_TRANSPARENT:
        ctx->fill_transparent = on;
        // Switching the fill off keeps the last colour, but switching it on always takes the one
        // passed along.
        if (on)
            ctx->fill_colour = std::uint32_t(value2);
        break;
    case QDIDEC_PARAM_PSD_COLOR_COUNT: ctx->use_colour_count = on; break;
    case QDIDEC_PARAM_PSD_TRANSPARENT_INDEX: ctx->use_transparent_index = on; break;
    case QDIDEC_PARAM_PSD_OPACITY: ctx->use_opacity = on; break;
    case QDIDEC_PARAM_PSD_MASK_MULTIPLY: ctx->mask_multiply = on; break;
    case QDIDEC_PARAM_PSD_GROW_TO_MASK: ctx->grow_to_mask = on; break;
    default: return QDIERR_PARAM;
    }
    return QDIERR_OK;
}
