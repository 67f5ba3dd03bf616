// Effect particles blend as premultiplied images exactly when the project
// of their cell says its images blend so: the flag, and the pixel a
// half-transparent red particle leaves on black, off screen.

#include "app/effectrender/MoEffectSprite.h"
#include "app/gl/MoGLTexture.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "platform/ui/Bitmap.h"
#include "tests/app/gl/GLTestSupport.h"

#include <GL/glew.h>

#include <memory>

// Without a project the answer is false. The conversion setting is given the opposite value each
// time to show that blendImageAsPMA alone decides.
TEST(MoEffectSpriteBlend, PremultipliedBlendingFollowsTheProject) {
    EXPECT_FALSE(MoEffectProjectBlendsPMA(nullptr)) << "no project";
    for (bool blend : {false, true}) {
        MoProject project;
        project.settings_.blendImageAsPMA = blend;
        project.settings_.convertImageToPMA = !blend;
        EXPECT_EQ(MoEffectProjectBlendsPMA(&project), blend);
    }
}

// Draws into a real GL context supplied by the base fixture. The texture manager is destroyed
// first, while that context has not yet been torn down.
class MoEffectSpritePixels : public GLViewFixture {
protected:
    void TearDown() override {
        MoGLTextureManager::destroy();
        GLViewFixture::TearDown();
    }
};

// Draws the same texels under both settings, so the blending alone makes the difference in the
// pixel read back.
TEST_F(MoEffectSpritePixels, APremultipliedProjectsParticleAddsItsColour) {
    // Red 128 at alpha 128, as a premultiplied image stores half-opaque red.
    const TAlphaColor texel = TAlphaColorRec::Make(128, 0, 0, 128);
    for (bool pma : {false, true}) {
        SCOPED_TRACE(pma ? "premultiplied" : "straight");
        MoProject project;
        project.settings_.blendImageAsPMA = pma;
        TBitmap pixels(4, 4, TPixelFormat::RGBA);
        pixels.Clear(texel);
        auto image = std::make_unique<MoCellMapTexture>();
        image->bitmap = &pixels;
        image->texture = MoGLTextureManager::instance()->getBgImageTexture(image.get());
        MoCellMap map;
        map.texture = image.get();
        MoCell cell;
        cell.cellMap = &map;
        cell.size = {4, 4};
        // Two opposite corners span the whole texture. As its texels are all alike, filtering
        // cannot change the colour.
        cell.uv[0] = MoVector2(0, 0);
        cell.uv[3] = MoVector2(1, 1);
        std::uint8_t centre[4] = {};
        inPass([&] {
            glViewport(0, 0, 4, 4);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // Four units across four pixels make one unit a pixel, so the 4 x 4 cell covers the
            // view around the origin and the pixel at (2, 2) lies inside it.
            glOrtho(-2, 2, -2, 2, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            MoEffectResetSpriteState();
            // A failed assertion leaves only the lambda. The clean-up below still runs, and centre
            // keeps its zeros.
            ASSERT_TRUE(MoEffectBindCellTexture(&cell, MoRenderBlendType::mix, MoEffectProjectBlendsPMA(&project),
                                                false, 1.0f));
            MoEffectDrawCell(&cell, MoRgba<float>(1, 1, 1, 1));
            glFinish();
            glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        });
        // Straight: 128 x 128/255 over black; premultiplied: the colour as it is.
        EXPECT_NEAR(centre[0], pma ? 128 : 64, 2);
        EXPECT_EQ(centre[1], 0);
        // The image and its bitmap are locals of this pass, but the manager lives on until
        // TearDown(). Its hold on them has to end here, as the next pass may get an image at the
        // same address.
        MoGLTextureManager::instance()->releaseTexture(image->texture);
        MoGLTextureManager::instance()->forgetImage(image.get());
        image->texture = nullptr;
        image->bitmap = nullptr;
        map.texture = nullptr;
    }
}
