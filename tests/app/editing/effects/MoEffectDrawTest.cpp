// Both effect runtimes drawn off screen and read back.

#include "tests/app/effects/MoEffectTestUtil.h"

#include "app/editing/MoController.h"
#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effectrender/MoEffectRenderer.h"
#include "app/gl/MoGLTexture.h"
#include "app/gl/MoOffscreenCapture.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/playback/MoPartState.h"
#include "app/project/MoProject.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/gl/GLTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

using Picture = std::vector<std::uint8_t>;

// A cell-map image with a bitmap of its own, as if decoded, queued for its
// upload.
class CellImage : public MoCellMapTexture {
public:
    // The pixels belong to owned, while the base class sees them through its plain bitmap pointer.
    // That pointer is set before the manager is asked for a texture.
    explicit CellImage(TAlphaColor color) : owned(std::make_unique<TBitmap>(8, 8, TPixelFormat::BGRA)) {
        owned->Clear(color);
        bitmap = owned.get();
        path = u"images/spark.png";
        busy.store(true);
        texture = MoGLTextureManager::instance()->getBgImageTexture(this);
    }
    ~CellImage() override {
        // The texture is this image's own here (no bitmap cache holds it).
        if (MoGLTextureManager::exists()) {
            MoGLTextureManager::instance()->forgetImage(this);
            MoGLTextureManager::instance()->releaseTexture(texture);
        }
        texture = nullptr;
        // owned is destroyed before the base destructor runs, so the base must not find a pointer
        // to those pixels any more.
        bitmap = nullptr;
    }
    std::unique_ptr<TBitmap> owned;
};

// Sets up a project with one cell map and its 6 by 6 cell, and a model whose emitter refers to
// that cell by path and name. Tests change these parts and then compare captured pictures.
class MoEffectDrawTest : public GLViewFixture {
protected:
    void SetUp() override {
        GLViewFixture::SetUp();
        gController.project = new MoProject;
        auto* map = new MoCellMap;
        map->path = u"maps/sparks.moce";
        auto* cell = new MoCell;
        cell->name = u"dot";
        cell->size = MoIntPoint(6, 6);
        map->addCell(cell, nullptr);
        gController.project->addCellMap(map);
        this->map = map;
        this->cell = cell;

        emitter = moTopEmitters(model, 1)[0];
        MoEffectBehavior* behavior = emitter->getBehavior();
        behavior->CellMapName = u"maps/sparks.moce";
        behavior->CellName = u"dot";
        ParticleElementBasic* basic = moBasic(emitter);
        basic->speed = {1.5f, 3.0f};
        basic->lifespan = {20, 40};
        basic->maximumParticle = 40;
        basic->angleVariance = 120.0f;
        auto* color = moEnable<ParticleElementInitColor>(emitter, u"init_vertexcolor");
        // Both ends of the colour range have a red of at least 40, so a particle between them is
        // not black and litPixels counts it. Both have full alpha, on which the check of the
        // part's alpha builds.
        color->Color = {MoRgba<unsigned char>(40, 0, 0, 255), MoRgba<unsigned char>(255, 255, 255, 255)};
    }

    void TearDown() override {
        // A test may have put a local image here, which is gone by now, so the pointer is cleared
        // before the project is deleted. The texture manager goes before the base fixture ends its
        // own setup.
        map->texture = nullptr;
        MoGLTextureManager::destroy();
        delete gController.project;
        gController.project = nullptr;
        GLViewFixture::TearDown();
    }

    // Draws the renderer once and returns 320 by 240 pixels of four bytes, copied because the
    // capture object is local. If no pixels can be read the picture is empty; two empty pictures
    // compare equal, which is why tests assert that theirs is not.
    Picture capture(IMoEffectRenderer& renderer, bool onBlue = false) {
        MoOffscreenCapture offscreen;
        offscreen.transparentBackground = !onBlue;
        if (onBlue) offscreen.backgroundColor = MoRgba<float>(0.0f, 0.0f, 1.0f, 1.0f);
        inPass([&] {
            offscreen.Create(0, 0, 320, 240, 0, 0);
            offscreen.Begin();
            renderer.draw();
            offscreen.End();
        });
        const std::uint8_t* p = offscreen.getPixels();
        return p ? Picture(p, p + 320 * 240 * 4) : Picture();
    }

    // Counts pixels with a red, green or blue above zero. Alpha is ignored, so a black pixel is
    // not counted even if it is opaque.
    static int litPixels(const Picture& picture) {
        int lit = 0;
        for (std::size_t i = 0; i < picture.size(); i += 4) lit += picture[i] || picture[i + 1] || picture[i + 2];
        return lit;
    }

    // Counts exact matches of the three colour bytes, with no tolerance and whatever the alpha.
    static int countColour(const Picture& picture, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        int n = 0;
        for (std::size_t i = 0; i < picture.size(); i += 4)
            n += picture[i] == r && picture[i + 1] == g && picture[i + 2] == b;
        return n;
    }

    // Declared ahead of the model so that it is built first and destroyed last: the elements of
    // the model's behaviours come from this registry.
    MoEffectRegistryScope registry;
    MoEffectModel model;
    // These three are not deleted through the fixture's pointers: the emitter is part of the
    // model, and the map and cell go with the project.
    MoEffectNode* emitter = nullptr;
    MoCellMap* map = nullptr;
    MoCell* cell = nullptr;
};

TEST_F(MoEffectDrawTest, DeterministicFramesDrawTheSameWhateverCameBefore) {
    MoEffectRenderV3 renderer;
    renderer.setSeed(11);
    renderer.setEffectData(&model);
    renderer.setFrame(40.0f);
    const Picture first = capture(renderer);
    const int firstCount = renderer.getLayoutDrawParticleNum();
    // Going back to frame 10 and forward again shows that a picture depends on the frame number
    // and not on the frames drawn before it.
    renderer.setFrame(10.0f);
    const Picture between = capture(renderer);
    renderer.setFrame(40.0f);
    const Picture again = capture(renderer);
    ASSERT_FALSE(first.empty());
    EXPECT_GT(litPixels(first), 100);
    EXPECT_GT(firstCount, 0);
    EXPECT_EQ(renderer.getLayoutDrawParticleNum(), firstCount);
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == between);

    // Same seed, same picture; another seed, another one.
    MoEffectRenderV3 twin;
    twin.setSeed(11);
    twin.setEffectData(&model);
    twin.setFrame(40.0f);
    EXPECT_TRUE(capture(twin) == first);
    twin.setSeed(12);
    // The twin has already drawn with seed 11, so it is reloaded before the picture for seed 12 is
    // taken.
    twin.reload();
    twin.setFrame(40.0f);
    EXPECT_FALSE(capture(twin) == first);
}

TEST_F(MoEffectDrawTest, DeterministicParticlesFollowThePartMatrixAndAlpha) {
    MoEffectRenderV3 renderer;
    renderer.setEffectData(&model);
    renderer.setFrame(25.0f);
    const Picture plain = capture(renderer);

    MoPartState part;
    part.worldMatrix.setTranslation(100.0f, 0.0f, 0.0f);
    // The renderer reads the part through this pointer at each draw. The changes to matrix and
    // alpha further down therefore show without another call, and the part must outlive the
    // captures.
    renderer.setParentAnimeState(&part);
    const Picture moved = capture(renderer);
    ASSERT_FALSE(plain.empty());
    // Each row moves right by 100 pixels.
    int same = 0, lit = 0;
    // Columns 0 to 219 have a partner inside the picture. Pixel (10, 5) starts at byte (5 * 320 +
    // 10) * 4 = 6440 and is compared with the one at 6840.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x + 100 < 320; ++x) {
            const std::uint8_t* a = &plain[(y * 320 + x) * 4];
            const std::uint8_t* b = &moved[(y * 320 + x + 100) * 4];
            if (a[0] || a[1] || a[2]) {
                ++lit;
                same += std::equal(a, a + 4, b);
            }
        }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(same, lit);

    // Untextured sprites blend (one, zero): the part's alpha lands as it is.
    part.worldMatrix.setIdentity();
    part.alpha = 0.5f;
    const Picture faded = capture(renderer);
    int halfAlpha = 0;
    // Half of 255 is 127.5, so 126 to 128 leaves room for rounding. This loop covers all 320
    // columns while lit was counted in the first 220, so the two agree only as long as no particle
    // reaches column 220.
    for (std::size_t i = 0; i < faded.size(); i += 4)
        if (faded[i] || faded[i + 1] || faded[i + 2]) halfAlpha += faded[i + 3] >= 126 && faded[i + 3] <= 128;
    EXPECT_EQ(halfAlpha, lit);
}

TEST_F(MoEffectDrawTest, TexturedCellsBlendByTheBehavioursType) {
    CellImage image(TAlphaColors::Red);
    map->texture = &image;
    // The four corners span the whole image, so the cell is plain red.
    cell->uv = {MoVector2(0, 0), MoVector2(1, 0), MoVector2(0, 1), MoVector2(1, 1)};
    inPass([] {});   // the upload
    ASSERT_GE(image.texture->getTexId(), 0);
    // Without this the random start colours would tint the red, and the exact colour counts would
    // miss.
    emitter->getBehavior()->findElement(u"init_vertexcolor")->enabled = false;

    MoEffectRenderV3 v3;
    MoEffectRenderer v1;
    for (IMoEffectRenderer* renderer : {static_cast<IMoEffectRenderer*>(&v3), static_cast<IMoEffectRenderer*>(&v1)}) {
        for (MoRenderBlendType blend : {MoRenderBlendType::add, MoRenderBlendType::mix}) {
            // Set before setEffectData, so the renderer takes up the data with this blend type. On
            // the blue background red adds up to (255, 0, 255), while mixing an opaque red
            // replaces the blue and leaves (255, 0, 0).
            emitter->getBehavior()->blendType = blend;
            renderer->setEffectData(&model);
            renderer->play();
            renderer->setFrame(10.0f);
            const Picture picture = capture(*renderer, true);
            const int magenta = countColour(picture, 255, 0, 255), red = countColour(picture, 255, 0, 0);
            if (blend == MoRenderBlendType::add) {
                EXPECT_GT(magenta, 30) << renderer->getVersion();
                EXPECT_EQ(red, 0) << renderer->getVersion();
            } else {
                EXPECT_GT(red, 30) << renderer->getVersion();
                EXPECT_EQ(magenta, 0) << renderer->getVersion();
            }
        }
    }
}

TEST_F(MoEffectDrawTest, IncrementalRendererDrawsItsBatchesAfterReplay) {
    model.renderVersion = 1;
    MoEffectRenderer renderer;
    renderer.setEffectData(&model);
    renderer.play();
    EXPECT_EQ(litPixels(capture(renderer)), 0);   // no atoms before a reload
    renderer.setFrame(20.0f);
    const Picture first = capture(renderer);
    EXPECT_GT(litPixels(first), 100);
    // Asking for the same frame again must replay it, not add another 20 frames or a second set of
    // particles.
    renderer.setFrame(20.0f);
    EXPECT_TRUE(capture(renderer) == first);
    inPass([&] { renderer.debugDraw(); });
}

}   // namespace
