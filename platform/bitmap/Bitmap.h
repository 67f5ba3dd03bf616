#pragma once
// Bitmap of the program: straight (not premultiplied) alpha, four bytes a
// pixel, row 0 on top. Map gives direct access to the pixels with their
// byte order and row pitch; decoders fill bitmaps that way and the GL layer
// uploads them that way. The pixels are a plain buffer with no toolkit
// behind it, so the model and the image library use bitmaps without the
// user-interface layer. The canvas, painter copies and image files are that
// layer's (platform/ui/Bitmap.h).

#include "platform/bitmap/Types.h"

#include <cstdint>
#include <memory>

// Byte order of a pixel in memory.
enum class TPixelFormat {
    None,
    RGBA,  // bytes red, green, blue, alpha
    BGRA,  // bytes blue, green, red, alpha
};

enum class TMapAccess { Read, Write, ReadWrite };

int PixelFormatBytes(TPixelFormat format);

// The mapped view of a bitmap's pixels.
struct TBitmapData {
    void* Data = nullptr;
    int Pitch = 0;  // bytes from one row to the next
    TPixelFormat PixelFormat = TPixelFormat::None;
    int Width = 0;
    int Height = 0;

    int BytesPerPixel() const { return PixelFormatBytes(PixelFormat); }
    int BytesPerLine() const { return Width * BytesPerPixel(); }
    void* GetScanline(int row) const { return static_cast<std::uint8_t*>(Data) + std::ptrdiff_t(row) * Pitch; }
    TAlphaColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TAlphaColor color);

private:
    friend class TBitmap;
    TMapAccess access_ = TMapAccess::Read;
};

class TCanvas;

class TBitmap {
public:
    TBitmap();
    // Raises EOutOfMemory when the pixels cannot be allocated.
    TBitmap(int width, int height, TPixelFormat format = TPixelFormat::BGRA);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    virtual ~TBitmap();

    int Width() const;
    int Height() const;
    TSizeF Size() const { return TSizeF(float(Width()), float(Height())); }
    TRectF BoundsF() const { return TRectF(0, 0, float(Width()), float(Height())); }
    bool IsEmpty() const { return Width() == 0 || Height() == 0; }
    TPixelFormat PixelFormat() const;

    // New pixels are transparent black; the old content is not kept.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }

    // False for an empty bitmap or one that is already mapped.
    bool Map(TMapAccess access, TBitmapData& data);
    void Unmap(TBitmapData& data);

    // Pixels a device pixel is made of: 2 for the double-resolution images.
    float BitmapScale() const { return bitmapScale_; }
    void SetBitmapScale(float scale) { bitmapScale_ = scale > 0 ? scale : 1; }

    void Clear(TAlphaColor color);
    void Assign(const TBitmap* source);  // size, pixels and scale; null empties
    TAlphaColor Pixel(int x, int y) const;  // transparent outside
    // Writes a rectangle of another bitmap's pixels at (x, y) as a canvas
    // draws them over transparent pixels: the colours pass through 16-bit
    // alpha-multiplied values, so a fully transparent pixel comes out
    // transparent black. The part of the rectangle outside either bitmap
    // is left out; the pixels around it are kept.
    void CopyAsDrawn(const TBitmap* source, const TRect& sourceRect, int x, int y);
    // Moves the pixels by (dx, dy) within the bitmap, as a scrolled view
    // does; the strip they uncover keeps its old pixels. False, with
    // nothing moved, when empty, mapped or painted on, or for a move of
    // nothing or of the whole width or height.
    bool Scroll(int dx, int dy);

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    float bitmapScale_ = 1;
};
