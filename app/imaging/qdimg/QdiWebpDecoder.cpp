// WebP format decoder: checks the container itself and leaves the image to
// the WebP layer.
#include "app/imaging/qdimg/QdiDecoderImpl.h"
#include "platform/webp/QdiWebp.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_webp {

struct WebpContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> file;
};

namespace {

constexpr std::uint32_t kMaxInput = 524288000;

// Lets a unique_ptr return the WebP layer's pixel block through qdiwebp10 instead of delete.
struct BlockFree {
    void operator()(std::uint8_t* block) const { qdiwebp10(block); }
};

void readWhole(WebpContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const std::uint32_t size = rdfsize_get(d);
    if (size <= 16 || size > kMaxInput)
        error_abort(QDIERR_INVALID);
    set_byte_order(d, false);
    // Also clears any end-of-data mode, so a read at the end aborts instead of returning -1.
    rdpos_set_skip(d, 0);
    std::uint8_t head[16];
    // The compare stops after "WEBPVP8" because the next byte differs between the lossy, lossless
    // and extended forms.
    if (get_read(d, head, 16) != 16 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBPVP8", 7) != 0)
        error_abort(QDIERR_INVALID);
    rdpos_set(d, 0);
    try {
        // The size was limited to kMaxInput above, so a false size cannot ask for more than that,
        // and the cast to int below cannot overflow.
        ctx.file.assign(size, 0);
    } catch (const std::bad_alloc&) {
        error_abort(QDIERR_MEMORY);
    }
    if (get_read(d, ctx.file.data(), size) != int(size))
        error_abort(QDIERR_READ);
}

void header(WebpContext& ctx)
{
    readWhole(ctx);
    int w = 0, h = 0;
    if (!qdiwebp12(ctx.file.data(), ctx.file.size(), &w, &h))
        error_abort(QDIERR_READ);
    if (w <= 0 || h <= 0)
        error_abort(QDIERR_INVALID);
    // Tested before set_size, which would report the same excess as QDIERR_INVALID rather than
    // QDIERR_SIZE.
    if (w > 12800 || h > 12800)
        error_abort(QDIERR_SIZE);
    QDIWEBP_FEATURES features{};
    // 0 means success here, unlike in qdiwebp12. Both calls must agree on the size before it is
    // used.
    if (qdiwebp13(ctx.file.data(), ctx.file.size(), &features) != 0 || features.width != w || features.height != h)
        error_abort(QDIERR_INVALID);
    ctx.width = w;
    ctx.height = h;
    set_size(ctx.decoder, w, h, 24, 0);
    if (features.has_alpha)
        set_alpha(ctx.decoder, 1);
}

void decode(WebpContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    // The file is read and checked again, which also sets the alpha flag that the next step
    // depends on.
    header(ctx);
    qdimg::do_progress(d, 10, 100);
    const bool withAlpha = d->alpha;
    int w = 0, h = 0;
    std::unique_ptr<std::uint8_t, BlockFree> block(
        withAlpha ? qdiwebp14(ctx.file.data(), ctx.file.size(), &w, &h)
                  : qdiwebp15(ctx.file.data(), ctx.file.size(), &w, &h));
    // Rows are copied by these sizes, so a block of another size would be read wrongly.
    if (!block || w != ctx.width || h != ctx.height)
        error_abort(QDIERR_INVALID);
    qdimg::do_progress(d, 90, 100);
    const std::uint8_t* src = block.get();
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = y_adr(d, y);
        if (withAlpha) {
            std::uint8_t* alpha = alpha_y_adr(d, y);
            // The source has 4 bytes per pixel and no padding between rows. It advances by 4 even
            // without an alpha row, when the fourth byte is dropped.
            for (int x = 0; x < w; ++x, src += 4) {
                row[x * 3] = src[0];
                row[x * 3 + 1] = src[1];
                row[x * 3 + 2] = src[2];
                if (alpha)
                    alpha[x] = src[3];
            }
        } else {
            std::memcpy(row, src, std::size_t(w) * 3);
            // The source advances by exactly three bytes per pixel, while y_adr places the target
            // rows by line_size.
            src += std::size_t(w) * 3;
        }
    }
    // The pixel block is released before the callback runs, so the two do not add up in memory.
    block.reset();
    call_singleimage_layercallback(d, 0);
    qdimg::do_progress(d, 100, 100);
    ctx.file.clear();
    ctx.file.shrink_to_fit();
}

} // namespace
} // namespace qdimgdecoder_webp

using namespace qdimgdecoder_webp;

void qdi_decode_webp(QDIDECODER_IMPL* d, int mode)
{
    if (!d)
        return;
    // A negative mode drops the file bytes, 0 reads only the header, and a positive mode decodes.
    // Mode 0 has to come first, as it is what creates the context.
    if (mode < 0) {
        if (auto* ctx = dynamic_cast<WebpContext*>(d->format_data.get())) {
            ctx->file.clear();
            ctx->file.shrink_to_fit();
        }
        return;
    }
    if (mode == 0) {
        new_format_context<WebpContext>(d).decoder = d;
        header(format_context<WebpContext>(d));
        return;
    }
    auto& ctx = format_context<WebpContext>(d);
    ctx.decoder = d;
    decode(ctx);
}

int qdidec_setparam_webp(QDIDECODER_IMPL* d, std::int32_t, std::intptr_t, std::intptr_t)
{
    // No parameter has an effect; the result only tells whether a WebP context is in place.
    if (!d || !d->format || d->format->id != QDIFORMAT_WEBP || !dynamic_cast<WebpContext*>(d->format_data.get()))
        return QDIERR_PARAM;
    return QDIERR_OK;
}
