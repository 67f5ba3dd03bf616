// Buffered byte reader and pixel output of the format decoders.
#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <algorithm>
#include <cstring>

using qdimg::error_abort;

namespace qdimgdecoder {

namespace {

// Refills the buffer; the number of bytes received.
std::uint32_t refill(QDIDECODER_IMPL* d)
{
    std::uint32_t count = 0;
    // A missing read callback is treated like a failed read. error_abort must not return, here as
    // in the functions below, since the code after it counts on the check having passed.
    if (!d->stream_read || !d->stream_read(d->stream, d->read_buffer.get(), kQdiReadBufferSize, &count))
        error_abort(QDIERR_READ);
    // The clamp keeps rd_index and rd_remain inside read_buffer even if the callback reports more
    // bytes than were asked for.
    count = std::min(count, kQdiReadBufferSize);
    d->rd_remain = count;
    d->rd_index = 0;
    // A short block marks the end of the stream, so the callback has to fill the whole buffer
    // until the data runs out. When the data is an exact multiple of kQdiReadBufferSize, the end
    // shows only at the next refill, which gets 0 bytes.
    if (count < kQdiReadBufferSize)
        d->rd_eof = true;
    return count;
}

void checkRow(const QDIDECODER_IMPL* d, int row)
{
    if (row < 0 || row >= d->height)
        error_abort(QDIERR_INVALID);
}

} // namespace

int get_byte(QDIDECODER_IMPL* d)
{
    if (d->rd_remain == 0) {
        // rd_eof is tested first, so nothing more is requested from the stream once its end is
        // known.
        if (d->rd_eof || refill(d) == 0) {
            // With eof_mode on, the end is reported as -1, which cannot be mistaken for a byte
            // value of 0 to 255.
            if (d->eof_mode)
                return -1;
            error_abort(QDIERR_READ);
        }
    }
    const int value = d->read_buffer[d->rd_index];
    ++d->rd_index;
    ++d->rd_pos;
    --d->rd_remain;
    return value;
}

int get_word(QDIDECODER_IMPL* d)
{
    const int a = get_byte(d);
    const int b = get_byte(d);
    // The bytes 0x12, 0x34 give 0x1234 in big-endian order and 0x3412 in little-endian order.
    return d->big_endian ? a * 256 + b : a + b * 256;
}

int get_long(QDIDECODER_IMPL* d)
{
    // The mask holds each half to 16 bits, and the unsigned type keeps the shift below free of
    // signed overflow.
    const std::uint32_t a = std::uint32_t(get_word(d)) & 0xFFFF;
    const std::uint32_t b = std::uint32_t(get_word(d)) & 0xFFFF;
    return int(d->big_endian ? (a << 16) | b : a | (b << 16));
}

int get_read(QDIDECODER_IMPL* d, void* destination, std::uint32_t length)
{
    // The count is returned as an int, so a longer request could not be reported.
    if (length >= 0x80000000u)
        error_abort(QDIERR_BROKEN);
    if (d->rd_remain == 0 && d->rd_eof) {
        if (d->eof_mode)
            return -1;
        error_abort(QDIERR_READ);
    }
    auto* out = static_cast<std::uint8_t*>(destination);
    std::uint32_t copied = 0;
    while (copied < length) {
        if (d->rd_remain == 0) {
            if (d->rd_eof)
                break;
            if (refill(d) == 0) {
                // Bytes already copied are returned as a short count; -1 or the abort is only for
                // a read that got nothing. Callers that need the full length must compare the
                // result with it.
                if (copied > 0)
                    break;
                if (d->eof_mode)
                    return -1;
                error_abort(QDIERR_READ);
            }
        }
        const std::uint32_t n = std::min(length - copied, d->rd_remain);
        std::memcpy(out + copied, d->read_buffer.get() + d->rd_index, n);
        copied += n;
        d->rd_index += n;
        d->rd_remain -= n;
    }
    d->rd_pos += copied;
    return int(copied);
}

std::uint32_t rdpos_get(QDIDECODER_IMPL* d) { return d->rd_pos; }
std::uint32_t rdfsize_get(QDIDECODER_IMPL* d) { return d->file_size; }

void rdpos_set(QDIDECODER_IMPL* d, std::uint32_t position)
{
    // A target inside the unread part of the buffer needs no seek: with rd_pos 100 and rd_remain
    // 50, positions 100 to 150 only move the index. A backward move goes to the stream, even if
    // the bytes are still buffered.
    if (position >= d->rd_pos && position - d->rd_pos <= d->rd_remain) {
        const std::uint32_t skip = position - d->rd_pos;
        d->rd_index += skip;
        d->rd_remain -= skip;
    } else {
        d->rd_eof = false;
        d->rd_index = d->rd_remain = 0;
        // Positions count from rd_skip. The sum is made in 64 bits so that one beyond the 32-bit
        // range is caught instead of wrapping to a low offset.
        const std::uint64_t target = std::uint64_t(d->rd_skip) + position;
        if (target > 0xFFFFFFFFull || !d->stream_setpos || !d->stream_setpos(d->stream, std::uint32_t(target)))
            error_abort(QDIERR_BROKEN);
    }
    d->rd_pos = position;
}

void rdpos_set_skip(QDIDECODER_IMPL* d, std::uint32_t streamPosition)
{
    // From here on, position 0 means this place in the stream. eof_mode is switched off too, so a
    // decoder that wants it must call set_eof_mode afterwards.
    d->rd_skip = streamPosition;
    d->rd_pos = d->rd_index = d->rd_remain = 0;
    d->rd_eof = d->eof_mode = false;
    if (!d->stream_setpos || !d->stream_setpos(d->stream, streamPosition))
        error_abort(QDIERR_BROKEN);
}

void set_byte_order(QDIDECODER_IMPL* d, bool bigEndian) { d->big_endian = bigEndian; }
void set_eof_mode(QDIDECODER_IMPL* d, bool on) { d->eof_mode = on; }

bool rd_close(QDIDECODER_IMPL* d)
{
    d->rd_remain = d->rd_index = 0;
    return true;
}

void set_size(QDIDECODER_IMPL* d, int width, int height, int bits, int colors)
{
    if (width < 1 || width > 12800 || height < 1 || height > 12800 || bits < 1 || bits > 48 || colors < 0)
        error_abort(QDIERR_INVALID);
    // In size mode 0 the values become the image's own; in the other modes they are only checked
    // to fit the size already set.
    if (d->size_mode == 0) {
        d->width = width;
        d->height = height;
        d->bits = bits;
        // The palette cannot exceed what the depth can index: 300 colours at 8 bits become 256.
        // The test for 31 keeps the shift within an int.
        d->colors = bits < 31 ? std::min(colors, 1 << bits) : colors;
        return;
    }
    if (width > d->width || height > d->height || bits > d->bits)
        error_abort(QDIERR_INVALID);
}

std::uint8_t* y_adr(QDIDECODER_IMPL* d, int row)
{
    checkRow(d, row);
    if (!d->image_bits)
        error_abort(QDIERR_INVALID);
    // Rows are stored bottom-up: with height 10, row 0 starts 9 lines into the bits and row 9 at
    // their start.
    return d->image_bits + std::size_t(d->line_size) * std::size_t(d->height - 1 - row);
}

void put_line(QDIDECODER_IMPL* d, int row)
{
    std::memcpy(y_adr(d, row), d->line, std::size_t(d->line_size));
}

void put_nbyte(QDIDECODER_IMPL* d, int x, int count, int value)
{
    for (int i = 0; i < count; ++i) {
        const int pos = x + i;
        // The check is made per pixel, so a run that crosses the edge has filled the pixels before
        // it when it aborts.
        if (pos < 0 || pos >= d->width)
            error_abort(QDIERR_INVALID);
        d->line[pos] = std::uint8_t(value);
    }
}

void ext4_buf(QDIDECODER_IMPL* d, const std::uint8_t* packed)
{
    // The high half of a byte is the left pixel: 0x3A becomes 3, then 10.
    for (int i = 0; i < d->width; ++i)
        d->line[i] = (i & 1) ? packed[i / 2] & 0x0F : packed[i / 2] >> 4;
}

void set_alpha(QDIDECODER_IMPL* d, int) { d->alpha = true; }
void reset_alpha(QDIDECODER_IMPL* d) { d->alpha = false; }

std::uint8_t* alpha_y_adr(QDIDECODER_IMPL* d, int row)
{
    // A row out of range aborts even when there is no alpha bitmap; null means only that there are
    // no alpha rows to write.
    checkRow(d, row);
    // Only a full-size alpha bitmap has rows; an indexed image's is a lookup.
    if (!d->alpha || !d->alpha_bits || !d->alpha_image || d->alpha_image->bmiHeader.biWidth != d->width
        || d->alpha_image->bmiHeader.biHeight != d->height)
        return nullptr;
    return d->alpha_bits + std::size_t(qdiWidthBytes(d->width)) * std::size_t(d->height - 1 - row);
}

void init_rgb(QDIDECODER_IMPL* d, int bits)
{
    // Limiting the depth to 1 to 8 keeps n within the table and n - 1 above zero. At 4 bits the
    // greys rise in steps of 17, from 0 to 255.
    if (bits < 1 || bits > 8)
        bits = 8;
    const int n = 1 << bits;
    for (int i = 0; i < n; ++i) {
        const auto grey = std::uint8_t(i * 255 / (n - 1));
        d->rgb[i] = {grey, grey, grey};
    }
    d->alpha_table.fill(std::uint8_t(d->alpha_default));
}

void get_rgb(QDIDECODER_IMPL* d, int count, bool blueFirst, bool withAlpha)
{
    if (count <= 0)
        return;
    // Entries beyond 256 are not read, so the stream is then left in the middle of the palette.
    count = std::min(count, 256);
    for (int i = 0; i < count; ++i) {
        const auto a = std::uint8_t(get_byte(d));
        const auto b = std::uint8_t(get_byte(d));
        const auto c = std::uint8_t(get_byte(d));
        d->rgb[i] = blueFirst ? QDIRGB{c, b, a} : QDIRGB{a, b, c};
        if (withAlpha)
            d->alpha_table[i] = std::uint8_t(get_byte(d));
    }
    for (int i = count; i < 256; ++i)
        d->rgb[i] = {0, 0, 0};
}

void RemapPalette(BITMAPINFO* bi, const std::uint8_t* map)
{
    const int n = qdiDIBPaletteCount(bi);
    RGBQUAD old[256];
    // The copy is needed because entries are overwritten in place while later ones may still refer
    // to them.
    std::memcpy(old, bi->bmiColors, 4 * std::size_t(n));
    for (int i = 0; i < n; ++i)
        bi->bmiColors[i] = map[i] < n ? old[map[i]] : RGBQUAD{0, 0, 0, 0};
}

void RemapImage(BITMAPINFO* bi, const std::uint8_t* table)
{
    const std::uint32_t stride = qdiWidthBytes(bi->bmiHeader.biWidth);
    std::uint8_t* bits = qdiDIBBits(bi);
    // The image must hold one byte per pixel, and the table needs an entry for each value that
    // occurs.
    for (int y = 0; y < bi->bmiHeader.biHeight; ++y) {
        std::uint8_t* row = bits + std::size_t(stride) * y;
        for (int x = 0; x < bi->bmiHeader.biWidth; ++x)
            row[x] = table[row[x]];
    }
}

void RemapImageConvert(BITMAPINFO* bi, const std::uint8_t* map)
{
    const int n = qdiDIBPaletteCount(bi);
    std::uint8_t inverse[256];
    // Indexes outside the palette keep their value.
    for (int v = 0; v < 256; ++v)
        inverse[v] = std::uint8_t(v);
    // RemapPalette moves old colour map[i] to place i, so pixels need the inverse map. With map
    // {2, 0, 1}, pixel 2 becomes 0, 0 becomes 1 and 1 becomes 2. If an old index occurs twice in
    // the map, the first place wins; if it is absent, the pixel gets n, capped at 255.
    for (int v = 0; v < n; ++v) {
        int found = n;
        for (int i = 0; i < n; ++i) {
            if (map[i] == v) {
                found = i;
                break;
            }
        }
        inverse[v] = std::uint8_t(std::min(found, 255));
    }
    RemapImage(bi, inverse);
}

void RemapPaletteImage(BITMAPINFO* bi, const std::uint8_t* map, bool doPalette, bool doPixels)
{
    if (doPalette)
        RemapPalette(bi, map);
    if (doPixels)
        RemapImageConvert(bi, map);
}

} // namespace qdimgdecoder
