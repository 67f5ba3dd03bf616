// The bitmap font's glyph cells, text drawing and bitmap uploads.

#include "GLTestSupport.h"

#include "app/gl/MoGLFont.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoOffscreenCapture.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

namespace {

class FontTest : public GLViewFixture {};

TEST_F(FontTest, GlyphCellsFollowTheCharacterCodes) {
    inPass([] {});   // the first pass makes the font
    ASSERT_NE(MoGLFont::Inst, nullptr);
    std::vector<MoGLGlyph> glyphs;
    MoGLFont::Inst->MakeGlyphs(U"A\t~", glyphs);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[0].uMin, 8.0f / 128);
    EXPECT_FLOAT_EQ(glyphs[0].vMin, 32.0f / 128);
    EXPECT_FLOAT_EQ(glyphs[0].uMax, 16.0f / 128);
    EXPECT_FLOAT_EQ(glyphs[0].vMax, 48.0f / 128);
    EXPECT_FLOAT_EQ(glyphs[1].uMin, 0);   // below 32: the space cell
    EXPECT_FLOAT_EQ(glyphs[1].vMin, 0);
    EXPECT_FLOAT_EQ(glyphs[2].uMin, 14 * 8.0f / 128);   // code 126: cell 94, row 5, column 14
    EXPECT_FLOAT_EQ(glyphs[2].vMin, 5 * 16.0f / 128);
    EXPECT_EQ(glyphs[0].texture, MoGLFont::Inst->texture);
}

TEST_F(FontTest, DrawnTextIsWhiteByDefaultAndStartsOneAdvanceRight) {
    MoOffscreenCapture capture;
    capture.backgroundColor = MoRgba<float>(0, 0, 0, 1);
    inPass([&] {
        capture.Create(-32, -16, 64, 32, 0, 0);   // scene (0,0) at the top left
        capture.Begin();
        MoGLTextRenderer text;
        text.DrawText(MoVector2(0, 8), U"||", nullptr);
        glDisable(GL_TEXTURE_2D);
        capture.End();
    });
    // "|" is a vertical bar centred in its cell: the first one at x = 8.
    // Scene y 8 is picture row 24 (the picture's top row is the largest y).
    const std::uint8_t* p = capture.getPixels();
    auto at = [&](int x, int y) { return p + (y * 64 + x) * 4; };
    int lit = 0;
    for (int x = 6; x <= 9; ++x)
        lit += at(x, 24)[0] > 128 && at(x, 24)[1] > 128 && at(x, 24)[2] > 128;
    EXPECT_GT(lit, 0);
    EXPECT_LT(at(2, 24)[0], 32);   // nothing left of the first cell
}

TEST_F(FontTest, BitmapsBecomeTwoDOrRectangleTextures) {
    struct Case {
        int w, h;
        GLenum target;
    } cases[] = {{128, 64, GL_TEXTURE_2D}, {100, 60, GL_TEXTURE_RECTANGLE_ARB}};
    for (const Case& c : cases) {
        TBitmap bitmap(c.w, c.h);
        bitmap.Clear(TAlphaColors::Red);
        inPass([&] {
            std::uint32_t name = 0;
            EXPECT_TRUE(TBitmapToGlTex(&bitmap, &name));
            MoGL_checkError();
            glBindTexture(c.target, name);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.w;
            GLint width = 0;
            glGetTexLevelParameteriv(c.target, 0, GL_TEXTURE_WIDTH, &width);
            EXPECT_EQ(width, c.w);
            glBindTexture(c.target, 0);
            GLuint n = name;
            glDeleteTextures(1, &n);
        });
    }
}

}  // namespace
