#include "app/imaging/qdimg/QdiConvert.h"

namespace {

const std::uint8_t* storedRow(const BITMAPINFO* bi, std::uint32_t stride, int y)
{
    return qdiDIBBits(bi) + std::size_t(stride) * std::size_t(bi->bmiHeader.biHeight - 1 - y);
}

} // namespace

bool qdiConvertToRGBA(const BITMAPINFO* image, const BITMAPINFO* alpha, std::uint8_t* destination, int pitch,
                      bool bgra)
{
    if (!image || !destination)
        return false;
    const int width = image->bmiHeader.biWidth;
    const int height = image->bmiHeader.biHeight;
    const int bits = image->bmiHeader.biBitCount;
    if (width <= 0 || height <= 0 || (bits != 8 && bits != 24))
        return false;
    const bool indexed = bits == 8;
    if (alpha) {
        const auto& ah = alpha->bmiHeader;
        const int aw = indexed ? 16 : width;
        const int ahgt = indexed ? 16 : height;
        if (ah.biBitCount != 8 || ah.biWidth != aw || ah.biHeight != ahgt)
            return false;
    }
    const std::uint32_t stride = qdiWidthBytes(std::uint32_t(indexed ? width : width * 3));
    const std::uint32_t alphaStride = qdiWidthBytes(std::uint32_t(width));
    const int entries = indexed ? qdiDIBPaletteCount(image) : 0;
    const int ri = bgra ? 2 : 0;
    const int bi = bgra ? 0 : 2;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = storedRow(image, stride, y);
        const std::uint8_t* a = alpha && !indexed ? storedRow(alpha, alphaStride, y) : nullptr;
        std::uint8_t* dst = destination + std::size_t(pitch) * std::size_t(y);
        if (indexed) {
            for (int x = 0; x < width; ++x, dst += 4) {
                const int i = src[x];
                const RGBQUAD c = i < entries ? image->bmiColors[i] : RGBQUAD{0, 0, 0, 0};
                dst[ri] = c.rgbRed;
                dst[1] = c.rgbGreen;
                dst[bi] = c.rgbBlue;
                dst[3] = alpha ? alpha->bmiColors[i].rgbBlue : 255;
            }
        } else {
            for (int x = 0; x < width; ++x, src += 3, dst += 4) {
                dst[bi] = src[0];
                dst[1] = src[1];
                dst[ri] = src[2];
                dst[3] = a ? a[x] : 255;
            }
        }
    }
    return true;
}
