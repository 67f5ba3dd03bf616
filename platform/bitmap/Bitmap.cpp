#include "platform/bitmap/BitmapImpl.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <climits>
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

void TBitmap::Impl::allocate(int newWidth, int newHeight) {
    if (newWidth < 0 || newHeight < 0)
        throw EArgumentOutOfRangeException(u"Bitmap size is negative");
    if (newWidth == 0 || newHeight == 0) {
        pixels.reset();
        width = height = 0;
        return;
    }
    // The row pitch is an int wherever pixels are handed on.
    std::uint8_t* fresh = nullptr;
    if (newWidth <= INT_MAX / 4)
        fresh = static_cast<std::uint8_t*>(std::calloc(std::size_t(newWidth) * 4 * std::size_t(newHeight), 1));
    if (!fresh)
        throw EOutOfMemory(u"Out of memory for a bitmap of " + UnicodeString(std::to_string(newWidth)) + u" x " +
                           UnicodeString(std::to_string(newHeight)) + u" pixels");
    pixels.reset(fresh);
    width = newWidth;
    height = newHeight;
}

namespace {

// Byte offsets of red and blue in a pixel of the format.
struct ChannelOrder {
    int red, blue;
};

ChannelOrder orderOf(TPixelFormat format) {
    return format == TPixelFormat::RGBA ? ChannelOrder{0, 2} : ChannelOrder{2, 0};
}

// Converts a row of pixels between byte orders (or copies it).
void convertRow(const std::uint8_t* from, TPixelFormat fromFormat, std::uint8_t* to, TPixelFormat toFormat,
                int count) {
    if (fromFormat == toFormat) {
        std::memmove(to, from, std::size_t(count) * 4);
        return;
    }
    for (int i = 0; i < count; ++i, from += 4, to += 4) {
        const std::uint8_t first = from[0], third = from[2];
        to[0] = third;
        to[1] = from[1];
        to[2] = first;
        to[3] = from[3];
    }
}

// A colour channel multiplied by alpha and divided again, in 16 bits a
// channel with the rounding of the canvas's painter, which gives the same
// bytes as drawing over transparent pixels.
std::uint8_t throughPremultiplied(std::uint8_t channel, std::uint8_t alpha) {
    const std::uint32_t c16 = channel * 257u, a16 = alpha * 257u;
    const std::uint32_t premultiplied = (c16 * a16) >> 16;
    const std::uint32_t back = std::min<std::uint32_t>(65535u, (premultiplied * 65535u + a16 / 2) / a16);
    return std::uint8_t(((back + 128) - ((back + 128) >> 8)) >> 8);
}

} // namespace

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : impl_(std::make_unique<Impl>()) {
    impl_->format = format == TPixelFormat::RGBA ? TPixelFormat::RGBA : TPixelFormat::BGRA;
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return impl_->width; }
int TBitmap::Height() const { return impl_->height; }
TPixelFormat TBitmap::PixelFormat() const { return impl_->format; }

void TBitmap::SetSize(int width, int height) {
    if (width < 0 || height < 0)
        throw EArgumentOutOfRangeException(u"Bitmap size is negative");
    if (width == Width() && height == Height())
        return;
    impl_->allocate(width, height);
}

bool TBitmap::Map(TMapAccess access, TBitmapData& data) {
    if (impl_->mapped || !impl_->pixels)
        return false;
    data.Data = impl_->pixels.get();
    data.Pitch = impl_->pitch();
    data.PixelFormat = impl_->format;
    data.Width = impl_->width;
    data.Height = impl_->height;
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
    if (!impl_->pixels)
        return;
    const TAlphaColorRec c(color);
    const ChannelOrder order = orderOf(impl_->format);
    std::uint8_t pixel[4];
    pixel[order.red] = c.R();
    pixel[1] = c.G();
    pixel[order.blue] = c.B();
    pixel[3] = c.A();
    std::uint8_t* p = impl_->pixels.get();
    const std::size_t count = std::size_t(impl_->width) * std::size_t(impl_->height);
    for (std::size_t i = 0; i < count; ++i, p += 4) std::memcpy(p, pixel, 4);
}

void TBitmap::Assign(const TBitmap* source) {
    if (source == this)
        return;
    if (!source) {
        impl_->allocate(0, 0);
        bitmapScale_ = 1;
        return;
    }
    const Impl& from = *source->impl_;
    impl_->allocate(from.width, from.height);
    for (int y = 0; y < from.height; ++y)
        convertRow(from.pixels.get() + std::size_t(y) * from.pitch(), from.format,
                   impl_->pixels.get() + std::size_t(y) * impl_->pitch(), impl_->format, from.width);
    bitmapScale_ = source->bitmapScale_;
}

TAlphaColor TBitmap::Pixel(int x, int y) const {
    if (!impl_->pixels || x < 0 || y < 0 || x >= impl_->width || y >= impl_->height)
        return TAlphaColors::Null;
    const std::uint8_t* p = impl_->pixels.get() + std::size_t(y) * impl_->pitch() + std::size_t(x) * 4;
    const ChannelOrder order = orderOf(impl_->format);
    return TAlphaColorRec::Make(p[order.red], p[1], p[order.blue], p[3]);
}

void TBitmap::CopyAsDrawn(const TBitmap* source, const TRect& sourceRect, int x, int y) {
    if (!source || source == this || source->IsEmpty() || IsEmpty())
        return;
    const Impl& from = *source->impl_;
    // The rectangle as it lies inside the source, then inside this bitmap.
    int left = std::max(sourceRect.Left, 0), top = std::max(sourceRect.Top, 0);
    int right = std::min(sourceRect.Right, from.width), bottom = std::min(sourceRect.Bottom, from.height);
    int toX = x + (left - sourceRect.Left), toY = y + (top - sourceRect.Top);
    if (toX < 0) { left -= toX; toX = 0; }
    if (toY < 0) { top -= toY; toY = 0; }
    right = std::min(right, left + (impl_->width - toX));
    bottom = std::min(bottom, top + (impl_->height - toY));
    if (right <= left || bottom <= top)
        return;
    const ChannelOrder fromOrder = orderOf(from.format), toOrder = orderOf(impl_->format);
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* s = from.pixels.get() + std::size_t(row) * from.pitch() + std::size_t(left) * 4;
        std::uint8_t* d = impl_->pixels.get() + std::size_t(toY + row - top) * impl_->pitch() + std::size_t(toX) * 4;
        for (int column = left; column < right; ++column, s += 4, d += 4) {
            const std::uint8_t alpha = s[3];
            std::uint8_t red = s[fromOrder.red], green = s[1], blue = s[fromOrder.blue];
            if (alpha == 0) {
                red = green = blue = 0;
            } else if (alpha != 255) {
                red = throughPremultiplied(red, alpha);
                green = throughPremultiplied(green, alpha);
                blue = throughPremultiplied(blue, alpha);
            }
            d[toOrder.red] = red;
            d[1] = green;
            d[toOrder.blue] = blue;
            d[3] = alpha;
        }
    }
}

bool TBitmap::Scroll(int dx, int dy) {
    const int w = impl_->width, h = impl_->height;
    if (impl_->mapped || !impl_->pixels || impl_->painting > 0 || (dx == 0 && dy == 0) || std::abs(dx) >= w ||
        std::abs(dy) >= h)
        return false;
    // Rows are moved as bytes: a pixel copy, where drawing would blend.
    const std::size_t pitch = std::size_t(impl_->pitch());
    std::uint8_t* bits = impl_->pixels.get();
    const std::size_t bytes = std::size_t(w - std::abs(dx)) * 4;
    const int from = dx < 0 ? -dx : 0, to = dx > 0 ? dx : 0;
    auto move = [&](int y) {
        std::memmove(bits + std::size_t(y + dy) * pitch + std::size_t(to) * 4,
                     bits + std::size_t(y) * pitch + std::size_t(from) * 4, bytes);
    };
    if (dy > 0)
        for (int y = h - 1 - dy; y >= 0; --y) move(y);
    else
        for (int y = -dy; y < h; ++y) move(y);
    return true;
}
