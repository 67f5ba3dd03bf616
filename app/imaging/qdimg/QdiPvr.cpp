// PVR and PKM format decoders: the texture codec library decodes, we copy
// the top level into the bitmap. PKM data is rewrapped in a PVR v3 header.
#include "app/imaging/qdimg/QdiDecoderImpl.h"
#include "texture/libqdipvr/qdipvr.h"

#include <cstring>
#include <vector>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_pvr {

// Decodes PVR and PKM textures into a 24-bit bitmap with a separate alpha plane where there is
// one. Each format has an entry function driven by mode: 0 reads the header into a new context, a
// positive mode decodes, and a negative one empties the buffers. Both decoders read the input into
// memory, ask the codec library for the output size, let it decode to BGRA and copy the first
// level with copyTopLevel. PKM data first gets a 52-byte PVR header built in front of it, so both
// formats use the same library call.
constexpr std::uint32_t kMaxInput = 104857600;

struct PvrContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    int option = 0; // parameter 601; does not change the decode
    int width = 0, height = 0, mips = 0;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> pixels;

    // Empties the buffers only; the sizes from the header and the option stay in the context.
    void release()
    {
        file = {};
        pixels = {};
    }
};

struct PkmContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    char magic[4] = {};
    char version[2] = {};
    int data_type = 0;
    int extended_width = 0, extended_height = 0;
    int width = 0, height = 0; // unpadded, not used
    // Holds the built header in the first 52 bytes and the compressed blocks after it.
    std::vector<std::uint8_t> pvr;
    std::vector<std::uint8_t> pixels;

    void release()
    {
        pvr = {};
        pixels = {};
    }
};

namespace {

// The zero fill matters to pkm_decode, where a short file leaves the end of the buffer unwritten.
void allocate(std::vector<std::uint8_t>& buffer, std::size_t size)
{
    try {
        buffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
        error_abort(QDIERR_MEMORY);
    }
}

// The file must be larger than its header: a PVR file of exactly 52 bytes is refused, one of 53
// gets past this test.
void checkInputSize(QDIDECODER_IMPL* d, std::uint32_t minimumExclusive)
{
    const std::uint32_t size = rdfsize_get(d);
    if (size <= minimumExclusive || size > kMaxInput)
        error_abort(QDIERR_INVALID);
}

// Copies the top level of a BGRA chain into the bitmap and its alpha.
void copyTopLevel(QDIDECODER_IMPL* d, const std::uint8_t* chain, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = y_adr(d, y);
        std::uint8_t* alpha = alpha_y_adr(d, y);
        // Rows in the chain follow each other without padding, so at width 256 row 2 starts at
        // byte 2048. Smaller levels behind the first are not touched.
        const std::uint8_t* src = chain + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x, src += 4) {
            row[x * 3] = src[0];
            row[x * 3 + 1] = src[1];
            row[x * 3 + 2] = src[2];
            if (alpha)
                alpha[x] = src[3];
        }
    }
}

void pvr_load_header(PvrContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    // Position and byte order are set here because the header is loaded twice, once for mode 0 and
    // again at the start of the decode.
    set_byte_order(d, false);
    rdpos_set_skip(d, 0);
    std::uint8_t header[52];
    if (get_read(d, header, 52) != 52)
        error_abort(QDIERR_READ);
    if (qdipvr03(header, 52, &ctx.width, &ctx.height, &ctx.mips) != 0)
        error_abort(QDIERR_INVALID);
    // Checked before the sizes reach the bitmap and the pixel buffer.
    if (ctx.width > 4096 || ctx.height > 4096 || ctx.mips > 12)
        error_abort(QDIERR_BROKEN);
    set_size(d, ctx.width, ctx.height, 24, 0);
    set_alpha(d, 1);
}

void pvr_decode(PvrContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    checkInputSize(d, 52);
    pvr_load_header(ctx);
    // The library takes the complete file, header included, so reading starts again from the
    // beginning.
    rdpos_set(d, 0);
    const std::uint32_t size = rdfsize_get(d);
    allocate(ctx.file, size);
    qdimg::do_progress(d, 10, 100);
    if (get_read(d, ctx.file.data(), size) != int(size))
        error_abort(QDIERR_READ);
    // The size covers the whole mip chain, although only its first level is copied out.
    const int pixelSize = qdipvr04(ctx.width, ctx.height, ctx.mips);
    if (pixelSize <= 0)
        error_abort(QDIERR_BROKEN);
    allocate(ctx.pixels, std::size_t(pixelSize));
    qdimg::do_progress(d, 20, 100);
    if (qdipvr05(ctx.file.data(), ctx.file.size(), ctx.pixels.data(), ctx.pixels.size()) != 0)
        error_abort(QDIERR_BROKEN);
    qdimg::do_progress(d, 90, 100);
    copyTopLevel(d, ctx.pixels.data(), ctx.width, ctx.height);
    call_singleimage_layercallback(d, 0);
    qdimg::do_progress(d, 100, 100);
    ctx.release();
}

// PKM data type → PVR v3 pixel format.
int pvrFormatOf(int dataType)
{
    // The result -1 also serves pkm_load_header as its test for unknown types, so such a type does
    // not reach the header built later.
    switch (dataType) {
    case 0: return 6;  // ETC1
    case 1: return 22; // ETC2 RGB
    case 3: return 23; // ETC2 RGBA
    case 4: return 24; // ETC2 RGB with one-bit alpha
    default: return -1;
    }
}

void pkm_load_header(PkmContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    rdpos_set_skip(d, 0);
    set_byte_order(d, true);
    // The fields add up to the 16 bytes of the header: four of magic, two of version and five
    // big-endian words.
    for (char& c : ctx.magic)
        c = char(get_byte(d));
    for (char& c : ctx.version)
        c = char(get_byte(d));
    ctx.data_type = get_word(d);
    ctx.extended_width = get_word(d);
    ctx.extended_height = get_word(d);
    ctx.width = get_word(d);
    ctx.height = get_word(d);
    if (std::memcmp(ctx.magic, "PKM ", 4) != 0)
        error_abort(QDIERR_INVALID);
    const bool v1 = std::memcmp(ctx.version, "10", 2) == 0;
    const bool v2 = std::memcmp(ctx.version, "20", 2) == 0;
    if (!v1 && !v2)
        error_abort(QDIERR_INVALID);
    // Version 10 allows type 0 only, while version 20 allows the types pvrFormatOf knows. Type 1
    // is thus refused in a version 10 file, and type 2 in both.
    if (v1 ? ctx.data_type != 0 : pvrFormatOf(ctx.data_type) < 0)
        error_abort(QDIERR_INVALID);
    if (ctx.extended_width < 1 || ctx.extended_width > 4096 || ctx.extended_height < 1 || ctx.extended_height > 4096)
        error_abort(QDIERR_SIZE);
    if (v2 && (ctx.data_type == 3 || ctx.data_type == 4))
        set_alpha(d, 1);
    set_size(d, ctx.extended_width, ctx.extended_height, 24, 0);
}

void put32(std::uint8_t* p, std::uint32_t v)
{
    // Writes the low byte first whatever the machine's byte order: 0x03525650 becomes 50 56 52 03,
    // which is "PVR" and 3.
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// ctx.pvr must already hold at least 52 bytes. Fields not written below stay zero, among them the
// high half of the pixel format, which marks the low half as a format number.
void set_pvr3_header(PkmContext& ctx)
{
    std::uint8_t* h = ctx.pvr.data();
    std::memset(h, 0, 52);
    put32(h, 0x03525650);                                // version
    put32(h + 8, std::uint32_t(pvrFormatOf(ctx.data_type))); // pixel format, low half
    put32(h + 24, std::uint32_t(ctx.extended_height));
    put32(h + 28, std::uint32_t(ctx.extended_width));
    put32(h + 32, 1); // depth
    put32(h + 36, 1); // surfaces
    put32(h + 40, 1); // faces
    put32(h + 44, 1); // mip levels
}

void pkm_decode(PkmContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    checkInputSize(d, 16);
    pkm_load_header(ctx);
    // Blocks cover 4 x 4 pixels and partial ones count in full: 10 x 6 needs 3 x 2 = 6 blocks.
    // That makes 96 bytes for type 3, which has 16 per block, and 48 for the others.
    const std::size_t blocks = std::size_t((ctx.extended_width + 3) / 4) * std::size_t((ctx.extended_height + 3) / 4);
    const std::size_t dataSize = blocks * (ctx.data_type == 3 ? 16 : 8);
    allocate(ctx.pvr, 52 + dataSize);
    rdpos_set(d, 16);
    // Lets this one read come up short without failing; the mode is switched back right after it.
    set_eof_mode(d, true);
    const int got = get_read(d, ctx.pvr.data() + 52, std::uint32_t(dataSize));
    (void)got; // a shorter file leaves the rest zero
    set_eof_mode(d, false);
    set_pvr3_header(ctx);
    qdimg::do_progress(d, 10, 100);
    // One level, matching the mip count written into the built header.
    const int pixelSize = qdipvr04(ctx.extended_width, ctx.extended_height, 1);
    if (pixelSize <= 0)
        error_abort(QDIERR_BROKEN);
    allocate(ctx.pixels, std::size_t(pixelSize));
    qdimg::do_progress(d, 20, 100);
    if (qdipvr05(ctx.pvr.data(), ctx.pvr.size(), ctx.pixels.data(), ctx.pixels.size()) != 0)
        error_abort(QDIERR_BROKEN);
    qdimg::do_progress(d, 90, 100);
    copyTopLevel(d, ctx.pixels.data(), ctx.extended_width, ctx.extended_height);
    call_singleimage_layercallback(d, 0);
    qdimg::do_progress(d, 100, 100);
    ctx.release();
}

} // namespace
} // namespace qdimgdecoder_pvr

using namespace qdimgdecoder_pvr;

void qdi_decode_pvr(QDIDECODER_IMPL* d, int mode)
{
    if (!d)
        return;
    if (mode < 0) {
        // The cast gives null when there is no context or it belongs to another format, and the
        // call then does nothing.
        if (auto* ctx = dynamic_cast<PvrContext*>(d->format_data.get()))
            ctx->release();
        return;
    }
    if (mode == 0) {
        auto& ctx = new_format_context<PvrContext>(d);
        ctx.decoder = d;
        checkInputSize(d, 52);
        pvr_load_header(ctx);
        return;
    }
    auto& ctx = format_context<PvrContext>(d);
    ctx.decoder = d;
    pvr_decode(ctx);
}

// Needs the context that mode 0 creates. A missing context, another format or an unknown key gives
// QDIERR_PARAM; a known key with a value other than 0 or 1 gives QDIERR_CALL and leaves the option
// unchanged.
int qdidec_setparam_pvr(QDIDECODER_IMPL* d, std::int32_t key, std::intptr_t value1, std::intptr_t)
{
    auto* ctx = d ? dynamic_cast<PvrContext*>(d->format_data.get()) : nullptr;
    if (!ctx || !d->format || d->format->id != QDIFORMAT_PVR)
        return QDIERR_PARAM;
    if (key != QDIDEC_PARAM_PVR_OPTION)
        return QDIERR_PARAM;
    if (value1 != 0 && value1 != 1)
        return QDIERR_CALL;
    ctx->option = int(value1);
    return QDIERR_OK;
}

void qdi_decode_pkm(QDIDECODER_IMPL* d, int mode)
{
    if (!d)
        return;
    if (mode < 0) {
        if (auto* ctx = dynamic_cast<PkmContext*>(d->format_data.get()))
            ctx->release();
        return;
    }
    if (mode == 0) {
        // The context made here is kept in the decoder for later calls, yet pkm_decode reads the
        // header again and does not rely on the values stored now.
        auto& ctx = new_format_context<PkmContext>(d);
        ctx.decoder = d;
        checkInputSize(d, 16);
        pkm_load_header(ctx);
        return;
    }
    auto& ctx = format_context<PkmContext>(d);
    ctx.decoder = d;
    pkm_decode(ctx);
}

// PKM has no parameters: once the context and format match, any key and value is accepted and
// ignored.
int qdidec_setparam_pkm(QDIDECODER_IMPL* d, std::int32_t, std::intptr_t, std::intptr_t)
{
    auto* ctx = d ? dynamic_cast<PkmContext*>(d->format_data.get()) : nullptr;
    if (!ctx || !d->format || d->format->id != QDIFORMAT_PKM)
        return QDIERR_PARAM;
    return QDIERR_OK;
}
