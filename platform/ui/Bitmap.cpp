/*
 * Joins the bitmap's raw pixels to Qt: images that view them in place, a painter copy, the drawing
 * canvas, and loading and saving of picture files. Loads decode into a separate QImage first and
 * then pass through MoSetBitmapImage, which converts to the bitmap's own pixel format and copies
 * the rows. Saves encode to PNG in memory before a byte goes out. Failures of either kind are
 * raised as exceptions.
 */
#include "platform/ui/Bitmap.h"

#include "platform/ui/BitmapImpl.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/MoFileRead.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>

QImage::Format MoQtFormat(TPixelFormat format) {
    // ARGB32 is stored as B, G, R, A bytes on the little-endian machines we build for.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    return format == TPixelFormat::RGBA ? QImage::Format_RGBA8888 : QImage::Format_ARGB32;
}

QImage MoBitmapImage(TBitmap& bitmap) {
    TBitmap::Impl& d = bitmap.impl();
    if (!d.pixels)
        return QImage();
    return QImage(d.pixels.get(), d.width, d.height, d.pitch(), MoQtFormat(d.format));
}

QImage MoBitmapImage(const TBitmap& bitmap) {
    const TBitmap::Impl& d = bitmap.impl();
    if (!d.pixels)
        return QImage();
    // The const pointer selects the QImage constructor for read-only buffers, so a write through
    // the image detaches it instead of reaching the bitmap.
    return QImage(static_cast<const uchar*>(d.pixels.get()), d.width, d.height, d.pitch(), MoQtFormat(d.format));
}

void MoSetBitmapImage(TBitmap& bitmap, const QImage& image) {
    TBitmap::Impl& d = bitmap.impl();
    if (image.isNull()) {
        d.allocate(0, 0);
        return;
    }
    const QImage converted = image.convertToFormat(MoQtFormat(d.format));
    // When the format already matches, convertToFormat returns an image on the same memory. This
    // test must come before allocate, since copying from pixels that are being replaced would read
    // lost data.
    if (converted.constBits() == d.pixels.get())
        return;  // the bitmap's own pixels, as they are
    if (converted.isNull())
        throw EOutOfMemory(u"Out of memory for a bitmap of " + UnicodeString(std::to_string(image.width())) +
                           u" x " + UnicodeString(std::to_string(image.height())) + u" pixels");
    d.allocate(converted.width(), converted.height());
    const std::size_t row = std::size_t(d.pitch());
    // Copies row by row because the Qt image and the bitmap each step by their own row length.
    for (int y = 0; y < d.height; ++y)
        std::memcpy(d.pixels.get() + std::size_t(y) * row, converted.constScanLine(y), row);
}

void MoCopyFromBitmap(TBitmap& target, const TBitmap* source, const TRect& sourceRect, int x, int y) {
    if (!source || source->IsEmpty() || target.IsEmpty())
        return;
    QImage image = MoBitmapImage(target);
    QPainter p(&image);
    // Source mode overwrites colour and alpha; the default mode would blend translucent pixels
    // over the target's old ones.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(x, y), MoBitmapImage(*source),
                QRect(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height()));
}

TCanvas* MoBitmapCanvas(TBitmap& bitmap) {
    TBitmap::Impl& d = bitmap.impl();
    // The deleter is stored with the pointer, so the bitmap that holds the canvas can destroy it
    // without knowing the TCanvas type.
    if (!d.canvas)
        d.canvas = {new TCanvas(&bitmap), [](TCanvas* canvas) { delete canvas; }};
    return d.canvas.get();
}

namespace {

// The one format this layer writes; empty for an empty bitmap or a failure.
// Pictures in other formats are written by the image library's encoders.
QByteArray pngOf(const TBitmap& bitmap) {
    QByteArray data;
    QBuffer buffer(&data);
    if (bitmap.IsEmpty() || !buffer.open(QIODevice::WriteOnly) || !MoBitmapImage(bitmap).save(&buffer, "PNG"))
        return QByteArray();
    return data;
}

}  // namespace

namespace MoBitmapFiles {

void LoadFromFile(TBitmap& bitmap, const UnicodeString& path) {
    std::string bytes;
    QImage image;
    // An unreadable file and undecodable contents end in the same exception, before the bitmap is
    // touched.
    if (!MoReadWholeFile(path.ToUtf8().c_str(), bytes) ||
        !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size())))
        throw EFOpenError(u"Cannot open the image file " + path);
    MoSetBitmapImage(bitmap, image);
}

void LoadFromData(TBitmap& bitmap, const void* data, std::size_t size) {
    QImage image;
    if (!data || !image.loadFromData(static_cast<const uchar*>(data), int(size)))
        throw EReadError(u"The image data cannot be decoded");
    MoSetBitmapImage(bitmap, image);
}

void SaveToFile(const TBitmap& bitmap, const UnicodeString& path) {
    // Encoding comes first, so an empty bitmap or a failed encoding never reaches the file.
    const QByteArray png = pngOf(bitmap);
    if (png.isEmpty() || !MoWriteWholeFile(path, png.constData(), std::size_t(png.size()), MoWriteTarget::userOutput))
        throw EFCreateError(u"Cannot write the image file " + path);
}

void LoadFromStream(TBitmap& bitmap, TStream* stream) {
    if (!stream)
        throw EReadError(u"No stream to read an image from");
    std::int64_t left = stream->Size() - stream->Position();
    // A position beyond the end counts as nothing left: size 100 at position 120 gives -20, taken
    // as 0. The empty buffer then fails to decode, so LoadFromData raises EReadError.
    std::string bytes(std::size_t(std::max<std::int64_t>(0, left)), '\0');
    if (!bytes.empty())
        stream->ReadBuffer(bytes.data(), int(bytes.size()));
    LoadFromData(bitmap, bytes.data(), bytes.size());
}

void SaveToStream(const TBitmap& bitmap, TStream* stream) {
    const QByteArray data = pngOf(bitmap);
    // Tested before writing, so a failed encoding leaves the stream's contents and position as
    // they were.
    if (!stream || data.isEmpty())
        throw EWriteError(u"The image cannot be written");
    stream->WriteBuffer(data.constData(), int(data.size()));
}

}  // namespace MoBitmapFiles
