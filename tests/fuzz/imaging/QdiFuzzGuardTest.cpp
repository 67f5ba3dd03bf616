// The decoder target's guards: the screen that later frames grow, the
// texture data that a PKM header claims, and the budget of the layers
// delivered.
#include "fuzz/imaging/QdiFuzzGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds small GIF and PKM files byte by byte and compares the sizes the guards read from them
// with sizes worked out by hand. The GIF helpers append to one buffer, so they are called in file
// order: header, frames and extensions, trailer. The last test spends a layer budget in a loop and
// counts the layers converted and delivered.
void put16(Bytes& out, int value)
{
    // GIF stores the low byte first; the PKM builder further down writes the high byte first.
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t(value >> 8));
}

// A GIF87a of a 1 × 1 screen with a two-colour global table.
Bytes header()
{
    Bytes out{'G', 'I', 'F', '8', '7', 'a'};
    put16(out, 1);
    put16(out, 1);
    // 0x80 announces a global table of two colours; two zero bytes follow, then black and white.
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    return out;
}

// An image descriptor with optional local table and a short LZW stream.
void frame(Bytes& out, int left, int top, int width, int height, bool localTable = false)
{
    out.push_back(0x2C);
    put16(out, left);
    put16(out, top);
    put16(out, width);
    put16(out, height);
    // 0x81 announces a local table of four colours, which is the 12 bytes added next.
    out.push_back(localTable ? 0x81 : 0x00);
    if (localTable)
        out.insert(out.end(), 12, 0x2C); // bytes that look like descriptors
    // Code size 2, a block of two data bytes, and the zero that ends the blocks.
    out.insert(out.end(), {0x02, 0x02, 0x44, 0x01, 0x00});
}

void extension(Bytes& out)
{
    // The four data bytes equal the 0x2C that starts a frame, so a scan that does not skip blocks
    // by their length would find false frames here.
    out.insert(out.end(), {0x21, 0xF9, 0x04, 0x2C, 0x2C, 0x2C, 0x2C, 0x00});
}

TEST(QdiFuzzGuard, TheGifCanvasIsTheScreenGrownByEveryFrame)
{
    struct Case {
        const char* what;
        Bytes gif;
        std::int64_t width, height;
    };
    Bytes grownLate = header();
    frame(grownLate, 0, 0, 1, 1);
    extension(grownLate);
    // The right edge is 8000 + 239 = 8239; the next frame's bottom edge is 7900 + 75 = 7975.
    frame(grownLate, 8000, 0, 239, 1, true);
    frame(grownLate, 0, 7900, 1, 75);
    grownLate.push_back(0x3B);
    Bytes afterTrailer = header();
    frame(afterTrailer, 0, 0, 1, 1);
    afterTrailer.push_back(0x3B);
    frame(afterTrailer, 0, 0, 9000, 9000);
    Bytes truncated = header();
    frame(truncated, 0, 0, 300, 200);
    // Cuts into the LZW data and leaves the descriptor whole, so the size can still be read.
    truncated.resize(truncated.size() - 3);
    const Case cases[] = {
        {"later descriptors widen and heighten the screen", grownLate, 8239, 7975},
        {"nothing after the trailer counts", afterTrailer, 1, 1},
        {"a frame cut short still counts", truncated, 300, 200},
        {"too short for a header", Bytes{'G', 'I', 'F'}, 0, 0},
    };
    for (const Case& c : cases) {
        const QdiFuzzCanvas canvas = qdiFuzzGifCanvas(c.gif.data(), c.gif.size());
        EXPECT_EQ(canvas.width, c.width) << c.what;
        EXPECT_EQ(canvas.height, c.height) << c.what;
    }
}

TEST(QdiFuzzGuard, ThePkmDataIsWhatItsHeaderClaims)
{
    auto pkm = [](const char* version, int type, int width, int height, std::size_t data) {
        Bytes out{'P', 'K', 'M', ' ', std::uint8_t(version[0]), std::uint8_t(version[1])};
        // Both pairs of sides are written alike, without rounding. For 5 x 1 the guard must round
        // up itself: two blocks of 8 bytes make 16.
        for (const int v : {type, width, height, width, height}) {
            out.push_back(std::uint8_t(v >> 8));
            out.push_back(std::uint8_t(v & 0xFF));
        }
        // The data may be shorter than the claim: the first case has 16 + 9 = 25 bytes.
        out.resize(out.size() + data);
        return out;
    };
    const struct {
        const char* what;
        Bytes file;
        std::uint64_t claimed;
    } cases[] = {
        {"25 bytes claiming 3600 x 3584 of ETC2", pkm("20", 1, 3600, 3584, 9), 900u * 896u * 8u},
        {"a whole 8 x 8 ETC1 file", pkm("10", 0, 8, 8, 32), 32},
        {"RGBA blocks take 16 bytes", pkm("20", 3, 8, 4, 32), 32},
        {"sides round up to blocks", pkm("20", 1, 5, 1, 0), 16},
        {"another format", Bytes(32, 'P'), 0},
        {"too short for a header", Bytes{'P', 'K', 'M', ' '}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qdiFuzzPkmDataBytes(c.file.data(), c.file.size()), c.claimed) << c.what;
}

TEST(QdiFuzzGuard, TheDeliveryOfLargeLayersEndsAtFourLargestImages)
{
    constexpr std::uint64_t kLargest = 4096u * 4096u;
    struct Taken {
        int converted = 0;
        int delivered = 0;
    };
    // Layers of the pixels (0: a layer without a picture) until the budget is spent.
    auto deliver = [](std::uint64_t canvas, std::uint64_t pixels, int layers) {
        QdiFuzzLayerBudget budget(kLargest, canvas);
        Taken taken;
        while (taken.delivered < layers) {
            taken.converted += budget.take(pixels);
            // Counted before the budget is asked, so the layer that spends it is included.
            ++taken.delivered;
            if (budget.spent())
                break;
        }
        return taken;
    };
    // The budget lasts for four largest images. A 1024 x 1024 layer is a sixteenth of one, so 64
    // fit and the run of 300 stops there. A layer without pixels is charged by its canvas, hence 4
    // in the second case.
    const struct {
        const char* what;
        std::uint64_t canvas, pixels;
        int layers;
        int converted, delivered;
    } cases[] = {
        {"64 frames of 4096 x 4096", kLargest, kLargest, 64, 0, 4},
        {"64 frames that fail to decode on a canvas of 4096 x 4096", kLargest, 0, 64, 0, 4},
        {"64 frames of 1024 x 1024", 1024 * 1024, 1024 * 1024, 64, 4, 64},
        {"300 frames of 1024 x 1024", 1024 * 1024, 1024 * 1024, 300, 4, 64},
        {"layers of 2048 x 2048", 2048 * 2048, 2048 * 2048, 10, 1, 10},
    };
    for (const auto& c : cases) {
        const Taken taken = deliver(c.canvas, c.pixels, c.layers);
        EXPECT_EQ(taken.converted, c.converted) << c.what;
        EXPECT_EQ(taken.delivered, c.delivered) << c.what;
    }
}

} // namespace
