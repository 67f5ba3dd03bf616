// Decoder framework, byte reader, pixel output and layer delivery.
#include "app/imaging/qdimg/QdiDecoderImpl.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qdimgdecoder;
using namespace qditest;

namespace {

// Feeds in-memory bytes to the decoder through read and position callbacks, then checks the layers
// from byte reader to layer delivery. Reader tests use Bound, which wires a stream straight into
// the decoder's fields and so skips the choice of format. Decoder tests go through the public
// calls, where initialisation has to come before queries and execution. Layer tests fill the
// decoder's layer list by hand and watch what the callback receives through the record's user
// pointer.
struct Stream {
    Bytes data;
    std::uint32_t pos = 0;
    int setposCalls = 0;
};

// The end of the data shows only as a count below the requested size, down to zero, while the
// result stays true. The position must not exceed the data size, or the unsigned subtraction would
// wrap.
bool streamRead(void* h, void* buffer, std::uint32_t size, std::uint32_t* count)
{
    auto* s = static_cast<Stream*>(h);
    const std::uint32_t n = std::min<std::uint32_t>(size, std::uint32_t(s->data.size()) - s->pos);
    std::memcpy(buffer, s->data.data() + s->pos, n);
    s->pos += n;
    *count = n;
    return true;
}

// The call is counted before the range check, so refused moves count too. A position equal to the
// size is accepted, and the next read then yields zero bytes.
bool streamSetpos(void* h, std::uint32_t position)
{
    auto* s = static_cast<Stream*>(h);
    ++s->setposCalls;
    if (position > s->data.size())
        return false;
    s->pos = position;
    return true;
}

// A decoder bound to a stream without choosing a format, for the reader.
struct Bound {
    Stream stream;
    QDIDECODER d = qdiCreateDecoder();

    explicit Bound(Bytes data)
    {
        stream.data = std::move(data);
        // The decoder keeps the address of this member, so a Bound has to stay where it was built
        // for as long as the decoder is used.
        d->stream = &stream;
        d->stream_read = streamRead;
        d->stream_setpos = streamSetpos;
        d->file_size = std::uint32_t(stream.data.size());
    }
    ~Bound() { qdiCloseDecoder(d); }
};

TEST(QdiReader, StreamOfExactlyOneBufferEndsAfterAnEmptyRefill)
{
    Bound b(Bytes(32768, 7));
    Bytes sink(32768);
    EXPECT_EQ(get_read(b.d, sink.data(), 32768), 32768);
    // Taking the last byte does not set the flag: the end is noticed only when another byte is
    // wanted.
    EXPECT_FALSE(b.d->rd_eof);
    EXPECT_THROW(get_byte(b.d), QDIERR);
    // In this mode the same end of data gives -1 instead of throwing.
    set_eof_mode(b.d, true);
    EXPECT_EQ(get_byte(b.d), -1);
}

TEST(QdiReader, ShortReadsReturnTheirCountThenFail)
{
    Bound b(Bytes{1, 2, 3, 4});
    std::uint8_t buf[10];
    // Running out midway is no failure: four of the ten bytes arrive and the count says so. Only a
    // read that starts with nothing left fails.
    EXPECT_EQ(get_read(b.d, buf, 10), 4);
    EXPECT_THROW(get_read(b.d, buf, 10), QDIERR);
    set_eof_mode(b.d, true);
    EXPECT_EQ(get_read(b.d, buf, 10), -1);
    // Such a size is refused even in the mode that turns the end of data into -1.
    EXPECT_THROW(get_read(b.d, buf, 0x80000000u), QDIERR);
}

TEST(QdiReader, ByteOrderAndPositioning)
{
    Bound b(Bytes{0x12, 0x34, 0x12, 0x34, 0xAA, 0xBB});
    // Bytes 0x12, 0x34 are read low byte first by default, giving 0x3412. The flag set next
    // reverses that for the second, identical pair.
    EXPECT_EQ(get_word(b.d), 0x3412);
    set_byte_order(b.d, true);
    EXPECT_EQ(get_word(b.d), 0x1234);
    const int calls = b.stream.setposCalls;
    rdpos_set(b.d, 5); // forward inside the buffer: no stream call
    EXPECT_EQ(b.stream.setposCalls, calls);
    EXPECT_EQ(get_byte(b.d), 0xBB);
    rdpos_set(b.d, 4); // backwards always goes to the stream
    EXPECT_EQ(b.stream.setposCalls, calls + 1);
    EXPECT_EQ(get_byte(b.d), 0xAA);
    set_eof_mode(b.d, true);
    // The skip moves the origin itself: the position reads 0 afterwards, yet the next byte is the
    // 0x12 at offset 2 of the data. It also switches the end-of-data mode off.
    rdpos_set_skip(b.d, 2);
    EXPECT_FALSE(b.d->eof_mode);
    EXPECT_EQ(rdpos_get(b.d), 0u);
    EXPECT_EQ(get_byte(b.d), 0x12);
    EXPECT_THROW(rdpos_set_skip(b.d, 100), QDIERR);
}

TEST(QdiReader, SizeLimitsAndPaletteReading)
{
    Bound b(Bytes{1, 2, 3, 4, 5, 6});
    // Both limits are inclusive: 12800 wide and 48 bits pass, 12801 and 49 throw.
    EXPECT_NO_THROW(set_size(b.d, 12800, 1, 48, 0));
    EXPECT_THROW(set_size(b.d, 12801, 1, 8, 0), QDIERR);
    EXPECT_THROW(set_size(b.d, 1, 1, 49, 0), QDIERR);
    // A colour count above 256 is cut to 256 rather than refused.
    set_size(b.d, 2, 2, 8, 300);
    EXPECT_EQ(b.d->colors, 256);
    b.d->size_mode = 1;
    EXPECT_THROW(set_size(b.d, 3, 2, 8, 0), QDIERR); // growing after allocation

    // Two entries of three bytes, blue first: 1, 2, 3 becomes blue 1, red 3. Entry 2 is beyond the
    // count and stays zero.
    get_rgb(b.d, 2, true, false);
    EXPECT_EQ(b.d->rgb[0].red, 3);
    EXPECT_EQ(b.d->rgb[0].blue, 1);
    EXPECT_EQ(b.d->rgb[1].red, 6);
    EXPECT_EQ(b.d->rgb[2].red, 0);
    // One bit leaves two greys, the ends of the range: 0 and 255.
    init_rgb(b.d, 1);
    EXPECT_EQ(b.d->rgb[0].green, 0);
    EXPECT_EQ(b.d->rgb[1].green, 255);
}

TEST(QdiReader, RemapSwapsPaletteAndPixelsTogether)
{
    BITMAPINFO* bi = qdiDIBAlloc(2, 1, 8, 4);
    bi->bmiColors[0] = {10, 0, 0, 0};
    bi->bmiColors[1] = {20, 0, 0, 0};
    qdiDIBBits(bi)[0] = 0;
    qdiDIBBits(bi)[1] = 1;
    // The map exchanges entries 0 and 1. The pixel that showed colour 20 through index 1 must now
    // hold 0, where that colour has moved, so the picture looks the same.
    const std::uint8_t map[4] = {1, 0, 2, 3};
    RemapPaletteImage(bi, map, true, true);
    EXPECT_EQ(bi->bmiColors[0].rgbBlue, 20);
    EXPECT_EQ(qdiDIBBits(bi)[0], 1);
    EXPECT_EQ(qdiDIBBits(bi)[1], 0);
    qdifree(bi);
}

// The calls share one decoder and their order matters. Queries and execution before initialisation
// give 110, the failed initialisations leave the decoder usable, and after the successful one
// another attempt gives 107.
TEST(QdiDecoder, CallOrderErrors)
{
    QDIDECODER d = qdiCreateDecoder();
    std::int32_t v = 0;
    EXPECT_EQ(qdiDecoderGetDocInfo(d, QDIDOCINFO_WIDTH, &v), 110);
    EXPECT_EQ(qdiDecoderExecute(d), 110);
    EXPECT_EQ(qdiSetDecoderParam(d, QDIDEC_PARAM_PNG_PALETTE_ALPHA, 1, 0), 108);
    EXPECT_EQ(qdiSetDecoderParam(d, QDIDEC_PARAM_FORMAT_FILTER, 0, 3), 0);
    EXPECT_EQ(qdiDecoderInitializeFromFile(d, "/nonexistent/file.png"), 100);
    EXPECT_EQ(qdiDecoderInitializeFromFile(d, ""), 107);
    Stream s;
    s.data = makePng(PngSpec(1, 1, 0, 8, false, {Bytes{0}}));
    EXPECT_EQ(qdiDecoderInitialize(d, &s, 0, streamRead, streamSetpos, nullptr, nullptr), 107);
    EXPECT_EQ(qdiDecoderInitialize(d, &s, std::uint32_t(s.data.size()), streamRead, streamSetpos, nullptr, nullptr), 0);
    EXPECT_EQ(qdiDecoderInitialize(d, &s, std::uint32_t(s.data.size()), streamRead, streamSetpos, nullptr, nullptr),
              107);
    EXPECT_EQ(qdiDecoderGetDocInfo(d, 8, &v), 107);
    EXPECT_EQ(qdiDecoderGetDocInfo(d, 0, &v), 107);
    EXPECT_EQ(qdiDecoderGetDocInfo(d, QDIDOCINFO_FORMAT, nullptr), 107);
    EXPECT_EQ(qdiCloseDecoder(d), 0);
    EXPECT_EQ(qdiCloseDecoder(nullptr), 107);
}

TEST(QdiDecoder, FormatChoiceByExtensionThenContent)
{
    const Bytes png = makePng(PngSpec(1, 1, 0, 8, false, {Bytes{7}}));
    EXPECT_EQ(decodeBytes(png, "a.png").format, QDIFORMAT_PNG);
    // The extension is only a first guess: a PNG named as JPEG is still recognised by its content.
    EXPECT_EQ(decodeBytes(png, "a.jpg").format, QDIFORMAT_PNG);
    // The failed GIF probe leaves the reader's origin moved, so the still
    // PNG row fails too and the APNG row's still path takes the file.
    EXPECT_EQ(decodeBytes(png, "a.gif").format, QDIFORMAT_APNG);
    EXPECT_EQ(decodeBytes(png, "x.tar.GIF").format, QDIFORMAT_APNG);
    Options apngOnly;
    apngOnly.filter = {QDIFORMAT_APNG};
    apngOnly.ignoreExtension = true;
    EXPECT_EQ(decodeBytes(png, "a.png", apngOnly).format, QDIFORMAT_APNG);
    Options bmpOnly;
    // With a filter set, formats outside it are not tried, so a valid PNG ends as unknown data.
    bmpOnly.filter = {QDIFORMAT_BMP};
    bmpOnly.ignoreExtension = true;
    EXPECT_EQ(decodeBytes(png, "a.png", bmpOnly).init, 102);
}

TEST(QdiDecoder, UnknownDataIsRefusedWith102)
{
    const Decoded d = decodeBytes(Bytes(100, 0x42), "mystery.bin");
    EXPECT_EQ(d.init, 102);
}

bool stopAtHundred(void*, std::int32_t percent) { return percent == 100; }

TEST(QdiDecoder, ProgressStopAtTheEndStillDeliveredTheImage)
{
    Stream s;
    s.data = makePng(PngSpec(2, 2, 0, 8, false, {Bytes{1, 2}, Bytes{3, 4}}));
    QDIDECODER d = qdiCreateDecoder();
    int delivered = 0;
    qdiSetDecoderLayerCallback(
        d,
        [](QDILAYER* rec, std::int32_t) -> std::int32_t {
            ++*static_cast<int*>(rec->user);
            return 0;
        },
        &delivered);
    qdiSetDecoderProgressCallback(d, stopAtHundred, nullptr);
    ASSERT_EQ(qdiDecoderInitialize(d, &s, std::uint32_t(s.data.size()), streamRead, streamSetpos, nullptr, "a.png"), 0);
    // The stop request at 100 percent still decides the return code, although the layer has
    // already reached the callback.
    EXPECT_EQ(qdiDecoderExecute(d), 10);
    EXPECT_EQ(delivered, 1);
    qdiCloseDecoder(d);
}

// Records are copied with their image pointers, not the pixels, so they may be inspected only
// while the images exist. The answer 1 at index 1 ends the delivery.
std::int32_t countLayers(QDILAYER* rec, std::int32_t index)
{
    auto* seen = static_cast<std::vector<QDILAYER>*>(rec->user);
    seen->push_back(*rec);
    return index == 1 ? 1 : 0;
}

TEST(QdiLayers, DeliveryStopsAtANonzeroAnswerAndAlphaNeedsTheDecodersFlag)
{
    QDIDECODER d = qdiCreateDecoder();
    std::vector<QDILAYER> seen;
    qdiSetDecoderLayerCallback(d, countLayers, &seen);
    for (int i = 0; i < 3; ++i) {
        ilLayerAdd(d);
        ilSetBI(d, std::uint32_t(i), qdiDIBAlloc(2, 2, 24, 0));
        // Alpha images are attached, but the decoder's own alpha flag stays unset, so the callback
        // must see no alpha.
        ilSetBIA(d, std::uint32_t(i), qdiDIBAllocAlpha(2, 2, 24));
    }
    ilSetBI(d, 5, qdiDIBAlloc(2, 2, 24, 0)); // freed, nothing changes
    EXPECT_EQ(ilGetSize(d), 3u);
    EXPECT_EQ(ilGetBI(d, 5), nullptr);
    ilSetInvisible(d, 0, false);
    EXPECT_EQ(call_layercallback(d), 1);
    // Three layers exist, but the answer at index 1 keeps the third from being delivered.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].visible, 1);
    EXPECT_EQ(seen[1].visible, 0);
    EXPECT_EQ(seen[1].frame_delay, 10);
    EXPECT_EQ(seen[1].opacity, 100);
    EXPECT_EQ(seen[0].alpha, nullptr);
    EXPECT_EQ(seen[0].alpha_size, 0u);
    EXPECT_NE(seen[0].image_size, 0u);
    qdiCloseDecoder(d);
}

std::int32_t stopAtTwo(QDILAYER* rec, std::int32_t index)
{
    static_cast<std::vector<std::int32_t>*>(rec->user)->push_back(index);
    return index == 2 ? 7 : 0;
}

TEST(QdiLayers, ReadyLayersAreHandedOverOnceAndLetGo)
{
    QDIDECODER d = qdiCreateDecoder();
    std::vector<std::int32_t> seen;
    const auto add = [d] {
        ilLayerAdd(d);
        ilSetBI(d, ilGetSize(d) - 1, qdiDIBAlloc(2, 2, 24, 0));
    };
    EXPECT_EQ(deliver_ready_layers(d), 0); // no callback: nothing happens
    qdiSetDecoderLayerCallback(d, stopAtTwo, &seen);
    add();
    EXPECT_EQ(deliver_ready_layers(d), 0);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0}));
    // The image is released after its delivery, while the layer keeps its index: the next ones
    // arrive as 1 and 2.
    EXPECT_EQ(ilGetBI(d, 0), nullptr);
    add();
    add();
    EXPECT_EQ(deliver_ready_layers(d), 7);
    add();
    // A nonzero answer sticks: later deliveries repeat 7 without calling the callback, even for a
    // layer added since.
    EXPECT_EQ(deliver_ready_layers(d), 7);
    EXPECT_EQ(call_layercallback(d), 7);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_NE(ilGetBI(d, 3), nullptr); // never delivered
    qdiCloseDecoder(d);
}

TEST(QdiLayers, SingleIndexedImageGetsItsPaletteAndAlphaLookup)
{
    QDIDECODER d = qdiCreateDecoder();
    std::vector<QDILAYER> seen;
    qdiSetDecoderLayerCallback(d, countLayers, &seen);
    d->bits = 4;
    d->alpha = true;
    d->image = qdiDIBAlloc(3, 3, 4, 16);
    d->alpha_image = qdiDIBAllocAlpha(3, 3, 4);
    // The colour table is filled beyond need: a 4-bit image takes just the first 16 entries.
    for (int i = 0; i < 256; ++i)
        d->rgb[std::size_t(i)] = {std::uint8_t(i), 1, 2};
    d->alpha_table.fill(255);
    // Alpha goes by colour index: the table becomes the palette of the alpha image, so pixels of
    // index 5 are clear and the others opaque.
    d->alpha_table[5] = 0;
    EXPECT_EQ(call_singleimage_layercallback(d, 0), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(qdiDIBPaletteCount(seen[0].image), 16);
    EXPECT_EQ(seen[0].image->bmiColors[15].rgbRed, 15);
    EXPECT_EQ(seen[0].alpha->bmiColors[5].rgbBlue, 0);
    EXPECT_EQ(seen[0].alpha->bmiColors[4].rgbBlue, 255);
    EXPECT_EQ(seen[0].frame_delay, 0);
    qdifree(d->image);
    qdifree(d->alpha_image);
    // The test has freed both images itself, so the pointers are cleared before the decoder is
    // closed.
    d->image = d->alpha_image = nullptr;
    qdiCloseDecoder(d);
}

} // namespace
