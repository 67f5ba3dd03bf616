// Older loader of Windows and OS/2 bitmaps (.bmp, .dib, .qbm): 1 to 32 bits,
// uncompressed, run-length or bit fields, single bitmaps and bitmap arrays.
// A .qbm file carries alpha in its colour table.

#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"

#include <algorithm>
#include <bit>
#include <cwchar>
#include <vector>

namespace moimglib {

namespace {

constexpr unsigned kSigBM = 0x4D42; // "BM" read little-endian
constexpr unsigned kSigBA = 0x4142; // "BA"
constexpr std::uint32_t kR565 = 0x35363552;
constexpr int kBmpMaxSide = 12800;

// Defaults matter: the short header forms leave compression and colorsUsed unread, and 0 then
// means uncompressed with a full colour table.
struct BmpHeader {
    std::uint32_t offset = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    bool core = false;
    bool topDown = false;
    std::uint32_t masks[3] = {0, 0, 0};
    bool qbm = false;
    std::int64_t afterHeader = 0; // where the colour table or masks begin
    std::int64_t masksAt = 0;
};

// Filled anew by each load_bmp call with a pass of 0 or more; the row decoders take size, masks
// and row order from here.
BmpHeader gBmp;

bool isQbm()
{
    const wchar_t* path = gImgContext.path_copy;
    const wchar_t* dot = std::wcsrchr(path, L'.');
    // The length includes the dot, so "x.QBM" matches and "x.qbmp" does not. Only the letters A to
    // Z are folded.
    if (!dot || std::wcslen(dot) != 4)
        return false;
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    return lower(dot[1]) == L'q' && lower(dot[2]) == L'b' && lower(dot[3]) == L'm';
}

// Finds the signature at offset 0, 64 or 128 (files with a prefix).
unsigned findSignature()
{
    for (const std::int64_t base : {0, 64, 128}) {
        // The base at which a signature is found stays set for the reads that follow.
        stream_set_base(base);
        try {
            const unsigned sig = get_word();
            if (sig == kSigBM || sig == kSigBA)
                return sig;
        } catch (int) {
            // a file shorter than the prefix: try the next offset
        }
    }
    raise_error(IMGERR_FORMAT);
}

void readBmpHeader(BmpHeader& h)
{
    h = BmpHeader{};
    h.qbm = isQbm();
    stream_set_byte_order(0);
    unsigned sig = findSignature();
    // An OS/2 bitmap array: the last bitmap of the chain is the one loaded.
    std::int64_t at = 0;
    // Each round reads one array header. A next offset of 0 marks the last, and its bitmap has to
    // follow at once; any other offset has to lead to another array header.
    while (sig == kSigBA) {
        if (get_dword() != 40)
            raise_error(IMGERR_FORMAT);
        const std::uint32_t next = get_dword();
        get_word();
        get_word();
        if (next == 0) {
            if (get_word() != kSigBM)
                raise_error(IMGERR_FORMAT);
            break;
        }
        // Each link must lead forward, or a crafted chain would never end.
        if (std::int64_t(next) <= at)
            raise_error(IMGERR_FORMAT);
        at = next;
        stream_seek(next);
        if ((sig = get_word()) != kSigBA)
            raise_error(IMGERR_FORMAT);
    }
    get_dword(); // file size
    get_word();
    get_word();
    h.offset = get_dword();

    const std::int64_t infoStart = stream_tell();
    const std::uint32_t size = get_dword();
    std::int64_t width = 0, height = 0;
    unsigned planes = 0;
    // The 12-byte header has unsigned 16-bit sizes, so such a bitmap is bottom-up, and it has no
    // compression field.
    if (size == 12) {
        width = get_word();
        height = get_word();
        planes = get_word();
        h.bits = int(get_word());
        h.core = true;
    } else if (size == 16 || size == 36 || size >= 40) {
        width = std::int32_t(get_dword());
        height = std::int32_t(get_dword());
        planes = get_word();
        h.bits = int(get_word());
        // A 16-byte header ends after the bit count; reading on would take colour table bytes for
        // fields.
        if (size >= 36) {
            h.compression = get_dword();
            get_dword(); // image size
            get_dword(); // resolutions
            get_dword();
            const std::uint32_t used = get_dword();
            // The count in a 64-byte header is not used, so load_bmp reads the full table for the
            // bit depth.
            if (size != 64)
                h.colorsUsed = used;
        }
    } else {
        raise_error(IMGERR_FORMAT);
    }
    h.afterHeader = infoStart + size;
    // Headers from 52 bytes on hold the masks themselves; a 40-byte header
    // is followed by them.
    h.masksAt = size > 40 && size != 64 ? infoStart + 40 : h.afterHeader;
    stream_seek(h.afterHeader);
    if (height < 0) {
        h.topDown = true;
        // The height is held in 64 bits, so even -2147483648 can be negated without overflow.
        height = -height;
    }
    // The limit also keeps the row arithmetic within an int: 12800 * 32 is 409600 bits.
    if (width < 1 || width > kBmpMaxSide || height < 1 || height > kBmpMaxSide)
        raise_error(IMGERR_BOUNDS);
    h.width = int(width);
    h.height = int(height);
    if (planes != 1)
        raise_error(IMGERR_FORMAT);
    if (h.bits != 1 && h.bits != 2 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        raise_error(IMGERR_FORMAT);
}

void registerHeader(const BmpHeader& h)
{
    // The count is passed on as an int, so larger values are refused before the conversion.
    if (h.colorsUsed > 0x7FFFFFFF)
        raise_error(IMGERR_FORMAT);
    // Uncompressed 16-bit pixels carry 5 bits per channel, so they are registered as 15 bits.
    set_image_size(h.width, h.height, h.bits == 16 && h.compression == 0 ? 15 : h.bits, int(h.colorsUsed));
    set_gray_palette(8);
}

// load_bmp relies on this when it picks a decoder: after this test, a value other than 0, 3 or
// kR565 can only be run-length data of 8, 4 or 1 bits.
bool compressionAccepted(int bits, std::uint32_t c)
{
    switch (bits) {
    case 1:
    case 4:
        return c == 0 || c == 2;
    case 8:
        return c == 0 || c == 1;
    case 16:
        return c == 0 || c == 3 || c == kR565;
    case 32:
        return c == 0 || c == 3;
    default:
        return c == 0;
    }
}

// In a bottom-up file of height 10, file row 0 is visible row 9.
int visibleRow(int fileRow) { return gBmp.topDown ? fileRow : gImgContext.cur_height - 1 - fileRow; }

void readExact(std::uint8_t* dst, int n)
{
    // A short read raises an error instead of leaving part of the row undefined; a count of 0 or
    // less reads nothing.
    if (n > 0 && get_bytes(dst, n) < n)
        raise_error(IMGERR_DATA);
}

// Channel of a bit-field pixel: the mask's bits moved to the top of a 16-
// or 32-bit word, then its top byte.
int fieldChannel(std::uint32_t v, std::uint32_t mask, int wordBits)
{
    // A mask of 0 gives channel 0. Mask 0x07E0 has 21 leading zeros, so a full value moves left by
    // 5 to 0xFC00 and yields 252; the missing low bits stay 0.
    const int s = mask ? std::countl_zero(mask) : 0;
    const std::uint32_t value = v & mask;
    if (wordBits == 16) {
        // The masks are read as 32 bits and may reach above bit 15. Then s is below 16 and the
        // shift goes right, which keeps the shift count from being negative.
        const std::uint32_t moved = s >= 16 ? value << (s - 16) : value >> (16 - s);
        return int((moved >> 8) & 0xFF);
    }
    // With mask 0x00FF0000 the shift is 8, and pixel 0x00123456 yields 0x12.
    return int(((value << s) >> 24) & 0xFF);
}

void decodeBmpUncompressed()
{
    const BmpHeader& h = gBmp;
    ImgLoadContext& c = gImgContext;
    const int width = h.width;
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which round up to
    // 8 words or 32 bytes.
    const int rowBytes = ((width * h.bits + 31) / 32) * 4;
    std::vector<std::uint8_t> row(std::size_t(rowBytes) + 4);
    std::uint8_t* out = c.bufptr;
    for (int r = 0; r < h.height; ++r) {
        // Reads the padding too, so that the stream stands at the start of the next row.
        readExact(row.data(), rowBytes);
        const int y = visibleRow(r);
        const std::uint8_t* p = row.data();
        switch (h.bits) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 with a shift of 5.
            for (int x = 0; x < width; ++x)
                out[x] = (p[x / 8] >> (7 - x % 8)) & 1;
            break;
        case 2:
            for (int x = 0; x < width; ++x)
                out[x] = (p[x / 4] >> (6 - 2 * (x % 4))) & 3;
            break;
        case 4:
            unpack_nibbles(p);
            break;
        case 8:
            std::copy(p, p + width, out);
            break;
        case 16:
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = p[2 * x] | (std::uint32_t(p[2 * x + 1]) << 8);
                std::uint8_t* o = out + 3 * x;
                if (h.compression == 3) {
                    // Masks are stored red, green, blue, but the output pixel is blue first, hence
                    // the reversed index.
                    o[0] = std::uint8_t(fieldChannel(v, h.masks[2], 16));
                    o[1] = std::uint8_t(fieldChannel(v, h.masks[1], 16));
                    o[2] = std::uint8_t(fieldChannel(v, h.masks[0], 16));
                } else if (h.compression == kR565) {
                    o[0] = std::uint8_t((v << 3) & 0xF8);
                    o[1] = std::uint8_t((v >> 3) & 0xFC);
                    o[2] = std::uint8_t((v >> 8) & 0xF8);
                } else {
                    // Each 5-bit channel moves to the top of its byte with the low three bits 0,
                    // so 0x7FFF gives 248 for all three.
                    o[0] = std::uint8_t((v << 3) & 0xF8);
                    o[1] = std::uint8_t((v >> 2) & 0xF8);
                    o[2] = std::uint8_t((v >> 7) & 0xF8);
                }
            }
            break;
        case 24:
            std::copy(p, p + 3 * width, out);
            break;
        case 32: {
            // Only uncompressed pixels have their fourth byte taken as alpha; with bit fields that
            // byte belongs to whatever the masks say.
            std::uint8_t* alpha = h.compression == 0 ? alpha_line_adr(y) : nullptr;
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* q = p + 4 * x;
                std::uint8_t* o = out + 3 * x;
                if (h.compression == 3) {
                    // The top byte is widened to unsigned first, as shifting it by 24 in an int
                    // could reach the sign bit.
                    const std::uint32_t v = q[0] | (q[1] << 8) | (q[2] << 16) | (std::uint32_t(q[3]) << 24);
                    o[0] = std::uint8_t(fieldChannel(v, h.masks[2], 32));
                    o[1] = std::uint8_t(fieldChannel(v, h.masks[1], 32));
                    o[2] = std::uint8_t(fieldChannel(v, h.masks[0], 32));
                } else {
                    o[0] = q[0];
                    o[1] = q[1];
                    o[2] = q[2];
                    if (alpha)
                        alpha[x] = q[3];
                }
            }
            break;
        }
        }
        put_line(y);
    }
}

// The modes differ in more than pixel width: One takes escapes 1 and 2 as counts of literal
// pixels, where the others take them as end of bitmap and as a jump.
enum class Rle { Eight, Four, One };

// Run-length rows; a run never writes past the row end.
void decodeBmpRle(Rle mode)
{
    const int width = gBmp.width, height = gBmp.height;
    std::uint8_t* line = gImgContext.bufptr;
    int x = 0, r = 0;
    // Drops pixels beyond the width, so callers can read on through the data without checking the
    // column.
    const auto put = [&](int value) {
        if (x < width)
            line[x++] = std::uint8_t(value);
    };
    // In mode One a pixel takes a whole nibble in the file, of which only the lowest bit counts.
    const auto pixelOf = [&](int nibble) { return mode == Rle::One ? nibble & 1 : nibble; };
    // Clears the columns not reached, hands the row on and moves to the next. It also sets x to 0,
    // so a caller that needs the column has to save it.
    const auto endRow = [&] {
        fill_line(x, width - x, 0);
        put_line(visibleRow(r));
        ++r;
        x = 0;
    };
    for (;;) {
        const int n = get_byte();
        if (n > 0) {
            const int value = get_byte();
            if (mode == Rle::Eight) {
                // With width 10, x = 7 and n = 5, three pixels are drawn and two dropped.
                const int k = std::min(n, width - x);
                fill_line(x, k, value);
                x += k;
            } else {
                // The two nibbles alternate, high one first: n = 5 with value 0x12 gives 1, 2, 1,
                // 2, 1.
                for (int i = 0; i < n && x < width; ++i)
                    put(pixelOf(i % 2 == 0 ? value >> 4 : value & 0x0F));
            }
            continue;
        }
        const int escape = get_byte();
        if (escape == 0) {
            endRow();
            // The last row ends the decoding, so an end-of-bitmap escape after it is not needed.
            if (r >= height)
                return;
        } else if (escape == 1 && mode != Rle::One) {
            // Columns not reached stay index 0.
            fill_line(x, width - x, 0);
            put_line(visibleRow(r));
            return;
        } else if (escape == 2 && mode != Rle::One) {
            // The column distance comes before the row distance in the file and is cut at the row
            // end.
            const int dx = std::min(get_byte(), width - x);
            const int dy = get_byte();
            fill_line(x, dx, 0);
            x += dx;
            // With height 10, r = 8 and dy = 5, mode Eight hands on rows 8 and 9 and returns,
            // while mode Four stops at row 9 and decodes on.
            const int lastRow = mode == Rle::Eight ? height : height - 1;
            for (int i = 0; i < dy && r < lastRow; ++i) {
                const int keep = x;
                endRow();
                if (r >= height)
                    return;
                x = keep;
                // The line buffer may still hold the row just handed on, so the columns left of x
                // are cleared.
                fill_line(0, x, 0);
            }
        } else if (mode == Rle::Eight) {
            for (int i = 0; i < escape; ++i)
                put(get_byte());
            // Literal data is padded to an even number of bytes; without this read the next pair
            // would start one byte early.
            if (escape % 2 == 1)
                get_byte();
        } else {
            // Five literal pixels take 3 bytes, the last low nibble is skipped, and a fourth byte
            // is read as padding.
            const int bytes = (escape + 1) / 2;
            for (int i = 0; i < bytes; ++i) {
                const int value = get_byte();
                put(pixelOf(value >> 4));
                if (2 * i + 1 < escape)
                    put(pixelOf(value & 0x0F));
            }
            if (bytes % 2 == 1)
                get_byte();
        }
    }
}

} // namespace

// A negative pass does nothing, pass 0 only reads the header and registers size and alpha, and any
// other pass decodes. The header is read again each time, so decoding does not depend on an
// earlier pass 0.
int load_bmp(int pass)
{
    if (pass < 0)
        return 1;
    BmpHeader& h = gBmp;
    readBmpHeader(h);
    registerHeader(h);
    if (pass == 0) {
        if (h.qbm || h.bits == 32)
            request_alpha();
        return 1;
    }
    // Tested only when decoding: pass 0 still reports the size of a bitmap whose compression is
    // not accepted.
    if (!compressionAccepted(h.bits, h.compression))
        raise_error(IMGERR_FORMAT);
    if (h.bits <= 8) {
        int n = 1 << h.bits;
        // For 8 bits, a count of 16 reads 16 entries, while 0 or anything from 256 up reads 256.
        if (h.colorsUsed != 0 && h.colorsUsed < std::uint32_t(n))
            n = int(h.colorsUsed);
        // Relies on the stream standing at afterHeader, where readBmpHeader left it. The last
        // argument sets apart the 12-byte header, whose table entries have three bytes instead of
        // four.
        read_palette(n, true, !h.core);
    } else if ((h.bits == 16 || h.bits == 32) && h.compression == 3) {
        stream_seek(h.masksAt);
        for (std::uint32_t& mask : h.masks)
            mask = get_dword();
    }
    // The pixels are found by the offset in the file header, so a gap after the table or masks
    // does no harm.
    stream_seek(h.offset);
    if (h.compression == 0 || h.compression == 3 || h.compression == kR565)
        decodeBmpUncompressed();
    else if (h.bits == 8)
        decodeBmpRle(Rle::Eight);
    else
        decodeBmpRle(h.bits == 4 ? Rle::Four : Rle::One);
    return 1;
}

} // namespace moimglib
