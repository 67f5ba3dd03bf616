#include "app/imaging/moimglib/MoGifWriter.h"

#include "app/imaging/moimglib/MoColorQuantizer.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/QdiFileStream.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace moimglib {

namespace {

constexpr int kMaxSide = 12999;
constexpr int kHashSize = 10007; // a prime
constexpr int kSubBlock = 254;
constexpr int kRowStep[4] = {8, 8, 4, 2};
constexpr int kFirstRow[4] = {0, 4, 2, 1};

struct GifHashEntry {
    std::int32_t code;
    std::int32_t key;
};

struct QDIENC_GIF {
    QDI_FILE_STREAM* output;
    bool interlace;
    std::int32_t transparent;
    std::int32_t delay;
    std::int32_t bits;
    std::int32_t blockFill;
    std::int32_t bitCount;
    std::uint32_t accumulator;
    std::uint8_t block[256];
    GifHashEntry* hash;
    std::int32_t nextCode;
    std::int32_t codeSize;
    std::int32_t codeLimit;
    std::int32_t clearCode;
    std::int32_t endCode;
    std::int32_t row;
    std::int32_t pass;
    const std::uint8_t* rowPointer;
    std::int32_t width;
    std::int32_t height;
    std::int32_t framesWritten;
    const std::uint8_t* pixels;
    std::uint8_t globalPalette[256][3];
    std::uint8_t framePalette[256][3];
    char comment[256];
};

QDI_FILE_STREAM gGifStream;
QDIENC_GIF gGif;
bool gGifOpen = false;
UnicodeString gGifPath;

void InitGifEncoder()
{
    std::memset(&gGif, 0, sizeof gGif);
    gGif.output = &gGifStream;
    fstream_init(gGif.output);
    gGif.transparent = -1;
    gGif.delay = 100;
    gGif.bits = 8;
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
    putByte(0x80 | ((gGif.bits - 1) << 4) | (gGif.bits - 1));
    putByte(0);
    putByte(0);
}

void writeTable(const std::uint8_t (&table)[256][3]) { fstream_write(gGif.output, table, sizeof table); }

void WriteGlobalColorTable() { writeTable(gGif.globalPalette); }

void WriteComment()
{
    const std::size_t n = std::strlen(gGif.comment);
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

void WriteGraphicControl()
{
    putByte(0x21);
    putByte(0xF9);
    putByte(0x04);
    putByte(gGif.transparent >= 0 ? 1 : 0);
    putWord(gGif.delay);
    putByte(gGif.transparent >= 0 ? gGif.transparent & 0xFF : 0);
    putByte(0);
}

int PalNumToBit(int n)
{
    for (int b = 1; b <= 7; ++b)
        if (n <= (1 << b))
            return b;
    return 8;
}

bool NeedLocalColorTable()
{
    return gGif.framesWritten > 0 && std::memcmp(gGif.framePalette, gGif.globalPalette, sizeof gGif.framePalette) != 0;
}

void WriteLocalColorTable() { writeTable(gGif.framePalette); }

void WriteImageDescriptor()
{
    const bool local = NeedLocalColorTable();
    putByte(0x2C);
    putWord(0);
    putWord(0);
    putWord(gGif.width);
    putWord(gGif.height);
    putByte((local ? 0x80 | (PalNumToBit(256) - 1) : 0) | (gGif.interlace ? 0x40 : 0));
    if (local)
        WriteLocalColorTable();
}

void WriteBlockTerminator() { putByte(0); }
void WriteTrailer() { putByte(0x3B); }

// ---- LZW ------------------------------------------------------------------------

void ClearHashTable() { std::memset(gGif.hash, 0, sizeof(GifHashEntry) * kHashSize); }

void InitCodeTable()
{
    gGif.clearCode = 1 << gGif.bits;
    gGif.endCode = gGif.clearCode + 1;
    gGif.nextCode = gGif.clearCode + 2;
    gGif.codeSize = gGif.bits + 1;
    gGif.codeLimit = 1 << gGif.codeSize;
    ClearHashTable();
}

void ResetCodeBuffer()
{
    gGif.accumulator = 0;
    gGif.bitCount = 0;
    gGif.blockFill = 0;
}

void writeSubBlock()
{
    putByte(gGif.blockFill);
    fstream_write(gGif.output, gGif.block, std::uint32_t(gGif.blockFill));
    gGif.blockFill = 0;
}

void PutCode(int code, int size)
{
    gGif.accumulator |= std::uint32_t(code) << gGif.bitCount;
    gGif.bitCount += size;
    while (gGif.bitCount >= 8) {
        gGif.block[gGif.blockFill++] = std::uint8_t(gGif.accumulator & 0xFF);
        gGif.accumulator >>= 8;
        gGif.bitCount -= 8;
        if (gGif.blockFill == kSubBlock)
            writeSubBlock();
    }
}

void FlushCode()
{
    PutCode(0, 7);
    if (gGif.blockFill > 0)
        writeSubBlock();
    ResetCodeBuffer();
}

// The rows of the quantised image in storage order (bottom-up, padded).
const std::uint8_t* rowAddress(int row)
{
    const std::size_t stride = std::size_t(align4(gGif.width));
    return gGif.pixels + stride * std::size_t(gGif.height - 1 - row);
}

// Moves to the next source row; false when the image is done.
bool next_line()
{
    if (!gGif.interlace) {
        if (++gGif.row >= gGif.height)
            return false;
    } else {
        gGif.row += kRowStep[gGif.pass];
        while (gGif.row >= gGif.height) {
            if (++gGif.pass >= 4)
                return false;
            gGif.row = kFirstRow[gGif.pass];
        }
    }
    gGif.rowPointer = rowAddress(gGif.row);
    return true;
}

void CompressImage()
{
    putByte(gGif.bits);
    ResetCodeBuffer();
    InitCodeTable();
    PutCode(gGif.clearCode, gGif.codeSize);
    gGif.row = 0;
    gGif.pass = 0;
    gGif.rowPointer = rowAddress(0);
    int x = 0;
    int prefix = gGif.rowPointer[x++];
    for (;;) {
        if (x >= gGif.width) {
            if (!next_line())
                break;
            x = 0;
        }
        const int c = gGif.rowPointer[x++];
        const int key = prefix * 256 + c;
        int h = c * 32 + prefix;
        if (h >= kHashSize)
            h -= kHashSize;
        if (gGif.hash[h].code != 0 && gGif.hash[h].key != key) {
            const int step = h == 0 ? 1 : kHashSize - h;
            do {
                h -= step;
                if (h < 0)
                    h += kHashSize;
            } while (gGif.hash[h].code != 0 && gGif.hash[h].key != key);
        }
        if (gGif.hash[h].code != 0) {
            prefix = gGif.hash[h].code;
            continue;
        }
        PutCode(prefix, gGif.codeSize);
        if (gGif.nextCode < gGif.codeLimit) {
            gGif.hash[h] = {gGif.nextCode++, key};
        } else if (gGif.nextCode < 4096) {
            if (gGif.codeSize < 12) {
                ++gGif.codeSize;
                gGif.codeLimit = 1 << gGif.codeSize;
            }
            gGif.hash[h] = {gGif.nextCode++, key};
        } else {
            PutCode(gGif.clearCode, gGif.codeSize);
            InitCodeTable();
        }
        prefix = c;
    }
    PutCode(prefix, gGif.codeSize);
    // A decoder widens its codes as soon as its table reaches the limit, one
    // code earlier than this encoder: the end code then takes the wider size.
    const int endSize = gGif.nextCode == gGif.codeLimit && gGif.codeSize < 12 ? gGif.codeSize + 1 : gGif.codeSize;
    PutCode(gGif.endCode, endSize);
    FlushCode();
}

void removeOutput()
{
    try {
        TFile::Delete(gGifPath);
    } catch (const std::exception&) {
    }
}

} // namespace

int encode_gif_open(const UnicodeString& path, const QDI_WRITE_GIF_OPTION* option)
{
    // A file still open is finished first rather than left behind unclosed.
    if (gGifOpen)
        encode_gif_close();
    InitGifEncoder();
    if (!option)
        return IMGERR_FORMAT;
    if (option->width < 1 || option->width > kMaxSide || option->height < 1 || option->height > kMaxSide)
        return IMGERR_BOUNDS;
    gGif.width = option->width;
    gGif.height = option->height;
    gGif.interlace = option->interlace != 0;
    if (option->useComment && option->comment) {
        std::strncpy(gGif.comment, option->comment, 255);
        gGif.comment[255] = 0;
    }
    gGif.hash = static_cast<GifHashEntry*>(std::calloc(kHashSize, sizeof(GifHashEntry)));
    if (!gGif.hash)
        return IMGERR_MEMORY;
    if (!fstream_open(gGif.output, path)) {
        std::free(gGif.hash);
        gGif.hash = nullptr;
        fstream_close(gGif.output);
        return IMGERR_OPEN;
    }
    gGifOpen = true;
    gGifPath = path;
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
        gGif.transparent = option->transparent;
        if (option->delay >= 0 && option->delay <= 65535)
            gGif.delay = std::max(option->delay, 2);
    }
    if (bitmap->Width() != gGif.width || bitmap->Height() != gGif.height)
        return IMGERR_FORMAT;

    MoColorQuantizer::QuantizeParam param;
    MoColorQuantizer::InitParam(&param);
    BITMAPINFO* frame = nullptr;
    const int quantized = MoColorQuantizer::QuantizeBitmap(bitmap, &frame, &param);
    if (quantized == MoColorQuantizer::QUANTIZE_NO_MEMORY)
        return IMGERR_MEMORY;
    if (quantized != 0)
        return IMGERR_DATA;

    const int colors = palette_count(frame);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD c = i < colors ? frame->bmiColors[i] : RGBQUAD{0, 0, 0, 0};
        gGif.framePalette[i][0] = c.rgbRed;
        gGif.framePalette[i][1] = c.rgbGreen;
        gGif.framePalette[i][2] = c.rgbBlue;
    }
    int result = 0;
    try {
        if (gGif.framesWritten == 0) {
            std::memcpy(gGif.globalPalette, gGif.framePalette, sizeof gGif.globalPalette);
            WriteScreenDescriptor();
            WriteGlobalColorTable();
            WriteComment();
            WriteLoopExtension();
        }
        gGif.pixels = dib_bits(frame);
        WriteGraphicControl();
        WriteImageDescriptor();
        CompressImage();
        WriteBlockTerminator();
        ++gGif.framesWritten;
    } catch (int) {
        result = IMGERR_WRITE;
    }
    gGif.pixels = nullptr;
    MoColorQuantizer::FreeDib(frame);
    return result;
}

int encode_gif_close()
{
    if (!gGifOpen)
        return 0;
    int result = 0;
    try {
        WriteTrailer();
    } catch (int) {
        result = IMGERR_WRITE;
    }
    if (!fstream_close(gGif.output))
        result = IMGERR_WRITE;
    std::free(gGif.hash);
    gGif.hash = nullptr;
    gGifOpen = false;
    // A GIF without any image is no picture at all: nothing is left behind.
    if (gGif.framesWritten == 0) {
        removeOutput();
        result = IMGERR_DATA;
    }
    return result;
}

} // namespace moimglib
