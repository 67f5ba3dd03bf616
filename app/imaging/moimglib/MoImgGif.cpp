// Older GIF loader: the first image of a GIF87a/89a file as an indexed image
// with its colour table, interlacing undone, transparency as palette alpha.

#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/MoImgLoader.h"

#include <algorithm>

namespace moimglib {

namespace {

// Interlaced rows arrive as 0, 8, 16..., then 4, 12..., then 2, 6, 10..., then 1, 3, 5....
constexpr int kRowStep[4] = {8, 8, 4, 2};
constexpr int kFirstRow[4] = {0, 4, 2, 1};

// Decodes one image's LZW data straight into image rows. readCode draws codes from the sub-blocks,
// decode expands them to indexes, and output gathers these into rows. The caller sets minSize and
// resets the reader and row state before decode; the table is rebuilt by init.
struct GifLzw {
    // Code table
    std::int16_t prefix[4096];
    std::uint8_t suffix[4096];
    std::uint8_t stack[4097];
    int clear = 0, end = 0, next = 0, width = 0, first = 0, prev = 0;
    int minSize = 0;
    // Bit reader over the data sub-blocks
    int blockLeft = 0;
    // Holds unread bits, lowest first. At most 11 are left when a byte is added, so 32 bits
    // suffice.
    std::uint32_t bits = 0;
    int bitCount = 0;
    bool dataEnded = false;
    // Row state
    int x = 0, row = 0, pass = 0, imageWidth = 0, imageHeight = 0;
    bool interlaced = false;
    bool done = false;

    // With minSize 8, clear is 256, end 257, the first free entry 258 and the code width 9.
    void init()
    {
        clear = 1 << minSize;
        end = clear + 1;
        next = clear + 2;
        width = minSize + 1;
        for (int i = 0; i < clear; ++i) {
            prefix[i] = -1;
            suffix[i] = std::uint8_t(i);
        }
    }

    // The next code, or -1 once the data sub-blocks have ended.
    int readCode()
    {
        // Codes may straddle bytes and sub-blocks, so the refill crosses block boundaries without
        // dropping bits.
        while (bitCount < width) {
            if (blockLeft == 0) {
                if (dataEnded)
                    return -1;
                blockLeft = get_byte();
                // A zero length ends the data. Remembering it keeps later calls from reading into
                // the next GIF block.
                if (blockLeft == 0) {
                    dataEnded = true;
                    return -1;
                }
            }
            bits |= std::uint32_t(get_byte()) << bitCount;
            bitCount += 8;
            --blockLeft;
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        return code;
    }

    // Leaves the stream just after the terminating zero block, where load_gif expects the next
    // introducer.
    void skipRest()
    {
        while (!dataEnded) {
            while (blockLeft > 0) {
                get_byte();
                --blockLeft;
            }
            blockLeft = get_byte();
            if (blockLeft == 0)
                dataEnded = true;
        }
    }

    void output(int value)
    {
        // Surplus indexes after the last row are dropped, so no row past the image is written.
        if (done)
            return;
        gImgContext.bufptr[x++] = std::uint8_t(value);
        if (x < imageWidth)
            return;
        put_line(row);
        x = 0;
        if (!interlaced) {
            done = ++row >= imageHeight;
            return;
        }
        row += kRowStep[pass];
        // A loop, since short images have passes without rows. With height 10 the order is 0, 8,
        // 4, 2, 6, 1, 3, 5, 7, 9.
        while (row >= imageHeight) {
            if (++pass >= 4) {
                done = true;
                return;
            }
            row = kFirstRow[pass];
        }
    }

    // Each turn of the outer loop starts a fresh table after a clear code. Data that ends early is
    // no error: decoding just stops, and rows not yet delivered stay unwritten.
    void decode()
    {
        for (;;) {
            init();
            int code = readCode();
            while (code == clear)
                code = readCode();
            if (code < 0)
                return;
            if (code == end) {
                skipRest();
                return;
            }
            // The first code after a clear must be a plain index, as no strings exist yet.
            if (code > end)
                raise_error(IMGERR_DATA);
            output(code);
            prev = first = code;
            for (;;) {
                if (done) {
                    skipRest();
                    return;
                }
                code = readCode();
                if (code < 0)
                    return;
                if (code == end) {
                    skipRest();
                    return;
                }
                if (code == clear)
                    break;
                if (code > next)
                    raise_error(IMGERR_DATA);
                const int in = code;
                int sp = 0;
                // The code names the entry this step is about to add: the previous string plus its
                // own first index. After a single A, this code yields AA.
                if (code == next) {
                    stack[sp++] = std::uint8_t(first);
                    code = prev;
                }
                // Walking the prefixes yields the string last index first, so the stack reverses
                // it. The limit keeps the walk inside the stack.
                while (code > clear) {
                    if (sp >= 4096)
                        raise_error(IMGERR_DATA);
                    stack[sp++] = suffix[code];
                    code = prefix[code];
                }
                first = code;
                output(first);
                while (sp > 0)
                    output(stack[--sp]);
                // A full table stays frozen at 12-bit codes until the next clear code.
                if (next < 4096) {
                    prefix[next] = std::int16_t(prev);
                    suffix[next] = std::uint8_t(first);
                    // The width grows as soon as the next free entry needs it: adding entry 511
                    // makes next 512 and codes 10 bits wide.
                    if (++next == (1 << width) && width < 12)
                        ++width;
                }
                // The code as read is kept, because code itself has been walked down to its root.
                prev = in;
            }
        }
    }
};

GifLzw gGifLzw;

// On a match the stream is left right after the six signature bytes, so the caller can go on with
// the screen descriptor.
bool signatureAt(std::int64_t base)
{
    stream_set_base(base);
    try {
        std::uint8_t s[6];
        for (std::uint8_t& b : s)
            b = std::uint8_t(get_byte());
        return s[0] == 'G' && s[1] == 'I' && s[2] == 'F' && s[3] >= '0' && s[3] <= '9' && s[4] >= '0' &&
               s[4] <= '9' && s[5] >= 'a' && s[5] <= 'z';
    } catch (int) {
        return false; // shorter than the prefix
    }
}

void skipSubBlocks()
{
    for (int n = get_byte(); n != 0; n = get_byte())
        for (int i = 0; i < n; ++i)
            get_byte();
}

} // namespace

// Pass 0 stops once the size and palette are known; later passes read the file again from the
// signature and decode. A negative pass has nothing to release.
int load_gif(int pass)
{
    if (pass < 0)
        return 1;
    stream_set_byte_order(0);
    bool found = false;
    for (const std::int64_t base : {0, 64, 128, 256, 512})
        if ((found = signatureAt(base)))
            break;
    if (!found)
        raise_error(IMGERR_FORMAT);

    int screenWidth = int(get_word());
    int screenHeight = int(get_word());
    const int packed = get_byte();
    get_byte(); // background
    get_byte(); // aspect
    const bool globalTable = packed & 0x80;
    const int globalBits = (packed & 7) + 1;
    // Serves as the palette when the file has no colour table, and clears transparency left by an
    // earlier pass.
    set_gray_palette(8);
    if (globalTable)
        read_palette(1 << globalBits, false, false);

    bool decoded = false;
    // Bytes that are no known introducer are passed over one at a time.
    for (;;) {
        const int introducer = get_byte();
        if (introducer == 0x2C) {
            if (decoded)
                return 1;
            const int left = int(get_word()), top = int(get_word());
            const int width = int(get_word()), height = int(get_word());
            const int flags = get_byte();
            const bool localTable = flags & 0x80;
            const int localBits = (flags & 7) + 1;
            // The screen is widened to hold the image, so the checks below reject only a zero
            // width or height.
            screenWidth = std::max(screenWidth, left + width);
            screenHeight = std::max(screenHeight, top + height);
            vcheck(1, width, screenWidth);
            vcheck(1, height, screenHeight);
            // The depth comes from the table in force: a flag value of 7 means 8 bits, or 256
            // colours.
            set_image_size(width, height, localTable ? localBits : globalBits, 0);
            if (localTable)
                read_palette(1 << localBits, false, false);
            if (pass == 0)
                return 1;
            GifLzw& g = gGifLzw;
            g.minSize = get_byte();
            // Larger sizes would give indexes that do not fit a byte.
            if (g.minSize > 8)
                raise_error(IMGERR_FORMAT);
            g.blockLeft = 0;
            g.bits = 0;
            g.bitCount = 0;
            g.dataEnded = false;
            g.x = g.row = g.pass = 0;
            g.imageWidth = width;
            g.imageHeight = height;
            g.interlaced = flags & 0x40;
            g.done = false;
            g.decode();
            decoded = true;
        } else if (introducer == 0x21) {
            const int label = get_byte();
            if (label == 0xF9) {
                std::uint8_t data[256] = {};
                const int size = get_byte();
                for (int i = 0; i < size; ++i)
                    data[i] = std::uint8_t(get_byte());
                // Only the control block before the first image applies to it.
                if (!decoded && size >= 4 && (data[0] & 1)) {
                    // The control block precedes its image, so pass 0 already learns that alpha is
                    // needed.
                    request_alpha();
                    gImgContext.palette_alpha[data[3]] = 0;
                }
            }
            skipSubBlocks();
        } else if (introducer == 0x3B || introducer == 0x3C) {
            return 1;
        }
    }
}

} // namespace moimglib
