// GIF format decoder: every image of the file as a layer, with its own LZW
// decoder; optional composition on palette indexes or in colour.
#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <algorithm>
#include <cstring>
#include <span>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_gif {

// State of one GIF decode. It is created in mode 0 and reused in mode 1, so the flags set through
// qdidec_setparam_gif between the two calls reach the decoding pass. Header, image and extension
// fields always describe the block read last, and the LZW, bit reader and row fields are restarted
// for each image that is decoded.
struct GifContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    char signature[7] = {};
    int screen_width = 0, screen_height = 0;
    int global_flag = 0, global_bits = 0, background = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int local_flag = 0, interlaced = 0, local_bits = 0;
    // Holds the colours of the current image only. The global table lives in decoder->rgb, and
    // colourTable chooses between the two.
    QDIRGB local_table[256] = {};
    int global_count = 0, image_count = 0;
    BITMAPINFO* picture = nullptr; // owned by its layer
    // Canvases for colour composition: last is the result of the previous frame, saved is the
    // canvas as it was before that frame was drawn, and current is the one being built. Each has
    // an alpha partner that marks the pixels drawn so far.
    QdiBitmapPtr last, last_alpha, saved, saved_alpha, current, current_alpha;
    // Area of the frame drawn last in colour composition. It is updated only after drawing, so
    // while the next frame is being set up it still names the area to dispose of.
    QDIRECT current_rect{0, 0, 0, 0};
    // The LZW string table: entry n stands for the string of prefix[n] followed by the pixel
    // suffix[n]. A prefix of -1 marks a single-pixel string. Codes have at most 12 bits, hence
    // 4096 entries.
    int prefix[4096] = {};
    std::uint8_t suffix[4096] = {};
    std::uint8_t stack[4096] = {};
    int next_code = 0, code_size = 0, clear_code = 0, end_code = 0;
    int block_left = 0, bits_left = 0, bit_buffer = 0;
    bool stream_ended = false;
    int column = 0, row = 0, row_stride = 0, pass = 0;
    int frame_counter = 0;
    std::uint32_t progress_total = 0, progress_counter = 0;
    std::uint8_t* row_ptr = nullptr;
    // Palette index that is not drawn, or -1 for none. As pixels are bytes, -1 matches no pixel,
    // so the drawing loops need no separate test.
    int transparent = -1;
    // Transparent index by image number, compared at the end of the pass to decide whether the
    // alpha bitmaps of an index composition are kept.
    int transparent_per_image[256] = {};
    int disposal = 0, previous_disposal = -1;
    QDIRECT previous_rect{0, 0, 0, 0};
    QdiBitmapPtr index_canvas;
    bool extension_seen = false;
    bool animated = false;
    bool compose_indexes = false, transparent_first = false, image_alpha = false, compose_colour = false;
    std::uint8_t paint[3] = {255, 255, 255}; // blue, green, red

    // Frees the composition canvases but keeps the parameters and the rest of the context. picture
    // is left alone because its layer owns it.
    void releaseCanvases()
    {
        index_canvas.reset();
        last.reset();
        last_alpha.reset();
        saved.reset();
        saved_alpha.reset();
        current.reset();
        current_alpha.reset();
    }
};

namespace {

constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

// Accepts "GIF", two digits and a lower-case letter, so GIF87a and GIF89a both pass without being
// named. It consumes six bytes, which leaves the reader at the screen size.
bool gif_id_check(GifContext& ctx)
{
    char s[6];
    for (char& c : s)
        c = char(get_byte(ctx.decoder));
    std::memcpy(ctx.signature, s, 6);
    ctx.signature[6] = 0;
    return s[0] == 'G' && s[1] == 'I' && s[2] == 'F' && s[3] >= '0' && s[3] <= '9' && s[4] >= '0' && s[4] <= '9'
           && s[5] >= 'a' && s[5] <= 'z';
}

// Reads a 16-bit value as signed, so a stored 0xFFFB becomes -5. Frame positions can therefore lie
// left of or above the screen.
std::int16_t s16(QDIDECODER_IMPL* d) { return std::int16_t(get_word(d)); }

void load_header(GifContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    set_byte_order(d, false);
    bool found = false;
    // The signature may follow a prefix of one of these lengths. The first match wins, and the
    // fields below are read straight after it.
    for (const std::uint32_t offset : {0u, 64u, 128u, 256u, 512u}) {
        rdpos_set_skip(d, offset);
        if ((found = gif_id_check(ctx)))
            break;
    }
    if (!found)
        error_abort(QDIERR_INVALID);
    ctx.screen_width = s16(d);
    ctx.screen_height = s16(d);
    const int packed = get_byte(d);
    ctx.global_flag = (packed >> 7) & 1;
    ctx.global_bits = (packed & 7) + 1;
    ctx.background = get_byte(d);
    get_byte(d); // aspect
    // The background must index the global table. With 2 bits the table has 4 colours, so a
    // background of 7 becomes 0.
    if (ctx.background >= (1 << ctx.global_bits))
        ctx.background = 0;
}

const QDIRGB* colourTable(GifContext& ctx) { return ctx.local_flag ? ctx.local_table : ctx.decoder->rgb.data(); }

// Bit reader over the image's data sub-blocks, least significant bit first.
void bit_read_reset(GifContext& ctx)
{
    ctx.block_left = ctx.bits_left = ctx.bit_buffer = 0;
    ctx.stream_ended = false;
}

// Returns the next count bits, or -1 once the sub-blocks or the data end. Whole bytes are added
// above the bits still held. For a first 9-bit code two bytes are loaded, the low 9 bits are
// returned and 7 stay for the next call. With codes of at most 12 bits the buffer holds no more
// than 19 bits.
int bit_read(GifContext& ctx, int count)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    while (ctx.bits_left < count) {
        if (ctx.stream_ended)
            return -1;
        if (ctx.block_left == 0) {
            const int size = get_byte(d);
            // A zero length is the terminator of the image data and a negative one is the end of
            // the file. Both set stream_ended, so that no later call reads into the next block.
            if (size <= 0) {
                ctx.stream_ended = true;
                return -1;
            }
            ctx.block_left = size;
        }
        const int b = get_byte(d);
        if (b < 0) {
            ctx.stream_ended = true;
            return -1;
        }
        --ctx.block_left;
        ctx.bit_buffer |= b << ctx.bits_left;
        ctx.bits_left += 8;
    }
    const int code = ctx.bit_buffer & ((1 << count) - 1);
    ctx.bit_buffer >>= count;
    ctx.bits_left -= count;
    return code;
}

// Consumes the rest of the image data including its terminator, so that decodePass finds the next
// introducer. When stream_ended is set the terminator has already been read, and reading on would
// swallow bytes of the next block.
void bit_read_skip(GifContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    if (ctx.stream_ended)
        return;
    for (;;) {
        for (; ctx.block_left > 0; --ctx.block_left) {
            if (get_byte(d) < 0) {
                ctx.stream_ended = true;
                return;
            }
        }
        const int size = get_byte(d);
        if (size <= 0) {
            ctx.stream_ended = true;
            return;
        }
        ctx.block_left = size;
    }
}

void gif_lzw_skip(GifContext& ctx)
{
    bit_read_reset(ctx);
    bit_read_skip(ctx);
}

// Resets the table to single pixels. With minimum 2, codes 0 to 3 are pixels, 4 clears, 5 ends,
// the first new entry is 6 and codes start at 3 bits.
void tbl_init(GifContext& ctx, int minimum)
{
    for (int i = 0; i < (1 << minimum); ++i) {
        ctx.suffix[i] = std::uint8_t(i);
        ctx.prefix[i] = -1;
    }
    ctx.clear_code = 1 << minimum;
    ctx.end_code = ctx.clear_code + 1;
    ctx.next_code = ctx.clear_code + 2;
    ctx.code_size = minimum + 1;
}

// Must run after every change of row or picture, since putPixel writes through the stored pointer
// without looking at either.
void setRowPointer(GifContext& ctx) { ctx.row_ptr = qdimg::img_y_adr(ctx.picture, ctx.row); }

// Moves to the next row after a full one; false after the last.
bool put_pixel_func(GifContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    ctx.column = 0;
    if (ctx.interlaced) {
        qdimg::do_progress(d, std::uint32_t(ctx.height * ctx.pass + ctx.row), std::uint32_t(ctx.height * 4));
        ctx.row += kPassStep[ctx.pass];
        // A loop, because a low picture has no rows in some passes. With height 3, row 0 is
        // followed by 8, then by start 4 of pass 1, both too large, then by start 2 of pass 2. The
        // rows come as 0, 2, 1.
        while (ctx.row >= ctx.height) {
            if (++ctx.pass >= 4)
                return false;
            ctx.row = kPassStart[ctx.pass];
        }
    } else {
        qdimg::do_progress(d, ctx.progress_counter++, ctx.progress_total);
        if (++ctx.row >= ctx.height)
            return false;
    }
    setRowPointer(ctx);
    return true;
}

// Writes one pixel; false when the picture is full.
bool putPixel(GifContext& ctx, int value)
{
    ctx.row_ptr[ctx.column] = std::uint8_t(value);
    if (++ctx.column < ctx.width)
        return true;
    return put_pixel_func(ctx);
}

// Decodes one image into ctx.picture, which must already be set with the size in ctx.width and
// ctx.height. Each clear code restarts the outer loop with a fresh table. It returns at the end
// code, when the picture is full or when the data ends, and in the last case the rows not reached
// keep what they held before.
void gif_lzw_decode(GifContext& ctx, int minimum)
{
    bit_read_reset(ctx);
    ctx.column = ctx.row = ctx.pass = 0;
    setRowPointer(ctx);
    int old = 0;
    int first = 0;
    for (;;) {
        // After a table initialisation.
        tbl_init(ctx, minimum);
        int code;
        do {
            code = bit_read(ctx, ctx.code_size);
            if (code < 0)
                return;
            if (code == ctx.end_code) {
                bit_read_skip(ctx);
                return;
            }
            if (code == ctx.clear_code)
                tbl_init(ctx, minimum);
        } while (code == ctx.clear_code);
        // With an empty table only a plain pixel can follow, as there is no earlier string that a
        // higher code could refer to.
        if (code > ctx.end_code)
            error_abort(QDIERR_BROKEN);
        // Once the picture is full, surplus codes are skipped rather than decoded, which still
        // moves the reader past the image data.
        if (!putPixel(ctx, code)) {
            bit_read_skip(ctx);
            return;
        }
        old = first = code;
        for (;;) {
            const int c = bit_read(ctx, ctx.code_size);
            if (c < 0)
                return;
            if (c == ctx.end_code) {
                bit_read_skip(ctx);
                return;
            }
            if (c == ctx.clear_code)
                break;
            // A code may name an existing entry or the one about to be added, next_code. Anything
            // higher refers to a string that cannot exist yet.
            if (c > ctx.next_code)
                error_abort(QDIERR_BROKEN);
            int depth = 0;
            int cur = c;
            // The code names the entry that this very step will add: the old string followed by
            // its own first pixel. With minimum 2, codes 1 and 6 give pixel 1 and then 1, 1, and
            // entry 6 becomes prefix 1 with suffix 1.
            if (c == ctx.next_code) {
                ctx.stack[depth++] = std::uint8_t(first);
                cur = old;
            }
            // Walks from the last pixel of the string to the first, so the stack is emptied in
            // reverse. If entry 6 is (1, 2) and entry 7 is (6, 3), code 7 stacks 3 and 2, ends at
            // 1 and writes 1, 2, 3.
            while (cur > ctx.clear_code && depth < 4096) {
                ctx.stack[depth++] = ctx.suffix[cur];
                cur = ctx.prefix[cur];
            }
            if (cur < 0)
                error_abort(QDIERR_BROKEN);
            first = cur;
            bool more = putPixel(ctx, cur);
            while (more && depth > 0)
                more = putPixel(ctx, ctx.stack[--depth]);
            if (!more) {
                bit_read_skip(ctx);
                return;
            }
            // A full table takes no more entries and the code width stays at 12 bits until a clear
            // code arrives.
            if (ctx.next_code < 4096) {
                ctx.prefix[ctx.next_code] = old;
                ctx.suffix[ctx.next_code] = std::uint8_t(first);
                ++ctx.next_code;
                // The width grows as soon as next_code no longer fits. With minimum 2, adding
                // entry 7 makes next_code 8, so the following code is read with 4 bits.
                if (ctx.next_code >= (1 << ctx.code_size) && ctx.code_size < 12)
                    ++ctx.code_size;
            }
            old = c;
        }
    }
}

// Reads or skips one extension; false at the end of the data.
bool skip_ext_block(GifContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const int label = get_byte(d);
    if (label < 0)
        return false;
    // Graphic control extension, which applies to the image that follows it. In its first byte bit
    // 0 says whether b[3] is a transparent index, and bits 2 to 4 hold the disposal. A value of
    // 0x09 means transparent with disposal 2.
    if (label == 0xF9) {
        ctx.extension_seen = true;
        const int size = get_byte(d);
        if (size < 0)
            return false;
        std::uint8_t b[256] = {};
        for (int i = 0; i < size; ++i)
            b[i] = std::uint8_t(std::max(get_byte(d), 0));
        ctx.transparent = (b[0] & 1) ? b[3] : -1;
        // frame_counter is raised only after an image is finished, so here it is already the
        // number of the image to come.
        if (ctx.frame_counter < 256)
            ctx.transparent_per_image[ctx.frame_counter] = ctx.transparent;
        // Disposal takes effect when the next frame is drawn, so the old value is kept before the
        // new one replaces it.
        ctx.previous_disposal = ctx.disposal;
        ctx.disposal = (b[0] >> 2) & 7;
    } else if (label == 0xFF) {
        const int size = get_byte(d);
        if (size < 0)
            return false;
        char app[256] = {};
        for (int i = 0; i < size; ++i)
            app[i] = char(get_byte(d));
        // The sub-block after a "NET" application name is read and dropped, and its values are not
        // stored.
        if (std::strncmp(app, "NET", 3) == 0) {
            const int sub = get_byte(d);
            for (int i = 0; i < sub; ++i)
                get_byte(d);
            if (sub == 0)
                return true; // that was the terminator
        }
    }
    // Skips the remaining sub-blocks up to the zero length. Data that ends here still gives true,
    // and the main loop then stops at its own next read.
    for (;;) {
        const int size = get_byte(d);
        if (size <= 0)
            return true;
        for (int i = 0; i < size; ++i) {
            if (get_byte(d) < 0)
                return true;
        }
    }
}

void _load_info(GifContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    ctx.left = s16(d);
    ctx.top = s16(d);
    ctx.width = s16(d);
    ctx.height = s16(d);
    const int packed = get_byte(d);
    ctx.local_flag = (packed >> 7) & 1;
    ctx.interlaced = (packed >> 6) & 1;
    ctx.local_bits = (packed & 7) + 1;
    // The screen grows to hold a frame that reaches beyond it. A 100-wide screen with a frame at
    // left 80 and width 50 becomes 130 wide. It never shrinks within a pass.
    ctx.screen_width = std::max(ctx.screen_width, ctx.left + ctx.width);
    ctx.screen_height = std::max(ctx.screen_height, ctx.top + ctx.height);
    // The grown screen is a canvas of its own: it keeps the decoder's size
    // limit, or a few bytes could ask for gigabytes.
    vcheck(1, ctx.screen_width, 12800);
    vcheck(1, ctx.screen_height, 12800);
    vcheck(1, ctx.width, ctx.screen_width);
    vcheck(1, ctx.height, ctx.screen_height);
    // This limits the right edge, not left itself. A frame at left -5 with width 10 gives 5 and is
    // accepted, which is why the drawing functions test every coordinate.
    vcheck(1, ctx.left + ctx.width, ctx.screen_width);
    vcheck(1, ctx.top + ctx.height, ctx.screen_height);
}

// Fills an 8-bit picture with one palette index, passed in the place of the red value. An index
// beyond the palette becomes 0.
void PaintBG(BITMAPINFO* picture, int index)
{
    if (index >= qdiDIBPaletteCount(picture))
        index = 0;
    qdiDIBFillRectRGBA(picture, nullptr, std::uint8_t(index), 0, 0, nullptr);
}

// Draws a frame onto the index canvas, leaving transparent pixels as they were. Clipping uses the
// size of the canvas itself, because the screen can grow after the canvas was allocated.
void CopyFrame(GifContext& ctx, BITMAPINFO* canvas, BITMAPINFO* image)
{
    const int cw = canvas->bmiHeader.biWidth;
    const int ch = canvas->bmiHeader.biHeight;
    for (int r = 0; r < image->bmiHeader.biHeight; ++r) {
        const int y = ctx.top + r;
        if (y < 0 || y >= ch)
            continue;
        const std::uint8_t* src = qdimg::img_y_adr(image, r);
        std::uint8_t* dst = qdimg::img_y_adr(canvas, y);
        for (int c = 0; c < image->bmiHeader.biWidth; ++c) {
            const int x = ctx.left + c;
            if (x >= 0 && x < cw && src[c] != ctx.transparent)
                dst[x] = src[c];
        }
    }
}

// Moves the transparent entry to palette position 0 and shifts the ones before it up by one. With
// 4 colours and index 2 the map is 2, 0, 1, 3. Palette and pixels are remapped together, so the
// picture looks the same.
void DIBTransparentTop(BITMAPINFO* picture, int index)
{
    const int n = qdiDIBPaletteCount(picture);
    if (index < 0 || index >= n)
        return;
    std::uint8_t map[256];
    int k = 0;
    map[k++] = std::uint8_t(index);
    for (int i = 0; i < n; ++i) {
        if (i != index)
            map[k++] = std::uint8_t(i);
    }
    RemapPaletteImage(picture, map, true, true);
}

void setPalette(BITMAPINFO* picture, const QDIRGB* table, int count)
{
    const int n = std::min(count, qdiDIBPaletteCount(picture));
    for (int i = 0; i < n; ++i)
        picture->bmiColors[i] = {table[i].blue, table[i].green, table[i].red, 0};
}

// Draws the decoded frame in true colour onto current and sets alpha to 255 wherever a pixel is
// written. Canvases of an unexpected depth or of differing sizes leave everything untouched.
void gif_draw_frame(GifContext& ctx, const QDIRGB* table)
{
    BITMAPINFO* comp = ctx.current.get();
    BITMAPINFO* alpha = ctx.current_alpha.get();
    BITMAPINFO* image = ctx.picture;
    if (!comp || !alpha || comp->bmiHeader.biBitCount != 24 || alpha->bmiHeader.biBitCount != 8
        || alpha->bmiHeader.biWidth != comp->bmiHeader.biWidth || alpha->bmiHeader.biHeight != comp->bmiHeader.biHeight
        || image->bmiHeader.biBitCount != 8)
        return;
    const int cw = comp->bmiHeader.biWidth;
    const int ch = comp->bmiHeader.biHeight;
    const int rows = std::min(image->bmiHeader.biHeight, ctx.height);
    const int cols = std::min(image->bmiHeader.biWidth, ctx.width);
    for (int i = 0; i < rows; ++i) {
        const int y = ctx.top + i;
        if (y < 0 || y >= ch)
            continue;
        const std::uint8_t* src = qdimg::img_y_adr(image, i);
        std::uint8_t* dst = qdimg::img_y_adr(comp, y);
        std::uint8_t* a = qdimg::img_y_adr(alpha, y);
        for (int j = 0; j < cols; ++j) {
            const int x = ctx.left + j;
            if (x < 0 || x >= cw || src[j] == ctx.transparent)
                continue;
            const QDIRGB& c = table[src[j]];
            dst[x * 3] = c.blue;
            dst[x * 3 + 1] = c.green;
            dst[x * 3 + 2] = c.red;
            a[x] = 255;
        }
    }
}

// Gives the paint colour to pixels no frame has covered, without changing their alpha. The result
// tells the caller whether such pixels exist, and so whether the alpha bitmap carries any
// information.
bool gif_paint_alpha0(GifContext& ctx)
{
    BITMAPINFO* comp = ctx.current.get();
    BITMAPINFO* alpha = ctx.current_alpha.get();
    bool painted = false;
    for (int y = 0; y < comp->bmiHeader.biHeight; ++y) {
        std::uint8_t* p = qdimg::img_y_adr(comp, y);
        const std::uint8_t* a = qdimg::img_y_adr(alpha, y);
        for (int x = 0; x < comp->bmiHeader.biWidth; ++x) {
            if (a[x] == 0) {
                std::memcpy(p + x * 3, ctx.paint, 3);
                painted = true;
            }
        }
    }
    return painted;
}

BITMAPINFO* duplicateOrFail(const BITMAPINFO* bi)
{
    BITMAPINFO* copy = qdiDIBDuplicate(bi);
    if (!copy)
        error_abort(QDIERR_MEMORY);
    return copy;
}

// Prepares current for the next frame: starts from the last result, undoes the previous frame as
// its disposal asks, and keeps a copy in saved. It must run before gif_draw_frame and before
// current_rect is moved to the new frame.
void composeColourSetup(GifContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    if (!ctx.last) {
        ctx.last.reset(qdiDIBAlloc(ctx.screen_width, ctx.screen_height, 24, 0));
        ctx.last_alpha.reset(qdiDIBAllocAlpha(ctx.screen_width, ctx.screen_height, 24));
        if (!ctx.last || !ctx.last_alpha)
            error_abort(QDIERR_MEMORY);
        const QDIRGB& bg = d->rgb[std::size_t(ctx.background)];
        qdiDIBFillRectRGBA(ctx.last.get(), nullptr, bg.red, bg.green, bg.blue, nullptr);
        ctx.saved.reset(duplicateOrFail(ctx.last.get()));
        ctx.saved_alpha.reset(duplicateOrFail(ctx.last_alpha.get()));
        ctx.previous_rect = {0, 0, 0, 0};
    }
    ctx.current.reset(duplicateOrFail(ctx.last.get()));
    ctx.current_alpha.reset(duplicateOrFail(ctx.last_alpha.get()));
    // Disposal 2 clears only the area of the previous frame to the background and marks it as not
    // drawn.
    if (ctx.previous_disposal == 2) {
        const QDIRGB& bg = d->rgb[std::size_t(ctx.background)];
        qdiDIBFillRectRGBA(ctx.current.get(), &ctx.current_rect, bg.red, bg.green, bg.blue, nullptr);
        qdiDIBFillRectRGBA(ctx.current_alpha.get(), &ctx.current_rect, 0, 0, 0, nullptr);
    } else if (ctx.previous_disposal == 3) {
        qdiDIBCopy(ctx.current.get(), ctx.saved.get());
        qdiDIBCopy(ctx.current_alpha.get(), ctx.saved_alpha.get());
    }
    // Taken after the disposal and before drawing, so that a disposal of 3 on this frame can
    // return to exactly this state.
    qdiDIBCopy(ctx.saved.get(), ctx.current.get());
    qdiDIBCopy(ctx.saved_alpha.get(), ctx.current_alpha.get());
}

// Composes on palette indexes: draws the frame onto a persistent canvas and gives the layer a
// full-screen copy. Pixels left by earlier frames keep their index, not their colour, so they are
// shown with the table of the current frame.
void composeIndexes(GifContext& ctx, std::uint32_t layer, const QDIRGB* table)
{
    if (!ctx.index_canvas) {
        ctx.index_canvas.reset(qdiDIBAlloc(ctx.screen_width, ctx.screen_height, 8, 256));
        if (!ctx.index_canvas)
            error_abort(QDIERR_MEMORY);
        PaintBG(ctx.index_canvas.get(), ctx.background);
        if (ctx.transparent >= 0)
            PaintBG(ctx.index_canvas.get(), ctx.transparent);
    }
    BITMAPINFO* canvas = ctx.index_canvas.get();
    setPalette(canvas, table, ctx.image_count);
    if (ctx.previous_disposal >= 2) {
        const QDIRECT& r = ctx.previous_rect;
        if (r.right > r.left && r.bottom > r.top) {
            const int bg = ctx.background < qdiDIBPaletteCount(canvas) ? ctx.background : 0;
            qdiDIBFillRectRGBA(canvas, &r, std::uint8_t(bg), 0, 0, nullptr);
        }
        if (ctx.transparent >= 0)
            PaintBG(canvas, ctx.transparent);
    }
    ctx.previous_rect = {ctx.left, ctx.top, ctx.left + ctx.picture->bmiHeader.biWidth,
                         ctx.top + ctx.picture->bmiHeader.biHeight};
    CopyFrame(ctx, canvas, ctx.picture);
    // The layer gets a copy of its own because the canvas goes on changing with later frames.
    BITMAPINFO* whole = qdiDIBAlloc(canvas->bmiHeader.biWidth, canvas->bmiHeader.biHeight, 8, ctx.image_count);
    if (!whole)
        error_abort(QDIERR_MEMORY);
    setPalette(whole, table, ctx.image_count);
    std::memcpy(qdiDIBBits(whole), qdiDIBBits(canvas),
                std::size_t(qdiWidthBytes(canvas->bmiHeader.biWidth)) * canvas->bmiHeader.biHeight);
    // The layer takes over the new picture, so ctx.picture must follow it. The pointer to the
    // frame-sized picture must not be used after this.
    ilSetBI(ctx.decoder, layer, whole);
    ctx.picture = whole;
}

// Decodes one image into a new layer and applies the chosen options. The order matters: colour
// drawing needs the original indexes and the frame-sized picture, so it comes before index
// composition and before the transparent entry is moved.
void decodeImage(GifContext& ctx, int minimum)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const QDIRGB* table = colourTable(ctx);
    // Every frame keeps the loadable limits; a composed layer is the whole
    // screen, which the frames may have grown.
    check_layer_size(ctx.width, ctx.height);
    if (ctx.compose_colour || (ctx.compose_indexes && ctx.animated))
        check_layer_size(ctx.screen_width, ctx.screen_height);
    BITMAPINFO* picture = qdiDIBAlloc(ctx.width, ctx.height, 8, ctx.image_count);
    BITMAPINFO* alpha = nullptr;
    if (picture && ctx.image_alpha)
        alpha = qdiDIBAllocAlpha(ctx.width, ctx.height, 8);
    // Both bitmaps are obtained before the layer is added, so a failure frees them here and leaves
    // no half-filled layer behind.
    if (!picture || (ctx.image_alpha && !alpha)) {
        qdifree(picture);
        qdifree(alpha);
        error_abort(QDIERR_MEMORY);
    }
    ilLayerAdd(d);
    const std::uint32_t index = ilGetSize(d) - 1;
    // From here the layer owns both bitmaps, so an error thrown while decoding does not leak them.
    ilSetBI(d, index, picture);
    ilSetBIA(d, index, alpha);
    ctx.picture = picture;
    if (ctx.compose_colour)
        composeColourSetup(ctx);
    setPalette(picture, table, ctx.image_count);
    if (ctx.previous_disposal == 2)
        PaintBG(picture, ctx.background);
    gif_lzw_decode(ctx, minimum);
    if (ctx.compose_colour) {
        gif_draw_frame(ctx, table);
        ctx.current_rect = {ctx.left, ctx.top, ctx.left + picture->bmiHeader.biWidth,
                            ctx.top + picture->bmiHeader.biHeight};
    }
    if (ctx.compose_indexes && ctx.animated)
        composeIndexes(ctx, index, table);
    if (ctx.transparent_first && !ctx.animated && ctx.transparent >= 0) {
        DIBTransparentTop(ctx.picture, ctx.transparent);
        // The entry now sits at 0, and the alpha lookup below must clear that position rather than
        // the old one.
        ctx.transparent = 0;
    }
    if (ctx.image_alpha) {
        if (ctx.transparent >= 0) {
            // Every other index stays opaque: the lookup starts fully transparent.
            for (RGBQUAD& e : std::span(alpha->bmiColors, 256))
                e = {255, 255, 255, 0};
            // Alpha is looked up by palette index. With transparent index 5, entry 5 is 0 and the
            // other 255 entries are 255.
            alpha->bmiColors[ctx.transparent] = {0, 0, 0, 0};
        } else {
            ilSetBIA(d, index, nullptr);
        }
    }
    if (ctx.compose_colour) {
        // The result is stored for the next frame before gif_paint_alpha0 runs, otherwise the
        // paint colour would become part of later frames.
        qdiDIBCopy(ctx.last.get(), ctx.current.get());
        qdiDIBCopy(ctx.last_alpha.get(), ctx.current_alpha.get());
        // Every pixel has been covered, so the layer is delivered without an alpha bitmap.
        if (!gif_paint_alpha0(ctx))
            ctx.current_alpha.reset();
        ilSetBI(d, index, ctx.current.release());
        ilSetBIA(d, index, ctx.current_alpha.release());
    }
}

// Walks the blocks of the file. Mode 0 only examines: it skips the data of the first image and
// stops at a second one. Mode 1 decodes every image and delivers the layers. Both start again from
// the header, so the per-pass state is reset here.
void decodePass(GifContext& ctx, int mode)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    load_header(ctx);
    if (mode == 0)
        ctx.progress_total = ctx.progress_counter = 0;
    set_size(d, ctx.screen_width, ctx.screen_height, 8, 256);
    init_rgb(d, 8);
    if (ctx.global_flag) {
        ctx.global_count = 1 << ctx.global_bits;
        get_rgb(d, ctx.global_count, false, false);
    }
    if (mode == 0)
        ctx.animated = false;
    ctx.disposal = 0;
    ctx.previous_disposal = -1;
    ctx.previous_rect = {0, 0, 0, 0};
    // Header and global table have been read by now. From here the loops treat a negative byte as
    // the end of the file and keep the frames decoded so far.
    set_eof_mode(d, true);
    ctx.frame_counter = 0;
    ctx.extension_seen = false;
    ctx.transparent = -1;
    std::fill(std::begin(ctx.transparent_per_image), std::end(ctx.transparent_per_image), -1);
    // Must come before handOverEach is computed, because that reads the decoder's alpha flag.
    if (mode == 1 && (ctx.image_alpha || ctx.compose_colour))
        set_alpha(d, 1); // otherwise the alpha bitmaps built here would not be delivered
    // Each frame is handed over once decoded and let go, so a file costs one
    // frame at a time, and decoding ends where the callback ends the
    // delivery. Only index composition with delivered alpha keeps every
    // frame: the end of the pass may still drop all their alpha bitmaps.
    const bool handOverEach = mode == 1 && !(ctx.compose_indexes && d->alpha);

    for (;;) {
        const int introducer = get_byte(d);
        if (introducer < 0 || introducer == 0x3B || introducer == 0x3C)
            break;
        if (introducer == 0x21) {
            if (!skip_ext_block(ctx))
                break;
            continue;
        }
        // An unknown byte between blocks is passed over until a known introducer turns up.
        if (introducer != 0x2C)
            continue;
        // At most 256 layers are made, the same number as transparent_per_image can describe.
        if (ilGetSize(d) >= 256)
            break;
        if (mode == 0 && ctx.frame_counter > 0) {
            // Reaching a second image makes the file animated only if a graphic control extension
            // came before it. Several images without one are treated as independent pictures.
            ctx.animated = ctx.extension_seen;
            break;
        }
        _load_info(ctx);
        if (mode == 0)
            ctx.progress_total += std::uint32_t(ctx.height);
        ctx.image_count = ctx.global_count;
        if (ctx.local_flag) {
            ctx.image_count = 1 << ctx.local_bits;
            for (int i = 0; i < ctx.image_count; ++i) {
                const int r = get_byte(d);
                const int g = get_byte(d);
                const int b = get_byte(d);
                ctx.local_table[i] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
            }
        }
        const int minimum = get_byte(d);
        // Pixels are 8-bit indexes, so 8 is the largest minimum code size. A negative value means
        // the data has ended.
        if (minimum < 0 || minimum > 8)
            error_abort(QDIERR_BROKEN);
        ctx.column = ctx.row = ctx.pass = 0;
        ctx.row_stride = int(qdiWidthBytes(std::uint32_t(ctx.width)));
        if (mode == 0)
            gif_lzw_skip(ctx);
        else
            decodeImage(ctx, minimum);
        ++ctx.frame_counter;
        if (handOverEach && deliver_ready_layers(d) != 0)
            break;
    }
    if (mode != 1)
        return;
    // When the transparent index differs between frames, as with 5, 5 and -1, the alpha bitmaps of
    // all layers are dropped. This needs every frame to be known, hence the delayed delivery
    // above.
    if (ctx.compose_indexes && ctx.frame_counter > 1) {
        const int n = std::min(ctx.frame_counter, 256);
        const bool allEqual = std::all_of(ctx.transparent_per_image, ctx.transparent_per_image + n,
                                          [&](int t) { return t == ctx.transparent_per_image[0]; });
        if (!allEqual) {
            for (std::uint32_t i = 0; i < ilGetSize(d); ++i)
                ilSetBIA(d, i, nullptr);
        }
    }
    call_layercallback(d);
}

} // namespace
} // namespace qdimgdecoder_gif

using namespace qdimgdecoder_gif;

// Entry point called by the format table. Mode 0 creates a new context, which resets all
// parameters, so they must be set after it. Mode 1 needs that context and fails with 102 without
// it. A negative mode only frees the canvases and accepts a decoder that has no GIF context.
void qdi_decode_gif(QDIDECODER_IMPL* d, int mode)
{
    if (mode < 0) {
        if (auto* ctx = dynamic_cast<GifContext*>(d->format_data.get()))
            ctx->releaseCanvases();
        return;
    }
    GifContext* ctx = nullptr;
    if (mode == 0)
        ctx = &new_format_context<GifContext>(d);
    else
        ctx = &format_context<GifContext>(d);
    ctx->decoder = d;
    decodePass(*ctx, mode);
}

int qdidec_setparam_gif(QDIDECODER_IMPL* d, std::int32_t key, std::intptr_t value1, std::intptr_t value2)
{
    auto* ctx = dynamic_cast<GifContext*>(d->format_data.get());
    // Parameters are refused until the GIF probe has created the context that stores them.
    if (!d->format || d->format->id != QDIFORMAT_GIF || !ctx)
        return QDIERR_PARAM;
    switch (key) {
    case QDIDEC_PARAM_GIF_FRAME_ALPHA: ctx->image_alpha = value1 != 0; break;
    case QDIDEC_PARAM_GIF_TRANSPARENT_FIRST: ctx->transparent_first = value1 != 0; break;
    case QDIDEC_PARAM_GIF_COMPOSE:
        ctx->compose_indexes = value1 != 0;
        // Colour composition is chosen by the second value and cannot be on without index
        // composition: 1 and 0 gives indexes only, 1 and 1 sets both flags, and 0 and 1 sets
        // neither.
        ctx->compose_colour = value1 != 0 && value2 != 0;
        break;
    default: return QDIERR_PARAM;
    }
    return QDIERR_OK;
}
