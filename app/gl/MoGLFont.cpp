/*
 * Uploads bitmaps as textures and draws text as quads cut from the font's texture. The font loads
 * its bitmap when constructed, CreateTexture uploads it and needs a current context, and DrawText
 * finds the font through Inst, gets texture coordinates from MakeGlyphs and draws. The bitmap
 * stays until FreeBitmap, so the texture can be made again after Release. Without a font DrawText
 * does nothing.
 */
#include "app/gl/MoGLFont.h"

#include "app/gl/MoGLStartup.h"
#include "app/imaging/MoBitmapResource.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

#include <cstring>

MoGLFont* MoGLFont::Inst = nullptr;

MoGLFont::MoGLFont() : bitmap(MoLoadBitmapResource("GLFont")) { Inst = this; }

MoGLFont::~MoGLFont() {
    // A font constructed later has taken Inst over, and destroying the earlier one must not clear
    // it.
    if (Inst == this)
        Inst = nullptr;
    Release();
    FreeBitmap();
}

void MoGLFont::CreateTexture() {
    // Gives up the previous name first, so repeated calls do not pile up textures. Once FreeBitmap
    // has run, texture stays 0.
    Release();
    if (bitmap)
        TBitmapToGlTex(bitmap, &texture);
}

void MoGLFont::Release() {
    if (texture == 0)
        return;
    // The name went with the context when none is current.
    if (MoGLPlatform::IsContextCurrent()) {
        GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    texture = 0;
}

void MoGLFont::FreeBitmap() {
    delete bitmap;
    // Lets the destructor call this again after an explicit call, since deleting null does
    // nothing.
    bitmap = nullptr;
}

void MoGLFont::MakeGlyphs(const char32_t* text, std::vector<MoGLGlyph>& glyphs) const {
    glyphs.clear();
    const float invW = 1.0f / atlasSize.x, invH = 1.0f / atlasSize.y;
    for (const char32_t* p = text; *p; ++p) {
        // 'A' is 65, so i is 33: row 2, column 1, texels 8 to 16 across and 32 to 48 down, which
        // gives u 0.0625 to 0.125 and v 0.25 to 0.375 in the 128 x 128 atlas.
        std::int64_t i = std::int64_t(*p) - 32;
        // Characters below the space use cell 0, so a line feed takes up one cell and starts no
        // new line.
        if (i < 0)
            i = 0;
        const std::int64_t row = i / 16, column = i % 16;
        const auto x0 = static_cast<std::int32_t>(float(column) * cellSize.x);
        const auto y0 = static_cast<std::int32_t>(float(row) * cellSize.y);
        const auto x1 = static_cast<std::int32_t>(float(column) * cellSize.x + cellSize.x);
        const auto y1 = static_cast<std::int32_t>(float(row) * cellSize.y + cellSize.y);
        glyphs.push_back({texture, float(x0) * invW, float(y0) * invH, float(x1) * invW, float(y1) * invH});
    }
}

void MoGLTextRenderer::DrawText(const MoVector2& position, const char32_t* text, const MoRgba<float>* color) {
    MoGLFont* font = MoGLFont::Inst;
    if (!font)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    std::vector<MoGLGlyph> glyphs;
    font->MakeGlyphs(text, glyphs);
    glBindTexture(GL_TEXTURE_2D, font->texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const float hw = font->cellSize.x * scale.x * 0.5f;
    float hh = font->cellSize.y * scale.y * 0.5f;
    // A negative half height swaps the edges that vMin and vMax land on. Unflipped, vMin lies at
    // the smaller y, which suits a projection with y running down.
    if (flipY)
        hh = -hh;
    // Offsets to the eight neighbours, then 0, 0 for the text itself, which therefore lands on top
    // of its outline.
    static const int dx[9] = {-1, -1, 0, 1, 1, 1, 0, -1, 0};
    static const int dy[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};
    const MoRgba<float> white(1, 1, 1, 1);
    float x = position.x;
    const float y = position.y;
    for (const MoGLGlyph& g : glyphs) {
        // The step comes before the glyph, so the first one is centred one advance past position:
        // from x 100 at scale 1 its centre is 108 and it covers 104 to 112.
        x += font->advance * scale.x;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBegin(GL_QUADS);
        // Without an outline the loop starts at 8, so the null pointer is never dereferenced.
        for (int k = outline ? 0 : 8; k <= 8; ++k) {
            const MoRgba<float>& c = k < 8 ? *outline : (color ? *color : white);
            glColor4f(c.r, c.g, c.b, c.a);
            const float ox = float(dx[k]) * scale.x, oy = float(dy[k]) * scale.y;
            glTexCoord2f(g.uMin, g.vMin);
            glVertex2f(x - hw + ox, y - hh + oy);
            glTexCoord2f(g.uMin, g.vMax);
            glVertex2f(x - hw + ox, y + hh + oy);
            glTexCoord2f(g.uMax, g.vMax);
            glVertex2f(x + hw + ox, y + hh + oy);
            glTexCoord2f(g.uMax, g.vMin);
            glVertex2f(x + hw + ox, y - hh + oy);
        }
        glEnd();
    }
}

bool TBitmapToGlTex(TBitmap* bitmap, std::uint32_t* name) {
    glEnable(GL_TEXTURE_2D);
    MoGL_checkError();
    GLuint generated = 0;
    glGenTextures(1, &generated);
    *name = generated;
    TBitmapData data;
    if (!bitmap || !bitmap->Map(TMapAccess::Read, data))
        return true;
    const int w = data.Width, h = data.Height;
    const GLenum target = MoGL_isPow2(w) && MoGL_isPow2(h) ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE_ARB;
    glEnable(GL_TEXTURE_2D);
    if (target != GL_TEXTURE_2D)
        glEnable(target);
    glBindTexture(target, generated);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // The bytes go up as they are stored; their order is the bitmap's.
    const GLenum format = data.PixelFormat == TPixelFormat::BGRA ? GL_BGRA : GL_RGBA;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL is told nothing of the pitch and expects rows of w * 4 bytes. A width of 100 with a pitch
    // of 512 has 112 spare bytes a row, which would skew the image, so such rows are first copied
    // together.
    if (data.Pitch <= w * 4) {
        glTexImage2D(target, 0, GL_RGBA, w, h, 0, format, GL_UNSIGNED_BYTE, data.Data);
    } else {
        std::vector<std::uint8_t> packed(std::size_t(w) * h * 4);
        for (int row = 0; row < h; ++row)
            std::memcpy(&packed[std::size_t(row) * w * 4], data.GetScanline(row), std::size_t(w) * 4);
        glTexImage2D(target, 0, GL_RGBA, w, h, 0, format, GL_UNSIGNED_BYTE, packed.data());
    }
    glBindTexture(target, 0);
    // glTexImage2D has copied the pixels by the time it returns, so the mapping can end here and
    // the bitmap may be deleted afterwards.
    bitmap->Unmap(data);
    return true;
}

std::uint32_t LoadOpenGLTexture(const UnicodeString& resourceName) {
    TBitmap* bitmap = nullptr;
    try {
        bitmap = MoLoadBitmapResource(resourceName);
    } catch (const Exception&) {
        return 0;
    }
    std::uint32_t name = 0;
    TBitmapToGlTex(bitmap, &name);
    delete bitmap;
    return name;
}
