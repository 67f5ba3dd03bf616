#include "platform/ui/BitmapImpl.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

int PixelFormatBytes(TPixelFormat format) {
    return format == TPixelFormat::None ? 0 : 4;
}

TAlphaColor TBitmapData::GetPixel(int x, int y) const {
    if (!Data || x < 0 || y < 0 || x >= Width || y >= Height)
        return TAlphaColors::Null;
    const auto* p = static_cast<const std::uint8_t*>(GetScanline(y)) + 4 * x;
    if (PixelFormat == TPixelFormat::RGBA)
        return TAlphaColorRec::Make(p[0], p[1], p[2], p[3]);
    return TAlphaColorRec::Make(p[2], p[1], p[0], p[3]);
}

void TBitmapData::SetPixel(int x, int y, TAlphaColor color) {
    if (!Data || x < 0 || y < 0 || x >= Width || y >= Height)
        return;
    auto* p = static_cast<std::uint8_t*>(GetScanline(y)) + 4 * x;
    TAlphaColorRec c(color);
    if (PixelFormat == TPixelFormat::RGBA) {
        p[0] = c.R(); p[1] = c.G(); p[2] = c.B();
    } else {
        p[0] = c.B(); p[1] = c.G(); p[2] = c.R();
    }
    p[3] = c.A();
}

QImage::Format TBitmap::Impl::qtFormat(TPixelFormat format) {
    // ARGB32 is stored as B, G, R, A bytes on the little-endian machines we build for.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    return format == TPixelFormat::RGBA ? QImage::Format_RGBA8888 : QImage::Format_ARGB32;
}

TPixelFormat TBitmap::Impl::pixelFormat(QImage::Format format) {
    return format == QImage::Format_RGBA8888 ? TPixelFormat::RGBA : TPixelFormat::BGRA;
}

void TBitmap::Impl::setImage(const QImage& source) {
    image = source.isNull() ? QImage() : source.convertToFormat(qtFormat(format));
}

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : impl_(std::make_unique<Impl>()) {
    impl_->format = format == TPixelFormat::RGBA ? TPixelFormat::RGBA : TPixelFormat::BGRA;
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return impl_->image.width(); }
int TBitmap::Height() const { return impl_->image.height(); }
TPixelFormat TBitmap::PixelFormat() const { return impl_->format; }

void TBitmap::SetSize(int width, int height) {
    if (width < 0 || height < 0)
        throw EArgumentOutOfRangeException(u"Bitmap size is negative");
    if (width == Width() && height == Height())
        return;
    if (width == 0 || height == 0) {
        impl_->image = QImage();
        return;
    }
    QImage image(width, height, Impl::qtFormat(impl_->format));
    if (image.isNull())
        throw EOutOfMemory(u"Out of memory for a bitmap of " + UnicodeString(std::to_string(width)) + u" x " +
                           UnicodeString(std::to_string(height)) + u" pixels");
    image.fill(Qt::transparent);
    impl_->image = std::move(image);
}

bool TBitmap::Map(TMapAccess access, TBitmapData& data) {
    if (impl_->mapped || impl_->image.isNull())
        return false;
    QImage& image = impl_->image;
    data.Data = access == TMapAccess::Read ? const_cast<uchar*>(std::as_const(image).constBits()) : image.bits();
    data.Pitch = int(image.bytesPerLine());
    data.PixelFormat = impl_->format;
    data.Width = image.width();
    data.Height = image.height();
    data.access_ = access;
    impl_->mapped = true;
    return true;
}

void TBitmap::Unmap(TBitmapData& data) {
    if (!impl_->mapped)
        return;
    impl_->mapped = false;
    data = TBitmapData();
}

void TBitmap::Clear(TAlphaColor color) {
    if (!impl_->image.isNull())
        impl_->image.fill(QColor::fromRgba(color));
}

void TBitmap::Assign(const TBitmap* source) {
    if (source == this)
        return;
    if (!source) {
        impl_->image = QImage();
        bitmapScale_ = 1;
        return;
    }
    impl_->setImage(source->impl_->image);
    bitmapScale_ = source->bitmapScale_;
}

TAlphaColor TBitmap::Pixel(int x, int y) const {
    const QImage& image = impl_->image;
    if (!image.valid(x, y))
        return TAlphaColors::Null;
    return image.pixel(x, y);
}

void TBitmap::CopyFromBitmap(const TBitmap* source, const TRect& sourceRect, int x, int y) {
    if (!source || source->IsEmpty() || IsEmpty())
        return;
    QPainter p(&impl_->image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(x, y), source->impl_->image,
                QRect(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height()));
}

bool TBitmap::Scroll(int dx, int dy) {
    QImage& image = impl_->image;
    const int w = image.width(), h = image.height();
    if (impl_->mapped || image.isNull() || image.paintingActive() || (dx == 0 && dy == 0) || std::abs(dx) >= w ||
        std::abs(dy) >= h)
        return false;
    // Rows are moved as bytes: a pixel copy, where drawing would blend and
    // hand the rows to the painter's worker threads.
    const qsizetype pitch = image.bytesPerLine();
    uchar* bits = image.bits();
    const std::size_t bytes = std::size_t(w - std::abs(dx)) * 4;
    const int from = dx < 0 ? -dx : 0, to = dx > 0 ? dx : 0;
    auto move = [&](int y) {
        std::memmove(bits + (y + dy) * pitch + to * 4, bits + y * pitch + from * 4, bytes);
    };
    if (dy > 0)
        for (int y = h - 1 - dy; y >= 0; --y) move(y);
    else
        for (int y = -dy; y < h; ++y) move(y);
    return true;
}

void TBitmap::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        SetSize(std::max(width, 0), std::max(height, 0));
        return;
    }
    if (IsEmpty()) {
        SetSize(width, height);
        return;
    }
    impl_->setImage(impl_->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

TBitmap* TBitmap::CreateThumbnail(int width, int height) const {
    auto* thumb = new TBitmap(0, 0, impl_->format);
    if (!IsEmpty() && width > 0 && height > 0)
        thumb->impl_->setImage(impl_->image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return thumb;
}

TCanvas* TBitmap::Canvas() {
    if (!impl_->canvas)
        impl_->canvas = std::make_unique<TCanvas>(this);
    return impl_->canvas.get();
}

static QString qpath(const UnicodeString& path) {
    return QString::fromUtf16(path.c_str(), path.Length());
}

void TBitmap::LoadFromFile(const UnicodeString& path) {
    QImage image(qpath(path));
    if (image.isNull())
        throw EFOpenError(u"Cannot open the image file " + path);
    impl_->setImage(image);
}

void TBitmap::LoadFromData(const void* data, std::size_t size) {
    QImage image;
    if (!data || !image.loadFromData(static_cast<const uchar*>(data), int(size)))
        throw EReadError(u"The image data cannot be decoded");
    impl_->setImage(image);
}

void TBitmap::SaveToFile(const UnicodeString& path) const {
    QString target = qpath(path);
    QString suffix = QFileInfo(target).suffix().toLower();
    QByteArray format = (suffix == "jpg" || suffix == "jpeg") ? "JPG" : suffix == "bmp" ? "BMP" : "PNG";
    // Written beside the target first, so a failed save leaves an old file whole.
    QSaveFile file(target);
    if (IsEmpty() || !file.open(QIODevice::WriteOnly) || !impl_->image.save(&file, format.constData()) ||
        !file.commit())
        throw EFCreateError(u"Cannot write the image file " + path);
}

void TBitmap::LoadFromStream(TStream* stream) {
    if (!stream)
        throw EReadError(u"No stream to read an image from");
    std::int64_t left = stream->Size() - stream->Position();
    std::string bytes(std::size_t(std::max<std::int64_t>(0, left)), '\0');
    if (!bytes.empty())
        stream->ReadBuffer(bytes.data(), int(bytes.size()));
    LoadFromData(bytes.data(), bytes.size());
}

void TBitmap::SaveToStream(TStream* stream) const {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!stream || IsEmpty() || !impl_->image.save(&buffer, "PNG"))
        throw EWriteError(u"The image cannot be written");
    stream->WriteBuffer(data.constData(), int(data.size()));
}
