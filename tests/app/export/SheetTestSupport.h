#pragma once
// Small images for the sprite-sheet tests: bitmaps in the builder's pixel
// words (alpha in the most significant byte), painted rectangle by
// rectangle, and their pixels read back as words.

#include "platform/bitmap/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace sheettest {

inline std::uint32_t word(const TBitmapData& data, int x, int y) {
    std::uint32_t v;
    std::memcpy(&v, static_cast<const std::uint8_t*>(data.GetScanline(y)) + x * 4, 4);
    return v;
}

inline std::uint32_t pixel(TBitmap& bitmap, int x, int y) {
    TBitmapData data;
    if (!bitmap.Map(TMapAccess::Read, data)) return 0xDEADBEEF;
    const std::uint32_t v = word(data, x, y);
    bitmap.Unmap(data);
    return v;
}

// A transparent image with the rectangle [left, right) x [top, bottom)
// filled with the colour word; with `pattern`, each pixel differs (its
// position in the low bytes) so that misplaced copies show.
inline std::unique_ptr<TBitmap> image(int width, int height, int left, int top, int right, int bottom,
                                      std::uint32_t colour = 0xFF204060, bool pattern = false) {
    auto bitmap = std::make_unique<TBitmap>(width, height, TPixelFormat::BGRA);
    TBitmapData data;
    bitmap->Map(TMapAccess::Write, data);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t v = pattern ? (colour & 0xFF000000u) | std::uint32_t(x) << 8 | std::uint32_t(y) : colour;
            std::memcpy(static_cast<std::uint8_t*>(data.GetScanline(y)) + x * 4, &v, 4);
        }
    bitmap->Unmap(data);
    return bitmap;
}

}  // namespace sheettest
