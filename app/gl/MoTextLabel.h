#pragma once
// Text in the GL views rendered by the platform's text painting into a
// bitmap, turned into a white glyph mask and uploaded as a texture; and a
// single line of outlined text drawn that way.

#include "app/geometry/MoVector.h"
#include "app/model/MoRgba.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <memory>

class TBitmap;

// Every pixel becomes white with alpha min(255, mean of its colour bytes):
// white text on a transparent bitmap becomes its coverage mask.
void ApplyWhite(TBitmap* bitmap);
void SendBitmap(std::uint32_t texture, TBitmap* bitmap);
std::int32_t GetBitmapWidth(const UnicodeString& text, float fontSize);
std::int32_t GetBitmapHeight(const UnicodeString& text, float fontSize);
// Paints white text into the rectangle of the bitmap, aligned to its top
// left, in the system font at the size given.
void MoGLPaintText(TBitmap* bitmap, const UnicodeString& text, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height, float fontSize);

class MoTextLabel {
public:
    MoTextLabel();
    ~MoTextLabel();
    MoTextLabel(const MoTextLabel&) = delete;
    MoTextLabel& operator=(const MoTextLabel&) = delete;

    // Longer than 64 characters: the first 60 and "...".
    void SetText(const UnicodeString& text);
    const UnicodeString& GetText() const { return text; }
    bool IsDirty() const { return dirty; }
    void SetColorBorder(const MoRgba<float>& color) { colorBorder = color; }
    void SetColorText(const MoRgba<float>& color) { colorText = color; }
    void Draw(const MoVector2& viewSize, const MoVector2& position, float scale);

private:
    UnicodeString text;
    MoRgba<float> colorBorder{0.64f, 0.64f, 0.64f, 1};
    MoRgba<float> colorText{0.64f, 0.64f, 0.64f, 1};
    bool dirty = false;
    std::uint32_t texture = 0;
    std::int32_t bitmapWidth = 0;
    std::int32_t bitmapHeight = 0;
    std::unique_ptr<TBitmap> bitmap;
};
