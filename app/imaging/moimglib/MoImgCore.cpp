/*
 * Builds and addresses bottom-up 8- and 24-bit image records, and gives the format loaders their
 * route for delivering size, palette and pixels. A loader first registers dimensions with
 * set_image_size, which pass 0 stores in gImgContext and later passes are checked against. Rows
 * then reach cur_image either through the shared line buffer and put_line, or directly through
 * image_line_adr and put_block. Both routes validate the row and resolve its address with
 * img_y_adr, so row 0 is the top one for callers. Failures leave as a thrown int.
 */
#include "app/imaging/moimglib/MoImgLib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace moimglib {

std::atomic<int> MAX_LOADABLE_WIDTH{4096};
std::atomic<int> MAX_LOADABLE_HEIGHT{4096};
std::atomic<int> MAX_LOADABLE_FSIZE{73400320};

ImgLoadContext gImgContext;

void raise_error(int code) { throw code; }

// Both ends are inclusive: vcheck(1, 0, 10) raises, while 1 and 10 pass.
void vcheck(int min, int value, int max)
{
    if (value < min || value > max)
        raise_error(IMGERR_FORMAT);
}

// ---- image records ------------------------------------------------------------

namespace {

constexpr std::size_t kHeaderSize = 40;

// Rows are padded to four bytes: 5 pixels take 8 bytes at 8 bits, and 15 padded to 16 at 24 bits.
std::size_t strideOf(int width, int bits) { return std::size_t(align4(bits <= 8 ? width : 3 * width)); }

} // namespace

// Returns one zeroed block holding header, colour table and pixels, which a single free releases,
// or null on bad dimensions or lack of memory. Depths up to 8 are stored as 8 bits per pixel,
// deeper ones as 24 without a table.
BITMAPINFO* alloc_dib(int width, int height, int depth, int colors)
{
    // The width limit keeps 3 * width within an int in strideOf.
    if (width < 1 || height < 1 || width > 0x7FFFFFFF / 3)
        return nullptr;
    if (colors < 0 || colors >= 256)
        colors = 0;
    int entries = 0;
    if (depth <= 8) {
        // Depth 4 gives 16 entries, or 10 when colors is 10. An indexed record has at least 2.
        entries = 1 << std::max(depth, 0);
        if (colors != 0 && colors < entries)
            entries = colors;
        entries = std::max(entries, 2);
    }
    const int bits = depth <= 8 ? 8 : 24;
    const std::size_t stride = strideOf(width, bits);
    const std::size_t bytes = kHeaderSize + 4 * std::size_t(entries) + stride * std::size_t(height);
    auto* bi = static_cast<BITMAPINFO*>(std::calloc(bytes, 1));
    if (!bi)
        return nullptr;
    BITMAPINFOHEADER& h = bi->bmiHeader;
    h.biSize = kHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = std::uint16_t(bits);
    h.biSizeImage = std::uint32_t(stride * std::size_t(height));
    // Zero stands for a full table. dib_bits finds the pixels through this count, so changing it
    // later without moving the pixels would shift every row address.
    h.biClrUsed = entries == 256 ? 0 : std::uint32_t(entries);
    return bi;
}

// For indexed images the result is a fixed 16 x 16 map of palette indexes, whatever the width and
// height. For true colour it is a full-size 8-bit plane with a grey ramp, starting fully opaque.
BITMAPINFO* alloc_alpha_dib(int width, int height, int depth)
{
    gImgContext.default_alpha = 255;
    const bool lookup = depth <= 8;
    BITMAPINFO* bi = lookup ? alloc_dib(16, 16, 8, 0) : alloc_dib(width, height, 8, 0);
    if (!bi)
        return nullptr;
    RGBQUAD* pal = bi->bmiColors;
    std::uint8_t* bits = dib_bits(bi);
    if (lookup) {
        // Row r, column c enumerates index 16r + c; entry i will carry the
        // alpha of palette index i.
        for (int i = 0; i < 256; ++i)
            pal[i] = {255, 255, 255, 0};
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                bits[16 * (15 - r) + c] = std::uint8_t(16 * r + c);
    } else {
        for (int i = 0; i < 256; ++i)
            pal[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
        // biSizeImage includes the row padding, so the padding bytes are set too.
        std::memset(bits, gImgContext.default_alpha, bi->bmiHeader.biSizeImage);
    }
    return bi;
}

int palette_count(const BITMAPINFO* image)
{
    if (!image || image->bmiHeader.biBitCount > 8)
        return 0;
    const std::uint32_t full = 1u << image->bmiHeader.biBitCount;
    const std::uint32_t used = image->bmiHeader.biClrUsed;
    // A used count of zero or one above the maximum means the full table, so the result never
    // exceeds 2^biBitCount.
    return int(used != 0 && used <= full ? used : full);
}

const std::uint8_t* dib_bits(const BITMAPINFO* image)
{
    if (!image)
        return nullptr;
    const auto* p = reinterpret_cast<const std::uint8_t*>(image) + kHeaderSize;
    if (image->bmiHeader.biBitCount <= 8)
        p += 4 * std::size_t(palette_count(image));
    // Compression 3 is BI_BITFIELDS, where three 4-byte colour masks stand between header and
    // pixels.
    if (image->bmiHeader.biCompression == 3)
        p += 12;
    return p;
}

std::uint8_t* dib_bits(BITMAPINFO* image)
{
    return const_cast<std::uint8_t*>(dib_bits(static_cast<const BITMAPINFO*>(image)));
}

void copy_pal(BITMAPINFO* dst, const BITMAPINFO* src)
{
    if (!dst || !src || dst->bmiHeader.biBitCount > 8 || src->bmiHeader.biBitCount > 8)
        return;
    // The smaller table sets the count, so neither is overrun; surplus destination entries keep
    // their colours.
    const int n = std::min(palette_count(src), palette_count(dst));
    for (int i = 0; i < n; ++i)
        dst->bmiColors[i] = {src->bmiColors[i].rgbBlue, src->bmiColors[i].rgbGreen, src->bmiColors[i].rgbRed, 0};
}

int img_x_size(const BITMAPINFO* image)
{
    if (!image)
        raise_error(IMGERR_FORMAT);
    return image->bmiHeader.biWidth;
}

int img_y_size(const BITMAPINFO* image)
{
    if (!image)
        raise_error(IMGERR_FORMAT);
    return image->bmiHeader.biHeight;
}

int img_c_size(const BITMAPINFO* image)
{
    if (!image)
        raise_error(IMGERR_FORMAT);
    return image->bmiHeader.biBitCount;
}

int img_linesize(const BITMAPINFO* image)
{
    if (!image)
        raise_error(IMGERR_FORMAT);
    return int(strideOf(image->bmiHeader.biWidth, image->bmiHeader.biBitCount));
}

std::uint8_t* img_y_adr(BITMAPINFO* image, int y)
{
    if (!image || y < 0 || y >= image->bmiHeader.biHeight)
        raise_error(IMGERR_FORMAT);
    // Rows are stored bottom-up: with height 10, y = 0 is stored row 9 and y = 9 is stored row 0.
    return dib_bits(image) + std::size_t(img_linesize(image)) * std::size_t(image->bmiHeader.biHeight - 1 - y);
}

void img_fill(BITMAPINFO* image, int r, int g, int b)
{
    if (!image)
        return;
    const int bits = image->bmiHeader.biBitCount;
    if (bits != 8 && bits != 24)
        return;
    const int width = image->bmiHeader.biWidth, height = image->bmiHeader.biHeight;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = img_y_adr(image, y);
        // In an 8-bit image r is the palette index to write, and g and b are ignored.
        if (bits == 8) {
            std::memset(row, r, std::size_t(width));
        } else {
            for (int x = 0; x < width; ++x, row += 3) {
                row[0] = std::uint8_t(b);
                row[1] = std::uint8_t(g);
                row[2] = std::uint8_t(r);
            }
        }
    }
}

// Clips the source against all four edges of the destination. Null images, differing depths and an
// empty overlap leave the destination untouched.
void img_copy(BITMAPINFO* dst, const BITMAPINFO* src, int x, int y)
{
    if (!dst || !src)
        return;
    const int bits = src->bmiHeader.biBitCount;
    // Rows are copied in the source's layout, which the destination must share.
    if ((bits != 8 && bits != 24) || dst->bmiHeader.biBitCount != bits)
        return;
    const int bpp = bits / 8;
    int sx = 0, sy = 0;
    int w = src->bmiHeader.biWidth, h = src->bmiHeader.biHeight;
    // With x = -3 and a 10-pixel source, copying starts at source column 3 and 7 columns remain.
    if (x < 0) {
        sx = -x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy = -y;
        h += y;
        y = 0;
    }
    w = std::min(w, dst->bmiHeader.biWidth - x);
    h = std::min(h, dst->bmiHeader.biHeight - y);
    if (w <= 0 || h <= 0)
        return;
    auto* source = const_cast<BITMAPINFO*>(src);
    for (int i = 0; i < h; ++i)
        std::memcpy(img_y_adr(dst, y + i) + std::size_t(x) * bpp, img_y_adr(source, sy + i) + std::size_t(sx) * bpp,
                    std::size_t(w) * bpp);
}

// A size of zero still allocates one byte, so a null result can only mean failure, which raises
// IMGERR_MEMORY.
void alloc_zeroed(void** p, std::size_t size)
{
    if (!p)
        return;
    *p = std::calloc(size == 0 ? 1 : size, 1);
    if (!*p)
        raise_error(IMGERR_MEMORY);
}

void free_and_clear(void** p)
{
    // Clearing the pointer makes a second call on it do nothing.
    if (p && *p) {
        std::free(*p);
        *p = nullptr;
    }
}

// ---- loader services ------------------------------------------------------------

namespace {

void checkRow(int y)
{
    if (y < 0 || y >= gImgContext.cur_height)
        raise_error(IMGERR_FORMAT);
}

} // namespace

void set_image_size(int width, int height, int depth, int colors)
{
    ImgLoadContext& c = gImgContext;
    // The limits are tested on every pass, before anything is stored.
    if (width > MAX_LOADABLE_WIDTH.load() || height > MAX_LOADABLE_HEIGHT.load())
        raise_error(IMGERR_TOO_LARGE);
    if (depth > 48)
        raise_error(IMGERR_FORMAT);
    if (width <= 0 || height <= 0 || depth <= 0 || colors < 0)
        raise_error(IMGERR_FORMAT);
    // The first pass fixes the size; later passes may repeat it or go smaller. Growing would
    // overrun buffers sized from the first pass.
    if (c.load_pass == 0) {
        c.cur_width = width;
        c.cur_height = height;
        c.cur_depth = depth;
        const std::int64_t full = std::int64_t(1) << (depth % 32);
        // Depth 4 with 20 colours is cut to 16; zero stays zero.
        c.cur_colors = colors > full ? int(full) : colors;
    } else if (width > c.cur_width || height > c.cur_height || depth > c.cur_depth) {
        raise_error(IMGERR_FORMAT);
    }
}

void request_alpha() { gImgContext.has_alpha = 1; }

void set_gray_palette(int bits)
{
    ImgLoadContext& c = gImgContext;
    if (bits < 1 || bits > 8)
        bits = 8;
    const int n = 1 << bits;
    for (int i = 0; i < n; ++i) {
        // Spreads the levels over 0..255: with 4 bits, entry 5 becomes 255 * 5 / 15 = 85.
        const auto v = std::uint8_t(255 * i / (n - 1));
        c.palette[i][0] = c.palette[i][1] = c.palette[i][2] = v;
    }
    // This resets all transparency, so a loader must call it before marking transparent entries.
    std::memset(c.palette_alpha, c.default_alpha, sizeof c.palette_alpha);
}

void read_palette(int n, bool bgr, bool with_alpha)
{
    ImgLoadContext& c = gImgContext;
    if (n <= 0)
        return;
    // Entries past 256 are not consumed, so the stream then stands inside the table.
    n = std::min(n, 256);
    for (int i = 0; i < n; ++i) {
        // Separate declarators fix the order of the three reads; as arguments of one call their
        // order would be unspecified.
        const auto a = std::uint8_t(get_byte()), b = std::uint8_t(get_byte()), d = std::uint8_t(get_byte());
        c.palette[i][0] = bgr ? d : a;
        c.palette[i][1] = b;
        c.palette[i][2] = bgr ? a : d;
        if (with_alpha)
            c.palette_alpha[i] = std::uint8_t(get_byte());
    }
    for (int i = n; i < 256; ++i)
        c.palette[i][0] = c.palette[i][1] = c.palette[i][2] = 0;
}

void unpack_nibbles(const std::uint8_t* src)
{
    ImgLoadContext& c = gImgContext;
    // The high nibble is the left pixel: 0xA3 gives 10, then 3. A width of 5 reads 3 source bytes.
    for (int x = 0; x < c.cur_width; ++x)
        c.bufptr[x] = x % 2 == 0 ? src[x / 2] >> 4 : src[x / 2] & 0x0F;
}

void fill_line(int x, int n, int value)
{
    ImgLoadContext& c = gImgContext;
    if (n <= 0)
        return;
    // Comparing n with the room left avoids the overflow that x + n could have.
    if (x < 0 || x >= c.cur_width || n > c.cur_width - x)
        raise_error(IMGERR_FORMAT);
    std::memset(c.bufptr + x, value, std::size_t(n));
}

std::uint8_t* image_line_adr(int y)
{
    checkRow(y);
    return img_y_adr(gImgContext.cur_image, y);
}

std::uint8_t* alpha_line_adr(int y)
{
    checkRow(y);
    ImgLoadContext& c = gImgContext;
    // Null means that the image has no alpha plane, so callers must test the result; a bad row
    // raises instead.
    if (!c.has_alpha || !c.cur_alpha_image)
        return nullptr;
    return img_y_adr(c.cur_alpha_image, y);
}

void put_line(int y)
{
    // Copies cur_linesize bytes, so both the line buffer and the image row must hold that many.
    std::memcpy(image_line_adr(y), gImgContext.bufptr, std::size_t(gImgContext.cur_linesize));
}

void put_alpha_line(int y)
{
    checkRow(y);
    ImgLoadContext& c = gImgContext;
    if (c.has_alpha && c.cur_alpha_image && c.alpha_line)
        std::memcpy(img_y_adr(c.cur_alpha_image, y), c.alpha_line, std::size_t(align4(c.cur_width)));
}

// Only the starting row is checked; rows past the bottom and columns past either side are dropped.
// pitch is the distance in bytes between source rows.
int put_block(int x, int y, int w, int h, int pitch, const std::uint8_t* src)
{
    checkRow(y);
    ImgLoadContext& c = gImgContext;
    const int bpp = c.cur_depth <= 8 ? 1 : 3;
    int skip = 0;
    if (x < 0) {
        skip = -x;
        x = 0;
    }
    // With x = -2 and w = 8, two source columns are skipped and at most 6 are copied.
    const int columns = std::min(w - skip, c.cur_width - x);
    if (columns <= 0)
        return 0;
    for (int i = 0; i < h && y + i < c.cur_height; ++i)
        std::memcpy(image_line_adr(y + i) + std::size_t(x) * bpp, src + std::ptrdiff_t(i) * pitch + skip * bpp,
                    std::size_t(columns) * bpp);
    return 0;
}

} // namespace moimglib
