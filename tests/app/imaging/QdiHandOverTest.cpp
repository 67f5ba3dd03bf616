// Layered files are handed over one layer at a time: each GIF or APNG frame
// and PSD layer goes to the callback once it is decoded and is let go then,
// and decoding ends where the callback ends the delivery, so the loader that
// keeps the first layer reads none after the one it refuses.
#include "app/imaging/qdimg/QdiDecoderImpl.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/imaging/QdiPsdWriter.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace qditest;

namespace {

// Three 2 × 2 frames of one pixel each on a 2 × 2 screen; the last one's
// first code lies beyond the table (damage, 103) when asked.
Bytes threeFrameGif(bool damagedLast)
{
    Writer w;
    w.text("GIF89a").u16(2).u16(2).u8(0x80).u8(0).u8(0).u8(0).u8(0).u8(0).u8(250).u8(20).u8(10);
    for (int i = 0; i < 3; ++i) {
        w.u8(0x2C).u16(0).u16(0).u16(2).u16(2).u8(0);
        if (damagedLast && i == 2)
            w.u8(2).u8(1).u8(0x3C).u8(0); // clear, then 7
        else
            w.u8(2).u8(2).u8(0x4C).u8(0x01).u8(0); // clear, index 1, end
    }
    w.u8(0x3B);
    return w.data;
}

// Three 1 × 1 RGB layers; the last one's green channel holds no sample
// (input that ended early, 105) when asked. The merged image behind them is
// raw or PackBits, its layers in the layer info or in a tagged block.
Bytes threeLayerPsd(bool damagedLast, int mergedCompression = 0, LayerPlace place = LayerPlace::Info)
{
    std::vector<LayerSpec> layers;
    for (int i = 0; i < 3; ++i) {
        const auto v = std::uint8_t(40 * (i + 1));
        layers.push_back(LayerSpec(0, 0, 1, 1, {{0, {v}}, {1, {v}}, {2, {v}}}));
    }
    if (damagedLast)
        layers[2].channels[1].second.clear();
    PsdSpec s(PsdRGB, 8, 1, 1, {{0}, {0}, {0}}, mergedCompression);
    s.layerSection = layerSection(layers, place);
    return makePsd(s);
}

Bytes withoutLast(Bytes file, std::size_t count)
{
    file.resize(file.size() - count);
    return file;
}

void pngChunk(Writer& w, const char* type, const Bytes& data)
{
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (!data.empty())
        crc = crc32(crc, data.data(), uInt(data.size()));
    w.u32(std::uint32_t(data.size())).text(type).bytes(data).u32(std::uint32_t(crc));
}

// Three 1 × 1 grey frames behind an empty critical chunk that the still-PNG
// decoder refuses, as the program meets such a file; the last frame's data is
// no zlib stream (a frame skipped with a warning) when asked.
Bytes threeFrameApng(bool damagedLast)
{
    Writer w;
    w.bigEndian = true;
    w.u8(0x89).text("PNG").u8(0x0D).u8(0x0A).u8(0x1A).u8(0x0A);
    pngChunk(w, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0});
    pngChunk(w, "acTL", {0, 0, 0, 3, 0, 0, 0, 0});
    pngChunk(w, "VOID", {});
    std::uint8_t sequence = 0;
    for (int i = 0; i < 3; ++i) {
        pngChunk(w, "fcTL", {0, 0, 0, sequence++, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0});
        const Bytes row = {0, std::uint8_t(40 * (i + 1))};
        Bytes data(compressBound(uLong(row.size())));
        uLongf size = uLongf(data.size());
        compress(data.data(), &size, row.data(), uLong(row.size()));
        data.resize(size);
        if (damagedLast && i == 2)
            data = {0x78, 0x9C, 0xFF};
        if (i == 0) {
            pngChunk(w, "IDAT", data);
        } else {
            data.insert(data.begin(), {0, 0, 0, sequence++});
            pngChunk(w, "fdAT", data);
        }
    }
    pngChunk(w, "IEND", {});
    return w.data;
}

struct MemoryFile {
    const Bytes* data;
    std::uint32_t pos = 0;
};

bool readMemory(void* h, void* buffer, std::uint32_t size, std::uint32_t* count)
{
    auto* f = static_cast<MemoryFile*>(h);
    const std::uint32_t n = std::min<std::uint32_t>(size, std::uint32_t(f->data->size()) - f->pos);
    std::memcpy(buffer, f->data->data() + f->pos, n);
    f->pos += n;
    *count = n;
    return true;
}

bool setMemoryPos(void* h, std::uint32_t position)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (position > f->data->size())
        return false;
    f->pos = position;
    return true;
}

// What the decoder held each time the callback was called.
struct Watch {
    QDIDECODER decoder = nullptr;
    int stopAt = -1;
    std::vector<std::uint32_t> held;   // layers made so far
    std::vector<bool> earlierLetGo;    // every earlier layer without its image
};

std::int32_t watch(QDILAYER* rec, std::int32_t index)
{
    auto* w = static_cast<Watch*>(rec->user);
    w->held.push_back(qdimgdecoder::ilGetSize(w->decoder));
    bool letGo = true;
    for (std::int32_t i = 0; i < index; ++i)
        letGo = letGo && qdimgdecoder::ilGetBI(w->decoder, std::uint32_t(i)) == nullptr;
    w->earlierLetGo.push_back(letGo);
    return index == w->stopAt ? 109 : 0;
}

TEST(LayerHandOver, EachLayerGoesToTheCallbackOnceDecodedAndDecodingEndsWithTheDelivery)
{
    const struct {
        const char* what;
        Bytes file;
        int stopAt;
        int code;
        std::vector<std::uint32_t> held; // at each call
        bool skipLogged;                 // a frame that could not be decoded was skipped
    } cases[] = {
        {"GIF", threeFrameGif(false), -1, 0, {1, 2, 3}, false},
        {"PSD", threeLayerPsd(false), -1, 0, {1, 2, 3}, false},
        {"APNG", threeFrameApng(false), -1, 0, {1, 2, 3}, false},
        {"GIF ended at the second frame: the damaged third is never read", threeFrameGif(true), 1, 0, {1, 2}, false},
        {"PSD ended at the second layer: the damaged third is never read", threeLayerPsd(true), 1, 0, {1, 2}, false},
        {"APNG ended at the second frame: the damaged third is never decoded", threeFrameApng(true), 1, 0, {1, 2},
         false},
        {"GIF whose third frame is damaged", threeFrameGif(true), -1, 103, {1, 2}, false},
        {"PSD whose third layer is damaged", threeLayerPsd(true), -1, 105, {1, 2}, false},
        {"APNG whose third frame is damaged: delivered as created", threeFrameApng(true), -1, 0, {1, 2, 3}, true},
    };
    for (const auto& c : cases) {
        LogWatch log;
        MemoryFile file{&c.file};
        Watch w;
        w.decoder = qdiCreateDecoder();
        w.stopAt = c.stopAt;
        qdiSetDecoderLayerCallback(w.decoder, watch, &w);
        ASSERT_EQ(qdiDecoderInitialize(w.decoder, &file, std::uint32_t(c.file.size()), readMemory, setMemoryPos,
                                       nullptr, nullptr),
                  0)
            << c.what;
        EXPECT_EQ(qdiDecoderExecute(w.decoder), c.code) << c.what;
        EXPECT_EQ(w.held, c.held) << c.what;
        EXPECT_EQ(w.earlierLetGo, std::vector<bool>(c.held.size(), true)) << c.what;
        EXPECT_EQ(!log.lines.empty(), c.skipLogged) << c.what;
        qdiCloseDecoder(w.decoder);
    }
}

TEST(LayerHandOver, TheLoaderReadsNoLayerAfterTheOneItRefuses)
{
    const std::string dir = makeTempDir();
    const struct {
        const char* name;
        Bytes file;
        std::uint32_t first; // its pixel, 0xRRGGBBAA
    } cases[] = {
        {"third.gif", threeFrameGif(true), 0xFA140AFFu},
        {"third.psd", threeLayerPsd(true), 0x282828FFu},
        {"third.png", threeFrameApng(true), 0x282828FFu},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        writeFile(path, c.file);
        std::int32_t code = -1;
        LogWatch log; // the damaged third frame would be logged as skipped
        const std::unique_ptr<TBitmap> bitmap(QDILoadImage(UnicodeString(path), code));
        EXPECT_EQ(log.lines, std::vector<std::string>{}) << c.name;
        ASSERT_TRUE(bitmap) << c.name << ": code " << code;
        EXPECT_EQ(code, 0) << c.name;
        TBitmapData data;
        ASSERT_TRUE(bitmap->Map(TMapAccess::Read, data)) << c.name;
        const auto* p = static_cast<const std::uint8_t*>(data.GetScanline(0));
        const bool bgra = data.PixelFormat == TPixelFormat::BGRA;
        const std::uint32_t r = bgra ? p[2] : p[0], b = bgra ? p[0] : p[2];
        bitmap->Unmap(data);
        EXPECT_EQ(r << 24 | std::uint32_t(p[1]) << 16 | b << 8 | p[3], c.first) << c.name;
    }
    run({"/bin/rm", "-rf", dir});
}

// The merged image lies behind the layers in the file: when it ends early,
// the file is refused before any layer is handed over, whether the callback
// would keep every layer or only the first, as the loader does.
TEST(LayerHandOver, APsdWhoseMergedImageEndsEarlyIsRefusedBeforeAnyLayerIsHandedOver)
{
    const struct {
        const char* what;
        Bytes file;
        int code;
        std::vector<std::uint32_t> held; // at each call, when every layer is kept
    } cases[] = {
        {"whole, raw", threeLayerPsd(false), 0, {1, 2, 3}},
        {"whole, PackBits", threeLayerPsd(false, 1), 0, {1, 2, 3}},
        {"raw, its last sample missing", withoutLast(threeLayerPsd(false), 1), 105, {}},
        {"raw, its planes missing", withoutLast(threeLayerPsd(false), 3), 105, {}},
        // Each PackBits row of one pixel takes two bytes, after a table of three rows.
        {"PackBits, its last row cut", withoutLast(threeLayerPsd(false, 1), 1), 105, {}},
        {"PackBits, its rows missing", withoutLast(threeLayerPsd(false, 1), 6), 105, {}},
        {"PackBits, its row table cut", withoutLast(threeLayerPsd(false, 1), 7), 105, {}},
        {"layers in a tagged block, raw, its last sample missing",
         withoutLast(threeLayerPsd(false, 0, LayerPlace::Lr16Block), 1), 105, {}},
    };
    for (const auto& c : cases) {
        for (const int stopAt : {-1, 0}) {
            MemoryFile file{&c.file};
            Watch w;
            w.decoder = qdiCreateDecoder();
            w.stopAt = stopAt;
            qdiSetDecoderLayerCallback(w.decoder, watch, &w);
            ASSERT_EQ(qdiDecoderInitialize(w.decoder, &file, std::uint32_t(c.file.size()), readMemory, setMemoryPos,
                                           nullptr, nullptr),
                      0)
                << c.what;
            EXPECT_EQ(qdiDecoderExecute(w.decoder), c.code) << c.what << ", stop at " << stopAt;
            // The loader keeps the first layer and ends the delivery there.
            const std::size_t calls = stopAt < 0 ? c.held.size() : std::min<std::size_t>(c.held.size(), 1);
            EXPECT_EQ(w.held, std::vector<std::uint32_t>(c.held.begin(), c.held.begin() + std::ptrdiff_t(calls)))
                << c.what << ", stop at " << stopAt;
            qdiCloseDecoder(w.decoder);
        }
    }

    const std::string dir = makeTempDir();
    for (const auto& c : cases) {
        const std::string path = dir + "/cut.psd";
        writeFile(path, c.file);
        std::int32_t code = -1;
        const std::unique_ptr<TBitmap> bitmap(QDILoadImage(UnicodeString(path), code));
        EXPECT_EQ(bitmap != nullptr, c.code == 0) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
    run({"/bin/rm", "-rf", dir});
}

} // namespace
