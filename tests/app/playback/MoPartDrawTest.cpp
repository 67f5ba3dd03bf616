// Part drawing read back through the offscreen capture: flips, masks, the
// eight blend modes and the premultiplied-alpha factors.

#include "app/gl/MoGLTexture.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "tests/app/gl/GLTestSupport.h"
#include "tests/app/playback/MoCurrentProjectScope.h"

#include <GL/glew.h>

#include <functional>

namespace {

// A cell map image with a bitmap of its own, as if decoded.
class TestImage : public MoCellMapTexture {
public:
    TestImage(int w, int h, const std::function<TAlphaColor(int, int)>& color) : owned(w, h) {
        TBitmapData data;
        // The pixels may be written only between Map and Unmap, and the texture is requested after
        // that, once bitmap and path are set.
        owned.Map(TMapAccess::Write, data);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) data.SetPixel(x, y, color(x, y));
        owned.Unmap(data);
        bitmap = &owned;
        path = u"images/test.png";
        busy.store(true);
        texture = MoGLTextureManager::instance()->getBgImageTexture(this);
    }
    ~TestImage() override {
        // The manager drops its link to this image before the texture is given back. The bitmap
        // pointer is cleared because owned is destroyed before the base class, which would
        // otherwise be left with a dangling pointer.
        MoGLTextureManager::instance()->forgetImage(this);
        MoGLTextureManager::instance()->releaseTexture(texture);
        texture = nullptr;
        bitmap = nullptr;
    }
    // The bitmap is a member of this object, so there is nothing to free here.
    void release() override {}
    TBitmap owned;
};

// One cell over the whole image, drawn nearest.
struct Sprite {
    Sprite(int w, int h, const std::function<TAlphaColor(int, int)>& color) : image(w, h, color) {
        map.texture = &image;
        map.pixelSize = MoIntPoint{w, h};
        // The map's own filter applies only with this flag. Nearest filtering keeps a hard edge
        // between two texels when they are enlarged, so a sample taken beside the edge has a pure
        // colour.
        map.overrideTexSettings = true;
        map.filterMode = MoTexFilterMode::nearest;
        cell.cellMap = &map;
        cell.pos = MoIntPoint{0, 0};
        cell.size = MoIntPoint{w, h};
        // Comes after the map, position and size are set, as the texture coordinates depend on
        // them.
        cell.updateUV();
    }
    TestImage image;
    MoCellMap map;
    MoCell cell;
};

// A state of a free part showing the sprite's cell, size w x h model units,
// scaled by s about its centre.
struct DrawnPart {
    DrawnPart(Sprite& sprite, MoPartType type, float s) : state(&part) {
        part.type = type;
        state.cell.setCell(&sprite.cell);
        state.size = MoVector2(static_cast<float>(sprite.cell.size.x), static_cast<float>(sprite.cell.size.y));
        // No animation is decoded in these tests, so the values a frame would supply are filled in
        // by hand: mask flag, white opaque vertex colours, vertices and matrices.
        state.isMask = type == MoPartType::mask;
        for (auto& c : state.vertexColors) c[0] = c[1] = c[2] = c[3] = 1.0f;
        state.updateVertices();
        // Sets the size on screen: a 2 x 1 sprite at scale 10 covers 20 x 10 pixels, exactly the
        // capture the flip and mask tests use.
        state.drawMatrix.setScale(s, s, 1);
        state.worldMatrix = state.drawMatrix;
    }
    MoPart part;
    MoPartState state;
};

TAlphaColor rgba(int r, int g, int b, int a) { return TAlphaColorRec::Make(r, g, b, a); }

class MoPartDrawTest : public GLViewFixture {
protected:
    // The sprites are locals of the test body, so their textures are already released here. The
    // empty pass must run while the manager and the GL context still exist, hence before destroy
    // and the base TearDown.
    void TearDown() override {
        inPass([] {});   // deletes the released textures
        MoGLTextureManager::destroy();
        GLViewFixture::TearDown();
    }

    // Draws the parts into a w x h capture over the background; RGBA rows,
    // top row first.
    std::vector<std::uint8_t> render(int w, int h, const std::function<void()>& draw,
                                     MoRgba<float> background = MoRgba<float>(0, 0, 0, 1)) {
        inPass([] {});   // uploads the textures
        // Lives outside the pass because its pixels are read after the pass has ended.
        MoOffscreenCapture capture;
        capture.backgroundColor = background;
        inPass([&] {
            capture.Create(0, 0, w, h, 0, 0);
            capture.Begin();
            draw();
            capture.End();
        });
        const std::uint8_t* p = capture.getPixels();
        // The pixels belong to the capture, which ends with this function, so they are copied. A
        // failed capture gives an empty vector, which callers test before indexing.
        return p ? std::vector<std::uint8_t>(p, p + std::size_t(w) * h * 4) : std::vector<std::uint8_t>();
    }
    static std::array<int, 3> at(const std::vector<std::uint8_t>& pixels, int w, int x, int y) {
        // Four bytes per pixel: in a 20 wide image, (15, 5) starts at byte (5 * 20 + 15) * 4 =
        // 460. Alpha is left out of the result.
        const std::uint8_t* q = &pixels[(std::size_t(y) * w + x) * 4];
        return {q[0], q[1], q[2]};
    }
};

using Rgb = std::array<int, 3>;

void expectNear(const Rgb& got, const Rgb& want, const std::string& what) {
    // A tolerance of 2 out of 255 allows for rounding in the blending hardware.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2) << what << " channel " << c;
}

TEST_F(MoPartDrawTest, FlipsSwapTheTexelsLeftAndRight) {
    Sprite sprite(2, 1, [](int x, int) { return x == 0 ? rgba(255, 0, 0, 255) : rgba(0, 255, 0, 255); });
    struct Case {
        bool flipH, imageFlipH;
        Rgb left;
    } cases[] = {{false, false, {255, 0, 0}}, {true, false, {0, 255, 0}}, {false, true, {0, 255, 0}},
                 {true, true, {255, 0, 0}}};
    // The two flips cancel each other, so the left pixel turns green only when exactly one of them
    // is set.
    for (const Case& c : cases) {
        DrawnPart part(sprite, MoPartType::normal, 10);
        part.state.flipH = c.flipH;
        part.state.imageFlipH = c.imageFlipH;
        const auto pixels = render(20, 10, [&] { part.state.draw(1, false, false); });
        ASSERT_FALSE(pixels.empty());
        // Swapping red and green gives the other half, because the texels are pure red and pure
        // green. Samples at x 4 and 15 lie well inside the halves 0..9 and 10..19.
        const Rgb right = {c.left[1], c.left[0], 0};
        const std::string what = std::string("flip ") + (c.flipH ? "H" : "-") + (c.imageFlipH ? " image H" : "");
        expectNear(at(pixels, 20, 4, 5), c.left, what + " left");
        expectNear(at(pixels, 20, 15, 5), right, what + " right");
    }
}

TEST_F(MoPartDrawTest, MaskedPartsAreClippedWhereTheMaskIsBelowThem) {
    // The mask is opaque on its left half only.
    Sprite mask(2, 1, [](int x, int) { return x == 0 ? rgba(255, 255, 255, 255) : rgba(0, 0, 0, 0); });
    Sprite blue(2, 1, [](int, int) { return rgba(0, 0, 255, 255); });
    Sprite red(2, 1, [](int, int) { return rgba(255, 0, 0, 255); });
    MoAnimeDecoder decoder;
    DrawnPart m(mask, MoPartType::mask, 10), under(blue, MoPartType::normal, 10), over(red, MoPartType::normal, 10);
    m.state.maskThreshold = 255;
    // All three parts share one decoder, as the parts of one animation would.
    for (DrawnPart* p : {&m, &under, &over}) p->state.decoder = &decoder;
    over.part.maskInfluence = true;

    struct Case {
        bool overDrawn;
        Rgb left, right;
    } cases[] = {{false, {0, 0, 0}, {0, 0, 255}}, {true, {255, 0, 0}, {255, 0, 0}}};
    for (const Case& c : cases) {
        const auto pixels = render(20, 10, [&] {
            // Each capture starts without a stencil test, so that nothing left over from an
            // earlier draw clips the mask pass.
            glDisable(GL_STENCIL_TEST);
            m.state.draw(1, false, true);      // the mask pass
            under.state.draw(1, false, true);  // not a mask: nothing in the mask pass
            under.state.draw(1, false, false);
            // Drawing the mask in the normal pass ends its effect: the red part drawn after it
            // covers both halves although its mask influence is on.
            m.state.draw(1, false, false);     // the mask at its place in the order
            if (c.overDrawn) over.state.draw(1, false, false);
        });
        ASSERT_FALSE(pixels.empty());
        expectNear(at(pixels, 20, 4, 5), c.left, c.overDrawn ? "over, left" : "under, left");
        expectNear(at(pixels, 20, 15, 5), c.right, c.overDrawn ? "over, right" : "under, right");
    }
    // Without mask influence the part ignores the mask.
    under.part.maskInfluence = false;
    // The mask pass still runs, but the blue part now shows on the left half as well.
    const auto pixels = render(20, 10, [&] {
        m.state.draw(1, false, true);
        under.state.draw(1, false, false);
    });
    expectNear(at(pixels, 20, 4, 5), {0, 0, 255}, "no influence");
}

TEST_F(MoPartDrawTest, BlendModesAgainstTheBackground) {
    // Source (0.8, 0.4, 0.2) at alpha 128/255 over (0.2, 0.6, 1.0).
    Sprite sprite(1, 1, [](int, int) { return rgba(204, 102, 51, 128); });
    // mix, add and sub weight the source by its alpha: add gives red 204 * 128/255 + 51 = 153.
    // mul, screen, exclusion and invert ignore it: mul gives 204 * 51 / 255 = 41. mulalpha adds
    // the background times one minus alpha to the product: 41 + 25 = 66. Results are clamped to
    // 0..255, as in blue 255 for add and red 0 for sub.
    struct Case {
        MoBlendType type;
        Rgb expected;
    } cases[] = {
        {MoBlendType::mix, {128, 127, 153}},      {MoBlendType::mul, {41, 61, 51}},
        {MoBlendType::add, {153, 204, 255}},      {MoBlendType::sub, {0, 102, 229}},
        {MoBlendType::mulalpha, {66, 137, 178}},  {MoBlendType::screen, {214, 194, 255}},
        {MoBlendType::exclusion, {173, 133, 204}}, {MoBlendType::invert, {163, 41, 0}},
    };
    for (const Case& c : cases) {
        DrawnPart part(sprite, MoPartType::normal, 8);
        part.part.alphaBlendType = c.type;
        const auto pixels =
            render(8, 8, [&] { part.state.draw(1, false, false); }, MoRgba<float>(0.2f, 0.6f, 1.0f, 1.0f));
        ASSERT_FALSE(pixels.empty());
        expectNear(at(pixels, 8, 4, 4), c.expected, "blend type " + std::to_string(static_cast<int>(c.type)));
    }
}

TEST_F(MoPartDrawTest, PremultipliedImagesOfOpaquePartsAddTheirColour) {
    // (0.8, 0.4, 0.2) at alpha 128/255, premultiplied, over (0.2, 0.6, 1.0).
    Sprite sprite(1, 1, [](int, int) { return rgba(102, 51, 25, 128); });
    MoCurrentProjectScope current;
    // Red for each case: 102 + 51 * 127/255 = 127; 102 * 128/255 + 25 = 76; and at part alpha 0.5
    // the source alpha is about 0.25, so 102 * 0.25 + 51 * 0.75 = 64.
    struct Case {
        bool pma;
        float alpha;
        Rgb expected;
    } cases[] = {
        {true, 1.0f, {127, 127, 152}},   // one, one minus source alpha
        {false, 1.0f, {76, 102, 140}},   // source alpha, one minus source alpha
        {true, 0.5f, {64, 127, 197}},    // a translucent part blends by its alpha
    };
    for (const Case& c : cases) {
        // Set anew for each case before drawing, since all cases share the one current project.
        current.project->settings_.blendImageAsPMA = c.pma;
        DrawnPart part(sprite, MoPartType::normal, 8);
        const auto pixels =
            render(8, 8, [&] { part.state.draw(c.alpha, false, false); }, MoRgba<float>(0.2f, 0.6f, 1.0f, 1.0f));
        ASSERT_FALSE(pixels.empty());
        expectNear(at(pixels, 8, 4, 4), c.expected, std::string("pma ") + (c.pma ? "on" : "off"));
    }
}

} // namespace
