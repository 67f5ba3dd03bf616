/*
 * Turns a run of bitmaps into one animated PNG, with its state in globals, so one file is open at
 * a time. encode_apng_save converts a bitmap into BGR and alpha planes before it returns, crops it
 * against the canvas when optimize is set, and submits it to the frame pipeline. There
 * prepareApngFrame encodes the picture as a complete PNG in memory and keeps the IDAT data, which
 * writeApngFrame appends under the chunk types and sequence numbers that its place in the file
 * calls for. encode_apng_open has to come first; encode_apng_close drains the pipeline, ends a
 * short file and frees the planes.
 */
#include "app/imaging/moimglib/MoApngWriter.h"

#include "app/imaging/MoLibpngWriter.h"
#include "app/imaging/moimglib/MoFramePipeline.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/QdiFileStream.h"
#include "platform/rtl/MoWriteSink.h"
#include "platform/bitmap/Bitmap.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace moimglib {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Two plain pointers without a destructor: assigning a pair shares its buffers, so whoever hands
// one on must clear its own copy, and every early exit has to call freePair.
struct ImagePair {
    BITMAPINFO* image = nullptr;
    BITMAPINFO* alpha = nullptr;
};

struct APNG_ImageHeader {
    std::uint32_t width, height;
    std::uint8_t bitDepth, colorType, compression, filter, interlace;
};

struct APNG_AnimationControl {
    std::uint32_t frameCount, playCount;
};

// Field order follows the fcTL chunk. The sequence stays 0 until apngw_save_image numbers the
// frame.
struct APNG_FrameControl {
    std::uint32_t sequence, width, height, x, y;
    std::uint16_t delayNum, delayDen;
    std::uint8_t disposeOp, blendOp;
};

struct FrameRect {
    std::int32_t width, height, x, y;
};

// frameIndex counts frames accepted by encode_apng_save, framesAppended those already in the
// output. The first runs ahead while frames are still being encoded, so neither can stand in for
// the other.
struct QDIENC_APNG {
    QDI_FILE_STREAM* output = nullptr;
    std::int32_t frameCount = 0;
    std::int32_t delay = 100;
    bool alpha = false;
    bool optimize = false;
    std::int32_t loopCount = 0;
    std::int32_t frameIndex = 0;   // frames saved (and cropped against the canvas) so far
    std::int32_t framesAppended = 0;
    // One counter for fcTL and fdAT together. Two frames with one IDAT each give fcTL 0, a plain
    // IDAT without a number, fcTL 1 and fdAT 2.
    std::int32_t sequence = 0;
    // What a viewer shows after the latest accepted frame; maintained only with optimize.
    ImagePair canvas;
    std::int32_t width = 0, height = 0, bitCount = 24;
    ImagePair frame;
    // The picture being prepared. It starts at full size, may be replaced by a smaller crop, and
    // leaves through takeFrame, which passes its buffers to the frame.
    ImagePair work;
    FrameRect rect{0, 0, 0, 0};
    std::uint8_t disposeOp = 0, blendOp = 0;
    bool broken = false; // a frame failed after later ones were cropped against it
};

QDI_FILE_STREAM gApngStream;
QDIENC_APNG gApng;
bool gApngOpen = false;
MoWriteSink* gApngFile = nullptr;

void freePair(ImagePair& p)
{
    free_and_clear(&p.image);
    free_and_clear(&p.alpha);
}

void apngw_free_work_bi()
{
    freePair(gApng.frame);
    freePair(gApng.canvas);
    freePair(gApng.work);
}

// Leaves the image pairs alone, since encode_apng_close has released them. It therefore has to run
// after that close, which still needs the old counts.
void apngw_encode_init()
{
    gApng.output = &gApngStream;
    fstream_init(gApng.output);
    gApng.frameCount = 0;
    gApng.delay = 100;
    gApng.alpha = gApng.optimize = false;
    gApng.loopCount = 0;
    gApng.frameIndex = 0;
    gApng.framesAppended = 0;
    gApng.sequence = 0;
    gApng.width = gApng.height = 0;
    gApng.bitCount = 24;
    gApng.rect = {0, 0, 0, 0};
    gApng.disposeOp = gApng.blendOp = 0;
    gApng.broken = false;
}

// The frame gets an alpha plane even for RGB output, because the bitmap conversion writes alpha
// for every pixel it converts.
bool apngw_alloc_work_bi()
{
    const int w = gApng.width, h = gApng.height;
    gApng.frame.image = alloc_dib(w, h, 24, 0);
    gApng.frame.alpha = alloc_alpha_dib(w, h, 24);
    gApng.canvas.image = alloc_dib(w, h, 24, 0);
    gApng.canvas.alpha = alloc_alpha_dib(w, h, 24);
    if (!gApng.frame.image || !gApng.frame.alpha || !gApng.canvas.image || !gApng.canvas.alpha)
        return false;
    img_fill(gApng.canvas.alpha, 0, 0, 0); // transparent black before the first frame
    return true;
}

// The planes were sized from the first bitmap, so a later one of another size is refused here.
// Colour goes to the plane as B, G, R whatever the source order: an RGBA pixel 10, 20, 30, 40 is
// stored as 30, 20, 10 with alpha 40.
bool apngw_copy_TBitmap_to_dib(const TBitmap* bitmap)
{
    ImagePair& f = gApng.frame;
    if (bitmap->Width() != img_x_size(f.image) || bitmap->Height() != img_y_size(f.image) ||
        img_c_size(f.image) != 24 || img_c_size(f.alpha) != 8)
        return false;
    TBitmapData data;
    if (!const_cast<TBitmap*>(bitmap)->Map(TMapAccess::Read, data))
        return false;
    const bool rgba = data.PixelFormat == TPixelFormat::RGBA;
    if (rgba || data.PixelFormat == TPixelFormat::BGRA) {
        for (int y = 0; y < gApng.height; ++y) {
            const auto* src = static_cast<const std::uint8_t*>(data.GetScanline(y));
            std::uint8_t* colour = img_y_adr(f.image, y);
            std::uint8_t* alpha = img_y_adr(f.alpha, y);
            for (int x = 0; x < gApng.width; ++x, src += 4) {
                colour[3 * x] = rgba ? src[2] : src[0];
                colour[3 * x + 1] = src[1];
                colour[3 * x + 2] = rgba ? src[0] : src[2];
                alpha[x] = src[3];
            }
        }
    }
    const_cast<TBitmap*>(bitmap)->Unmap(data);
    return true;
}

void apngw_img_conv_copy()
{
    img_copy(gApng.work.image, gApng.frame.image, 0, 0);
    if (gApng.work.alpha)
        img_copy(gApng.work.alpha, gApng.frame.alpha, 0, 0);
}

// ---- changed rectangle --------------------------------------------------------

bool rowsMatch(int y)
{
    // Compares 3 bytes per pixel and not the whole stride, so padding at the end of a row cannot
    // count as a change. Alpha takes part only when the output has it.
    const ImagePair &w = gApng.work, &c = gApng.canvas;
    const int width = img_x_size(w.image);
    if (std::memcmp(img_y_adr(w.image, y), img_y_adr(c.image, y), std::size_t(3 * width)) != 0)
        return false;
    return !w.alpha || std::memcmp(img_y_adr(w.alpha, y), img_y_adr(c.alpha, y), std::size_t(width)) == 0;
}

// Tests one pixel column over rows top up to, but not including, end.
bool columnsMatch(int x, int top, int end)
{
    const ImagePair &w = gApng.work, &c = gApng.canvas;
    for (int y = top; y < end; ++y) {
        if (std::memcmp(img_y_adr(w.image, y) + 3 * x, img_y_adr(c.image, y) + 3 * x, 3) != 0)
            return false;
        if (w.alpha && img_y_adr(w.alpha, y)[x] != img_y_adr(c.alpha, y)[x])
            return false;
    }
    return true;
}

// Shrinks gApng.rect to the area that differs and returns false when nothing can be cut off. Rows
// and columns are stored independently, so the caller must have set the full rectangle first: a
// side that does not shrink keeps those values.
bool apngw_check_frame_size()
{
    const ImagePair &w = gApng.work, &c = gApng.canvas;
    const int width = img_x_size(w.image), height = img_y_size(w.image);
    if (width != img_x_size(c.image) || height != img_y_size(c.image) || img_c_size(w.image) != img_c_size(c.image))
        return false;
    // Scans up from the last row, then down from the first. With 10 rows and changes in rows 3 to
    // 5, end becomes 6 and start 3, so y is 3 and the height 3.
    int end = height;
    // Stopping at row 1 keeps at least one row. For two identical pictures of 10 by 10, end falls
    // to 2 and start rises to 1; the columns do the same, which leaves a single pixel at (1, 1)
    // instead of an empty frame, which PNG does not allow.
    for (int y = height - 1; y >= 1; --y) {
        end = y + 1;
        if (!rowsMatch(y))
            break;
    }
    int start = 0;
    for (int y = 0; y < end; ++y) {
        start = y;
        if (!rowsMatch(y))
            break;
    }
    bool changed = false;
    if (start != 0 || end != height) {
        gApng.rect.y = start;
        gApng.rect.height = end - start;
        changed = true;
    }
    // The rows outside start to end are known to match, so the columns are compared only between
    // them.
    int right = width;
    for (int x = width - 1; x >= 1; --x) {
        right = x + 1;
        if (!columnsMatch(x, start, end))
            break;
    }
    int left = 0;
    for (int x = 0; x < right; ++x) {
        left = x;
        if (!columnsMatch(x, start, end))
            break;
    }
    if (left != 0 || right != width) {
        gApng.rect.x = left;
        gApng.rect.width = right - left;
        changed = true;
    }
    return changed;
}

// Replaces the work pair by a copy of just the changed rectangle. The old pair is freed only after
// the copy, and a half-allocated crop is freed before the error is raised, since no destructor
// would do it.
void apngw_change_frame_size()
{
    const FrameRect& r = gApng.rect;
    ImagePair cropped;
    cropped.image = alloc_dib(r.width, r.height, 24, 0);
    if (gApng.work.alpha)
        cropped.alpha = alloc_alpha_dib(r.width, r.height, 24);
    if (!cropped.image || (gApng.work.alpha && !cropped.alpha)) {
        freePair(cropped);
        raise_error(IMGERR_MEMORY);
    }
    // The negative offsets move the picture up and left: with x 20 and y 10, work pixel (20, 10)
    // lands at (0, 0) of the crop.
    img_copy(cropped.image, gApng.work.image, -r.x, -r.y);
    if (cropped.alpha)
        img_copy(cropped.alpha, gApng.work.alpha, -r.x, -r.y);
    freePair(gApng.work);
    gApng.work = cropped;
}

// Pastes the work picture into the canvas, despite the name, so that the next frame is compared
// with what is then on show. Pixels are replaced, not blended, which matches the blend and dispose
// operations of 0 written to fcTL. A rectangle that does not fit the canvas or the picture changes
// nothing.
void apngw_copy_to_work()
{
    const FrameRect& r = gApng.rect;
    const ImagePair &w = gApng.work, &c = gApng.canvas;
    if (img_x_size(w.image) != r.width || img_y_size(w.image) != r.height || r.x < 0 || r.y < 0 ||
        r.x + r.width > img_x_size(c.image) || r.y + r.height > img_y_size(c.image))
        return;
    img_copy(c.image, w.image, r.x, r.y);
    if (w.alpha) {
        img_copy(c.alpha, w.alpha, r.x, r.y);
    } else {
        // An RGB frame is opaque, so the canvas alpha under it becomes 255.
        for (int y = r.y; y < r.y + r.height; ++y)
            std::memset(img_y_adr(c.alpha, y) + r.x, 255, std::size_t(r.width));
    }
}

// The first frame is never cropped: APNG wants it to cover the full IHDR size, and the canvas
// holds no picture yet. The paste comes last because the comparison needs the previous canvas.
void apngw_frame_optimize(int frameIndex)
{
    gApng.rect = {img_x_size(gApng.work.image), img_y_size(gApng.work.image), 0, 0};
    gApng.disposeOp = gApng.blendOp = 0;
    if (gApng.optimize && frameIndex >= 1 && apngw_check_frame_size())
        apngw_change_frame_size();
    apngw_copy_to_work();
}

// ---- the frame as a PNG in memory ------------------------------------------------

// A frame handed to a worker: the picture to encode (owned) and what its
// fcTL announces; back from the worker with the IDAT data of its PNG.
struct PreparedApngFrame {
    int result = 0;
    ImagePair pair;
    bool withAlpha = false;
    APNG_FrameControl control{};
    // One entry per IDAT chunk, so the chunk boundaries chosen by the encoder carry over to the
    // output.
    std::vector<std::vector<std::uint8_t>> idat;
};

// Encodes the pair as a PNG file image; false on any library failure.
bool apngw_save_png_sub(const ImagePair& pair, bool withAlpha, std::vector<std::uint8_t>& file)
{
    const int width = img_x_size(pair.image), height = img_y_size(pair.image);
    // One buffer serves all rows: the pointer that the callback returns holds its row only until
    // the next call. It has 4 bytes per pixel for RGB output as well.
    std::vector<std::uint8_t> row;
    try {
        row.resize(4 * std::size_t(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each row in the file's order, R, G, B, A, the alpha only with it.
    const auto rows = [&](std::int32_t y) {
        const std::uint8_t* colour = img_y_adr(pair.image, y);
        const std::uint8_t* alpha = withAlpha && pair.alpha ? img_y_adr(pair.alpha, y) : nullptr;
        std::uint8_t* out = row.data();
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = colour[3 * x + 2];
            out[1] = colour[3 * x + 1];
            out[2] = colour[3 * x];
            out[3] = alpha ? alpha[x] : 255;
        }
        return static_cast<const std::uint8_t*>(row.data());
    };
    return MoWritePngThroughLibpng(width, height, withAlpha, rows, [&file](const std::uint8_t* data, std::size_t size) {
        file.insert(file.end(), data, data + size);
        return true;
    });
}

// Reads the file image back chunk by chunk, checking lengths and CRCs, and
// keeps the data of its IDAT chunks.
bool takeImageData(const std::vector<std::uint8_t>& file, std::vector<std::vector<std::uint8_t>>& idat)
{
    // PNG stores numbers with the high byte first.
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 | std::uint32_t(file[at + 2]) << 8 |
               file[at + 3];
    };
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0)
        return false;
    // A chunk is length, type, data and CRC, 12 bytes plus the data. IHDR at 8 with 13 data bytes
    // puts the next chunk at 33.
    for (std::size_t at = 8;;) {
        // Both tests subtract from what remains instead of adding to the position. The 12 bytes
        // must be proven first, or the second subtraction would wrap around.
        if (file.size() - at < 12)
            return false;
        const std::uint32_t length = u32(at);
        if (file.size() - at - 12 < length)
            return false;
        const std::uint8_t* type = &file[at + 4];
        const std::uint8_t* data = type + 4;
        // The CRC covers type and data but not the length.
        if (u32(at + 8 + length) != std::uint32_t(crc32(crc32(0, nullptr, 0), type, 4 + length)))
            return false;
        const auto is = [&](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if ((is("IHDR") && length != 13) || (is("IDAT") && length == 0) || (is("IEND") && length != 0) ||
            (is("PLTE") && length < 3) || (is("tRNS") && length != 6))
            return false;
        if (is("IDAT"))
            idat.emplace_back(data, data + length);
        if (is("IEND"))
            return true;
        at += 12 + length;
    }
}

// Encodes the frame's picture and takes its image data (on a worker).
void prepareApngFrame(PreparedApngFrame& frame)
{
    // Allocation failures become a result code here, so they reach writeApngFrame in the frame's
    // turn like any other failure.
    try {
        std::vector<std::uint8_t> file;
        if (!apngw_save_png_sub(frame.pair, frame.withAlpha, file) || !takeImageData(file, frame.idat))
            frame.result = IMGERR_WRITE;
    } catch (const std::bad_alloc&) {
        frame.result = IMGERR_WRITE;
    }
    // Runs on success and failure alike; the pixels are not kept while the compressed frame waits
    // for its turn.
    freePair(frame.pair);
}

// ---- chunks ----------------------------------------------------------------------

void apngw_put_byte(std::uint8_t b, uLong* crc)
{
    fstream_put(gApng.output, b);
    if (crc)
        *crc = crc32(*crc, &b, 1);
}

void apngw_put_word(std::uint16_t v, uLong* crc)
{
    apngw_put_byte(std::uint8_t(v >> 8), crc);
    apngw_put_byte(std::uint8_t(v), crc);
}

void apngw_put_long(std::uint32_t v, uLong* crc)
{
    apngw_put_word(std::uint16_t(v >> 16), crc);
    apngw_put_word(std::uint16_t(v), crc);
}

void apngw_put_data(const void* data, std::uint32_t n, uLong* crc)
{
    fstream_write(gApng.output, data, n);
    if (crc)
        *crc = crc32(*crc, static_cast<const Bytef*>(data), n);
}

// The length counts data bytes alone, without type and CRC, and is written before them. The caller
// must then put exactly that many bytes, passing the same crc each time, before endChunk.
void beginChunk(std::uint32_t length, const char* type, uLong& crc)
{
    apngw_put_long(length, nullptr);
    crc = crc32(0, nullptr, 0);
    apngw_put_data(type, 4, &crc);
}

void endChunk(uLong crc) { apngw_put_long(std::uint32_t(crc), nullptr); }

void apngw_put_chunk_IHDR(const APNG_ImageHeader& h)
{
    uLong crc;
    // 13 is two longs and five single bytes.
    beginChunk(13, "IHDR", crc);
    apngw_put_long(h.width, &crc);
    apngw_put_long(h.height, &crc);
    for (std::uint8_t b : {h.bitDepth, h.colorType, h.compression, h.filter, h.interlace})
        apngw_put_byte(b, &crc);
    endChunk(crc);
}

void apngw_put_chunk_acTL(const APNG_AnimationControl& a)
{
    uLong crc;
    beginChunk(8, "acTL", crc);
    apngw_put_long(a.frameCount, &crc);
    apngw_put_long(a.playCount, &crc);
    endChunk(crc);
}

void apngw_put_chunk_fcTL(const APNG_FrameControl& f)
{
    uLong crc;
    // 26 is five longs, two words and two bytes: 20 + 4 + 2.
    beginChunk(26, "fcTL", crc);
    for (std::uint32_t v : {f.sequence, f.width, f.height, f.x, f.y})
        apngw_put_long(v, &crc);
    apngw_put_word(f.delayNum, &crc);
    apngw_put_word(f.delayDen, &crc);
    apngw_put_byte(f.disposeOp, &crc);
    apngw_put_byte(f.blendOp, &crc);
    endChunk(crc);
}

void apngw_put_chunk_IEND()
{
    uLong crc;
    beginChunk(0, "IEND", crc);
    endChunk(crc);
}

// An fdAT chunk is an IDAT with a sequence number in front of the data. The number counts towards
// the length and the CRC, so 100 bytes of image data announce 104.
void putImageData(const char* type, const std::vector<std::uint8_t>& data, bool sequenced)
{
    uLong crc;
    beginChunk(std::uint32_t(data.size()) + (sequenced ? 4 : 0), type, crc);
    if (sequenced)
        apngw_put_long(std::uint32_t(gApng.sequence++), &crc);
    apngw_put_data(data.data(), std::uint32_t(data.size()), &crc);
    endChunk(crc);
}

// Appends a prepared frame in its turn: the first also writes the
// signature, IHDR and acTL; IDAT chunks of later frames become fdAT.
void apngw_save_image(const PreparedApngFrame& frame)
{
    QDIENC_APNG& s = gApng;
    const int n = s.framesAppended;
    if (n == 0) {
        apngw_put_data(kSignature, 8, nullptr);
        // Colour type 6 is RGBA and 2 is RGB, both with 8 bits per channel. This has to agree with
        // the withAlpha that the frames are encoded with, since their IDAT data is copied
        // unchanged.
        apngw_put_chunk_IHDR({std::uint32_t(s.width), std::uint32_t(s.height), 8,
                              std::uint8_t(s.alpha ? 6 : 2), 0, 0, 0});
        if (s.frameCount > 1)
            apngw_put_chunk_acTL({std::uint32_t(s.frameCount), std::uint32_t(s.loopCount)});
        s.sequence = 0;
    }
    if (s.frameCount > 1) {
        // Numbered at append time and not in takeFrame: how many numbers earlier frames use
        // depends on their IDAT chunks, known only once they are encoded.
        APNG_FrameControl f = frame.control;
        f.sequence = std::uint32_t(s.sequence++);
        apngw_put_chunk_fcTL(f);
    }
    for (const std::vector<std::uint8_t>& data : frame.idat)
        putImageData(n == 0 ? "IDAT" : "fdAT", data, n != 0);
    // Ends the file at the announced count. If fewer frames arrive, encode_apng_close writes this
    // chunk instead.
    if (n == s.frameCount - 1)
        apngw_put_chunk_IEND();
}

// Hands on a prepared frame. Frames after one that failed were cropped
// against a picture the file does not show: they are left out as well.
// 0, or the frame's failure.
int writeApngFrame(PreparedApngFrame& frame)
{
    QDIENC_APNG& s = gApng;
    if (frame.result != 0 || s.broken) {
        s.broken = true;
        return frame.result != 0 ? frame.result : IMGERR_WRITE;
    }
    // The count goes up only after the whole frame is written. An int thrown on the way marks the
    // file broken, and later frames are refused.
    try {
        apngw_save_image(frame);
        ++s.framesAppended;
    } catch (int) {
        s.broken = true;
        return IMGERR_WRITE;
    }
    return 0;
}

// Exists from a successful open to the close, and passes finished frames to writeApngFrame.
std::unique_ptr<MoFramePipeline<PreparedApngFrame>> gApngFrames;

// Rewrites the frame count of the acTL chunk, which follows the signature
// and IHDR, with its CRC: in a file that takes seeks (a pipe or a device
// has taken the count as announced).
bool patchFrameCount(MoWriteSink& file, std::int32_t frames)
{
    // 8 bytes of signature, 25 of IHDR (12 + 13) and 8 for the length and type of acTL: the data
    // starts at 41.
    constexpr std::int64_t kActlData = 8 + 25 + 8;
    // The type is here for the checksum only; the file already has it, so just the 8 data bytes
    // and the new CRC are written.
    std::uint8_t chunk[12] = {'a', 'c', 'T', 'L'};
    const std::uint32_t values[2] = {std::uint32_t(frames), std::uint32_t(gApng.loopCount)};
    // High byte first: 7 frames give 0, 0, 0, 7, followed by the four bytes of the loop count.
    for (int i = 0; i < 8; ++i)
        chunk[4 + i] = std::uint8_t(values[i / 4] >> (24 - 8 * (i % 4)));
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk, 12);
    const std::uint8_t crcBytes[4] = {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8),
                                      std::uint8_t(crc)};
    // The position is restored so that the sink ends where the file does. The stream must have
    // been closed before, or bytes it still holds would be missing from this position.
    const std::int64_t end = file.position();
    return file.seek(kActlData) && file.write(chunk + 4, 8) && file.write(crcBytes, 4) && file.seek(end) &&
           file.flush();
}

// Converts the bitmap and crops it against the canvas; the picture to encode
// goes into the frame. 0, or the failure's code.
int takeFrame(const TBitmap* bitmap, PreparedApngFrame& prepared)
{
    QDIENC_APNG& s = gApng;
    if (!apngw_copy_TBitmap_to_dib(bitmap))
        return IMGERR_WRITE;
    // Allocated anew for each frame, because the previous pair went to the pipeline.
    s.work.image = alloc_dib(s.width, s.height, 24, 0);
    s.work.alpha = s.alpha ? alloc_alpha_dib(s.width, s.height, 24) : nullptr;
    if (!s.work.image || (s.alpha && !s.work.alpha))
        return IMGERR_WRITE;
    apngw_img_conv_copy();
    // Without optimize the whole frame is encoded and the canvas is not used.
    s.rect = {s.width, s.height, 0, 0};
    s.disposeOp = s.blendOp = 0;
    if (s.optimize)
        apngw_frame_optimize(s.frameIndex);
    // Ownership moves to the prepared frame. Clearing work matters: encode_apng_save frees it
    // right after this call and would otherwise release pixels still to be encoded.
    prepared.pair = s.work;
    s.work = ImagePair();
    prepared.withAlpha = s.alpha;
    const FrameRect& r = s.rect;
    // The delay is a fraction over 100, so a delay of 4 means 0.04 seconds. Width and height come
    // from the picture itself and so are the cropped ones.
    prepared.control = {0,
                        std::uint32_t(img_x_size(prepared.pair.image)),
                        std::uint32_t(img_y_size(prepared.pair.image)),
                        std::uint32_t(s.optimize ? r.x : 0),
                        std::uint32_t(s.optimize ? r.y : 0),
                        std::uint16_t(s.delay),
                        100,
                        s.optimize ? s.disposeOp : std::uint8_t(0),
                        s.optimize ? s.blendOp : std::uint8_t(0)};
    return 0;
}

} // namespace

int encode_apng_open(MoWriteSink& file, const QDI_WRITE_APNG_OPTION* option)
{
    // Must precede the reset: the close of an earlier file still uses its counts, stream and
    // planes. Its result is dropped.
    encode_apng_close();
    apngw_encode_init();
    // Fewer than one frame would make a file without any image.
    if (!option || option->frameCount < 1)
        return IMGERR_FORMAT;
    gApng.frameCount = option->frameCount;
    gApng.loopCount = option->loopCount;
    gApng.optimize = option->optimize != 0;
    gApng.alpha = option->alpha != 0;
    try {
        gApngFrames = std::make_unique<MoFramePipeline<PreparedApngFrame>>(writeApngFrame);
    } catch (const std::bad_alloc&) {
        return IMGERR_MEMORY;
    }
    if (!fstream_open(gApng.output, file)) {
        gApngFrames.reset();
        fstream_close(gApng.output);
        return IMGERR_OPEN;
    }
    // Set last, so after a failed open encode_apng_save refuses bitmaps and encode_apng_close has
    // nothing to do.
    gApngOpen = true;
    gApngFile = &file;
    return 0;
}

int encode_apng_save(const TBitmap* bitmap, const QDI_WRITE_APNG_FRAME_OPTION* option)
{
    QDIENC_APNG& s = gApng;
    if (!bitmap || !gApngOpen)
        return IMGERR_DATA;
    // The first bitmap fixes the picture size for the whole file.
    if (s.frameIndex == 0 && !s.frame.image) {
        s.width = bitmap->Width();
        s.height = bitmap->Height();
        s.bitCount = 24;
        if (!apngw_alloc_work_bi())
            return IMGERR_MEMORY;
    }
    // Without an option the previous delay stays, 100 at the start. The clamp keeps the value
    // within the 16 bits of fcTL: 1 becomes 2, and 70000 becomes 65535.
    if (option)
        s.delay = std::clamp(option->delay, 2, 65535);
    // Shared with the submitted job, which can outlive this call.
    auto prepared = std::make_shared<PreparedApngFrame>();
    int result;
    try {
        result = takeFrame(bitmap, *prepared);
    } catch (int) {
        result = IMGERR_WRITE;
    } catch (const std::exception&) {
        result = IMGERR_WRITE;
    }
    // Releases what a failed takeFrame left behind; after success the pair is already empty.
    freePair(s.work);
    if (result != 0) {
        freePair(prepared->pair);
        return result;
    }
    // Counts accepted frames only, so if the first one fails the next is still treated as the
    // first and not cropped.
    ++s.frameIndex;
    // Three colour bytes and one alpha byte per pixel: 1920 by 1080 makes 8,294,400, and twice
    // that is what frames_in_flight is asked about.
    const std::size_t frameBytes = std::size_t(s.width) * std::size_t(s.height) * 4;
    gApngFrames->submit(
        [prepared] {
            prepareApngFrame(*prepared);
            return std::move(*prepared);
        },
        frames_in_flight(frameBytes * 2));
    return gApngFrames->takeFailure();
}

int encode_apng_close()
{
    if (!gApngOpen)
        return 0;
    // Waits for the pending frames first: framesAppended is final only afterwards, and the failure
    // of a late frame could not be seen before.
    gApngFrames->finish();
    int result = gApngFrames->takeFailure();
    gApngFrames.reset();
    // Fewer frames than announced (a render stopped early, a frame that
    // failed): the file ends after the last one and announces what it holds.
    const bool shortened = gApng.framesAppended > 0 && gApng.framesAppended < gApng.frameCount;
    if (shortened) {
        try {
            apngw_put_chunk_IEND();
        } catch (int) {
            result = IMGERR_WRITE;
        }
    }
    // Comes before the patch, which goes straight to the sink and needs the stream's remaining
    // bytes to be there.
    if (!fstream_close(gApng.output))
        result = IMGERR_WRITE;
    if (shortened && gApng.frameCount > 1 && !patchFrameCount(*gApngFile, gApng.framesAppended))
        result = IMGERR_WRITE;
    // The canvas and frame planes go last, and gApngOpen is cleared with them so that the next
    // open starts from empty pairs.
    apngw_free_work_bi();
    gApngOpen = false;
    gApngFile = nullptr;
    // Nothing was saved: a file without an image, for the caller to drop.
    if (gApng.framesAppended == 0)
        result = IMGERR_DATA;
    return result;
}

bool encode_apng_busy() { return gApngOpen; }

} // namespace moimglib
