// JPEG format decoder over libjpeg.
//
// libjpeg's fatal errors and our own read failures inside its callbacks leave
// libjpeg by a long jump to the setjmp of the guarded function that called
// it, which then throws the code from our own frame: no C++ exception ever
// crosses libjpeg's C frames.
#include "app/imaging/MoJpegScanLimit.h"
#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_jpeg {

constexpr std::size_t kInputBuffer = 4096;

struct JpegContext;

// libjpeg only ever sees pub, and my_error_exit casts that pointer back to the whole struct, so
// pub has to stay the first member.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    JpegContext* ctx;
};

// The callbacks cast cinfo->src back to this struct, which again needs pub as the first member. It
// lives in memory that libjpeg allocates, so no constructor or destructor runs for it.
struct SourceManager {
    jpeg_source_mgr pub;
    JOCTET* buffer;
    JpegContext* ctx;
};

struct JpegContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    jpeg_progress_mgr scan_limit{};
    bool created = false;
    int pending = 0; // code recorded before a long jump out of libjpeg

    ~JpegContext() override { destroy(); }

    // Clearing the flag makes a second call do nothing, which matters because an error path, the
    // next header call and the destructor can all reach this for the same object.
    void destroy()
    {
        if (created) {
            created = false;
            jpeg_destroy_decompress(&cinfo);
        }
    }
};

namespace {

[[noreturn]] void jumpOut(JpegContext* ctx, int code)
{
    // The first recorded code wins, so a later error cannot replace the cause.
    if (ctx->pending == 0)
        ctx->pending = code;
    std::longjmp(ctx->error.jump, 1);
}

void my_error_exit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    jumpOut(err->ctx, QDIERR_INVALID);
}

void my_output_message(j_common_ptr) {}

void my_init_source(j_decompress_ptr) {}
void my_term_source(j_decompress_ptr) {}

boolean my_fill_input_buffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    int n = 0;
    int code = 0;
    try {
        n = get_read(src->ctx->decoder, src->buffer, kInputBuffer);
    } catch (QDIERR e) {
        code = e;
    }
    // The jump waits until the catch block has ended, because a long jump out of a handler would
    // bypass the exception's cleanup.
    if (code != 0)
        jumpOut(src->ctx, code);
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

void my_skip_input_data(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    if (count <= 0)
        return;
    // With 100 bytes buffered, full refills and a skip of 5000, the loop drops 100, then 4096, and
    // leaves 804 to step over in the third buffer.
    while (count > long(src->pub.bytes_in_buffer)) {
        count -= long(src->pub.bytes_in_buffer);
        my_fill_input_buffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= std::size_t(count);
}

void my_jpeg_stdio_src(JpegContext& ctx)
{
    j_decompress_ptr cinfo = &ctx.cinfo;
    // The permanent pool lives until jpeg_destroy_decompress, so the manager and its buffer need
    // no release of their own and must not be used after destroy().
    if (!cinfo->src) {
        auto* src = static_cast<SourceManager*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SourceManager)));
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBuffer));
        src->ctx = &ctx;
        cinfo->src = &src->pub;
    }
    jpeg_source_mgr* src = cinfo->src;
    src->init_source = my_init_source;
    src->fill_input_buffer = my_fill_input_buffer;
    src->skip_input_data = my_skip_input_data;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = my_term_source;
    // An empty buffer makes libjpeg call my_fill_input_buffer before it looks at the first byte.
    src->bytes_in_buffer = 0;
    src->next_input_byte = nullptr;
}

[[noreturn]] void rethrow(JpegContext& ctx)
{
    // The code is copied and cleared before the throw, so a later attempt with the same context
    // starts without a stale error.
    const int code = ctx.pending ? ctx.pending : QDIERR_INVALID;
    ctx.pending = 0;
    error_abort(code);
}

// Creates the decompression object and reads the header; libjpeg calls only.
void createAndReadHeaderGuarded(JpegContext& ctx)
{
    ctx.cinfo = jpeg_decompress_struct{};
    ctx.error = ErrorManager{};
    // The error manager has to be in place before jpeg_CreateDecompress, which can already fail.
    // That call zeroes the rest of the struct, so the scan limit and the source are attached only
    // after it.
    ctx.cinfo.err = jpeg_std_error(&ctx.error.pub);
    ctx.error.pub.error_exit = my_error_exit;
    ctx.error.pub.output_message = my_output_message;
    ctx.error.ctx = &ctx;
    if (setjmp(ctx.error.jump)) {
        ctx.destroy();
        rethrow(ctx);
    }
    jpeg_CreateDecompress(&ctx.cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    // A jump out of the creation itself finds the flag still false, and destroy() then leaves the
    // half-made object alone.
    ctx.created = true;
    MoLimitJpegScans(ctx.cinfo, ctx.scan_limit);
    my_jpeg_stdio_src(ctx);
    jpeg_read_header(&ctx.cinfo, TRUE);
}

// Runs for the probe and again at the start of decode, each time dropping the earlier object and
// beginning anew. The result is the depth in bits: 8 for a greyscale file, 24 for any other colour
// space.
int header(JpegContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    set_byte_order(d, true);
    rdpos_set_skip(d, 0);
    init_rgb(d, 8);
    ctx.destroy();
    ctx.pending = 0;
    createAndReadHeaderGuarded(ctx);
    return ctx.cinfo.jpeg_color_space == JCS_GRAYSCALE ? 8 : 24;
}

// Output settings must be made before jpeg_start_decompress, which fixes them. The row comes from
// the image pool: 100 pixels at depth 24 take 100 * 3 = 300 samples. It is gone once decompression
// finishes, so no caller may use it after finishGuarded.
void startGuarded(JpegContext& ctx, int depth, JSAMPARRAY* row)
{
    if (setjmp(ctx.error.jump)) {
        ctx.destroy();
        rethrow(ctx);
    }
    j_decompress_ptr cinfo = &ctx.cinfo;
    cinfo->out_color_space = depth == 8 ? JCS_GRAYSCALE : JCS_RGB;
    cinfo->dct_method = JDCT_FLOAT;
    cinfo->do_fancy_upsampling = TRUE;
    cinfo->do_block_smoothing = TRUE;
    cinfo->quantize_colors = FALSE;
    jpeg_calc_output_dimensions(cinfo);
    jpeg_start_decompress(cinfo);
    *row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                       cinfo->output_width * JDIMENSION(depth / 8), 1);
}

// A jump target is valid only while the function that called setjmp is still running, so the
// target is set again for each row instead of once for the whole image.
JDIMENSION readScanlineGuarded(JpegContext& ctx, JSAMPARRAY row)
{
    if (setjmp(ctx.error.jump)) {
        ctx.destroy();
        rethrow(ctx);
    }
    return jpeg_read_scanlines(&ctx.cinfo, row, 1);
}

void finishGuarded(JpegContext& ctx)
{
    if (setjmp(ctx.error.jump)) {
        ctx.destroy();
        rethrow(ctx);
    }
    jpeg_finish_decompress(&ctx.cinfo);
}

void decode(JpegContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const int depth = header(ctx);
    JSAMPARRAY row = nullptr;
    startGuarded(ctx, depth, &row);
    // The bitmap was sized from an earlier header read, so the smaller width keeps the copy within
    // both the bitmap row and libjpeg's row.
    const int width = std::min(int(ctx.cinfo.output_width), d->width);
    while (ctx.cinfo.output_scanline < ctx.cinfo.output_height) {
        const int y = int(ctx.cinfo.output_scanline);
        std::uint8_t* dst = y_adr(d, y);
        // Leaving early does not pass as success: jpeg_finish_decompress raises an error while
        // scanlines are still missing, and finishGuarded throws it.
        if (readScanlineGuarded(ctx, row) == 0)
            break;
        const JSAMPLE* src = row[0];
        if (depth == 8) {
            std::copy_n(src, width, dst);
        } else {
            // libjpeg delivers red, green, blue and the bitmap stores blue, green, red, so 10, 20,
            // 30 becomes 30, 20, 10.
            for (int x = 0; x < width; ++x, src += 3, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
        }
        qdimg::do_progress(d, ctx.cinfo.output_scanline, ctx.cinfo.output_height);
    }
    finishGuarded(ctx);
    // libjpeg's memory is given back before the callback runs; the pixels are already in the
    // decoder's bitmap.
    ctx.destroy();
    call_singleimage_layercallback(d, 0);
}

} // namespace
} // namespace qdimgdecoder_jpeg

using namespace qdimgdecoder_jpeg;

void qdi_decode_jpeg(QDIDECODER_IMPL* d, int mode)
{
    // A negative mode only releases. The dynamic_cast yields null when there is no context or it
    // belongs to another format, and nothing happens then.
    if (mode < 0) {
        if (auto* ctx = dynamic_cast<JpegContext*>(d->format_data.get()))
            ctx->destroy();
        return;
    }
    if (mode == 0) {
        auto& ctx = new_format_context<JpegContext>(d);
        ctx.decoder = d;
        const int depth = header(ctx);
        set_size(d, int(ctx.cinfo.image_width), int(ctx.cinfo.image_height), depth, 0);
        return;
    }
    auto& ctx = format_context<JpegContext>(d);
    ctx.decoder = d;
    decode(ctx);
}

// This format has no parameters, so every key is refused.
int qdidec_setparam_jpeg(QDIDECODER_IMPL*, std::int32_t, std::intptr_t, std::intptr_t) { return QDIERR_PARAM; }
