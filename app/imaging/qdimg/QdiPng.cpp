// PNG format decoder over libpng.
//
// libpng reports errors by calling back into us; that callback must never
// throw through libpng's C frames. It records the code and long-jumps back to
// the setjmp in the guarded function that called libpng, which then throws
// the code from our own frame.
#include "app/imaging/qdimg/QdiDecoderImpl.h"
#include "app/imaging/qdimg/QdiPngRead.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_png {

// The two options at the top are set by qdidec_setparam_png and survive release(); the fields from
// png down describe the file being read. The palette and transparency arrays are copies, because
// libpng's own tables go away with its structures.
struct PngContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    bool palette_alpha = true;
    bool transparent_first = false;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int sig_bytes = 0;
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, color_type = 0, interlace = 0, channels = 0;
    png_color palette[256] = {};
    int palette_count = 0;
    bool has_trns = false;
    png_byte trns_alpha[256] = {};
    int trns_count = 0;
    int trns_gray = 0;
    std::vector<std::vector<png_byte>> rows;
    int pending = 0; // code recorded before a long jump out of libpng

    ~PngContext() override { release(); }

    // May be called at any stage: png is null before creation and info is null if only the first
    // structure was made. The guarded functions do not call it on an error, so the structures then
    // stay until the next header read, a negative mode or the destructor.
    void release()
    {
        rows.clear();
        rows.shrink_to_fit();
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        png = nullptr;
        info = nullptr;
    }
};

// A code already recorded by png_read_fn is kept, so a read failure is not turned into a format
// error. Otherwise the two signature messages give QDIERR_INVALID, meaning no PNG at all, and
// other messages, such as a bad checksum, give QDIERR_BROKEN.
void png_usererror_fn(png_structp png, png_const_charp message)
{
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    if (ctx && ctx->pending == 0) {
        const bool notPng = message
                            && (std::strcmp(message, "Not a PNG file") == 0
                                || std::strcmp(message, "PNG file corrupted by ASCII conversion") == 0);
        ctx->pending = notPng ? QDIERR_INVALID : QDIERR_BROKEN;
    }
    png_longjmp(png, 1);
}

void png_dummy_warninghandler(png_structp, png_const_charp) {}

void png_read_fn(png_structp png, png_bytep buffer, png_size_t length)
{
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    int code = 0;
    try {
        set_eof_mode(ctx->decoder, true);
        const int n = get_read(ctx->decoder, buffer, std::uint32_t(length));
        // libpng expects exactly the requested number of bytes and has no way to be told of fewer,
        // so a short read has to end in an error.
        if (n < 0 || png_size_t(n) < length)
            code = QDIERR_BROKEN;
    } catch (QDIERR e) {
        code = e;
    }
    // png_error does not return. It is called outside the catch block so that the jump does not
    // leave an active handler.
    if (code != 0) {
        ctx->pending = code;
        png_error(png, "read");
    }
}

// Grey with alpha keeps both bytes: the rows carry the alpha to its plane.
void png_user_transform(png_structp, png_row_infop info, png_bytep data)
{
    if (info->color_type == PNG_COLOR_TYPE_GRAY && info->pixel_depth == 16)
        qdiPngKeepGreyBytes(info, data);
}

namespace {

[[noreturn]] void rethrow(PngContext& ctx)
{
    const int code = ctx.pending ? ctx.pending : QDIERR_BROKEN;
    ctx.pending = 0;
    error_abort(code);
}

// Creates the read structures and reads the header; every libpng call of the
// header stage happens here, under its own setjmp.
bool readInfoGuarded(PngContext& ctx)
{
    // Returns false only when one of the two structures cannot be created, which png_read_header
    // reports as QDIERR_MEMORY. Errors after the setjmp leave by a throw instead.
    ctx.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, png_usererror_fn, png_dummy_warninghandler);
    if (!ctx.png)
        return false;
    ctx.info = png_create_info_struct(ctx.png);
    if (!ctx.info)
        return false;
    // The jump buffer lives inside the png structure, so it can only be set once that exists.
    if (setjmp(png_jmpbuf(ctx.png)))
        rethrow(ctx);
    png_set_read_fn(ctx.png, &ctx, png_read_fn);
    // Has to precede png_read_info, which reads the chunks ahead of the image data.
    qdiPngSkipUnusedChunks(ctx.png);
    png_set_read_user_transform_fn(ctx.png, png_user_transform);
    png_set_sig_bytes(ctx.png, ctx.sig_bytes);
    png_read_info(ctx.png, ctx.info);
    png_get_IHDR(ctx.png, ctx.info, &ctx.width, &ctx.height, &ctx.bit_depth, &ctx.color_type, &ctx.interlace,
                 nullptr, nullptr);
    ctx.channels = png_get_channels(ctx.png, ctx.info);
    png_colorp palette = nullptr;
    ctx.palette_count = 0;
    if ((png_get_PLTE(ctx.png, ctx.info, &palette, &ctx.palette_count) & PNG_INFO_PLTE) && palette) {
        // The count is limited to the 256 entries of the destination before it sizes the copy.
        ctx.palette_count = std::clamp(ctx.palette_count, 0, 256);
        std::memcpy(ctx.palette, palette, sizeof(png_color) * std::size_t(ctx.palette_count));
    } else {
        ctx.palette_count = 0;
    }
    png_bytep trnsAlpha = nullptr;
    png_color_16p trnsColor = nullptr;
    ctx.trns_count = 0;
    // For a palette image libpng returns a list of alphas, one per leading palette entry; for grey
    // and RGB it returns a single key colour and no list. So trns_count ends up 0 for the latter
    // two, and trns_gray matters only for grey.
    ctx.has_trns = png_get_tRNS(ctx.png, ctx.info, &trnsAlpha, &ctx.trns_count, &trnsColor) & PNG_INFO_tRNS;
    if (ctx.has_trns) {
        ctx.trns_count = trnsAlpha ? std::clamp(ctx.trns_count, 0, 256) : 0;
        if (ctx.trns_count > 0)
            std::memcpy(ctx.trns_alpha, trnsAlpha, std::size_t(ctx.trns_count));
        ctx.trns_gray = trnsColor ? trnsColor->gray : 0;
        if (ctx.color_type == PNG_COLOR_TYPE_RGB)
            png_set_tRNS_to_alpha(ctx.png);
    }
    return true;
}

// Used by the probe and again by decode, so it always starts from released structures. It turns
// the PNG colour type into the decoder's palette, depth, size and alpha settings.
void png_read_header(PngContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    set_byte_order(d, true);
    rdpos_set(d, 0);
    ctx.release();
    ctx.pending = 0;
    if (!readInfoGuarded(ctx))
        error_abort(QDIERR_MEMORY);

    if (ctx.palette_count > 0) {
        for (int i = 0; i < ctx.palette_count; ++i)
            d->rgb[i] = {ctx.palette[i].red, ctx.palette[i].green, ctx.palette[i].blue};
    } else if (ctx.color_type == PNG_COLOR_TYPE_GRAY || ctx.color_type == PNG_COLOR_TYPE_GRAY_ALPHA
               || ctx.color_type == PNG_COLOR_TYPE_PALETTE) {
        init_rgb(d, ctx.bit_depth);
    }

    // The channel count is that of the file, before any transform. RGB with 8 bits gives 8 * 3 =
    // 24; RGBA gives 32, and 32 * 3 / 4 = 24, because alpha goes to its own plane; a 4-bit palette
    // gives 4.
    int bits = ctx.bit_depth * ctx.channels;
    if (ctx.channels == 4)
        bits = bits * 3 / 4;
    // 16-bit grey is stripped to one byte per pixel, so it is stored as an 8-bit image.
    if (ctx.color_type == PNG_COLOR_TYPE_GRAY && bits > 8)
        bits = 8;
    // Grey with alpha is stored as three equal colour bytes plus the alpha plane, hence 24 and not
    // 16.
    if (ctx.color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        bits = 24;
    // Limits the unsigned sizes to the largest int, so the conversion cannot turn a huge value
    // negative.
    set_size(d, int(std::min<png_uint_32>(ctx.width, 0x7FFFFFFF)), int(std::min<png_uint_32>(ctx.height, 0x7FFFFFFF)),
             bits, ctx.palette_count);

    if (ctx.color_type == PNG_COLOR_TYPE_RGB_ALPHA || ctx.color_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        set_alpha(d, 1);
    } else if (ctx.color_type == PNG_COLOR_TYPE_GRAY && ctx.has_trns) {
        // The key is given at the file's own depth, while the table is indexed by stored pixel
        // value. A 16-bit key 0x1234 becomes 0x12; a 4-bit key 9 stays 9, since unpacking does not
        // scale the values.
        int key = ctx.trns_gray;
        if (ctx.bit_depth > 8)
            key >>= ctx.bit_depth - 8;
        d->alpha_table[key & 0xFF] = 0;
        set_alpha(d, 1);
    } else if (ctx.color_type == PNG_COLOR_TYPE_RGB && ctx.has_trns) {
        set_alpha(d, 1); // libpng turns the key colour into an alpha channel
    } else if (bits <= 8 && ctx.has_trns && ctx.trns_count > 0) {
        // The option decides only whether alpha is switched on. The table is filled either way,
        // because transparentFirst sorts by it even when no alpha is delivered.
        if (ctx.palette_alpha)
            set_alpha(d, 1);
        for (int i = 0; i < ctx.trns_count; ++i)
            d->alpha_table[i] = ctx.trns_alpha[i];
    }
}

// Bytes per pixel of the transformed rows.
int rowPixelBytes(int colorType, int bits)
{
    // Packed pixels are unpacked to a byte each, and neither type gets a filler.
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_PALETTE)
        return 1;
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        return 2;
    // RGB rows have a fourth byte as well, either the filler or the alpha made from the key
    // colour.
    return 4;
}

bool setTransformsGuarded(PngContext& ctx, int* passes, png_size_t* rowBytes)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    if (setjmp(png_jmpbuf(ctx.png)))
        rethrow(ctx);
    // Together these two leave one byte per sample: 16-bit samples are cut to 8 bits, and pixels
    // of 1, 2 or 4 bits are spread out to a byte each.
    png_set_strip_16(ctx.png);
    png_set_packing(ctx.png);
    png_set_packswap(ctx.png);
    int intent = 0;
    if (png_get_sRGB(ctx.png, ctx.info, &intent))
        png_set_sRGB(ctx.png, ctx.info, 0);
    png_color_8p sig = nullptr;
    if (png_get_sBIT(ctx.png, ctx.info, &sig) && sig) {
        if (sig->red == 5 && sig->green == 5 && sig->blue == 5)
            d->bits = 15;
        // Palette rows hold one index byte per pixel, so the depth goes back to 8 even if the
        // 5-5-5 test above has just set 15.
        if (ctx.color_type == PNG_COLOR_TYPE_PALETTE)
            d->bits = 8;
    }
    // With blue first, the rows match the bitmap's byte order and storeRow can copy without
    // swapping.
    png_set_bgr(ctx.png);
    png_set_swap(ctx.png);
    // Widens RGB rows to four bytes, with 0xFF in the place of alpha. libpng adds no filler to
    // rows that are palette indices or already carry alpha.
    if (d->bits >= 8 && ctx.color_type != PNG_COLOR_TYPE_GRAY)
        png_set_filler(ctx.png, 0xFF, PNG_FILLER_AFTER);
    *passes = png_set_interlace_handling(ctx.png);
    // Has to follow all the transform settings and precede the row size query, which otherwise
    // would describe the file's untransformed rows.
    png_read_update_info(ctx.png, ctx.info);
    *rowBytes = png_get_rowbytes(ctx.png, ctx.info);
    return true;
}

// The jump target is set anew in each guarded function, since the one left by the previous
// function became invalid when that function returned.
void readRowGuarded(PngContext& ctx, png_bytep row)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        rethrow(ctx);
    png_read_rows(ctx.png, &row, nullptr, 1);
}

// One call reads one pass over the full height. Passing the rows as the first array makes libpng
// change only the pixels belonging to that pass, so earlier pixels stay in place.
void readAllRowsGuarded(PngContext& ctx, png_bytepp rows, png_uint_32 count)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        rethrow(ctx);
    png_read_rows(ctx.png, rows, nullptr, count);
}

// Reads on to the end of the file's chunks, so an error after the last row still fails the decode
// before an image is delivered.
void readEndGuarded(PngContext& ctx)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        rethrow(ctx);
    png_read_end(ctx.png, nullptr);
}

// Stores a decoded row straight into its bitmap row and alpha row.
void storeRow(QDIDECODER_IMPL* d, int pixelBytes, const png_byte* src, int y)
{
    const int width = d->width;
    std::uint8_t* dst = y_adr(d, y);
    if (pixelBytes == 1) {
        std::memcpy(dst, src, std::size_t(width));
        return;
    }
    std::uint8_t* alpha = alpha_y_adr(d, y);
    if (pixelBytes == 2) {
        for (int x = 0; x < width; ++x, src += 2, dst += 3) {
            dst[0] = dst[1] = dst[2] = src[0];
            if (alpha)
                alpha[x] = src[1];
        }
    } else if (alpha) {
        for (int x = 0; x < width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            alpha[x] = src[3];
        }
    } else {
        for (int x = 0; x < width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
}

// Paints the pixel at (x, y) of the rows over an h × w block of the bitmap.
void visit(PngContext& ctx, int pixelBytes, int y, int x, int h, int w)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const png_byte* src = ctx.rows[std::size_t(y)].data() + std::size_t(x) * pixelBytes;
    for (int by = y; by < y + h && by < d->height; ++by) {
        std::uint8_t* row = y_adr(d, by);
        std::uint8_t* alpha = alpha_y_adr(d, by);
        for (int bx = x; bx < x + w && bx < d->width; ++bx) {
            if (pixelBytes == 1) {
                row[bx] = src[0];
            } else if (pixelBytes == 2) {
                row[bx * 3] = row[bx * 3 + 1] = row[bx * 3 + 2] = src[0];
                if (alpha)
                    alpha[bx] = src[1];
            } else {
                row[bx * 3] = src[0];
                row[bx * 3 + 1] = src[1];
                row[bx * 3 + 2] = src[2];
                if (alpha)
                    alpha[bx] = src[3];
            }
        }
    }
}

// Reorders the palette so that fully transparent entries come first, keeping the order within both
// groups. map[new] holds the old index: alphas 255, 0, 128, 0 give the map 1, 3, 0, 2. Partly
// transparent entries count with the opaque ones.
void transparentFirst(QDIDECODER_IMPL* d)
{
    if (!qdiDIBIsIndexColor(d->image))
        return;
    const int n = qdiDIBPaletteCount(d->image);
    std::uint8_t map[256];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (d->alpha_table[i] == 0)
            map[k++] = std::uint8_t(i);
    }
    for (int i = 0; i < n; ++i) {
        if (d->alpha_table[i] != 0)
            map[k++] = std::uint8_t(i);
    }
    // Entries beyond the palette map to themselves, so the loop over all 256 below leaves them
    // unchanged.
    for (int i = n; i < 256; ++i)
        map[i] = std::uint8_t(i);
    RemapImageConvert(d->image, map);
    // Copies are needed because the loop overwrites entries that later steps still have to read.
    const auto oldRgb = d->rgb;
    const auto oldAlpha = d->alpha_table;
    for (int i = 0; i < 256; ++i) { // RemapRGB and RemapAlpha
        d->rgb[i] = oldRgb[map[i]];
        d->alpha_table[i] = oldAlpha[map[i]];
    }
}

// Geometry of the seven Adam7 passes: where each starts, how far it steps, and the block a pixel
// stands for until finer passes arrive. Pass 1, for example, visits columns 4, 12, 20 of rows 0,
// 8, 16 and paints blocks 8 high and 4 wide.
constexpr int kRowStart[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int kColStart[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
constexpr int kColStep[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int kBlockH[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int kBlockW[7] = {8, 4, 4, 2, 2, 1, 1};

void decode(PngContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    // Transparency is decided afresh: parameter 201 may have changed since the probe.
    reset_alpha(d);
    // The header is read again from the start, as libpng cannot rewind the structures left by the
    // probe; this also applies the current palette_alpha setting.
    png_read_header(ctx);
    int passes = 1;
    png_size_t rowBytes = 0;
    setTransformsGuarded(ctx, &passes, &rowBytes);

    const int pixelBytes = rowPixelBytes(ctx.color_type, d->bits);
    // storeRow and visit read width * pixelBytes bytes without further checks: 100 RGB pixels need
    // 400. A shorter row is refused here.
    if (rowBytes < png_size_t(d->width) * pixelBytes)
        error_abort(QDIERR_BROKEN);
    try {
        // An interlaced image needs all its rows in memory, since each pass adds pixels to them;
        // otherwise a single row is reused.
        ctx.rows.assign(passes > 1 ? std::size_t(d->height) : 1, std::vector<png_byte>(rowBytes));
    } catch (const std::bad_alloc&) {
        error_abort(QDIERR_MEMORY);
    }

    if (passes <= 1) {
        png_bytep row = ctx.rows[0].data();
        for (int y = 0; y < d->height; ++y) {
            readRowGuarded(ctx, row);
            storeRow(d, pixelBytes, row, y);
            qdimg::do_progress(d, std::uint32_t(y), std::uint32_t(d->height));
        }
    } else {
        // A long jump ends inside the guarded function and never crosses this frame, so the throw
        // that follows unwinds this vector normally.
        std::vector<png_bytep> pointers(std::size_t(d->height));
        for (int y = 0; y < d->height; ++y)
            pointers[std::size_t(y)] = ctx.rows[std::size_t(y)].data();
        for (int p = 0; p < 7; ++p) {
            readAllRowsGuarded(ctx, pointers.data(), png_uint_32(d->height));
            for (int y = kRowStart[p]; y < d->height; y += kRowStep[p]) {
                for (int x = kColStart[p]; x < d->width; x += kColStep[p])
                    visit(ctx, pixelBytes, y, x, std::min(kBlockH[p], d->height - y), std::min(kBlockW[p], d->width - x));
                // Progress counts the rows of all seven passes: at height 100, row 4 of pass 2 is
                // reported as 204 of 700.
                qdimg::do_progress(d, std::uint32_t(d->height * p + y), std::uint32_t(d->height * 7));
            }
        }
    }
    // Needs the complete image, and has to come before the callback, which writes the reordered
    // palette into the bitmap.
    if (ctx.transparent_first)
        transparentFirst(d);
    ctx.rows.clear();
    readEndGuarded(ctx);
    ctx.release();
    call_singleimage_layercallback(d, 0);
}

} // namespace

} // namespace qdimgdecoder_png

using namespace qdimgdecoder_png;

// Mode 0 probes the header into a new context, a positive mode decodes, and a negative one frees
// libpng's structures but keeps the context and its options.
void qdi_decode_png(QDIDECODER_IMPL* d, int mode)
{
    if (mode == 0) {
        auto& ctx = new_format_context<PngContext>(d);
        ctx.decoder = d;
        png_read_header(ctx);
    } else if (mode > 0) {
        auto& ctx = format_context<PngContext>(d);
        ctx.decoder = d;
        decode(ctx);
    } else if (auto* ctx = dynamic_cast<PngContext*>(d->format_data.get())) {
        ctx->release();
    }
}

int qdidec_setparam_png(QDIDECODER_IMPL* d, std::int32_t key, std::intptr_t value1, std::intptr_t)
{
    // The options live in the context that the probe creates, so they can be set only after a PNG
    // has been recognised. They take effect at the next decode.
    auto* ctx = dynamic_cast<PngContext*>(d->format_data.get());
    if (!d->format || d->format->id != QDIFORMAT_PNG || !ctx)
        return QDIERR_PARAM;
    if (key == QDIDEC_PARAM_PNG_PALETTE_ALPHA)
        ctx->palette_alpha = value1 != 0;
    else if (key == QDIDEC_PARAM_PNG_TRANSPARENT_FIRST)
        ctx->transparent_first = value1 != 0;
    else
        return QDIERR_PARAM;
    return QDIERR_OK;
}
