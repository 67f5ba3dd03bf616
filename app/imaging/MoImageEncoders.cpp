#include "app/imaging/MoImageEncoders.h"

#include "app/imaging/MoPngEncoder.h"

#include <QBuffer>
#include <QImage>

#include <new>

namespace {

// Through the toolkit's writer of the format; alpha is dropped by JPEG.
template <const char* format>
bool encodeByToolkit(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::size_t pitch,
                     bool /*alpha*/, std::vector<std::uint8_t>& file) {
    file.clear();
    if (!rgba || width < 1 || height < 1)
        return false;
    const QImage picture(rgba, width, height, qsizetype(pitch), QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, format))
        return false;
    try {
        file.assign(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool encodePng(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, std::size_t pitch, bool alpha,
               std::vector<std::uint8_t>& file) {
    return MoEncodePng(rgba, width, height, pitch, alpha, file);
}

constexpr char kJpeg[] = "JPG";
constexpr char kBmp[] = "BMP";

constexpr struct {
    const char16_t* extension;
    MoImageEncoder encode;
} kEncoders[] = {
    {u".png", encodePng},
    {u".jpg", encodeByToolkit<kJpeg>},
    {u".jpeg", encodeByToolkit<kJpeg>},
    {u".bmp", encodeByToolkit<kBmp>},
};

}  // namespace

MoImageEncoder MoImageEncoderFor(const UnicodeString& extension) {
    const UnicodeString lower = extension.LowerCase();
    for (const auto& entry : kEncoders)
        if (lower == entry.extension)
            return entry.encode;
    return encodePng;
}
