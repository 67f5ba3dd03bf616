// Older TGA loader: colour-mapped, true-colour and greyscale images,
// uncompressed or run-length, in either row order and direction.

#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"

#include <algorithm>

namespace moimglib {

namespace {

// Decodes a TGA image row by row into the shared line buffer and hands each finished row to
// put_line and put_alpha_line. load_tga reads the header into this struct, checks it, loads the
// colour map if there is one and announces the size; a pass of 0 stops there. Later passes go on
// to readRows, which fills a line pixel by pixel, and deliverRow, which mirrors it if needed and
// picks the target row. The stream is read strictly forward, so fields that are not used must
// still be consumed.
struct TgaHeader {
    int idLength = 0, mapType = 0, imageType = 0;
    int mapFirst = 0, mapLength = 0, mapEntrySize = 0;
    int width = 0, height = 0, depth = 0, descriptor = 0;
};

void readColorMap(const TgaHeader& h, int n)
{
    ImgLoadContext& c = gImgContext;
    // Rounds up to whole bytes, so 15-bit and 16-bit entries both take 2 bytes.
    const int entryBytes = (h.mapEntrySize + 7) / 8;
    const auto skipEntries = [&](int count) {
        for (int i = 0; i < count * entryBytes; ++i)
            get_byte();
    };
    skipEntries(h.mapFirst);
    for (int i = 0; i < n; ++i) {
        if (entryBytes == 2) {
            const unsigned v = get_word();
            // Moves a 5-bit field to the top of a byte: down 10 and up 3 makes a net shift of 7. A
            // full field of 31 becomes 248.
            c.palette[i][0] = std::uint8_t((v & 0x7C00) >> 7);
            c.palette[i][1] = std::uint8_t((v & 0x3E0) >> 2);
            c.palette[i][2] = std::uint8_t((v & 0x1F) << 3);
        } else {
            // The file stores blue, green, red, while the palette is indexed red, green, blue.
            c.palette[i][2] = std::uint8_t(get_byte());
            c.palette[i][1] = std::uint8_t(get_byte());
            c.palette[i][0] = std::uint8_t(get_byte());
            if (entryBytes == 4)
                c.palette_alpha[i] = std::uint8_t(get_byte());
        }
    }
    // Together the two skips and the loop consume mapLength entries. With mapLength 300, mapFirst
    // 10 and n 256, 34 entries remain to be skipped here.
    skipEntries(h.mapLength - h.mapFirst - n);
}

// Reads one pixel value of the row into the line (and its alpha).
void readTgaValue(int bytes, int x)
{
    ImgLoadContext& c = gImgContext;
    if (bytes == 1) {
        c.bufptr[x] = std::uint8_t(get_byte());
        return;
    }
    // Pixels in the line are blue, green, red, the reverse of the palette order.
    std::uint8_t* p = c.bufptr + 3 * x;
    if (bytes == 2) {
        const unsigned v = get_word();
        p[0] = std::uint8_t((v & 0x1F) << 3);
        p[1] = std::uint8_t((v & 0x3E0) >> 2);
        p[2] = std::uint8_t((v & 0x7C00) >> 7);
        return;
    }
    p[0] = std::uint8_t(get_byte());
    p[1] = std::uint8_t(get_byte());
    p[2] = std::uint8_t(get_byte());
    if (bytes == 4) {
        // The byte is read even when there is no alpha line; otherwise the next pixel would start
        // one byte early.
        const auto a = std::uint8_t(get_byte());
        if (c.alpha_line)
            c.alpha_line[x] = a;
    }
}

void copyValue(int bytes, int from, int to)
{
    ImgLoadContext& c = gImgContext;
    // A palette index or grey value takes one byte in the line. Deeper pixels take three there,
    // whatever their size in the file, because alpha is kept apart.
    const int n = bytes == 1 ? 1 : 3;
    std::copy(c.bufptr + n * from, c.bufptr + n * from + n, c.bufptr + n * to);
    if (bytes == 4 && c.alpha_line)
        c.alpha_line[to] = c.alpha_line[from];
}

void deliverRow(const TgaHeader& h, int fileRow)
{
    ImgLoadContext& c = gImgContext;
    // Right-to-left rows are mirrored in place by swapping pixels from both ends. With an odd
    // width the middle pixel stays put.
    if (h.descriptor & 0x10) {
        const int n = c.cur_depth <= 8 ? 1 : 3;
        for (int a = 0, b = h.width - 1; a < b; ++a, --b) {
            std::swap_ranges(c.bufptr + n * a, c.bufptr + n * a + n, c.bufptr + n * b);
            if (c.alpha_line)
                std::swap(c.alpha_line[a], c.alpha_line[b]);
        }
    }
    // Without the top-down flag the first row in the file is the bottom one: for height 100, file
    // row 0 goes to y 99.
    const int y = (h.descriptor & 0x20) ? fileRow : h.height - 1 - fileRow;
    put_line(y);
    put_alpha_line(y);
}

void readRows(const TgaHeader& h, int bytes, bool runLength)
{
    for (int r = 0; r < h.height; ++r) {
        int raw = 0, run = 0;
        for (int x = 0; x < h.width; ++x) {
            if (runLength && raw == 0 && run == 0) {
                const int header = get_byte();
                // A header of 2 announces 3 literal pixels. A header of 130 announces a run of 3:
                // one pixel is read here and two are copied from their left neighbour, so
                // copyValue has a valid x - 1.
                if (header < 128) {
                    raw = header + 1;
                } else {
                    run = header - 127;
                    readTgaValue(bytes, x);
                    --run;
                    continue;
                }
            }
            if (run > 0) {
                copyValue(bytes, x - 1, x);
                --run;
            } else {
                readTgaValue(bytes, x);
                if (raw > 0)
                    --raw;
            }
        }
        deliverRow(h, r);
    }
}

} // namespace

int load_tga(int pass)
{
    // This loader keeps nothing between passes, so there is nothing to release.
    if (pass < 0)
        return 1;
    set_gray_palette(8);
    stream_set_byte_order(0);
    // Rewinds to the start of the file, because each pass parses the header again.
    stream_set_base(0);
    TgaHeader h;
    h.idLength = get_byte();
    h.mapType = get_byte();
    h.imageType = get_byte();
    h.mapFirst = int(get_word());
    h.mapLength = int(get_word());
    h.mapEntrySize = get_byte();
    get_word(); // origin
    get_word();
    h.width = int(get_word());
    h.height = int(get_word());
    h.depth = get_byte();
    h.descriptor = get_byte();
    if (h.mapType != 0 && h.mapType != 1)
        raise_error(IMGERR_FORMAT);
    if (h.imageType > 11 || (h.imageType > 3 && h.imageType < 9))
        raise_error(IMGERR_FORMAT);
    // A first entry at or beyond the length is refused, which keeps the entry count computed below
    // at 1 or more.
    if (h.mapType == 1 && (h.mapFirst >= h.mapLength || (h.mapEntrySize != 15 && h.mapEntrySize != 16 &&
                                                         h.mapEntrySize != 24 && h.mapEntrySize != 32)))
        raise_error(IMGERR_FORMAT);
    if (h.depth != 8 && h.depth != 16 && h.depth != 24 && h.depth != 32)
        raise_error(IMGERR_FORMAT);
    for (int i = 0; i < h.idLength; ++i)
        get_byte();
    int colors = 0;
    if (h.mapType == 1) {
        // The cap keeps readColorMap within 256 palette entries, as many as a one-byte pixel can
        // address.
        colors = std::min(h.mapLength - h.mapFirst, 256);
        readColorMap(h, colors);
    }
    set_image_size(h.width, h.height, h.depth, colors);
    if (h.depth == 32 || (h.mapType == 1 && h.mapEntrySize == 32))
        request_alpha();
    if (pass == 0)
        return 1;

    const int bytes = h.depth / 8;
    switch (h.imageType) {
    case 0:
        break;
    case 1:
    case 9:
        readRows(h, 1, h.imageType == 9);
        break;
    case 3:
    case 11:
        set_gray_palette(h.depth);
        readRows(h, 1, h.imageType == 11);
        break;
    case 2:
    case 10:
        if (bytes == 1)
            raise_error(IMGERR_FORMAT);
        readRows(h, bytes, h.imageType == 10);
        break;
    }
    return 1;
}

} // namespace moimglib
