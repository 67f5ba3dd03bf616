/*
 * Writes an animated GIF through one set of file-level state, from open through any number of
 * saves to close. A save copies the bitmap and submits it to the frame pipeline, where quantising
 * and LZW compression work on that copy and fill a buffer without touching the shared state. The
 * pipeline then hands finished frames back in order on the thread that calls save or close, and
 * only there is the stream written. The first frame to succeed also brings the screen descriptor
 * and the global colour table, since its palette becomes that table.
 */
#include "app/imaging/moimglib/MoGifWriter.h"

#include "app/imaging/moimglib/MoColorQuantizer.h"
#include "app/imaging/moimglib/MoFramePipeline.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/QdiFileStream.h"
#include "platform/bitmap/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace moimglib {

namespace {

constexpr int kGifMaxSide = 12999;
// Being prime, it lets a probe with any step reach every slot. At most 3838 strings (codes 258 to
// 4095) are stored between two clears, so a search finds its key or an empty slot.
constexpr int kHashSize = 10007; // a prime
// The length of a data sub-block is one byte, so a block may not exceed 255.
constexpr int kSubBlock = 254;
// Indexed by pass together with kInterlaceFirstRow: pass 0 takes rows 0, 8, 16 and so on, pass 3
// takes every odd row.
constexpr int kInterlaceRowStep[4] = {8, 8, 4, 2};
constexpr int kInterlaceFirstRow[4] = {0, 4, 2, 1};
constexpr int kBits = 8;

using Palette = std::uint8_t[256][3];

// One frame made ready for the file on a worker: its palette and its image
// data (the LZW minimum code size and the data sub-blocks), or the code of
// the quantiser's failure. The frame options are those of its save.
struct PreparedGifFrame {
    // Nonzero means palette and data are not to be used; writeGifFrame then returns the code and
    // writes nothing.
    int result = 0;
    std::int32_t transparent = -1;
    std::int32_t delay = 100;
    std::uint8_t palette[256][3] = {};
    std::vector<std::uint8_t> data;
};

struct QDIENC_GIF {
    QDI_FILE_STREAM* output;
    bool interlace;
    std::int32_t transparent;
    std::int32_t delay;
    std::int32_t width;
    std::int32_t height;
    std::int32_t framesWritten;
    Palette globalPalette;
    char comment[256];
};

QDI_FILE_STREAM gGifStream;
// Touched only on the thread that opens, saves or closes; the work given to the pipeline gets
// copies of the values it needs.
QDIENC_GIF gGif;
bool gGifOpen = false;

void InitGifEncoder()
{
    // Also sets framesWritten to 0, which makes the next written frame bring the screen descriptor
    // and the global table.
    std::memset(&gGif, 0, sizeof gGif);
    gGif.output = &gGifStream;
    fstream_init(gGif.output);
    gGif.transparent = -1;
    gGif.delay = 100;
}

void putByte(int b) { fstream_put(gGif.output, std::uint8_t(b)); }

void putWord(int w)
{
    putByte(w & 0xFF);
    putByte((w >> 8) & 0xFF);
}

void putText(const char* text) { fstream_write(gGif.output, text, std::uint32_t(std::strlen(text))); }

void WriteHeader() { putText("GIF89a"); }

void WriteScreenDescriptor()
{
    putWord(gGif.width);
    putWord(gGif.height);
    // Gives 0xF7: a global table is present (0x80), 8 bits of colour resolution (0x70), and size
    // field 7 for 2^(7+1) = 256 entries.
    putByte(0x80 | ((kBits - 1) << 4) | (kBits - 1));
    putByte(0);
    putByte(0);
}

void writeTable(const Palette& table) { fstream_write(gGif.output, table, sizeof table); }

void WriteGlobalColorTable() { writeTable(gGif.globalPalette); }

void WriteComment()
{
    const std::size_t n = std::strlen(gGif.comment);
    // The text has at most 255 bytes, as open cuts it there, so one length byte and one sub-block
    // are enough.
    if (n == 0)
        return;
    putByte(0x21);
    putByte(0xFE);
    putByte(int(n));
    fstream_write(gGif.output, gGif.comment, std::uint32_t(n));
    putByte(0);
}

void WriteLoopExtension()
{
    putByte(0x21);
    putByte(0xFF);
    putByte(0x0B);
    putText("NETSCAPE2.0");
    putByte(0x03);
    putByte(0x01);
    putWord(0); // repeat forever
    putByte(0);
}

void WriteGraphicControl(const PreparedGifFrame& frame)
{
    putByte(0x21);
    putByte(0xF9);
    putByte(0x04);
    // Bit 0 says whether the index written after the delay counts; without it that byte is a mere
    // filler of 0.
    putByte(frame.transparent >= 0 ? 1 : 0);
    putWord(frame.delay);
    putByte(frame.transparent >= 0 ? frame.transparent & 0xFF : 0);
    putByte(0);
}

int PalNumToBit(int n)
{
    // Finds the smallest b with n <= 2^b, at most 8: 5 colours give 3 and 256 give 8. The file
    // stores this value less one.
    for (int b = 1; b <= 7; ++b)
        if (n <= (1 << b))
            return b;
    return 8;
}

bool NeedLocalColorTable(const PreparedGifFrame& frame)
{
    // Compares all 768 bytes in order, so the same colours in another order still get a local
    // table.
    return gGif.framesWritten > 0 && std::memcmp(frame.palette, gGif.globalPalette, sizeof frame.palette) != 0;
}

void WriteImageDescriptor(const PreparedGifFrame& frame)
{
    const bool local = NeedLocalColorTable(frame);
    putByte(0x2C);
    putWord(0);
    putWord(0);
    putWord(gGif.width);
    putWord(gGif.height);
    // A local table of 256 entries gives 0x87, and interlacing adds 0x40. Without a local table
    // the size bits stay 0.
    putByte((local ? 0x80 | (PalNumToBit(256) - 1) : 0) | (gGif.interlace ? 0x40 : 0));
    if (local)
        writeTable(frame.palette); // the local colour table
}

void WriteBlockTerminator() { putByte(0); }
void WriteTrailer() { putByte(0x3B); }

// ---- LZW ------------------------------------------------------------------------

struct GifHashEntry {
    // Zero marks an empty slot, which works because stored strings have codes from 258 up.
    std::int32_t code;
    std::int32_t key;
};

// The GIF variant of LZW over one quantised frame, into a byte buffer; each
// frame has an encoder of its own, so frames compress side by side.
class GifLzwEncoder {
public:
    // Keeps pointers into the image and a reference to the buffer, so both must outlive the
    // encoder.
    GifLzwEncoder(const BITMAPINFO* image, int width, int height, bool interlace, std::vector<std::uint8_t>& out)
        : pixels_(dib_bits(image)), width_(width), height_(height), interlace_(interlace), out_(out),
          hash_(kHashSize)
    {
    }

    void CompressImage()
    {
        out_.push_back(std::uint8_t(kBits));
        ResetCodeBuffer();
        InitCodeTable();
        // The stream opens with a clear code, so that a decoder starts from an empty table.
        PutCode(clearCode_, codeSize_);
        row_ = 0;
        pass_ = 0;
        rowPointer_ = rowAddress(0);
        int x = 0;
        // The first pixel alone is the first string. This needs a width of at least 1, which
        // encode_gif_open has checked.
        int prefix = rowPointer_[x++];
        for (;;) {
            if (x >= width_) {
                if (!next_line())
                    break;
                x = 0;
            }
            const int c = rowPointer_[x++];
            // Unique for each pair, because c is below 256.
            const int key = prefix * 256 + c;
            // At most 255 * 32 + 4095 = 12255, below twice the table size, so one subtraction
            // brings it into range: 12255 becomes 2248.
            int h = c * 32 + prefix;
            if (h >= kHashSize)
                h -= kHashSize;
            if (hash_[h].code != 0 && hash_[h].key != key) {
                // The step depends on the first slot and is not 0, so the probe moves on. From
                // slot 2248 the step is 7759, and 2248 - 7759 + 10007 leads to slot 4496.
                const int step = h == 0 ? 1 : kHashSize - h;
                do {
                    h -= step;
                    if (h < 0)
                        h += kHashSize;
                } while (hash_[h].code != 0 && hash_[h].key != key);
            }
            if (hash_[h].code != 0) {
                // The longer string is already known, so nothing is put out and matching goes on
                // from its code.
                prefix = hash_[h].code;
                continue;
            }
            PutCode(prefix, codeSize_);
            if (nextCode_ < codeLimit_) {
                hash_[h] = {nextCode_++, key};
            } else if (nextCode_ < 4096) {
                // The code just put out still had the old width. When nextCode_ is 512, the new
                // string gets code 512 and the codes after it take 10 bits.
                if (codeSize_ < 12) {
                    ++codeSize_;
                    codeLimit_ = 1 << codeSize_;
                }
                hash_[h] = {nextCode_++, key};
            } else {
                // All 4096 codes are in use. The clear code goes out at the old width of 12 bits,
                // and only then does the table restart at 9 bits; the pixel that ended the string
                // begins the next one, so none is lost.
                PutCode(clearCode_, codeSize_);
                InitCodeTable();
            }
            prefix = c;
        }
        PutCode(prefix, codeSize_);
        // A decoder widens its codes as soon as its table reaches the limit,
        // one code earlier than this encoder: the end code then takes the
        // wider size.
        const int endSize = nextCode_ == codeLimit_ && codeSize_ < 12 ? codeSize_ + 1 : codeSize_;
        // With nextCode_ at 512 and 9-bit codes, the last string takes 9 bits and the end code 10.
        // At 12 bits there is no wider size.
        PutCode(endCode_, endSize);
        FlushCode();
    }

private:
    void ClearHashTable() { std::fill(hash_.begin(), hash_.end(), GifHashEntry{0, 0}); }

    void InitCodeTable()
    {
        clearCode_ = 1 << kBits;
        endCode_ = clearCode_ + 1;
        nextCode_ = clearCode_ + 2;
        codeSize_ = kBits + 1;
        codeLimit_ = 1 << codeSize_;
        ClearHashTable();
    }

    void ResetCodeBuffer()
    {
        accumulator_ = 0;
        bitCount_ = 0;
        blockFill_ = 0;
    }

    void writeSubBlock()
    {
        out_.push_back(std::uint8_t(blockFill_));
        out_.insert(out_.end(), block_, block_ + blockFill_);
        blockFill_ = 0;
    }

    void PutCode(int code, int size)
    {
        // Codes are packed from the lowest bit up. At most 7 bits wait from earlier calls, so with
        // a 12-bit code 19 bits are in use and the 32-bit accumulator cannot overflow.
        accumulator_ |= std::uint32_t(code) << bitCount_;
        bitCount_ += size;
        while (bitCount_ >= 8) {
            block_[blockFill_++] = std::uint8_t(accumulator_ & 0xFF);
            accumulator_ >>= 8;
            bitCount_ -= 8;
            if (blockFill_ == kSubBlock)
                writeSubBlock();
        }
    }

    void FlushCode()
    {
        // Seven zero bits push out a last partial byte and add none when no bits wait: 3 waiting
        // bits become 10, which is one byte, and the 2 left over are padding that the reset drops.
        PutCode(0, 7);
        if (blockFill_ > 0)
            writeSubBlock();
        ResetCodeBuffer();
    }

    // The rows of the quantised image in storage order (bottom-up, padded).
    const std::uint8_t* rowAddress(int row) const
    {
        const std::size_t stride = std::size_t(align4(width_));
        // With width 10, stride 12 and height 5, row 0 starts at byte 48 and row 4 at byte 0.
        return pixels_ + stride * std::size_t(height_ - 1 - row);
    }

    // Moves to the next source row; false when the image is done.
    bool next_line()
    {
        if (!interlace_) {
            if (++row_ >= height_)
                return false;
        } else {
            row_ += kInterlaceRowStep[pass_];
            // A loop rather than a single test, since a low image may have no row in a pass:
            // height 3 gives rows 0, 2, 1, skipping the pass that begins at row 4.
            while (row_ >= height_) {
                if (++pass_ >= 4)
                    return false;
                row_ = kInterlaceFirstRow[pass_];
            }
        }
        rowPointer_ = rowAddress(row_);
        return true;
    }

    const std::uint8_t* pixels_;
    int width_, height_;
    bool interlace_;
    std::vector<std::uint8_t>& out_;
    std::vector<GifHashEntry> hash_;
    std::int32_t blockFill_ = 0;
    std::int32_t bitCount_ = 0;
    std::uint32_t accumulator_ = 0;
    std::uint8_t block_[256] = {};
    std::int32_t nextCode_ = 0, codeSize_ = 0, codeLimit_ = 0, clearCode_ = 0, endCode_ = 0;
    std::int32_t row_ = 0, pass_ = 0;
    const std::uint8_t* rowPointer_ = nullptr;
};

// Quantises the frame (a 24-bit image the work owns) and compresses it.
PreparedGifFrame prepareGifFrame(BITMAPINFO* source, int width, int height, bool interlace)
{
    // Takes over source and frees it with the quantised image on the way out, whether or not the
    // frame succeeded.
    PreparedGifFrame frame;
    BITMAPINFO* quantised = nullptr;
    try {
        MoColorQuantizer::QuantizeParam param;
        MoColorQuantizer::InitParam(&param);
        const int result = MoColorQuantizer::QuantizeDib(source, &quantised, &param);
        if (result == MoColorQuantizer::QUANTIZE_NO_MEMORY)
            frame.result = IMGERR_MEMORY;
        else if (result != 0)
            frame.result = IMGERR_DATA;
        if (frame.result == 0) {
            const int colors = palette_count(quantised);
            for (int i = 0; i < 256; ++i) {
                // Entries beyond the quantiser's colours become black, so the table has its full
                // 256 entries and palettes can be compared as whole blocks.
                const RGBQUAD c = i < colors ? quantised->bmiColors[i] : RGBQUAD{0, 0, 0, 0};
                frame.palette[i][0] = c.rgbRed;
                frame.palette[i][1] = c.rgbGreen;
                frame.palette[i][2] = c.rgbBlue;
            }
            GifLzwEncoder(quantised, width, height, interlace, frame.data).CompressImage();
        }
    } catch (const std::bad_alloc&) {
        // Caught here because an exception may not leave the work: the pipeline would rethrow it
        // when it fetches the result. A partly filled buffer is dropped.
        frame.result = IMGERR_MEMORY;
        frame.data.clear();
    }
    MoColorQuantizer::FreeDib(quantised);
    MoColorQuantizer::FreeDib(source);
    return frame;
}

// Appends a prepared frame in its turn; a frame whose preparation failed is
// left out, as a failed save leaves it out. 0, or the frame's failure.
int writeGifFrame(PreparedGifFrame& frame)
{
    if (frame.result != 0)
        return frame.result;
    try {
        // Counts written frames, not saves: if the first frame fails to quantise, the next good
        // one supplies the global table.
        if (gGif.framesWritten == 0) {
            std::memcpy(gGif.globalPalette, frame.palette, sizeof gGif.globalPalette);
            WriteScreenDescriptor();
            WriteGlobalColorTable();
            WriteComment();
            WriteLoopExtension();
        }
        // The graphic control block applies to the image that follows it, so it has to come first.
        WriteGraphicControl(frame);
        WriteImageDescriptor(frame);
        // The data already holds the minimum code size and the length byte of each sub-block; only
        // the zero-length block is still to come.
        fstream_write(gGif.output, frame.data.data(), std::uint32_t(frame.data.size()));
        WriteBlockTerminator();
        ++gGif.framesWritten;
    } catch (int) {
        return IMGERR_WRITE;
    }
    return 0;
}

std::unique_ptr<MoFramePipeline<PreparedGifFrame>> gGifFrames;

} // namespace

int encode_gif_open(MoWriteSink& file, const QDI_WRITE_GIF_OPTION* option)
{
    // A file still open is finished first rather than left behind unclosed.
    if (gGifOpen)
        encode_gif_close();
    // Has to follow the close above, which still needs the old settings and frame count.
    InitGifEncoder();
    if (!option)
        return IMGERR_FORMAT;
    if (option->width < 1 || option->width > kGifMaxSide || option->height < 1 || option->height > kGifMaxSide)
        return IMGERR_BOUNDS;
    gGif.width = option->width;
    gGif.height = option->height;
    gGif.interlace = option->interlace != 0;
    if (option->useComment && option->comment) {
        std::strncpy(gGif.comment, option->comment, 255);
        gGif.comment[255] = 0;
    }
    try {
        gGifFrames = std::make_unique<MoFramePipeline<PreparedGifFrame>>(writeGifFrame);
    } catch (const std::bad_alloc&) {
        return IMGERR_MEMORY;
    }
    if (!fstream_open(gGif.output, file)) {
        // gGifOpen is still false here, so a later save is refused and a later close does nothing.
        gGifFrames.reset();
        fstream_close(gGif.output);
        return IMGERR_OPEN;
    }
    // Set before the header is written, because encode_gif_close returns at once without it and
    // would not clean up after a failed header.
    gGifOpen = true;
    try {
        WriteHeader();
    } catch (int) {
        encode_gif_close();
        return IMGERR_WRITE;
    }
    return 0;
}

int encode_gif_save(const TBitmap* bitmap, const QDI_WRITE_GIF_FRAME_OPTION* option)
{
    if (!bitmap || !gGifOpen)
        return IMGERR_DATA;
    if (option) {
        // Both options stay in force for later frames saved without an option. A delay of 0 or 1
        // becomes 2, while 70000 leaves the last one unchanged.
        gGif.transparent = option->transparent;
        if (option->delay >= 0 && option->delay <= 65535)
            gGif.delay = std::max(option->delay, 2);
    }
    // The copy below and the encoder's row addresses both rely on the size given at open.
    if (bitmap->Width() != gGif.width || bitmap->Height() != gGif.height)
        return IMGERR_FORMAT;

    // The pixels are copied now: the caller may reuse its bitmap at once.
    BITMAPINFO* source = MoColorQuantizer::AllocDib(gGif.width, gGif.height, 24);
    if (!source)
        return IMGERR_MEMORY;
    MoColorQuantizer::BitmapToDib(bitmap, source);
    // Copied to locals for the work to capture by value, since the next save may change gGif while
    // this frame still waits.
    const int width = gGif.width, height = gGif.height, transparent = gGif.transparent, delay = gGif.delay;
    const bool interlace = gGif.interlace;
    // Twice the source's pixel bytes is what a frame counts for: with biSizeImage 36000000 it is
    // 72000000, and the memory budget allows 3 frames in flight.
    const std::size_t frameBytes = std::size_t(source->bmiHeader.biSizeImage) * 2;
    // From here the work owns source, and prepareGifFrame frees it.
    gGifFrames->submit(
        [=] {
            PreparedGifFrame frame = prepareGifFrame(source, width, height, interlace);
            frame.transparent = transparent;
            frame.delay = delay;
            return frame;
        },
        frames_in_flight(frameBytes));
    return gGifFrames->takeFailure();
}

int encode_gif_close()
{
    if (!gGifOpen)
        return 0;
    // Has to come before the trailer, as the frames still queued are written to the stream by this
    // call.
    gGifFrames->finish();
    int result = gGifFrames->takeFailure();
    // Destroys the pipeline, which joins its worker threads.
    gGifFrames.reset();
    try {
        WriteTrailer();
    } catch (int) {
        result = IMGERR_WRITE;
    }
    // Closed even after an earlier failure; a failed close replaces the code found so far.
    if (!fstream_close(gGif.output))
        result = IMGERR_WRITE;
    gGifOpen = false;
    // A GIF without any image is no picture at all, for the caller to drop.
    if (gGif.framesWritten == 0)
        result = IMGERR_DATA;
    return result;
}

bool encode_gif_busy() { return gGifOpen; }

} // namespace moimglib
