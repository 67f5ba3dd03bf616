// APNG format decoder. It walks the chunks itself, rebuilds every frame as a
// small standalone PNG and decodes that with a nested PNG decoder; then it
// composes the frames with their disposal and blending.
//
// Frames are rebuilt in memory rather than in temporary files: nothing can
// be left behind on disk, and nothing in a shared folder can be tampered
// with between writing and reading.
#include "app/foundation/MoLog.h"
#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <memory>

using namespace qdimgdecoder;
using qdimg::error_abort;

namespace qdimgdecoder_apng {

// Sizes the per-frame arrays. A file may announce more, but frame_count is capped here and the
// walk stops at the fcTL that would start frame 257.
constexpr int kMaxFrames = 256;

// One fcTL chunk as read. dispose 1 clears the frame's area after it was shown and 2 puts back
// what lay there before; blend 0 replaces the canvas and 1 lays the frame over it by its alpha.
// The delay is delay_num / delay_den seconds.
struct ApngFrame {
    std::uint32_t sequence = 0, width = 0, height = 0, x = 0, y = 0;
    std::uint16_t delay_num = 0, delay_den = 100;
    std::uint8_t dispose = 0, blend = 0;
};

// One bit for each kind of chunk met, from which the walk enforces the order of chunks and their
// single occurrence. sFrame stands for fcTL, and sCount gives the size of the bitset.
enum Seen {
    sIHDR, sPLTE, sIDAT, sIEND, scHRM, sgAMA, siCCP, ssBIT, ssRGB, sbKGD, shIST, stRNS, spHYs, ssPLT, stIME,
    siTXt, stEXt, szTXt, sacTL, sFrame, sfdAT, sCount
};


// Lives in the decoder's format_data from the header pass to the decoding pass. The first walk
// settles animated and frame_count, the caller may change the three switches in between, and the
// second walk refills the header fields and builds frame_files.
struct ApngContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    bool animation = true, compose = true, indexed_compose = true;
    std::uint32_t width = 0, height = 0;
    std::uint8_t depth = 0, colour_type = 0, compression = 0, filter = 0, interlace = 0;
    std::uint32_t palette_count = 0;
    std::uint8_t palette[256][3] = {};
    std::uint16_t grey_key = 0, red_key = 0, green_key = 0, blue_key = 0;
    std::uint32_t alpha_count = 0;
    std::uint8_t alphas[256] = {};
    std::vector<std::uint8_t> trns; // the tRNS chunk as stored, for the frame files
    std::uint32_t num_frames = 0, num_plays = 0;
    std::array<ApngFrame, kMaxFrames> frames{};
    std::bitset<sCount> seen;
    bool compose_in_effect = false, indexed_in_effect = false, animated = false;
    int frame_count = 0;
    QdiBitmapPtr backup, backup_alpha, canvas, canvas_alpha;
    std::array<std::vector<std::uint8_t>, kMaxFrames> frame_files; // rebuilt frames, empty = none
    int open_frame = -1;                                           // frame file being written
    QdiBitmapPtr decoded, decoded_alpha;
    QdiDecoderPtr nested;

    // Everything a pass holds; run at finish and on every way out of a pass.
    void releasePass()
    {
        nested.reset();
        for (auto& f : frame_files)
            f = {};
        open_frame = -1;
        backup.reset();
        backup_alpha.reset();
        canvas.reset();
        canvas_alpha.reset();
        decoded.reset();
        decoded_alpha.reset();
    }
};

namespace {

// error_abort leaves by an exception, so the release is tied to a destructor instead of being
// repeated before each way out.
struct PassGuard {
    ApngContext& ctx;
    ~PassGuard() { ctx.releasePass(); }
};

std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(std::uint8_t(v >> s));
}

// Appends length, type, data and CRC; the CRC covers type and data but not the length. zlib's
// crc32 returns its start value when handed a null buffer, so without the length test the empty
// IEND chunk would lose the CRC already taken over its type.
void writeChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t length)
{
    put32(out, std::uint32_t(length));
    out.insert(out.end(), type, type + 4);
    if (length > 0)
        out.insert(out.end(), data, data + length);
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(type), 4);
    if (length > 0)
        crc = crc32(crc, data, uInt(length));
    put32(out, std::uint32_t(crc));
}

// Progress runs over three equal stages: scanning, rebuilding and decoding. With 4 frames, stage 1
// and index 2 report 1 * 4 + 2 = 6 out of 12. Counting at least one frame keeps the total above
// zero.
void call_do_progress(ApngContext& ctx, int stage, int index)
{
    const auto n = std::uint32_t(std::max(ctx.frame_count, 1));
    qdimg::do_progress(ctx.decoder, std::uint32_t(stage) * n + std::uint32_t(index), 3 * n);
}

// Reads chunk data, feeding the running CRC.
struct ChunkReader {
    QDIDECODER_IMPL* d;
    // Starts out covering the chunk's type. The walk compares it with the stored value after the
    // data, so the data bytes must come through read.
    uLong crc;

    std::uint32_t u32()
    {
        std::uint8_t b[4];
        read(b, 4);
        return be32(b);
    }
    std::uint16_t u16()
    {
        std::uint8_t b[2];
        read(b, 2);
        return std::uint16_t(b[0] << 8 | b[1]);
    }
    std::uint8_t u8()
    {
        std::uint8_t b;
        read(&b, 1);
        return b;
    }
    void read(std::uint8_t* out, std::uint32_t n)
    {
        if (n == 0)
            return;
        if (get_read(d, out, n) != int(n))
            error_abort(QDIERR_READ);
        crc = crc32(crc, out, n);
    }
    // Skips n bytes, or copies them to the frame file when given one.
    void pass(std::uint32_t n, std::vector<std::uint8_t>* copy)
    {
        // Data moves in blocks of at most 1024 bytes, so a chunk that claims a huge length costs
        // memory just as far as the file really holds the bytes.
        std::uint8_t block[1024];
        while (n > 0) {
            const std::uint32_t k = std::min<std::uint32_t>(n, sizeof block);
            read(block, k);
            if (copy)
                copy->insert(copy->end(), block, block + k);
            n -= k;
        }
    }
};

// Runs at the first IDAT, by which time PLTE and tRNS are complete, since the walk refuses both
// after image data. Grey pictures of all depths are announced as 8 bits with 256 colours, palette
// pictures with their own colour count and the rest as 24 bits.
void announceImage(ApngContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    set_alpha(d, 1);
    const int w = int(std::min<std::uint32_t>(ctx.width, 0x7FFFFFFF));
    const int h = int(std::min<std::uint32_t>(ctx.height, 0x7FFFFFFF));
    switch (ctx.colour_type) {
    case 0:
        set_size(d, w, h, 8, 256);
        init_rgb(d, std::min<int>(ctx.depth, 8));
        break;
    case 3:
        set_size(d, w, h, 8, int(ctx.palette_count));
        for (std::uint32_t i = 0; i < ctx.palette_count; ++i)
            d->rgb[i] = {ctx.palette[i][0], ctx.palette[i][1], ctx.palette[i][2]};
        break;
    default: set_size(d, w, h, 24, 0); break;
    }
    if (ctx.colour_type == 3) {
        for (int k = 0; k < 256; ++k)
            d->alpha_table[std::size_t(k)] = ctx.alphas[k];
    } else if (ctx.colour_type == 0 && ctx.seen[stRNS]) {
        // A 16-bit grey key is reduced to its high byte to match the 8-bit picture: 0x8000 makes
        // entry 128 transparent. At lower depths the key is the level itself.
        const int level = ctx.depth == 16 ? ctx.grey_key >> 8 : ctx.grey_key;
        d->alpha_table[std::size_t(level & 0xFF)] = 0;
    }
}

// Finishes the frame file being written with its IEND.
void finishFrameFile(ApngContext& ctx)
{
    if (ctx.open_frame >= 0)
        writeChunk(ctx.frame_files[std::size_t(ctx.open_frame)], "IEND", nullptr, 0);
    ctx.open_frame = -1;
}

// Begins a standalone PNG with the frame's own width and height but the depth, colour type and
// interlace of the whole file, then repeats the palette and transparency. The walk appends the
// image data as IDAT chunks until finishFrameFile adds IEND.
void startFrameFile(ApngContext& ctx, int index, const ApngFrame& f)
{
    auto& out = ctx.frame_files[std::size_t(index)];
    out.clear();
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, f.width);
    put32(ihdr, f.height);
    ihdr.insert(ihdr.end(), {ctx.depth, ctx.colour_type, ctx.compression, ctx.filter, ctx.interlace});
    writeChunk(out, "IHDR", ihdr.data(), ihdr.size());
    if (ctx.seen[sPLTE])
        writeChunk(out, "PLTE", &ctx.palette[0][0], 3 * std::size_t(ctx.palette_count));
    if (ctx.seen[stRNS])
        writeChunk(out, "tRNS", ctx.trns.data(), ctx.trns.size());
    ctx.open_frame = index;
}

void require(bool ok, int code = QDIERR_BROKEN)
{
    if (!ok)
        error_abort(code);
}

// Walks the whole file; true for an animated PNG.
bool apng_load_file(ApngContext& ctx, int mode)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    ctx.seen.reset();
    ctx.width = ctx.height = 0;
    ctx.palette_count = ctx.alpha_count = 0;
    ctx.trns.clear();
    ctx.num_frames = ctx.num_plays = 0;
    ctx.frames.fill(ApngFrame{});
    // Palette entries that a shorter tRNS chunk does not reach stay opaque.
    std::fill(std::begin(ctx.alphas), std::end(ctx.alphas), 255);
    set_byte_order(d, true);
    rdpos_set(d, 0);
    std::uint8_t sig[8];
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (get_read(d, sig, 8) != 8 || std::memcmp(sig, kSignature, 8) != 0)
        error_abort(QDIERR_INVALID);
    // fcTL and fdAT share one running sequence number that starts at 0 and may not skip: fcTL 0,
    // IDAT, fcTL 1, fdAT 2, fdAT 3 passes. IDAT carries no number.
    std::uint32_t expected = 0;
    int fctlCount = 0;
    int framesStarted = 0;
    int frameIndex = -1;
    if (mode == 0) {
        ctx.animated = false;
        ctx.frame_count = 0;
    }
    for (;;) {
        ChunkReader r{d, crc32(0, nullptr, 0)};
        std::uint8_t head[8];
        if (get_read(d, head, 8) != 8)
            error_abort(QDIERR_READ);
        const std::uint32_t length = be32(head);
        char type[5] = {char(head[4]), char(head[5]), char(head[6]), char(head[7]), 0};
        r.crc = crc32(r.crc, head + 4, 4);
        const std::string t(type);
        auto once = [&](Seen s) { require(!ctx.seen[s]); };
        auto notAfter = [&](std::initializer_list<Seen> list) {
            for (Seen s : list)
                require(!ctx.seen[s]);
        };
        bool critical = false;
        bool end = false;
        if (t == "IHDR") {
            once(sIHDR);
            critical = true;
            require(length == 13);
            ctx.width = r.u32();
            ctx.height = r.u32();
            ctx.depth = r.u8();
            ctx.colour_type = r.u8();
            ctx.compression = r.u8();
            ctx.filter = r.u8();
            ctx.interlace = r.u8();
            if (ctx.width < 1 || ctx.width > 12800 || ctx.height < 1 || ctx.height > 12800)
                error_abort(QDIERR_SIZE);
            const int dep = ctx.depth;
            bool ok = false;
            switch (ctx.colour_type) {
            case 0: ok = dep == 1 || dep == 2 || dep == 4 || dep == 8 || dep == 16; break;
            case 3: ok = dep == 1 || dep == 2 || dep == 4 || dep == 8; break;
            case 2: case 4: case 6: ok = dep == 8 || dep == 16; break;
            default: break;
            }
            require(ok && ctx.compression == 0 && ctx.filter == 0 && ctx.interlace <= 1, QDIERR_INVALID);
            ctx.seen.set(sIHDR);
        } else {
            require(ctx.seen[sIHDR]);
            if (t == "PLTE") {
                critical = true;
                once(sPLTE);
                notAfter({sIDAT, stRNS, sbKGD, shIST});
                // palette holds 256 entries of 3 bytes and the chunk is read straight into it, so
                // the limit of 768 bytes has to be checked before the read.
                require(length >= 3 && length % 3 == 0 && length / 3 <= 256);
                require(ctx.colour_type != 0 && ctx.colour_type != 4, QDIERR_INVALID);
                ctx.palette_count = length / 3;
                r.read(&ctx.palette[0][0], length);
                ctx.seen.set(sPLTE);
            } else if (t == "IDAT") {
                critical = true;
                require(length != 0);
                // acTL must come before the first IDAT, so its absence here settles that the file
                // is a still PNG. The walk ends in mid-chunk, and the caller has to rewind before
                // it reads on.
                if (!ctx.seen[sacTL])
                    return false; // a still PNG
                if (!ctx.seen[sIDAT]) {
                    ctx.animated = true;
                    announceImage(ctx);
                }
                ctx.seen.set(sIDAT);
                std::vector<std::uint8_t> data;
                // Without an fcTL ahead of it, the IDAT picture is a fallback for plain viewers
                // and no frame of the animation, so it is read for the CRC and not kept.
                const bool copy = mode == 1 && ctx.seen[sFrame] && ctx.open_frame >= 0;
                r.pass(length, copy ? &data : nullptr);
                if (copy)
                    writeChunk(ctx.frame_files[std::size_t(ctx.open_frame)], "IDAT", data.data(), data.size());
            } else if (t == "IEND") {
                critical = true;
                once(sIEND);
                require(ctx.seen[sIDAT] && length == 0);
                if (mode == 1)
                    finishFrameFile(ctx);
                ctx.seen.set(sIEND);
                end = true;
            } else if (t == "cHRM" || t == "gAMA" || t == "sBIT") {
                const Seen s = t == "cHRM" ? scHRM : t == "gAMA" ? sgAMA : ssBIT;
                once(s);
                notAfter({sPLTE, sIDAT});
                r.pass(length, nullptr);
                ctx.seen.set(s);
            } else if (t == "iCCP" || t == "sRGB") {
                const Seen s = t == "iCCP" ? siCCP : ssRGB;
                once(s);
                notAfter({sPLTE, sIDAT, s == siCCP ? ssRGB : siCCP});
                r.pass(length, nullptr);
                ctx.seen.set(s);
            } else if (t == "bKGD" || t == "pHYs" || t == "hIST") {
                const Seen s = t == "bKGD" ? sbKGD : t == "pHYs" ? spHYs : shIST;
                once(s);
                notAfter({sIDAT});
                if (s == shIST)
                    require(ctx.seen[sPLTE]);
                r.pass(length, nullptr);
                ctx.seen.set(s);
            } else if (t == "tRNS") {
                once(stRNS);
                notAfter({sIDAT});
                require(ctx.colour_type != 4 && ctx.colour_type != 6, QDIERR_INVALID);
                if (ctx.colour_type == 0) {
                    require(length == 2);
                    ctx.grey_key = r.u16();
                    ctx.trns = {std::uint8_t(ctx.grey_key >> 8), std::uint8_t(ctx.grey_key)};
                } else if (ctx.colour_type == 2) {
                    require(length == 6);
                    ctx.red_key = r.u16();
                    ctx.green_key = r.u16();
                    ctx.blue_key = r.u16();
                    ctx.trns.clear();
                    for (std::uint16_t v : {ctx.red_key, ctx.green_key, ctx.blue_key})
                        ctx.trns.insert(ctx.trns.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
                } else {
                    require(length >= 1 && length <= 256);
                    std::fill(std::begin(ctx.alphas), std::end(ctx.alphas), 255);
                    r.read(ctx.alphas, length);
                    ctx.alpha_count = length;
                    ctx.trns.assign(ctx.alphas, ctx.alphas + length);
                }
                ctx.seen.set(stRNS);
            } else if (t == "sPLT" || t == "tIME" || t == "iTXt" || t == "tEXt" || t == "zTXt") {
                if (t == "sPLT")
                    notAfter({sIDAT});
                if (t == "tIME") {
                    once(stIME);
                    ctx.seen.set(stIME);
                }
                r.pass(length, nullptr);
            } else if (t == "acTL") {
                once(sacTL);
                notAfter({sIDAT});
                require(length == 8);
                ctx.num_frames = r.u32();
                ctx.num_plays = r.u32();
                require(ctx.num_frames != 0);
                if (mode == 0)
                    ctx.frame_count = int(std::min<std::uint32_t>(ctx.num_frames, kMaxFrames));
                ilSetAnimeLoop(d, int(ctx.num_plays));
                ctx.seen.set(sacTL);
            } else if (t == "fcTL") {
                ctx.seen.set(sFrame);
                ++fctlCount;
                if (mode == 1)
                    finishFrameFile(ctx);
                ++frameIndex;
                // Returning here also passes by the final comparison with num_frames, so a file
                // with 300 frames is accepted and shows its first 256.
                if (framesStarted == kMaxFrames)
                    return true; // later frames are ignored
                ++framesStarted;
                // In the header walk frame_count is still 0 until acTL arrives, so this also
                // refuses an fcTL that comes before it.
                require(framesStarted <= ctx.frame_count);
                require(fctlCount <= std::int32_t(ctx.num_frames));
                require(length == 26);
                ApngFrame f;
                f.sequence = r.u32();
                f.width = r.u32();
                f.height = r.u32();
                f.x = r.u32();
                f.y = r.u32();
                f.delay_num = r.u16();
                f.delay_den = r.u16();
                f.dispose = r.u8();
                f.blend = r.u8();
                require(f.sequence == expected);
                ++expected;
                // A frame must lie inside the canvas, because blendFrame, clearRect and
                // restoreRect address the canvas by these values without testing them again. The
                // sums are taken in 64 bits so that they cannot wrap. On a canvas 100 wide, x = 60
                // with width 50 reaches 110 and is refused.
                require(f.width != 0 && f.height != 0 && f.width <= ctx.width && f.height <= ctx.height
                        && f.x < ctx.width && f.y < ctx.height && std::uint64_t(f.x) + f.width <= ctx.width
                        && std::uint64_t(f.y) + f.height <= ctx.height);
                // A first frame that takes the IDAT picture as its image must fill the canvas, as
                // that picture has the size given in IHDR.
                if (f.sequence == 0 && !ctx.seen[sIDAT])
                    require(f.width == ctx.width && f.height == ctx.height && f.x == 0 && f.y == 0);
                // Zero counts as hundredths of a second and must not reach the division in
                // apng_add_new_frame_layer.
                if (f.delay_den == 0)
                    f.delay_den = 100;
                require(f.dispose <= 2 && f.blend <= 1);
                ctx.frames[std::size_t(frameIndex)] = f;
                if (mode == 1) {
                    startFrameFile(ctx, frameIndex, f);
                    call_do_progress(ctx, 1, frameIndex);
                } else {
                    call_do_progress(ctx, 0, frameIndex);
                }
            } else if (t == "fdAT") {
                // The four bytes of the sequence number belong to the chunk's length, so a shorter
                // chunk would make length - 4 wrap. Just the data behind the number goes into the
                // frame file, renamed IDAT, which is where a PNG decoder looks for it.
                require(ctx.seen[sacTL] && ctx.seen[sFrame] && length >= 4);
                require(r.u32() == expected);
                ++expected;
                std::vector<std::uint8_t> data;
                const bool copy = mode == 1 && ctx.open_frame >= 0;
                r.pass(length - 4, copy ? &data : nullptr);
                if (copy)
                    writeChunk(ctx.frame_files[std::size_t(ctx.open_frame)], "IDAT", data.data(), data.size());
                ctx.seen.set(sfdAT);
            } else {
                r.pass(length, nullptr);
            }
        }
        std::uint8_t stored[4];
        if (get_read(d, stored, 4) != 4)
            error_abort(QDIERR_READ);
        // A wrong CRC ends the walk for IHDR, PLTE, IDAT and IEND; on other chunks it is
        // tolerated.
        if (be32(stored) != std::uint32_t(r.crc) && critical)
            error_abort(QDIERR_BROKEN);
        if (end)
            break;
    }
    if (!ctx.animated)
        return false;
    // Fewer fcTL chunks than acTL announced make the file broken: 3 announced and 2 found ends
    // here.
    require(std::uint32_t(fctlCount) == ctx.num_frames);
    return true;
}

// The nested decoder of the still-image path reads through our own reader.
bool load_png_read(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count)
{
    auto* outer = static_cast<QDIDECODER_IMPL*>(handle);
    int n = -1;
    // The nested decoder expects a plain false, so an exception of the outer reader is stopped at
    // this border and turned into one.
    try {
        n = get_read(outer, buffer, size);
    } catch (QDIERR) {
        n = -1;
    }
    if (n < 0) {
        *count = 0;
        return false;
    }
    *count = std::uint32_t(n);
    return true;
}

bool load_png_setpos(void* handle, std::uint32_t position)
{
    try {
        rdpos_set(static_cast<QDIDECODER_IMPL*>(handle), position);
    } catch (QDIERR) {
        return false;
    }
    return true;
}

void load_png_cleanup(void* handle) { rd_close(static_cast<QDIDECODER_IMPL*>(handle)); }

// Takes over the picture that the nested decoder made of a still image. Pixels are copied into the
// outer decoder's own image, and the palettes follow when both pictures are indexed. layer->user
// is the context registered in apng_call_load_png.
std::int32_t dec_png_callback(QDILAYER* layer, std::int32_t index)
{
    if (index != 0)
        return 0;
    auto* ctx = static_cast<ApngContext*>(layer->user);
    QDIDECODER_IMPL* d = ctx->decoder;
    qdiDIBCopyPartial(d->image, layer->image, 0, 0);
    if (layer->alpha && d->alpha_image)
        qdiDIBCopyPartial(d->alpha_image, layer->alpha, 0, 0);
    if (qdiDIBIsIndexColor(layer->image) && qdiDIBIsIndexColor(d->image)) {
        qdimg::img_copypal(d->image, layer->image);
        if (layer->alpha && d->alpha_image)
            qdimg::img_copypal(d->alpha_image, layer->alpha);
    }
    return 0;
}

// Decodes the file as an ordinary PNG through a nested decoder that reads from the outer one, so
// the outer position must be back at 0 first. Mode 0 stops once size, depth and alpha are known;
// mode 1 goes on to decode and deliver the picture; a negative mode drops the nested decoder.
void apng_call_load_png(ApngContext& ctx, int mode)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    if (mode < 0) {
        ctx.nested.reset();
        return;
    }
    ctx.nested.reset(qdiCreateDecoder());
    QDIDECODER_IMPL* n = ctx.nested.get();
    if (!n)
        error_abort(QDIERR_INVALID);
    const std::int32_t png = QDIFORMAT_PNG;
    qdiSetDecoderParam(n, QDIDEC_PARAM_FORMAT_FILTER, reinterpret_cast<std::intptr_t>(&png), 1);
    qdiSetDecoderParam(n, QDIDEC_PARAM_IGNORE_EXTENSION, 1, 0);
    if (qdiSetDecoderLayerCallback(n, dec_png_callback, &ctx) != 0)
        error_abort(QDIERR_INVALID);
    if (qdiDecoderInitialize(n, d, d->file_size, load_png_read, load_png_setpos, load_png_cleanup,
                             d->file_name.c_str())
        != 0)
        error_abort(QDIERR_INVALID);
    std::int32_t w = 0, h = 0, bits = 0;
    qdiDecoderGetDocInfo(n, QDIDOCINFO_WIDTH, &w);
    qdiDecoderGetDocInfo(n, QDIDOCINFO_HEIGHT, &h);
    qdiDecoderGetDocInfo(n, QDIDOCINFO_BITS, &bits);
    set_size(d, w, h, bits, n->colors);
    if (n->alpha)
        set_alpha(d, 1);
    if (mode == 0)
        return;
    qdiSetDecoderParam(n, QDIDEC_PARAM_PNG_PALETTE_ALPHA, 1, 0);
    qdiSetDecoderParam(n, QDIDEC_PARAM_PNG_TRANSPARENT_FIRST, 0, 0);
    if (qdiDecoderExecute(n) != 0)
        error_abort(QDIERR_BROKEN);
    // dec_png_callback has filled the image during the execute call. The colour and alpha tables
    // must follow before the layer callback hands the picture on.
    d->rgb = n->rgb;
    d->alpha_table = n->alpha_table;
    call_singleimage_layercallback(d, 0);
}

// A reading position in a rebuilt frame, which it does not own. pos stays at or below the data
// size: memorySetpos refuses larger values and memoryRead advances by what it copied.
struct MemoryFile {
    const std::vector<std::uint8_t>* data;
    std::uint32_t pos = 0;
};

bool memoryRead(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count)
{
    auto* f = static_cast<MemoryFile*>(handle);
    // Near the end the read is cut short, and at the end it succeeds with 0 bytes. With 10 bytes
    // left, a request for 64 copies 10. The subtraction relies on pos not exceeding the size.
    const std::uint32_t n = std::min<std::uint32_t>(size, std::uint32_t(f->data->size()) - f->pos);
    std::memcpy(buffer, f->data->data() + f->pos, n);
    f->pos += n;
    *count = n;
    return true;
}

bool memorySetpos(void* handle, std::uint32_t position)
{
    auto* f = static_cast<MemoryFile*>(handle);
    if (position > f->data->size())
        return false;
    f->pos = position;
    return true;
}

std::int32_t dec_temp_png_callback(QDILAYER* layer, std::int32_t index)
{
    if (index != 0)
        return 0;
    auto* ctx = static_cast<ApngContext*>(layer->user);
    // The layer belongs to the nested decoder, which is gone when apng_load_temp_png returns, so
    // the picture and alpha are duplicated.
    ctx->decoded.reset(qdiDIBDuplicate(layer->image));
    ctx->decoded_alpha.reset(layer->alpha ? qdiDIBDuplicate(layer->alpha) : nullptr);
    return 0;
}

// Decodes one rebuilt frame; false when it cannot be decoded.
bool apng_load_temp_png(ApngContext& ctx, int index)
{
    const auto& file = ctx.frame_files[std::size_t(index)];
    if (file.empty())
        return false;
    // Declared before the decoder, so it is destroyed after it and the handle stays valid for as
    // long as the decoder exists.
    MemoryFile mem{&file};
    QdiDecoderPtr n(qdiCreateDecoder());
    if (!n)
        return false;
    const std::int32_t png = QDIFORMAT_PNG;
    qdiSetDecoderParam(n.get(), QDIDEC_PARAM_FORMAT_FILTER, reinterpret_cast<std::intptr_t>(&png), 1);
    qdiSetDecoderParam(n.get(), QDIDEC_PARAM_IGNORE_EXTENSION, 1, 0);
    qdiSetDecoderLayerCallback(n.get(), dec_temp_png_callback, &ctx);
    return qdiDecoderInitialize(n.get(), &mem, std::uint32_t(file.size()), memoryRead, memorySetpos, nullptr, nullptr)
               == 0
           && qdiDecoderExecute(n.get()) == 0 && ctx.decoded;
}

// Decides how the frames go out: as decoded, composed by palette index, or composed in 24 bits. It
// needs the frames and alphas of a finished walk and the bit depth set by announceImage. The
// result holds for the whole pass, since canvas and layers are allocated by it.
void check_complement_mode(ApngContext& ctx)
{
    ctx.compose_in_effect = ctx.compose;
    ctx.indexed_in_effect = false;
    if (!ctx.compose || !ctx.indexed_compose)
        return;
    bool sameSize = true;
    bool allSource = true;
    for (int i = 0; i < ctx.frame_count; ++i) {
        const ApngFrame& f = ctx.frames[std::size_t(i)];
        sameSize = sameSize && f.width == ctx.frames[0].width && f.height == ctx.frames[0].height;
        allSource = allSource && f.blend == 0;
    }
    // Frames of one size that all replace what lies below have nothing to combine, so each can go
    // out as decoded.
    if (sameSize && allSource) {
        ctx.compose_in_effect = false;
        return;
    }
    if (ctx.decoder->bits > 8)
        return;
    const std::uint8_t* a = ctx.alphas;
    const std::uint32_t n = ctx.alpha_count;
    const bool opaque = n == 0 || std::all_of(a, a + n, [](std::uint8_t v) { return v == 255; });
    const bool twoLevel = n > 0 && std::all_of(a, a + n, [](std::uint8_t v) { return v == 0 || v == 255; });
    const bool holes = n > 0 && std::any_of(a, a + n, [](std::uint8_t v) { return v == 0; });
    // An index can be copied or left out but not mixed, so partial alpha is a problem where frames
    // are laid over each other. Same-size frames with alphas {0, 255} stay indexed, because an
    // entry either covers or leaves the canvas. With alphas {128, 255} none of the terms holds and
    // composition goes to 24 bits.
    ctx.indexed_in_effect = (allSource && opaque) || (sameSize && opaque) || (sameSize && twoLevel)
                            || (allSource && holes) || (twoLevel && holes);
}

void apng_clear_dib_image(BITMAPINFO* picture, BITMAPINFO* alpha)
{
    std::memset(qdiDIBBits(picture), 0, std::size_t(qdimg::img_linesize(picture)) * picture->bmiHeader.biHeight);
    if (picture->bmiHeader.biBitCount <= 8)
        std::memset(picture->bmiColors, 0, 4 * std::size_t(qdiDIBPaletteCount(picture)));
    if (!alpha)
        return;
    if (picture->bmiHeader.biBitCount <= 8) {
        std::memset(alpha->bmiColors, 0, 4 * 256);
        // For an indexed picture the alpha bitmap is no plane but a 16 by 16 map of the palette:
        // cell (r, c) holds index r * 16 + c, so row 2, column 5 stands for entry 37, and that
        // entry's alpha goes into the colour table.
        for (int r = 0; r < 16; ++r) {
            std::uint8_t* row = qdimg::img_y_adr(alpha, r);
            for (int c = 0; c < 16; ++c)
                row[c] = std::uint8_t(r * 16 + c);
        }
    } else {
        std::memset(qdiDIBBits(alpha), 0, std::size_t(qdimg::img_linesize(alpha)) * alpha->bmiHeader.biHeight);
        for (int i = 0; i < 256; ++i)
            alpha->bmiColors[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
    }
}

void allocCleared(QdiBitmapPtr& picture, QdiBitmapPtr& alpha, int w, int h, int bits, int colours, bool withAlpha)
{
    picture.reset(qdiDIBAlloc(w, h, bits, colours));
    if (withAlpha)
        alpha.reset(qdiDIBAllocAlpha(w, h, bits));
    if (!picture || (withAlpha && !alpha))
        error_abort(QDIERR_MEMORY);
    apng_clear_dib_image(picture.get(), alpha.get());
}

void apng_add_new_frame_layer(ApngContext& ctx, int i)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    while (ilGetSize(d) <= std::uint32_t(i))
        ilLayerAdd(d);
    const ApngFrame& f = ctx.frames[std::size_t(i)];
    QdiBitmapPtr picture, alpha;
    // Composed layers have the size of the canvas and hold a finished picture; uncomposed ones
    // have the frame's own size and depth.
    if (ctx.compose_in_effect) {
        allocCleared(picture, alpha, d->width, d->height, ctx.indexed_in_effect ? 8 : 24,
                     ctx.indexed_in_effect ? d->colors : 0, true);
    } else {
        allocCleared(picture, alpha, int(f.width), int(f.height), d->bits, d->colors, d->alpha);
    }
    if (ctx.compose_in_effect && ctx.indexed_in_effect) {
        for (int k = 0; k < qdiDIBPaletteCount(picture.get()); ++k) {
            const QDIRGB c = ctx.seen[sPLTE] ? QDIRGB{ctx.palette[k][0], ctx.palette[k][1], ctx.palette[k][2]}
                                             : d->rgb[std::size_t(k)];
            picture->bmiColors[k] = {c.blue, c.green, c.red, 0};
        }
        for (int k = 0; k < 256; ++k) {
            const std::uint8_t a = ctx.alphas[k];
            alpha->bmiColors[k] = {a, a, a, 0};
        }
    }
    ilSetBI(d, std::uint32_t(i), picture.release());
    ilSetBIA(d, std::uint32_t(i), alpha.release());
    // The delay is passed in hundredths of a second and cut to a whole number: 1/25 gives 4, and
    // 1/30 gives 3.33 and so 3.
    ilSetAnimeFrame(d, std::uint32_t(i), int(double(f.delay_num) * 100.0 / double(f.delay_den)));
}

// Colour and alpha of a decoded frame pixel, for composition in 24 bits.
void framePixel(ApngContext& ctx, int x, int y, std::uint8_t bgr[3], std::uint8_t& a)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    BITMAPINFO* frame = ctx.decoded.get();
    const std::uint8_t* row = qdimg::img_y_adr(frame, y);
    // Index pixels are looked up, in the file's own palette when there is one and otherwise in the
    // decoder's table, which serves grey pictures.
    if (d->bits <= 8 && frame->bmiHeader.biBitCount == 8) {
        const int p = row[x];
        if (ctx.seen[sPLTE]) {
            bgr[0] = ctx.palette[p][2];
            bgr[1] = ctx.palette[p][1];
            bgr[2] = ctx.palette[p][0];
            a = ctx.alphas[p];
        } else {
            bgr[0] = d->rgb[std::size_t(p)].blue;
            bgr[1] = d->rgb[std::size_t(p)].green;
            bgr[2] = d->rgb[std::size_t(p)].red;
            a = d->alpha ? d->alpha_table[std::size_t(p)] : 255;
        }
        return;
    }
    if (frame->bmiHeader.biBitCount != 24) {
        bgr[0] = bgr[1] = bgr[2] = 0;
        a = 0;
        return;
    }
    std::memcpy(bgr, row + x * 3, 3);
    const BITMAPINFO* fa = ctx.decoded_alpha.get();
    // The alpha plane counts when it is as wide as the frame; otherwise the pixel is taken as
    // opaque.
    a = fa && fa->bmiHeader.biWidth == frame->bmiHeader.biWidth ? qdimg::img_y_adr(ctx.decoded_alpha.get(), y)[x] : 255;
}

void blendFrame(ApngContext& ctx, const ApngFrame& f)
{
    BITMAPINFO* canvas = ctx.canvas.get();
    BITMAPINFO* alpha = ctx.canvas_alpha.get();
    BITMAPINFO* frame = ctx.decoded.get();
    const int w = std::min<int>(int(f.width), frame->bmiHeader.biWidth);
    const int h = std::min<int>(int(f.height), frame->bmiHeader.biHeight);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* crow = qdimg::img_y_adr(canvas, int(f.y) + y);
        std::uint8_t* arow = ctx.indexed_in_effect ? nullptr : qdimg::img_y_adr(alpha, int(f.y) + y);
        for (int x = 0; x < w; ++x) {
            const int cx = int(f.x) + x;
            if (ctx.indexed_in_effect) {
                const std::uint8_t p = qdimg::img_y_adr(frame, y)[x];
                // Entries with alpha 0 leave the canvas index in place when blending over, but
                // replace it with blend 0.
                if (f.blend == 0 || !(ctx.alpha_count > 0 && ctx.alphas[p] == 0))
                    crow[cx] = p;
                continue;
            }
            std::uint8_t s[3];
            std::uint8_t sa = 255;
            framePixel(ctx, x, y, s, sa);
            std::uint8_t* c = crow + cx * 3;
            std::uint8_t& ca = arow[cx];
            if (f.blend == 0 || sa == 255) {
                std::memcpy(c, s, 3);
                ca = f.blend == 0 ? sa : 255;
            } else if (sa != 0) {
                const int A = sa;
                const int a0 = ca;
                if (std::memcmp(c, s, 3) != 0) {
                    for (int k = 0; k < 3; ++k)
                        c[k] = std::uint8_t((c[k] * (255 - A) + s[k] * A) / 255);
                }
                // Coverage of two layers: with 100 on the canvas and 128 arriving, 100 + 128 -
                // 12800 / 255 = 178. The result cannot exceed 255.
                ca = std::uint8_t(a0 + A - a0 * A / 255);
            }
        }
    }
}

void clearRect(ApngContext& ctx, const ApngFrame& f)
{
    const QDIRECT r{int(f.x), int(f.y), int(f.x + f.width), int(f.y + f.height)};
    if (!ctx.indexed_in_effect) {
        qdiDIBFillRectRGBA(ctx.canvas.get(), &r, 0, 0, 0, nullptr);
        qdiDIBFillRectRGBA(ctx.canvas_alpha.get(), &r, 0, 0, 0, nullptr);
        return;
    }
    // With indexes, clearing means filling with a transparent entry. A black one is preferred,
    // then the first with alpha 0, and entry 0 when there is none. If entry 1 is transparent red
    // and entry 3 transparent black, 3 is taken.
    int index = -1;
    for (int i = 0; i < 256 && index < 0; ++i) {
        if (ctx.palette[i][0] == 0 && ctx.palette[i][1] == 0 && ctx.palette[i][2] == 0 && ctx.alphas[i] == 0)
            index = i;
    }
    for (int i = 0; i < 256 && index < 0; ++i) {
        if (ctx.alphas[i] == 0)
            index = i;
    }
    qdiDIBFillRectRGBA(ctx.canvas.get(), &r, std::uint8_t(std::max(index, 0)), 0, 0, nullptr);
}

void restoreRect(ApngContext& ctx, const ApngFrame& f)
{
    auto copy = [&](BITMAPINFO* dst, const BITMAPINFO* src) {
        const int bpp = dst->bmiHeader.biBitCount / 8;
        for (std::uint32_t y = f.y; y < f.y + f.height; ++y)
            std::memcpy(qdimg::img_y_adr(dst, int(y)) + f.x * bpp,
                        qdimg::img_y_adr(const_cast<BITMAPINFO*>(src), int(y)) + f.x * bpp, f.width * bpp);
    };
    copy(ctx.canvas.get(), ctx.backup.get());
    if (!ctx.indexed_in_effect)
        copy(ctx.canvas_alpha.get(), ctx.backup_alpha.get());
}

// The order matters. The backup is taken before the frame is drawn, so that dispose 2 can bring
// that state back, and the layer is copied before disposal, which shapes the canvas for the next
// frame and not this one.
void composeFrame(ApngContext& ctx, int i)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    const ApngFrame& f = ctx.frames[std::size_t(i)];
    qdiDIBCopyPartial(ctx.backup.get(), ctx.canvas.get(), 0, 0);
    if (!ctx.indexed_in_effect)
        qdiDIBCopyPartial(ctx.backup_alpha.get(), ctx.canvas_alpha.get(), 0, 0);
    blendFrame(ctx, f);
    qdiDIBCopyPartial(ilGetBI(d, std::uint32_t(i)), ctx.canvas.get(), 0, 0);
    if (!ctx.indexed_in_effect)
        qdiDIBCopyPartial(ilGetBIA(d, std::uint32_t(i)), ctx.canvas_alpha.get(), 0, 0);
    // Frame 0 has nothing before it to go back to, so restoring means clearing there.
    if (f.dispose == 1 || (f.dispose == 2 && i == 0))
        clearRect(ctx, f);
    else if (f.dispose == 2)
        restoreRect(ctx, f);
}

void apng_copy_temp_dib_to_layer(ApngContext& ctx, int i)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    BITMAPINFO* picture = ilGetBI(d, std::uint32_t(i));
    BITMAPINFO* alpha = ilGetBIA(d, std::uint32_t(i));
    BITMAPINFO* frame = ctx.decoded.get();
    // Copying between depths is avoided; the layer then keeps the cleared picture it was made
    // with.
    if (!picture || picture->bmiHeader.biBitCount != frame->bmiHeader.biBitCount)
        return;
    qdiDIBCopyPartial(picture, frame, 0, 0);
    const bool indexed = picture->bmiHeader.biBitCount <= 8;
    if (indexed) {
        for (int k = 0; k < qdiDIBPaletteCount(picture); ++k) {
            const QDIRGB& c = d->rgb[std::size_t(k)];
            picture->bmiColors[k] = {c.blue, c.green, c.red, 0};
        }
    }
    if (!d->alpha || !alpha)
        return;
    if (indexed) {
        for (int k = 0; k < 256; ++k) {
            const std::uint8_t a = d->alpha_table[std::size_t(k)];
            alpha->bmiColors[k] = {a, a, a, 0};
        }
    } else if (ctx.decoded_alpha) {
        qdiDIBCopyPartial(alpha, ctx.decoded_alpha.get(), 0, 0);
    }
}

void decodeAnimation(ApngContext& ctx)
{
    QDIDECODER_IMPL* d = ctx.decoder;
    // The frames go out in layers of their own: the picture made for a still
    // image would add a whole frame to what the animation costs.
    release_single_image(d);
    // The header walk kept no image data, so the file is walked again to rebuild the frames.
    // check_complement_mode must come after it and before the canvases, whose depth it decides.
    apng_load_file(ctx, 1);
    finishFrameFile(ctx);
    check_complement_mode(ctx);
    if (ctx.compose_in_effect) {
        const int bits = ctx.indexed_in_effect ? 8 : 24;
        const int colours = ctx.indexed_in_effect ? d->colors : 0;
        allocCleared(ctx.canvas, ctx.canvas_alpha, d->width, d->height, bits, colours, true);
        allocCleared(ctx.backup, ctx.backup_alpha, d->width, d->height, bits, colours, true);
    }
    for (int i = 0; i < ctx.frame_count; ++i) {
        apng_add_new_frame_layer(ctx, i);
        const bool ok = apng_load_temp_png(ctx, i);
        call_do_progress(ctx, 2, i);
        // A failed frame keeps its cleared layer and its place in the sequence. The canvas is not
        // touched, so the next frame is composed onto the state before it.
        if (!ok) {
            writeLog(MoLogLevel::warning, u"APNG frame %d of %d could not be decoded and was skipped.",
                     {i + 1, ctx.frame_count});
        } else if (ctx.compose_in_effect) {
            composeFrame(ctx, i);
        } else {
            apng_copy_temp_dib_to_layer(ctx, i);
        }
        // apng_load_temp_png judges success by decoded being set, so a picture left here could
        // pass for the next frame's.
        ctx.decoded.reset();
        ctx.decoded_alpha.reset();
        // Each frame's layer is handed over once made and let go, so a file
        // costs one frame at a time however many it claims, and decoding
        // ends where the callback ends the delivery.
        if (deliver_ready_layers(d) != 0)
            break;
    }
    call_layercallback(d);
    qdimg::do_progress(d, 100, 100);
    ilSetAnimationMode(d, 1);
}

} // namespace
} // namespace qdimgdecoder_apng

using namespace qdimgdecoder_apng;

// A negative mode releases what a pass holds, 0 reads the header and creates the context, and
// other values decode. Mode 0 has to come first, as the decoding pass works on the context it
// leaves in format_data.
void qdi_decode_apng(QDIDECODER_IMPL* d, int mode)
{
    if (mode < 0) {
        if (auto* ctx = dynamic_cast<ApngContext*>(d->format_data.get()))
            ctx->releasePass();
        return;
    }
    if (mode == 0) {
        auto& ctx = new_format_context<ApngContext>(d);
        ctx.decoder = d;
        ctx.compose_in_effect = true;
        if (apng_load_file(ctx, 0)) {
            d->frame_count = ctx.frame_count;
        } else {
            ctx.animated = false;
            // The walk has read up to the first IDAT; the PNG path starts again at the signature.
            rdpos_set(d, 0);
            apng_call_load_png(ctx, 0);
        }
        return;
    }
    auto& ctx = format_context<ApngContext>(d);
    ctx.decoder = d;
    PassGuard guard{ctx}; // frames, canvases and the nested decoder go on every way out
    // An animated file goes out as a still picture too when the animation switch is off.
    if (!ctx.animation || !ctx.animated || ctx.frame_count == 0) {
        rdpos_set(d, 0);
        apng_call_load_png(ctx, 1);
        return;
    }
    decodeAnimation(ctx);
}

// The switches live in the context that mode 0 creates, so setting one earlier gives QDIERR_PARAM.
// They are read in the decoding pass, so a change takes effect when that pass next runs.
int qdidec_setparam_apng(QDIDECODER_IMPL* d, std::int32_t key, std::intptr_t value1, std::intptr_t)
{
    auto* ctx = dynamic_cast<ApngContext*>(d->format_data.get());
    if (!d->format || d->format->id != QDIFORMAT_APNG || !ctx)
        return QDIERR_PARAM;
    switch (key) {
    case QDIDEC_PARAM_APNG_ANIMATION: ctx->animation = value1 != 0; break;
    case QDIDEC_PARAM_APNG_COMPOSE: ctx->compose = value1 != 0; break;
    case QDIDEC_PARAM_APNG_INDEXED_COMPOSE: ctx->indexed_compose = value1 != 0; break;
    default: return QDIERR_PARAM;
    }
    return QDIERR_OK;
}
