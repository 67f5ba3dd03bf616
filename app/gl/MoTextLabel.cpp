/*
 * Turns a text into a texture once and draws it with an outline through fixed-function GL. SetText
 * only stores the text and marks it dirty; the next Draw repaints the bitmap with MoGLPaintText,
 * whitens it with ApplyWhite and uploads it with SendBitmap, and later draws reuse the texture.
 * The colours come in when the sprites are drawn, so a new colour needs no repaint.
 */
#include "app/gl/MoTextLabel.h"

#include "app/gl/MoGLDraw.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Bitmap.h"

#include <GL/glew.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

void ApplyWhite(TBitmap* bitmap) {
    TBitmapData data;
    if (!bitmap || !bitmap->Map(TMapAccess::ReadWrite, data))
        return;
    for (int y = 0; y < data.Height; ++y) {
        auto* p = static_cast<std::uint8_t*>(data.GetScanline(y));
        for (int x = 0; x < data.Width; ++x, p += 4) {
            // The three colour bytes, whatever their order; alpha is byte 3.
            const int mean = (p[0] + p[1] + p[2]) / 3;
            p[3] = static_cast<std::uint8_t>(std::min(255, mean));
            p[0] = p[1] = p[2] = 255;
        }
    }
    bitmap->Unmap(data);
}

void SendBitmap(std::uint32_t texture, TBitmap* bitmap) {
    TBitmapData data;
    if (!bitmap || !bitmap->Map(TMapAccess::Read, data))
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The pitch counts bytes and GL wants pixels: a pitch of 4096 gives 1024. Rows with padding at
    // their end would come out skewed without this.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, data.Pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, data.Width, data.Height, 0,
                 data.PixelFormat == TPixelFormat::BGRA ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, data.Data);
    // The row length is state of the whole context; left set, it would distort later uploads of
    // other widths.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    bitmap->Unmap(data);
}

// The size is the same for every text and font size. Draw relies on this, as it creates its bitmap
// once and never resizes it.
std::int32_t GetBitmapWidth(const UnicodeString&, float) { return 1024; }
std::int32_t GetBitmapHeight(const UnicodeString&, float) { return 16; }

void MoGLPaintText(TBitmap* bitmap, const UnicodeString& text, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height, float fontSize) {
    // Fonts need the GUI application; without one (a headless tool) the
    // text stays empty rather than ending the program.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    TBitmapData data;
    if (!bitmap || !bitmap->Map(TMapAccess::ReadWrite, data))
        return;
    {
        // The image wraps the mapped memory without a copy, so painting lands in the bitmap
        // itself. The block ends the painter, then the image, before Unmap takes that memory back.
        QImage image(static_cast<uchar*>(data.Data), data.Width, data.Height, data.Pitch,
                     data.PixelFormat == TPixelFormat::BGRA ? QImage::Format_ARGB32 : QImage::Format_RGBA8888);
        QPainter painter(&image);
        QFont font = QGuiApplication::font();
        // Rounds to the nearest pixel, 12.6 to 13, and keeps at least 1, since Qt does not accept
        // a pixel size of 0 or less.
        font.setPixelSize(std::max(1, static_cast<int>(fontSize + 0.5f)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, QString::fromStdU16String(text.str()));
    }
    bitmap->Unmap(data);
}

MoTextLabel::MoTextLabel() = default;

MoTextLabel::~MoTextLabel() {
    // Deleting a texture needs a current context, so without one the call is skipped.
    if (texture != 0 && MoGLPlatform::IsContextCurrent()) {
        GLuint name = texture;
        glDeleteTextures(1, &name);
    }
}

void MoTextLabel::SetText(const UnicodeString& value) {
    // SubString counts from 1. A text of 65 characters becomes 60 + 3 = 63, and GetText returns
    // that shortened form.
    const UnicodeString shown = value.Length() > 64 ? value.SubString(1, 60) + u"..." : value;
    // Shortened forms are compared, so two long texts that share their first 60 characters cause
    // no repaint.
    if (shown == text)
        return;
    text = shown;
    dirty = true;
}

void MoTextLabel::Draw(const MoVector2&, const MoVector2& position, float scale) {
    if (texture == 0) {
        glEnable(GL_TEXTURE_2D);
        GLuint name = 0;
        glGenTextures(1, &name);
        texture = name;
    }
    if (dirty) {
        const float fontSize = 13;
        bitmapWidth = GetBitmapWidth(text, fontSize);
        bitmapHeight = GetBitmapHeight(text, fontSize);
        if (!bitmap)
            bitmap = std::make_unique<TBitmap>(bitmapWidth, bitmapHeight);
        bitmap->Clear(0);
        MoGLPaintText(bitmap.get(), text, 0, 0, bitmapWidth, bitmapHeight, fontSize);
        ApplyWhite(bitmap.get());
        SendBitmap(texture, bitmap.get());
        dirty = false;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // GL's default minifying filter expects mipmaps, and none are uploaded; without a plain filter
    // the texture would be incomplete and not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPushMatrix();
    glTranslatef(position.x, position.y, 0);
    glScalef(scale, scale, 1);
    const std::int32_t halfWidth = bitmapWidth / 2;
    static const int offsets[8][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    const MoVector2 noPivot(0, 0), uv0(0, 0), uv1(1, 1);
    // Eight copies shifted by one unit form the outline, and the text goes over them, so it must
    // come last. The shift is scaled too: at scale 2 the outline is 2 units wide.
    for (const auto& o : offsets)
        DrawSprite2(halfWidth + o[0], o[1], bitmapWidth, bitmapHeight, noPivot, uv0, uv1, colorBorder);
    DrawSprite2(halfWidth, 0, bitmapWidth, bitmapHeight, noPivot, uv0, uv1, colorText);
    glPopMatrix();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}
