// Older PNG loader over libpng, fed from the image stream. Colour PNGs load
// as 24-bit images (with alpha for RGBA and for palettes with transparency);
// greyscale PNGs load as 8-bit images over the 256-step grey ramp, the form
// of the rows libpng delivers after the transforms below. libpng's errors
// leave it by a long jump back to the guarded pass.

#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"
#include "app/imaging/qdimg/QdiPngRead.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace moimglib {

namespace {

// The seven interlace passes of PNG. Index 2, for example, starts at row 4, takes every 8th row
// and columns 0, 4, 8 and so on.
constexpr int kPassFirstRow[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int kPassRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
constexpr int kFirstColumn[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};
// The block each pixel stands for until later passes refine it: 4 by 4 for index 2.
constexpr int kBlockHeight[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int kBlockWidth[7] = {8, 4, 4, 2, 2, 1, 1};

// Kept outside the pass function so that its values survive the long jump and the release pass can
// still free what a failed pass left behind.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_bytep* rows = nullptr;
    png_uint_32 rowCount = 0;
    // The error code carried across the long jump, 0 while nothing has failed.
    int pending = 0;
};

PngState gPng;

bool isGrey(int colorType) { return colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA; }

void freeRows()
{
    if (gPng.rows) {
        // A table that was only partly filled is fine: its zeroed entries are null, which free
        // ignores.
        for (png_uint_32 i = 0; i < gPng.rowCount; ++i)
            std::free(gPng.rows[i]);
        std::free(gPng.rows);
    }
    gPng.rows = nullptr;
    gPng.rowCount = 0;
}

// May be called repeatedly, since the pointers are cleared after freeing; load_png() relies on
// this at the start of a pass and on release.
void destroyPng()
{
    freeRows();
    if (gPng.png)
        png_destroy_read_struct(&gPng.png, gPng.info ? &gPng.info : nullptr, nullptr);
    gPng.png = nullptr;
    gPng.info = nullptr;
}

void onError(png_structp png, png_const_charp)
{
    // A code set by onRead() is more exact and is kept; errors found by libpng itself count as bad
    // data.
    if (gPng.pending == 0)
        gPng.pending = IMGERR_DATA;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep data, png_size_t length)
{
    int code = 0;
    // An exception must not travel through libpng's C frames, so it is caught here and carried on
    // as a code.
    try {
        if (get_bytes(data, int(length)) < int(length))
            code = IMGERR_DATA;
    } catch (int e) {
        code = e;
    }
    // Raised only after the handler has ended, because png_error() jumps away and never returns.
    if (code != 0) {
        gPng.pending = code;
        png_error(png, "read");
    }
}

// Grey rows of 16 bits a pixel (grey plus filler or alpha) keep the grey byte.
void greyTransform(png_structp, png_row_infop row, png_bytep data)
{
    if (isGrey(row->color_type) && row->pixel_depth == 16)
        qdiPngKeepGreyBytes(row, data);
}

// With 4 bytes a pixel, x = 2 fills line[6] to line[8] and alpha[2]. Without an alpha row the
// fourth byte is dropped.
void deliverPixel(const png_byte* src, int bytes, std::uint8_t* line, int x, std::uint8_t* alpha)
{
    if (bytes == 1) {
        line[x] = src[0];
        return;
    }
    std::memcpy(line + 3 * x, src, 3);
    if (alpha)
        alpha[x] = src[3];
}

int guardedPngPass(int pass)
{
    PngState& s = gPng;
    s.pending = 0;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, nullptr);
    if (!s.png)
        return IMGERR_MEMORY;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return IMGERR_MEMORY;
    // Errors from the libpng calls below come back here and leave as a return value. Rows already
    // delivered stay in the image.
    if (setjmp(png_jmpbuf(s.png)))
        return s.pending ? s.pending : IMGERR_DATA;
    png_set_error_fn(s.png, nullptr, onError, onWarning);
    png_set_read_fn(s.png, nullptr, onRead);
    qdiPngSkipUnusedChunks(s.png);
    png_set_read_user_transform_fn(s.png, greyTransform);
    png_set_sig_bytes(s.png, 0);
    png_read_info(s.png, s.info);
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &s.depth, &s.colorType, &s.interlace, nullptr, nullptr);

    ImgLoadContext& c = gImgContext;
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(s.png, s.info, &palette, &entries) && palette) {
        for (int i = 0; i < std::min(entries, 256); ++i) {
            c.palette[i][0] = palette[i].red;
            c.palette[i][1] = palette[i].green;
            c.palette[i][2] = palette[i].blue;
        }
    }
    // Comes after the palette copy so that the grey ramp has the last word for grey images.
    const bool grey = isGrey(s.colorType);
    if (grey)
        set_gray_palette(8);
    set_image_size(int(s.width), int(s.height), grey ? 8 : 24, 0);
    if (s.colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        request_alpha();
    png_bytep transAlpha = nullptr;
    int transCount = 0;
    if (s.colorType == PNG_COLOR_TYPE_PALETTE &&
        png_get_tRNS(s.png, s.info, &transAlpha, &transCount, nullptr) && transAlpha && transCount > 0) {
        request_alpha();
        std::memcpy(c.palette_alpha, transAlpha, std::size_t(std::min(transCount, 256)));
    }
    if (pass == 0)
        return 0;

    png_set_scale_16(s.png);
    png_set_packing(s.png);
    png_set_packswap(s.png);
    if (s.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s.png);
    if (s.colorType == PNG_COLOR_TYPE_GRAY && s.depth < 8)
        png_set_expand_gray_1_2_4_to_8(s.png);
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(s.png);
    // An sRGB chunk takes precedence over gAMA; this default holds for sRGB files and for those
    // with neither chunk. Against the 1.7 below, the exponent is 1 / (1.7 * 0.45455), about 1.29,
    // so a middle value such as 128 comes out darker, near 104.
    double fileGamma = 0.45455;
    int intent = 0;
    if (!png_get_sRGB(s.png, s.info, &intent)) {
        double g = 0;
        if (png_get_gAMA(s.png, s.info, &g) && g > 0)
            fileGamma = g;
    }
    png_set_gamma(s.png, 1.7, fileGamma);
    // The image records hold blue first.
    if (s.colorType & PNG_COLOR_MASK_COLOR)
        png_set_bgr(s.png);
    png_set_swap(s.png);
    // Pads colour pixels without alpha to 4 bytes, so that deliverPixel() can step through all
    // colour rows alike.
    if (!(s.colorType & PNG_COLOR_MASK_ALPHA))
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    // Tells libpng the row size the grey transform leaves, or it refuses the rows.
    if (grey)
        png_set_user_transform_info(s.png, nullptr, 8, 1);
    // Must precede png_read_update_info(). The result is 7 for an interlaced file and 1 otherwise.
    const int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);

    // At least 4 bytes a pixel whatever libpng reports: a grey row 10 wide gets 40 bytes, not 10.
    const std::size_t rowBytes = std::max<std::size_t>(png_get_rowbytes(s.png, s.info), 4 * std::size_t(s.width));
    alloc_zeroed(&s.rows, sizeof(png_bytep) * s.height);
    // Set before the rows are allocated, so that freeRows() walks the whole table if the loop
    // stops halfway.
    s.rowCount = s.height;
    for (png_uint_32 y = 0; y < s.height; ++y)
        alloc_zeroed(&s.rows[y], rowBytes);

    const int width = int(s.width), height = int(s.height);
    const int bytes = grey ? 1 : 4;
    if (passes <= 1) {
        for (int y = 0; y < height; ++y) {
            png_read_rows(s.png, &s.rows[y], nullptr, 1);
            // Alpha goes straight into its row of the record, while the colours pass through
            // bufptr and put_line().
            std::uint8_t* alpha = alpha_line_adr(y);
            for (int x = 0; x < width; ++x)
                deliverPixel(s.rows[y] + x * bytes, bytes, c.bufptr, x, alpha);
            put_line(y);
        }
    } else {
        // Each finished pass is shown at once, its pixels spread over the
        // blocks that later passes refine.
        for (int p = 0; p < 7 && p < passes; ++p) {
            // The same rows serve every pass, because libpng adds only the pixels of the current
            // pass to what earlier ones left there.
            png_read_rows(s.png, s.rows, nullptr, s.height);
            for (int y = kPassFirstRow[p]; y < height; y += kPassRowStep[p]) {
                for (int by = y; by < std::min(height, y + kBlockHeight[p]); ++by) {
                    std::uint8_t* line = image_line_adr(by);
                    std::uint8_t* alpha = alpha_line_adr(by);
                    for (int x = kFirstColumn[p]; x < width; x += kColumnStep[p]) {
                        // Blocks are cut at the right edge: with width 6, the pixel at column 4 in
                        // the pass of index 1 fills columns 4 and 5 instead of 4 to 7.
                        for (int bx = x; bx < std::min(width, x + kBlockWidth[p]); ++bx)
                            deliverPixel(s.rows[y] + x * bytes, bytes, line, bx, alpha);
                    }
                }
            }
        }
    }
    png_read_end(s.png, nullptr);
    destroyPng();
    return 0;
}

} // namespace

int load_png(int pass)
{
    if (pass < 0) {
        destroyPng();
        return 1;
    }
    stream_set_byte_order(1);
    stream_seek(0);
    // Drops anything left from an earlier pass before new structures are created.
    destroyPng();
    // The exception is thrown here, once the guarded function has returned and no libpng frame is
    // left on the stack. The structures stay allocated until the release pass.
    if (const int code = guardedPngPass(pass))
        raise_error(code);
    return 1;
}

} // namespace moimglib
