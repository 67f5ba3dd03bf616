// Offscreen capture and the framebuffer pool.

#include "GLTestSupport.h"

#include "app/foundation/MoFile.h"
#include "app/gl/MoOffscreenCapture.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Draws small scenes through MoOffscreenCapture and checks what comes back as pixels, as a bitmap
// and as a PNG file. A capture goes through Create, Begin, drawing and End inside one inPass call,
// and its pixels are examined after the pass has returned. Bytes are RGBA with the picture's top
// row first, while the model's y grows upwards from a centred origin, so a scene of 320 by 240
// spans -160 to 160 and -120 to 120. The last test turns to the framebuffer pool, which hands out
// indices and holds a capture handler per index.
class CaptureTest : public GLViewFixture {};

// Fills an axis-aligned rectangle in model coordinates. Texturing is switched off first, since a
// bound texture would modulate the colour, and it stays off afterwards. The blend function is left
// to the caller: with an alpha below 1 the result depends on what was set before.
void fill(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    glDisable(GL_TEXTURE_2D);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

TEST_F(CaptureTest, RedSceneReadsBackAllRedTopRowFirst) {
    MoOffscreenCapture capture;
    inPass([&] {
        capture.Create(0, 0, 320, 240, 0, 0);
        capture.Begin();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        fill(-160, -120, 160, 120, 1, 0, 0, 1);
        fill(-160, 119, 160, 120, 0, 0, 1, 1);   // model y grows up: this is the picture's top row
        capture.End();
    });
    ASSERT_EQ(capture.getBufferWidth(), 320);
    ASSERT_EQ(capture.getBufferHeight(), 240);
    const std::uint8_t* p = capture.getPixels();
    ASSERT_NE(p, nullptr);
    // Row 0 is left out because the blue strip covers it. Mismatches are counted rather than
    // asserted one by one, so a broken picture gives one failure instead of 76,480.
    int notRed = 0;
    for (int y = 1; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t* q = p + (y * 320 + x) * 4;
            notRed += !(q[0] == 255 && q[1] == 0 && q[2] == 0 && q[3] == 255);
        }
    EXPECT_EQ(notRed, 0);
    EXPECT_EQ(p[2], 255);   // row 0 is the blue row
    TBitmap* bitmap = capture.toBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Pixel(5, 100), TAlphaColors::Red);
    EXPECT_EQ(bitmap->Pixel(5, 0), TAlphaColors::Blue);
}

// A frame left in the buffers reads back in bands as End reads it whole.
TEST_F(CaptureTest, FrameLeftInTheBuffersReadsBackInBandsAsEndReadsIt) {
    // Shared by both captures so that their frames come from identical calls and can be compared
    // byte for byte.
    const auto draw = [](MoOffscreenCapture& capture) {
        capture.Create(0, 0, 64, 48, 0, 0);
        capture.Begin();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        fill(-32, -24, 32, 24, 1, 0, 0, 1);
        fill(-32, 20, 0, 24, 0, 0, 1, 0.5f);   // the top four rows, half of each
        capture.End();
    };
    MoOffscreenCapture whole, banded;
    // Has to be set before End runs, as End is where the read-back would happen. The frame then
    // stays in the buffers, getPixels stays null and hasFrame tells that readRows has something to
    // read.
    banded.readBackOnEnd = false;
    EXPECT_FALSE(banded.hasFrame());
    // The filler differs from what the scene produces, so a row that readRows misses fails the
    // comparison below.
    std::vector<std::uint8_t> bands(64 * 48 * 4, 0xEE);
    inPass([&] {
        draw(whole);
        draw(banded);
        // 48 is no multiple of 5, which makes the last band a short one: first runs 0, 5, ... 45,
        // and at 45 min(5, 3) asks for 3 rows. Row 5 lands at byte 5 * 64 * 4 = 1280.
        for (int first = 0; first < 48; first += 5)
            banded.readRows(first, std::min(5, 48 - first), &bands[std::size_t(first) * 64 * 4]);
    });
    ASSERT_NE(whole.getPixels(), nullptr);
    EXPECT_EQ(banded.getPixels(), nullptr);
    EXPECT_TRUE(banded.hasFrame());
    EXPECT_EQ(bands, std::vector<std::uint8_t>(whole.getPixels(), whole.getPixels() + bands.size()));
    // Guards the comparison above: in a picture of identical rows, bands in the wrong order would
    // still compare equal.
    EXPECT_NE(bands[0], bands[(std::size_t(10) * 64) * 4]);   // the top rows differ from the rest
    inPass([&] { banded.ReleaseBuffers(); });
    EXPECT_FALSE(banded.hasFrame());
}

TEST_F(CaptureTest, BufferSizeDefaultsToTheSceneExtent) {
    // A buffer size of 0 by 0 takes the scene's extent; a size that is given wins over it.
    struct Case {
        int bw, bh, expectW, expectH;
    } cases[] = {{0, 0, 320, 240}, {640, 480, 640, 480}};
    for (const Case& c : cases) {
        MoOffscreenCapture capture;
        inPass([&] {
            capture.Create(0, 0, 320, 240, c.bw, c.bh);
            capture.Begin();
            fill(-160, -120, 160, 120, 0, 1, 0, 1);
            capture.End();
        });
        EXPECT_EQ(capture.getBufferWidth(), c.expectW);
        EXPECT_EQ(capture.getBufferHeight(), c.expectH);
        // The scene fills the larger buffer as well.
        const std::uint8_t* last = capture.getPixels() + (std::size_t(c.expectW) * c.expectH - 1) * 4;
        // The last pixel is the bottom right corner. For 320 by 240 it starts at byte (76800 - 1)
        // * 4 = 307196, and the byte after that is its green.
        EXPECT_EQ(last[1], 255);
    }
}

TEST_F(CaptureTest, AlphaIsOpaqueUnlessTheBackgroundIsTransparent) {
    for (bool transparent : {false, true}) {
        MoOffscreenCapture capture;
        capture.transparentBackground = transparent;
        inPass([&] {
            capture.Create(0, 0, 16, 16, 0, 0);
            capture.Begin();
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Half-transparent white over the whole 16 by 16 scene, so the pixel probed at (8, 8)
            // lies under it. Its alpha must come out below 255 over a transparent background and
            // exactly 255 over an opaque one.
            fill(-8, -8, 8, 8, 1, 1, 1, 0.5f);
            capture.End();
        });
        TBitmap* bitmap = capture.toBitmap();
        ASSERT_NE(bitmap, nullptr);
        const std::uint8_t alpha = TAlphaColorRec(bitmap->Pixel(8, 8)).A();
        if (transparent)
            EXPECT_LT(alpha, 255);
        else
            EXPECT_EQ(alpha, 255);
    }
}

TEST_F(CaptureTest, SaveToFileWritesBelowTheDataFolderAndRefusesAnIncompleteBuffer) {
    MoOffscreenCapture good, empty;
    inPass([&] {
        good.Create(0, 0, 8, 8, 0, 0);
        good.Begin();
        good.End();
        // An extent of 0 with a buffer size of 0 leaves nothing to size the framebuffer by, so
        // this capture stays incomplete.
        empty.Create(0, 0, 0, 0, 0, 0);
    });
    const std::string folder = getProductDataFolder(false).ToUtf8() + "/captures";
    // Has to exist before the save: SaveToFile reports false for a folder that is not there, as
    // the missing-folder case shows with the same complete capture.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(good.SaveToFile("captures/", "capture.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/capture.png"));
    EXPECT_FALSE(good.SaveToFile("missing-folder/", "capture.png"));
    EXPECT_FALSE(empty.isComplete());
    EXPECT_FALSE(empty.SaveToFile("captures/", "empty.png"));
    // One message in total, although the incomplete capture has been created, queried and asked to
    // save by now.
    EXPECT_EQ(log.count("Offscreen framebuffer is incomplete"), 1);
    inPass([&] {
        good.ReleaseBuffers();
        empty.ReleaseBuffers();
    });
}

// Deep read-back pixels (colour times alpha, 16 bits) as a file holds
// them: the empty ground (an alpha that rounds to 0) zeros, in a run of
// eight and alone, the faintest alpha beside it divided out; opaque,
// nothing cleared. Converted in place, as the render jobs do.
TEST(CaptureFilePixels, DeepPixelsBecomeStraightColourAndTheEmptyGroundZeros) {
    // A 16-bit alpha becomes 8 bits by dividing by 257 and rounding: 128 gives 0.498 and so 0, 129
    // gives 0.502 and so 1. Pixels 0 to 7 are the run of eight that round to 0, some with colour
    // left in them; pixel 10, with alpha 129, is the faint one standing among empty neighbours.
    const std::vector<std::uint16_t> deep = {
        9, 9, 9, 127,           0, 0, 0, 0,          300, 0, 0, 1,      0, 0, 0, 0,
        0, 0, 0, 0,             0, 0, 0, 0,          0, 0, 0, 0,        1, 2, 3, 64,
        100, 0, 0, 0,           50, 50, 50, 128,     129, 64, 0, 129,   7, 7, 7, 0,
        0, 0, 0, 0,             0, 0, 0, 127,        9, 0, 0, 1,        0, 0, 0, 0,
        65535, 32768, 0, 65535, 16448, 0, 32896, 32896, 5, 5, 5, 0,
    };
    // Colour is divided by alpha before it is scaled: for pixel 10, 129 / 129 gives 255 and 64 /
    // 129 * 255 = 126.5 gives 127. In the last row 16448 / 32896 is one half, hence 128 with alpha
    // 128.
    const std::vector<std::uint8_t> want = {
        0, 0, 0, 0,     0, 0, 0, 0,     0, 0, 0, 0,       0, 0, 0, 0,
        0, 0, 0, 0,     0, 0, 0, 0,     0, 0, 0, 0,       0, 0, 0, 0,
        0, 0, 0, 0,     0, 0, 0, 0,     255, 127, 0, 1,   0, 0, 0, 0,
        0, 0, 0, 0,     0, 0, 0, 0,     0, 0, 0, 0,       0, 0, 0, 0,
        255, 128, 0, 255, 128, 0, 255, 128, 0, 0, 0, 0,
    };
    std::vector<std::uint16_t> buffer = deep;
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
    // Source and destination may be the same memory because a pixel shrinks from 8 bytes to 4:
    // pixel i is written at 4 * i and read at 8 * i, so going forwards the writing never reaches a
    // pixel still to be read.
    MoOffscreenCapture::filePixels(bytes, true, false, deep.size() / 4, bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + want.size()), want);
    // Alpha 0 would be empty ground in the transparent case; with the third argument true the red
    // survives and alpha is written as 255.
    const std::vector<std::uint16_t> opaque = {65535, 0, 0, 0};
    std::vector<std::uint8_t> got(4);
    MoOffscreenCapture::filePixels(reinterpret_cast<const std::uint8_t*>(opaque.data()), true, true, 1, got.data());
    EXPECT_EQ(got, (std::vector<std::uint8_t>{255, 0, 0, 255}));
}

// The file holds what the capture's bitmap holds: RGBA with straight alpha
// over a transparent background, RGB over an opaque one.
TEST_F(CaptureTest, SaveToFileWritesThePixelsOfTheCapture) {
    const std::string folder = getProductDataFolder(false).ToUtf8() + "/captures";
    std::filesystem::create_directories(folder);
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        MoOffscreenCapture capture;
        capture.transparentBackground = transparent;
        capture.backgroundColor = MoRgba<float>(0.2f, 0.4f, 0.6f, 1);
        inPass([&] {
            // The fills span 32 units, so a width of 33 leaves some background uncovered. An RGB
            // row is then 99 bytes, not a multiple of four, which would expose a mistake in row
            // padding.
            capture.Create(0, 0, 33, 16, 0, 0);
            capture.Begin();
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            fill(-16, -8, 0, 8, 1, 0, 0, 1);
            fill(0, -8, 16, 8, 1, 1, 1, 0.5f);
            capture.End();
        });
        const std::string name = transparent ? "transparent.png" : "opaque.png";
        ASSERT_TRUE(capture.SaveToFile("captures/", UnicodeString(name)));
        const TBitmap* held = capture.getBitmap();
        ASSERT_NE(held, nullptr);
        TBitmap read;
        MoBitmapFiles::LoadFromFile(read, UnicodeString(folder + "/" + name));
        ASSERT_EQ(read.Width(), 33);
        ASSERT_EQ(read.Height(), 16);
        int off = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 33; ++x) off += read.Pixel(x, y) != held->Pixel(x, y);
        EXPECT_EQ(off, 0);
        std::ifstream file(folder + "/" + name, std::ios::binary);
        char header[26] = {};
        file.read(header, sizeof header);
        // A PNG starts with an 8-byte signature, then the chunk's length and type (8 bytes), width
        // and height (8) and bit depth (1), which puts the colour type at offset 25. Type 6 is
        // RGBA, type 2 is RGB.
        EXPECT_EQ(header[25], transparent ? 6 : 2);   // the IHDR colour type
        inPass([&] { capture.ReleaseBuffers(); });
    }
}

TEST_F(CaptureTest, PoolReusesTheLowestFreeIndex) {
    MoOpenGLOffscreenMng* pool = MoOpenGLOffscreenMng::GetSelf();
    inPass([&] {
        // Counts on the pool being empty when the test starts, since the first index must be 0.
        EXPECT_EQ(pool->Create(), 0);
        EXPECT_EQ(pool->Create(), 1);
        EXPECT_EQ(pool->Create(), 2);
        pool->DeleteFrameBuffer(1);
        // Indices outside the pool are ignored: neither call disturbs the slots, so the next
        // Create still gets the freed index 1 and the pool stays at three entries.
        pool->DeleteFrameBuffer(-1);
        pool->DeleteFrameBuffer(99);
        EXPECT_EQ(pool->Create(), 1);
        EXPECT_EQ(pool->poolSize(), 3u);
        pool->Destroy();
    });
    int which = 0;
    // Handlers are kept apart from framebuffers: index 4 was never created here, yet it takes one.
    // Setting it again leaves the second handler in effect.
    pool->SetCaptureEvent(4, [&](const std::uint8_t*, int, int) { which = 1; });
    pool->SetCaptureEvent(4, [&](const std::uint8_t*, int, int) { which = 2; });
    (*pool->captureEvent(4))(nullptr, 0, 0);
    EXPECT_EQ(which, 2);
}

}  // namespace
