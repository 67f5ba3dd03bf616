#pragma once
// The one built-in bitmap font of the GL views (resource "GLFont": 128 x 128
// pixels, 16 x 8 cells of 8 x 16, character c in cell c - 32), the text
// renderer that lays a string out as textured quads, and the upload of a
// bitmap into a GL texture.

#include "app/geometry/MoVector.h"
#include "app/model/MoRgba.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <vector>

class TBitmap;

struct MoGLGlyph {
    std::uint32_t texture = 0;
    float uMin = 0, vMin = 0, uMax = 0, vMax = 0;
};

class MoGLFont {
public:
    static MoGLFont* Inst;

    MoGLFont();   // loads the "GLFont" resource and becomes Inst
    virtual ~MoGLFont();
    MoGLFont(const MoGLFont&) = delete;
    MoGLFont& operator=(const MoGLFont&) = delete;

    void CreateTexture();
    void Release();
    void FreeBitmap();
    void MakeGlyphs(const char32_t* text, std::vector<MoGLGlyph>& glyphs) const;

    std::uint32_t texture = 0;
    MoVector2 atlasSize{128, 128};
    TBitmap* bitmap = nullptr;
    MoVector2 cellSize{8, 16};
    float advance = 8;
};

class MoGLTextRenderer {
public:
    virtual ~MoGLTextRenderer() = default;
    void DrawText(const MoVector2& position, const char32_t* text, const MoRgba<float>* color);

    bool flipY = false;
    MoVector2 scale{1, 1};
    const MoRgba<float>* outline = nullptr;
};

// A new GL texture of the bitmap's pixels: a 2D texture when both sides are
// powers of two, a rectangle texture (coordinates in pixels) otherwise.
bool TBitmapToGlTex(TBitmap* bitmap, std::uint32_t* name);
// The named image resource as a GL texture; 0 when none was made.
std::uint32_t LoadOpenGLTexture(const UnicodeString& resourceName);
