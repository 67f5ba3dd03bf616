/*
 * Tests the GIF, APNG and AVI writers, and the buffered stream and frame pipeline, by making
 * bitmaps from pixel functions, writing them and reading the result back. The results are checked
 * at fixed byte offsets, against stored files, and through Pillow, ImageMagick, pngcheck and
 * FFmpeg. The GIF and APNG encoders take no handle: open, save and close work on one current file,
 * so a helper that fails in a save still closes. Files go through a MoGuardedOutput and get their
 * name at commit, after the close has succeeded. The worker count and the AVI size limit are
 * settings outside the objects, so tests that change them set them again.
 */
#include "app/imaging/moimglib/MoApngWriter.h"
#include "app/imaging/moimglib/MoAviRecorder.h"
#include "app/imaging/moimglib/MoColorQuantizer.h"
#include "app/imaging/moimglib/MoFramePipeline.h"
#include "app/imaging/moimglib/MoGifWriter.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/moimglib/QdiFileStream.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/imaging/moimglib/MoImgTestSupport.h"
#include "tests/platform/rtl/MoTestSinks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace moimglib;
using namespace moimgtest;

namespace {

using Pixel = std::function<std::uint32_t(int x, int y)>; // 0xRRGGBBAA

// Calls pixel once for each position, row by row from the top; a function that carries state, such
// as the noise of the GIF test, depends on that order.
std::unique_ptr<TBitmap> makeBitmap(int w, int h, const Pixel& pixel, TPixelFormat format = TPixelFormat::BGRA)
{
    auto bmp = std::make_unique<TBitmap>(w, h, format);
    TBitmapData data;
    bmp->Map(TMapAccess::Write, data);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = pixel(x, y);
            // 0x12345680 becomes 0x80000000 | 0x00123456 = 0x80123456.
            data.SetPixel(x, y, (v << 24) | (v >> 8)); // to 0xAARRGGBB
        }
    bmp->Unmap(data);
    return bmp;
}

// The bytes makeBitmap's picture should have when read back as RGBA, built from the same function
// and not from the bitmap, so a fault in the bitmap's own access would show as well.
Bytes rgbaOf(int w, int h, const Pixel& pixel)
{
    Bytes out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = pixel(x, y);
            out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
        }
    return out;
}

// Big-endian, as PNG stores its numbers: 00 00 01 02 gives 258. The caller makes sure that four
// bytes follow at.
std::uint32_t u32be(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Little-endian, as RIFF files store their numbers: 02 01 00 00 gives 258.
std::uint32_t u32le(const Bytes& b, std::size_t at)
{
    return b[at] | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}

struct Chunk {
    std::string type;
    Bytes data;
};

std::vector<Chunk> pngChunks(const Bytes& file)
{
    std::vector<Chunk> out;
    // The first 8 bytes are the PNG signature. Each chunk adds 12 bytes to its data: length, type
    // and CRC, 4 each. The CRC is skipped, not checked; an empty chunk such as IEND still passes
    // the loop condition because it is exactly 12 bytes.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t n = u32be(file, at);
        out.push_back({std::string(file.begin() + std::ptrdiff_t(at) + 4, file.begin() + std::ptrdiff_t(at) + 8),
                       Bytes(file.begin() + std::ptrdiff_t(at) + 8, file.begin() + std::ptrdiff_t(at + 8 + n))});
        at += 12 + n;
    }
    return out;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// GoogleTest builds the fixture anew for each test, so each one gets its own directory and file
// names may repeat between tests.
class MoWriters : public ::testing::Test {
protected:
    void SetUp() override { dir_ = qditest::makeTempDir(); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
};

// An opaque picture whose neighbouring pixels differ, so shifted or swapped pixels show up. Red
// and green wrap at 256, while blue is 255 - 5 * y and needs y to stay below 52, which the tests
// keep to, also where they swap x and y.
const Pixel kPhoto = [](int x, int y) -> std::uint32_t {
    return (std::uint32_t((x * 7 + y * 3) & 255) << 24) | (std::uint32_t((x * y) & 255) << 16) |
           (std::uint32_t(255 - 5 * y) << 8) | 0xFF;
};

} // namespace

// ---- buffered output file -------------------------------------------------------

TEST_F(MoWriters, FileStreamWritesWholeBuffersAndTheRestAtClose)
{
    // One count fills the buffer exactly and the other passes it by one. In both cases the sink
    // has received a single write of 32768 bytes before the close, with 0 or 1 byte pending, so a
    // full buffer goes out with the byte that fills it.
    for (std::uint32_t count : {32768u, 32769u}) {
        MoMemorySink file;
        QDI_FILE_STREAM s;
        fstream_init(&s);
        ASSERT_TRUE(fstream_open(&s, file));
        for (std::uint32_t i = 0; i < count; ++i)
            fstream_put(&s, std::uint8_t(i));
        EXPECT_EQ(file.bytes.size(), 32768u);
        EXPECT_EQ(file.writes, 1);
        EXPECT_EQ(s.pending, count - 32768);
        // An empty write must neither add a byte nor disturb what is pending; the size check after
        // the close would show it.
        fstream_write(&s, "", 0);
        EXPECT_TRUE(fstream_close(&s));
        ASSERT_EQ(file.bytes.size(), count);
        // The byte at 32767 is the low byte of its index, 0x7FFF, hence 0xFF.
        EXPECT_EQ(std::uint8_t(file.bytes[32767]), 0xFF);
    }
    // A stream that was initialised but has no file closes with success, before and after an open
    // that was refused.
    QDI_FILE_STREAM idle;
    fstream_init(&idle);
    EXPECT_TRUE(fstream_close(&idle));
    MoMemorySink full(true, 0);
    // The sink has room for 0 bytes, so this write puts it into its failed state before the stream
    // sees it.
    full.write("x", 1);
    EXPECT_FALSE(fstream_open(&idle, full)); // a sink that has failed
    EXPECT_TRUE(fstream_close(&idle));
    MoMemorySink file;
    EXPECT_FALSE(fstream_open(nullptr, file));

    // A buffer the file cannot take: the put throws, and so does a close.
    MoMemorySink small(true, 40000);
    QDI_FILE_STREAM s;
    fstream_init(&s);
    ASSERT_TRUE(fstream_open(&s, small));
    // These fill one buffer, which fits into the 40000 bytes. The next 32768 would bring the total
    // to 65536, so that write throws.
    for (std::uint32_t i = 0; i < 32768; ++i)
        fstream_put(&s, 1);
    EXPECT_THROW(fstream_write(&s, Bytes(32768, 2).data(), 32768), int);
    // 10000 bytes are less than a buffer and are taken without a throw. The close has to write
    // them, and 32768 + 10000 is still over 40000, so the failure comes back as its result.
    fstream_write(&s, Bytes(10000, 3).data(), 10000);
    EXPECT_FALSE(fstream_close(&s));
}

// ---- GIF ------------------------------------------------------------------------

namespace {

// Into file through the write guard, named only when the writer succeeded.
int writeGif(const std::string& file, const std::vector<const TBitmap*>& frames, std::vector<int> delays = {},
             int interlace = 0, const char* comment = nullptr)
{
    // The guard is declared first and committed last: each early return below leaves it
    // uncommitted, and its destructor then drops the file. The -1 stands for a guard that could
    // not open or commit, apart from the encoder's own codes.
    MoGuardedOutput out(file);
    if (!out)
        return -1;
    // The first frame sets the size of the picture, so frames must not be empty.
    QDI_WRITE_GIF_OPTION opt{frames[0]->Width(), frames[0]->Height(), interlace, comment ? 1 : 0, comment};
    if (int r = encode_gif_open(out.sink(), &opt))
        return r;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QDI_WRITE_GIF_FRAME_OPTION fo{-1, i < delays.size() ? delays[i] : 10};
        if (int r = encode_gif_save(frames[i], &fo)) {
            // The encoder keeps its file open after a refused frame; closing it here lets go of
            // the sink before the guard is destroyed. The code returned is that of the save, not
            // of the close.
            encode_gif_close();
            return r;
        }
    }
    const int r = encode_gif_close();
    return r != 0 ? r : out.commit() ? 0 : -1;
}

// Offset of the n-th image descriptor (0x2C) walking the blocks of a GIF.
std::size_t imageDescriptor(const Bytes& gif, int n)
{
    // The signature and screen descriptor take 13 bytes. A global table follows if bit 0x80 is
    // set, with 3 << (n + 1) bytes for the low three bits n: 0xF7 gives 3 << 8 = 768, so the
    // blocks begin at 781.
    std::size_t at = 13 + ((gif[10] & 0x80) ? 3u << ((gif[10] & 7) + 1) : 0);
    for (;;) {
        if (gif[at] == 0x21) {
            // An extension has an introducer and a label, then sub-blocks that each start with
            // their length; a length of 0 ends them.
            at += 2;
            while (gif[at])
                at += gif[at] + 1u;
            ++at;
        } else if (gif[at] == 0x2C) {
            // n counts from 0, and the offset returned is that of the 0x2C byte itself, so the
            // packed flags lie at + 9.
            if (n-- == 0)
                return at;
            const bool local = gif[at + 9] & 0x80;
            // Skips the 10-byte descriptor, a local table, taken to have 256 colours (768 bytes),
            // and the byte with the minimum code size.
            at += 10 + (local ? 768 : 0) + 1;
            while (gif[at])
                at += gif[at] + 1u;
            ++at;
        } else {
            // Reached at the trailer 0x3B when there are too few images. 0 cannot be mistaken for
            // a descriptor, as offset 0 holds the signature.
            return 0;
        }
    }
}

// Returns one line with frame count, loop count and comment, one with the palette in hex, then one
// duration in milliseconds for each frame. The palette is printed before the iterator moves im on,
// so it belongs to the first frame.
std::string pillowGifInfo(const std::string& file)
{
    const std::string script = "import sys\n"
                               "from PIL import Image, ImageSequence\n"
                               "im = Image.open(sys.argv[1])\n"
                               "print(im.n_frames, im.info.get('loop'), im.info.get('comment', b'').decode('latin-1'))\n"
                               "print(bytes(im.getpalette()).hex())\n"
                               "for f in ImageSequence.Iterator(im):\n"
                               "    print(f.info['duration'])\n";
    std::string out;
    qditest::run({"/usr/bin/python3", "-c", script, file}, &out);
    return out;
}

} // namespace

TEST_F(MoWriters, GifIsReadAlikeByPillowAndImageMagick)
{
    auto a = makeBitmap(40, 30, kPhoto);
    // Swapping x and y and flipping one bit in each colour gives this frame other colours than the
    // first, so it needs a table of its own; the alpha byte is untouched.
    auto b = makeBitmap(40, 30, [](int x, int y) { return kPhoto(y, x) ^ 0x40404000u; });
    const std::string file = path("two.gif");
    ASSERT_EQ(writeGif(file, {a.get(), b.get(), a.get()}, {7, 0, 70000}), 0);

    // Delays: 7, then 0 raised to 2, then 70000 keeps the 2; the global
    // table is the first frame's palette.
    const Bytes gif = qditest::readFile(file);
    std::string table;
    // 256 colours of 3 bytes lie right after the 13 header bytes, in the order in which Pillow
    // prints its palette.
    for (int i = 0; i < 768; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", gif[std::size_t(13 + i)]);
        table += hex;
    }
    // A GIF counts delays in hundredths of a second and Pillow gives milliseconds, so 7, 2, 2 come
    // out as 70, 20, 20, while identify's %T shows the stored numbers.
    EXPECT_EQ(pillowGifInfo(file), "3 0 \n" + table + "\n70\n20\n20\n");
    std::string delays;
    ASSERT_TRUE(qditest::run({"/usr/bin/identify", "-format", "%T ", file}, &delays));
    EXPECT_EQ(delays, "7 2 2 ");

    for (int frame = 0; frame < 3; ++frame) {
        const Image pillow = pillowLoad(file, frame);
        const std::string png = path("im" + std::to_string(frame) + ".png");
        // The suffix [1] makes ImageMagick take frame 1. It decodes the GIF and stores a lossless
        // PNG, so the difference measured is between the two GIF decoders.
        ASSERT_TRUE(magick({file + "[" + std::to_string(frame) + "]", png}));
        const Image imagick = pillowLoad(png);
        ASSERT_EQ(pillow.code, 0);
        EXPECT_EQ(maxDifference(pillow, imagick), 0) << frame;
        // Quantised with dithering: close to the source on average.
        const Bytes want = rgbaOf(40, 30, frame == 1 ? Pixel([](int x, int y) { return kPhoto(y, x) ^ 0x40404000u; })
                                                     : kPhoto);
        long total = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            total += std::abs(int(want[i]) - int(pillow.rgba[i]));
        // The mean is over all four channels, 4800 values for 40 x 30, so the summed difference
        // has to stay below 28800.
        EXPECT_LT(double(total) / double(want.size()), 6.0) << frame;
    }

    // The third frame repeats the first: same palette, so no local table.
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    // 0xF7 holds the flag of a global table and 7 for 256 colours. In the descriptors 0x87 means a
    // local table of the same size and 0x00 none; 0x3B is the trailer.
    EXPECT_EQ(gif[10], 0xF7);
    EXPECT_EQ(gif[imageDescriptor(gif, 0) + 9], 0x00);
    EXPECT_EQ(gif[imageDescriptor(gif, 1) + 9], 0x87);
    EXPECT_EQ(gif[imageDescriptor(gif, 2) + 9], 0x00);
    EXPECT_EQ(gif.back(), 0x3B);
}

TEST_F(MoWriters, GifCodesDecodeToTheQuantisedIndexes)
{
    // Noise fills the string table past 4096 codes (clear codes), and one
    // row interlaced frame; Pillow's indexes equal the quantiser's.
    std::uint32_t seed = 7;
    // The seed lives on between calls and between cases, so calling the function again would not
    // give the same picture. Writer and quantiser therefore both read the one bitmap made from it.
    const Pixel noise = [&](int, int) {
        seed = seed * 1103515245u + 12345u;
        return (seed & 0xFFFFFF00u) | 0xFF;
    };
    struct Case {
        int w, h, interlace;
    };
    // A large picture, an interlaced one with an odd width, and the two smallest shapes: a single
    // pixel, and a single row where interlacing has nothing to reorder.
    for (Case c : {Case{160, 120, 0}, Case{97, 61, 1}, Case{1, 1, 0}, Case{5, 1, 1}}) {
        auto bmp = makeBitmap(c.w, c.h, noise);
        const std::string file = path("noise.gif");
        ASSERT_EQ(writeGif(file, {bmp.get()}, {}, c.interlace), 0);
        MoColorQuantizer::QuantizeParam param;
        // The writer is compared with the quantiser at its initial parameters; a writer that
        // quantises with others would fail here even if its codes were right.
        MoColorQuantizer::InitParam(&param);
        BITMAPINFO* q = nullptr;
        ASSERT_EQ(MoColorQuantizer::QuantizeBitmap(bmp.get(), &q, &param), 0);
        Bytes want;
        for (int y = 0; y < c.h; ++y) {
            const std::uint8_t* row = img_y_adr(q, y);
            // Only c.w bytes of a row count, because rows of a DIB are padded to four bytes: 97
            // indexes take 100.
            want.insert(want.end(), row, row + c.w);
        }
        MoColorQuantizer::FreeDib(q);
        std::string out;
        // Without a convert, Pillow hands out the palette indexes themselves, one byte per pixel
        // and with interlaced rows put back in order.
        ASSERT_TRUE(qditest::run({"/usr/bin/python3", "-c",
                                  "import sys\nfrom PIL import Image\n"
                                  "sys.stdout.buffer.write(Image.open(sys.argv[1]).tobytes())\n",
                                  file},
                                 &out));
        EXPECT_EQ(Bytes(out.begin(), out.end()), want) << c.w << "x" << c.h;
        if (c.w == 1) {
            // Clear, pixel and end code, 9 bits each: one sub-block of 4 bytes.
            const Bytes gif = qditest::readFile(file);
            // A lone frame uses the global table, so the code size comes right after the 10-byte
            // descriptor. Three codes of 9 bits make 27 bits, hence 4 data bytes at + 2 to + 5 and
            // the end mark at + 6.
            const std::size_t at = imageDescriptor(gif, 0) + 10;
            EXPECT_EQ(gif[at], 8);
            EXPECT_EQ(gif[at + 1], 4);
            EXPECT_EQ(gif[at + 6], 0);
        }
    }
}

TEST_F(MoWriters, GifRefusesBadCallsAndLeavesNoBrokenFile)
{
    auto bmp = makeBitmap(8, 8, kPhoto);
    MoMemorySink wide;
    QDI_WRITE_GIF_OPTION opt{13000, 10, 0, 0, nullptr};
    // A refused open must leave the sink untouched, which the check for no bytes below covers for
    // both the width and the missing options.
    EXPECT_EQ(encode_gif_open(wide, &opt), 6);
    EXPECT_EQ(encode_gif_open(wide, nullptr), 4);
    EXPECT_TRUE(wide.bytes.empty());
    MoMemorySink failed(true, 0);
    failed.write("x", 1);
    // The assignment yields opt itself, so its address can be passed on while the same variable is
    // filled anew for each call.
    EXPECT_EQ(encode_gif_open(failed, &(opt = {8, 8, 0, 0, nullptr})), 2);

    // No frame saved: no picture, for the caller to drop.
    const std::string empty = path("empty.gif");
    {
        MoGuardedOutput out(empty);
        ASSERT_EQ(encode_gif_open(out.sink(), &(opt = {8, 8, 0, 0, nullptr})), 0);
        auto other = makeBitmap(9, 8, kPhoto);
        // A frame of another size gives 4 and a null one 5. Neither counts as saved, so the close
        // still finds no frame and returns 5.
        EXPECT_EQ(encode_gif_save(other.get(), nullptr), 4);
        EXPECT_EQ(encode_gif_save(nullptr, nullptr), 5);
        EXPECT_EQ(encode_gif_close(), 5);
    }
    // Checked after the block, since the guard drops the uncommitted file in its destructor.
    EXPECT_FALSE(exists(empty));

    // Opening again finishes the file still open; a long comment is cut to 255.
    const std::string first = path("first.gif"), second = path("second.gif");
    const std::string comment(300, 'c');
    // Both guards live to the end of the test, because the encoder is still using the first sink
    // when the second is opened.
    MoGuardedOutput firstOut(first), secondOut(second);
    ASSERT_EQ(encode_gif_open(firstOut.sink(), &(opt = {8, 8, 0, 1, comment.c_str()})), 0);
    ASSERT_EQ(encode_gif_save(bmp.get(), nullptr), 0);
    // The close of the first file happens inside this open, so the single close below ends the
    // second one, and both can then be committed.
    ASSERT_EQ(encode_gif_open(secondOut.sink(), &(opt = {8, 8, 0, 0, nullptr})), 0);
    ASSERT_EQ(encode_gif_save(bmp.get(), nullptr), 0);
    ASSERT_EQ(encode_gif_close(), 0);
    ASSERT_TRUE(firstOut.commit());
    ASSERT_TRUE(secondOut.commit());
    const std::string info = pillowGifInfo(first);
    // "1 0 " is one frame and loop count 0, four characters before the comment.
    EXPECT_EQ(info.substr(0, 4 + 255), "1 0 " + std::string(255, 'c'));
    // Without frame options the delay is 100 hundredths of a second, which Pillow gives as 1000
    // milliseconds.
    EXPECT_EQ(info.substr(info.size() - 5), "1000\n");
    EXPECT_EQ(pillowLoad(second).code, 0);
}

// ---- APNG -----------------------------------------------------------------------

namespace {

// Into the sink: frames are saved, the writer closed.
int writeApng(MoWriteSink& file, const std::vector<const TBitmap*>& frames, bool optimize, bool alpha,
              int frameCount = -1, std::vector<int> delays = {})
{
    QDI_WRITE_APNG_OPTION opt{frameCount < 0 ? int(frames.size()) : frameCount, 0, std::uint8_t(optimize),
                              std::uint8_t(alpha)};
    if (int r = encode_apng_open(file, &opt))
        return r;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QDI_WRITE_APNG_FRAME_OPTION fo{i < delays.size() ? delays[i] : 10};
        if (int r = encode_apng_save(frames[i], &fo)) {
            encode_apng_close();
            return r;
        }
    }
    return encode_apng_close();
}

// Into file through the write guard, named only when the writer succeeded.
int writeApng(const std::string& file, const std::vector<const TBitmap*>& frames, bool optimize, bool alpha,
              int frameCount = -1, std::vector<int> delays = {})
{
    // As in writeGif, the file gets its name only if the writer returned 0 and the commit worked.
    MoGuardedOutput out(file);
    if (!out)
        return -1;
    const int r = writeApng(out.sink(), frames, optimize, alpha, frameCount, delays);
    return r != 0 ? r : out.commit() ? 0 : -1;
}

// The leading fields of an fcTL chunk. The delay is the 16-bit numerator at offset 20; the
// denominator after it is not kept.
struct FrameControl {
    std::uint32_t seq, w, h, x, y, delay;
};

std::vector<FrameControl> frameControls(const Bytes& file)
{
    std::vector<FrameControl> out;
    for (const Chunk& c : pngChunks(file))
        if (c.type == "fcTL")
            out.push_back({u32be(c.data, 0), u32be(c.data, 4), u32be(c.data, 8), u32be(c.data, 12),
                           u32be(c.data, 16), std::uint32_t(c.data[20] << 8 | c.data[21])});
    return out;
}

// Each type is followed by a space and so takes five characters, which lets tests compare the
// first four chunks with substr(0, 20) and the last with the final five.
std::string chunkTypes(const Bytes& file)
{
    std::string out;
    for (const Chunk& c : pngChunks(file))
        out += c.type + " ";
    return out;
}

} // namespace

TEST_F(MoWriters, ApngOfOneFrameIsAPlainPng)
{
    auto bmp = makeBitmap(20, 10, kPhoto);
    const std::string file = path("one.png");
    ASSERT_EQ(writeApng(file, {bmp.get()}, true, true), 0);
    // With a single frame announced there is no acTL and no fcTL, although optimising is switched
    // on.
    EXPECT_EQ(chunkTypes(qditest::readFile(file)), "IHDR IDAT IEND ");
    const Image got = pillowLoad(file);
    ASSERT_EQ(got.code, 0);
    EXPECT_EQ(got.rgba, rgbaOf(20, 10, kPhoto));
}

TEST_F(MoWriters, ApngCropsUnchangedFramesToTheirChangedRectangle)
{
    auto a = makeBitmap(16, 12, kPhoto);
    // The new corner pixel has alpha 0x80, so the comparison at the end also shows whether a
    // half-transparent pixel replaces the old one or is blended over it.
    auto corner = makeBitmap(16, 12, [](int x, int y) { return x == 0 && y == 0 ? 0x12345680u : kPhoto(x, y); });
    auto moved = makeBitmap(16, 12, [](int x, int y) { return x >= 5 && x < 9 && y >= 3 && y < 10 ? 0x00FF00FFu : kPhoto(x, y); });
    const std::string file = path("anim.png");
    ASSERT_EQ(writeApng(file, {a.get(), a.get(), corner.get(), moved.get()}, true, true, -1, {0, 5, 70000, 30}), 0);
    const Bytes png = qditest::readFile(file);
    const auto fc = frameControls(png);
    ASSERT_EQ(fc.size(), 4u);
    struct Want {
        std::uint32_t w, h, x, y, delay;
    };
    // A frame equal to the one before still needs a rectangle and gets a single pixel at (1, 1);
    // the change at (0, 0) is covered by 2 x 2 pixels. Delay 0 is raised to 2, and 70000 is cut to
    // 65535, the most that 16 bits hold.
    const Want want[] = {{16, 12, 0, 0, 2}, {1, 1, 1, 1, 5}, {2, 2, 0, 0, 65535}, {16, 10, 0, 0, 30}};
    // The last frame also restores the corner pixel: its rectangle runs from
    // (0, 0) to the green block's far corner.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fc[std::size_t(i)].w, want[i].w) << i;
        EXPECT_EQ(fc[std::size_t(i)].h, want[i].h) << i;
        EXPECT_EQ(fc[std::size_t(i)].x, want[i].x) << i;
        EXPECT_EQ(fc[std::size_t(i)].y, want[i].y) << i;
        EXPECT_EQ(fc[std::size_t(i)].delay, want[i].delay) << i;
    }
    // From (0, 0) to the block's last pixel (8, 9) makes 9 x 10.
    EXPECT_EQ(fc[3].w, 9u);
    EXPECT_EQ(fc[3].h, 10u);
    // Sequence numbers run over fcTL and fdAT in file order.
    std::uint32_t expected = 0;
    // The first frame's pixels are in IDAT, which has no number. With one fdAT for each later
    // frame the chunks fcTL, fcTL, fdAT, fcTL, fdAT, fcTL, fdAT would carry 0 to 6.
    for (const Chunk& c : pngChunks(png))
        if (c.type == "fcTL" || c.type == "fdAT") {
            EXPECT_EQ(u32be(c.data, 0), expected++);
        }
    EXPECT_EQ(chunkTypes(png).substr(0, 20), "IHDR acTL fcTL IDAT ");

    // Our decoder and Pillow compose the same frames, equal to the bitmaps.
    qditest::Options apng;
    // The file's name ends in .png, so the format is asked for through the filter and the
    // extension is set aside.
    apng.filter = {QDIFORMAT_APNG};
    apng.ignoreExtension = true;
    const qditest::Decoded ours = qditest::decodeFile(file, apng);
    ASSERT_EQ(ours.code, 0);
    const std::vector<const TBitmap*> sources = {a.get(), a.get(), corner.get(), moved.get()};
    const std::vector<Pixel> pixels = {kPhoto, kPhoto,
                                       [](int x, int y) { return x == 0 && y == 0 ? 0x12345680u : kPhoto(x, y); },
                                       [](int x, int y) {
                                           return x >= 5 && x < 9 && y >= 3 && y < 10 ? 0x00FF00FFu : kPhoto(x, y);
                                       }};
    ASSERT_EQ(ours.layers.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Image pillow = pillowLoad(file, i);
        ASSERT_EQ(pillow.code, 0);
        // Composed frames are compared, not the stored rectangles, so a wrong offset or a pixel
        // missing from a cropped frame shows up here.
        EXPECT_EQ(pillow.rgba, rgbaOf(16, 12, pixels[std::size_t(i)])) << i;
        EXPECT_EQ(ours.layers[std::size_t(i)].rgba, pillow.rgba) << i;
    }
}

TEST_F(MoWriters, ApngWithoutAlphaOrOptimisationWritesWholeRgbFrames)
{
    // One bitmap is RGBA and the other BGRA, so the writer has to bring two channel orders to the
    // same RGB rows.
    auto a = makeBitmap(6, 4, kPhoto, TPixelFormat::RGBA);
    // Alpha becomes 0x80 here; without an alpha channel it is to be dropped, and the colours must
    // come back unblended with alpha 255.
    auto b = makeBitmap(6, 4, [](int x, int y) { return kPhoto(x + 1, y) & 0xFFFFFF80u; });
    const std::string file = path("rgb.png");
    ASSERT_EQ(writeApng(file, {a.get(), b.get()}, false, false), 0);
    const Bytes png = qditest::readFile(file);
    // IHDR holds width and height in 4 bytes each, then the bit depth at 8 and the colour type at
    // 9.
    EXPECT_EQ(pngChunks(png)[0].data[9], 2); // colour type RGB
    for (const FrameControl& f : frameControls(png)) {
        // A width of 6 at x = 0 is the whole frame, which shows that nothing is cropped without
        // optimising.
        EXPECT_EQ(f.w, 6u);
        EXPECT_EQ(f.x, 0u);
    }
    const Image second = pillowLoad(file, 1);
    ASSERT_EQ(second.code, 0);
    EXPECT_EQ(second.rgba, rgbaOf(6, 4, [](int x, int y) { return kPhoto(x + 1, y) | 0xFF; }));
}

TEST_F(MoWriters, ApngRefusesBadCallsAndLeavesNoBrokenFile)
{
    auto bmp = makeBitmap(4, 4, kPhoto);
    auto other = makeBitmap(5, 4, kPhoto);
    QDI_WRITE_APNG_OPTION opt{0, 0, 1, 1};
    MoMemorySink none;
    // An animation of 0 frames is refused like missing options, before a byte reaches the sink.
    EXPECT_EQ(encode_apng_open(none, &opt), 4);
    EXPECT_EQ(encode_apng_open(none, nullptr), 4);
    EXPECT_TRUE(none.bytes.empty());
    opt.frameCount = 2;
    MoMemorySink failed(true, 0);
    failed.write("x", 1);
    EXPECT_EQ(encode_apng_open(failed, &opt), 2);

    const std::string file = path("two.png");
    MoGuardedOutput out(file);
    ASSERT_EQ(encode_apng_open(out.sink(), &opt), 0);
    EXPECT_EQ(encode_apng_save(nullptr, nullptr), 5);
    ASSERT_EQ(encode_apng_save(bmp.get(), nullptr), 0);
    // A refused frame leaves the writer usable and does not use up one of the two announced: the
    // next save is accepted, and the file ends up with two fcTL chunks.
    EXPECT_EQ(encode_apng_save(other.get(), nullptr), 8);
    ASSERT_EQ(encode_apng_save(bmp.get(), nullptr), 0);
    ASSERT_EQ(encode_apng_close(), 0);
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(frameControls(qditest::readFile(file)).size(), 2u);
    // Saving without frame options gives the delay 100, the same default as in the GIF writer.
    EXPECT_EQ(frameControls(qditest::readFile(file))[0].delay, 100u);

    // No frame saved: no image, for the caller to drop.
    const std::string empty = path("empty.png");
    {
        MoGuardedOutput emptyOut(empty);
        // opt still announces two frames, yet closing with none returns 5 and the guard has
        // nothing to commit.
        ASSERT_EQ(encode_apng_open(emptyOut.sink(), &opt), 0);
        EXPECT_EQ(encode_apng_close(), 5);
    }
    EXPECT_FALSE(exists(empty));
}

TEST_F(MoWriters, ApngClosedBeforeItsLastFrameEndsAndAnnouncesTheFramesItHolds)
{
    // A render stopped early: fewer frames than the open announced.
    auto a = makeBitmap(8, 6, kPhoto);
    auto b = makeBitmap(8, 6, [](int x, int y) { return kPhoto(x + 2, y); });
    struct Row {
        const char* what;
        std::vector<const TBitmap*> frames;
        int announced;
    };
    const Row rows[] = {
        {"two of four", {a.get(), b.get()}, 4},
        {"one of three", {a.get()}, 3},
    };
    for (const Row& row : rows) {
        const std::string file = path(std::string(row.what) + ".png");
        // A close on a sink that can go back returns 0 even though fewer frames came than were
        // announced.
        ASSERT_EQ(writeApng(file, row.frames, true, true, row.announced), 0) << row.what;
        const Bytes png = qditest::readFile(file);
        const std::string types = chunkTypes(png);
        EXPECT_EQ(types.substr(types.size() - 5), "IEND ") << row.what;
        for (const Chunk& c : pngChunks(png))
            if (c.type == "acTL") {
                // The first number in acTL is the frame count, which must now be the count saved,
                // 2 instead of 4.
                EXPECT_EQ(u32be(c.data, 0), row.frames.size()) << row.what;
            }
        // pngcheck verifies the chunk CRCs, so the count in acTL cannot be changed without its
        // CRC.
        EXPECT_TRUE(qditest::run({"/usr/bin/pngcheck", "-q", file})) << row.what;
        std::string frames;
        ASSERT_TRUE(qditest::run({"/usr/bin/python3", "-c",
                                  "import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).n_frames)", file},
                                 &frames));
        EXPECT_EQ(frames, std::to_string(row.frames.size()) + "\n") << row.what;
    }

    // Into a pipe the count announced cannot be mended: the file ends after
    // its frames, and the close says it is not what it announced.
    MoMemorySink pipe(false);
    // The frames and IEND are written all the same; the 8 comes from the close, and acTL, the
    // second chunk, still says 4.
    EXPECT_EQ(writeApng(pipe, {a.get(), b.get()}, true, true, 4), 8);
    const Bytes png(pipe.bytes.begin(), pipe.bytes.end());
    const std::string types = chunkTypes(png);
    EXPECT_EQ(types.substr(types.size() - 5), "IEND ");
    EXPECT_EQ(frameControls(png).size(), 2u);
    EXPECT_EQ(u32be(pngChunks(png)[1].data, 0), 4u);
}

// ---- the writers' bytes ------------------------------------------------------------

namespace {

// Six frames of a scene that moves, fades and repeats itself, as an export
// hands them to the writers.
std::vector<std::unique_ptr<TBitmap>> sceneFrames(int count = 6, int w = 48, int h = 36)
{
    std::vector<std::unique_ptr<TBitmap>> frames;
    for (int f = 0; f < count; ++f) {
        // t runs 0, 1, 2, 3, 0, 1, so in the default scene frames 4 and 5 repeat frames 0 and 1.
        const int t = f % 4; // frame 4 repeats frame 0
        frames.push_back(makeBitmap(w, h, [t](int x, int y) -> std::uint32_t {
            // A block of 12 x 14 pixels moves right by 6 and loses 40 of alpha per step, 255 down
            // to 135; at t = 3 it spans columns 26 to 37, within the narrowest scene of 48.
            if (x >= 8 + 6 * t && x < 20 + 6 * t && y >= 10 && y < 24)
                return 0xE0402000u | std::uint32_t(255 - 40 * t);
            // The background moves by one pixel per step, and at t = 3 its alpha drops from 255 to
            // 127, so that frame changes everywhere.
            return kPhoto(x + t, y) & (t == 3 ? 0xFFFFFF7Fu : 0xFFFFFFFFu);
        }));
    }
    return frames;
}

// The pointers are borrowed: frames must outlive the returned vector.
std::vector<const TBitmap*> pointers(const std::vector<std::unique_ptr<TBitmap>>& frames)
{
    std::vector<const TBitmap*> out;
    for (const auto& f : frames)
        out.push_back(f.get());
    return out;
}

// Built before main runs, so the variable must be in the environment when the test program starts.
const std::string kWritersData = std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/imaging/writers/";

} // namespace

// The files are those the writers wrote when every frame was prepared on
// the calling thread; the writers must not change a byte of them.
TEST_F(MoWriters, AnimationsAreWrittenByteForByteAsBefore)
{
    const auto frames = sceneFrames();
    const std::string gif = path("scene.gif"), apng = path("scene.png"), rgb = path("scene-rgb.png");
    ASSERT_EQ(writeGif(gif, pointers(frames), {4, 4, 8, 4, 4, 12}), 0);
    ASSERT_EQ(writeApng(apng, pointers(frames), true, true, -1, {4, 4, 8, 4, 4, 12}), 0);
    ASSERT_EQ(writeApng(rgb, pointers(frames), false, false), 0);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
    EXPECT_TRUE(qditest::readFile(gif) == qditest::readFile(kWritersData + "scene.gif"));
    EXPECT_TRUE(qditest::readFile(apng) == qditest::readFile(kWritersData + "scene.png"));
    EXPECT_TRUE(qditest::readFile(rgb) == qditest::readFile(kWritersData + "scene-rgb.png"));
}

// Frames prepared side by side come out in their order and as one thread
// writes them, also when more frames are saved than there are workers.
TEST_F(MoWriters, FramesPreparedOnWorkersGiveTheSerialWritersBytes)
{
    // 20 frames against 3 workers, so frames have to wait for a free worker.
    const auto frames = sceneFrames(20, 64, 40);
    const struct {
        const char* what;
        std::function<int(const std::string&)> write;
    } cases[] = {
        {"interlaced GIF", [&](const std::string& f) { return writeGif(f, pointers(frames), {3, 5}, 1, "x"); }},
        {"optimised RGBA APNG", [&](const std::string& f) { return writeApng(f, pointers(frames), true, true); }},
        {"whole RGB APNG", [&](const std::string& f) { return writeApng(f, pointers(frames), false, false); }},
    };
    for (const auto& c : cases) {
        set_frame_workers(1);
        ASSERT_EQ(c.write(path("serial")), 0) << c.what;
        set_frame_workers(3);
        const int parallel = c.write(path("parallel"));
        // The worker count outlasts the test, so it is set to 0 before the assert can leave the
        // function.
        set_frame_workers(0);
        ASSERT_EQ(parallel, 0) << c.what;
        EXPECT_TRUE(qditest::readFile(path("serial")) == qditest::readFile(path("parallel"))) << c.what;
    }
}

// Frames that finish out of order on the workers are handed on in the order
// they were queued, none is lost when the pipeline goes before they are
// done, and the first failure is the one reported.
TEST(MoFramePipeline, HandsFramesOnInTheirOrder)
{
    set_frame_workers(3);
    // Declared outside the block, because the pipeline's destructor still hands on frames and the
    // callback then writes to order.
    std::vector<int> order;
    int failures[2] = {-1, -1};
    {
        MoFramePipeline<int> pipeline([&](int& frame) {
            // There is no lock here, so the test counts on the callback being run for one frame at
            // a time.
            order.push_back(frame);
            // Two frames fail, yet the later ones are still handed on. The first takeFailure gives
            // 7 from frame 4, the second gives 0, so the 9 of frame 6 is not reported.
            return frame == 4 ? 7 : frame == 6 ? 9 : 0;
        });
        for (int i = 0; i < 10; ++i)
            pipeline.submit(
                [i] {
                    // Later frames are done sooner.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2 * (10 - i)));
                    return i;
                },
                frames_in_flight(1));
        pipeline.finish();
        failures[0] = pipeline.takeFailure();
        failures[1] = pipeline.takeFailure();
        // These four are submitted without a finish; leaving the block must still deliver them, as
        // 10 to 13 in the expected order show.
        for (int i = 10; i < 14; ++i)
            pipeline.submit([i] { return i; }, frames_in_flight(1));
    }
    set_frame_workers(0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(failures[0], 7);
    EXPECT_EQ(failures[1], 0);
}

// ---- AVI ------------------------------------------------------------------------

TEST_F(MoWriters, AviLayoutOfHeaderFramesAndIndex)
{
    MoMemorySink file;
    AVIRecorder rec;
    ASSERT_TRUE(rec.create(file, 2, 2, 30));
    const Bytes open(file.bytes.begin(), file.bytes.end());
    // The whole header is written by create, so the first frame chunk begins at 2048.
    ASSERT_EQ(open.size(), 2048u);
    // Offset 32 is the time per frame in microseconds and 36 the byte rate, with 16 bytes for a 2
    // x 2 frame. While recording they stand for 60 frames a second, 1000000 / 60 = 16666; the
    // close rewrites both for the 30 asked for.
    EXPECT_EQ(u32le(open, 32), 16666u);
    EXPECT_EQ(u32le(open, 36), 16u * 60);
    ASSERT_TRUE(rec.close());
    const Bytes closed(file.bytes.begin(), file.bytes.end());
    // The 8 bytes added are the idx1 header with no entries. The RIFF size at 4 leaves out its own
    // first 8 bytes, 2056 - 8 = 2048, and the list size at 2040 covers just the four letters movi.
    ASSERT_EQ(closed.size(), 2056u);
    EXPECT_EQ(u32le(closed, 4), 2048u);
    EXPECT_EQ(u32le(closed, 32), 33333u);
    EXPECT_EQ(u32le(closed, 36), 16u * 30);
    EXPECT_EQ(u32le(closed, 48), 0u);
    EXPECT_EQ(u32le(closed, 2040), 4u);
    EXPECT_EQ(std::string(closed.begin() + 2048, closed.begin() + 2052), "idx1");

    const std::string three = path("three.avi");
    // The recorder goes back to its header at the close, so the guard is opened for the use that
    // AVIWriter names.
    MoGuardedOutput threeOut(three, AVIWriter::kSinkUse);
    ASSERT_TRUE(rec.create(threeOut.sink(), 2, 2, 25));
    DIB32 frame;
    // On a little-endian machine these are the bytes 1 to 16 in order, so the first pixel is red
    // 1, green 2, blue 3, alpha 4.
    const std::uint32_t rgba[4] = {0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x100F0E0Du};
    ASSERT_TRUE(frame.create(2, 2, rgba));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rec.update(frame));
    ASSERT_TRUE(rec.close());
    ASSERT_TRUE(threeOut.commit());
    const Bytes avi = qditest::readFile(three);
    // Each frame costs 40 bytes: 8 of chunk header, 16 of pixels and 16 of index entry.
    ASSERT_EQ(avi.size(), 2056u + 3 * 40);
    // The third chunk starts after two of 24 bytes, 2048 + 48 = 2096, and its pixels at 2104.
    EXPECT_EQ(std::string(avi.begin() + 2096, avi.begin() + 2100), "00db");
    // Top row 0 is stored last, with red and blue exchanged.
    EXPECT_EQ(Bytes(avi.begin() + 2104, avi.begin() + 2120),
              (Bytes{11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8}));
    // The index starts at 2120; past its 8-byte header and two entries comes the third, whose
    // offset field is at + 8. Offsets count from the letters movi at 2044, so 2044 + 52 = 2096,
    // the chunk checked above.
    EXPECT_EQ(u32le(avi, 2120 + 8 + 2 * 16 + 8), 52u);
}

TEST_F(MoWriters, AviRefusesWhatWouldBreakTheFile)
{
    AVIRecorder rec;
    MoMemorySink file;
    EXPECT_FALSE(rec.create(file, 4, 4, 0));
    // 32768 * 32768 * 4 is 2 to the power of 32, one more than a 32-bit size field can hold.
    EXPECT_FALSE(rec.create(file, 32768, 32768, 30)); // one frame is 4 GiB
    // A sink that cannot go back, as a pipe's, takes nothing.
    MoMemorySink pipe(false);
    EXPECT_FALSE(rec.create(pipe, 4, 4, 30));
    EXPECT_TRUE(pipe.bytes.empty());
    EXPECT_TRUE(file.bytes.empty());
    ASSERT_TRUE(rec.create(file, 4, 4, 30));
    DIB32 smaller, empty;
    ASSERT_TRUE(smaller.create(3, 4, nullptr));
    // Frames must match the size given to create; one that was not created at all is refused too,
    // and neither is counted.
    EXPECT_FALSE(rec.update(smaller));
    EXPECT_FALSE(rec.update(empty));
    EXPECT_EQ(rec.frameCount(), 0u);
    // Closing with no frame succeeds here, unlike the GIF and APNG encoders, which return 5.
    EXPECT_TRUE(rec.close());
    EXPECT_FALSE(rec.update(smaller));
    EXPECT_FALSE(empty.create(0, 4, nullptr));
}

TEST_F(MoWriters, AviRefusesTheFrameThatWouldPassTheSizeLimitAndStaysIndexed)
{
    // Room for the header, three 4 x 4 frames and their index entries.
    const std::uint64_t limit = AVIRecorder::kHeaderSize + 8 + 3 * (8 + 64 + 16);
    AVIRecorder::setFileSizeLimit(limit);
    const std::string file = path("limit.avi");
    MoGuardedOutput out(file, AVIWriter::kSinkUse);
    AVIRecorder rec;
    ASSERT_TRUE(rec.create(out.sink(), 4, 4, 30));
    DIB32 frame;
    ASSERT_TRUE(frame.create(4, 4, nullptr));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(rec.isFull()) << i;
        ASSERT_TRUE(rec.update(frame)) << i;
    }
    // A fourth frame would need 88 bytes more than the limit. The index entries are counted in
    // advance, so the close still has room to write them.
    EXPECT_TRUE(rec.isFull());
    EXPECT_FALSE(rec.update(frame));
    ASSERT_TRUE(rec.close());
    ASSERT_TRUE(out.commit());
    // The limit is shared by all recorders, so it is lifted for the tests that follow. The largest
    // 64-bit value is held down to 0xFFFFFFFF, the largest 32-bit size.
    AVIRecorder::setFileSizeLimit(~0ull);
    EXPECT_EQ(AVIRecorder::fileSizeLimit(), 0xFFFFFFFFull);
    EXPECT_LE(qditest::readFile(file).size(), limit);
    std::string probe;
    ASSERT_TRUE(qditest::run({"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                              "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file},
                             &probe));
    // With -count_frames ffprobe reads the stream and counts, so 3 is what can be decoded and not
    // a number copied from the header.
    EXPECT_EQ(probe, "3\n");
}

TEST_F(MoWriters, AviIsAcceptedAndDecodedByFfmpeg)
{
    const std::string file = path("movie.avi");
    MoGuardedOutput out(file, AVIWriter::kSinkUse);
    AVIRecorder rec;
    ASSERT_TRUE(rec.create(out.sink(), 64, 64, 30));
    Bytes all;
    for (int i = 0; i < 10; ++i) {
        std::vector<std::uint32_t> px(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Red follows x, green y and blue the frame number, up to 252, 252 and 225, so a
                // flipped, swapped or misplaced picture changes the values.
                const std::uint8_t p[4] = {std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t(i * 25), 255};
                // Copying the bytes keeps red first in memory whatever the machine's byte order;
                // all collects the same bytes in the order ffmpeg is asked to return them.
                std::memcpy(&px[std::size_t(y * 64 + x)], p, 4);
                all.insert(all.end(), p, p + 4);
            }
        DIB32 frame;
        ASSERT_TRUE(frame.create(64, 64, px.data()));
        ASSERT_TRUE(rec.update(frame));
    }
    ASSERT_TRUE(rec.close());
    ASSERT_TRUE(out.commit());
    std::string probe;
    ASSERT_TRUE(qditest::run({"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                              "-show_entries", "stream=width,height,nb_read_frames,r_frame_rate", "-of", "csv=p=0",
                              file},
                             &probe));
    // ffprobe prints the fields in its own order, so the rate comes before the frame count
    // although it was asked for last.
    EXPECT_EQ(probe, "64,64,30/1,10\n");
    std::string decoded;
    ASSERT_TRUE(qditest::run({"/usr/bin/ffmpeg", "-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "rgba", "-"},
                             &decoded));
    // 10 frames of 64 * 64 * 4 bytes make 163840; the sizes must match before the loop below
    // indexes both.
    ASSERT_EQ(decoded.size(), all.size());
    // The alpha channel of these movies is not read back by every player;
    // the colours must be exact.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (i % 4 != 3) {
            // An assert, so that the first wrong byte ends the test instead of reporting one
            // failure for each.
            ASSERT_EQ(std::uint8_t(decoded[i]), all[i]) << i;
        }
}
