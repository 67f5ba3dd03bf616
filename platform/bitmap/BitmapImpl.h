#pragma once
// Inside of TBitmap for the layers that draw on it (platform/ui wraps the
// buffer for its painter without copying it).

#include "platform/bitmap/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct TBitmap::Impl {
    // The pixels come zeroed from calloc: a large block fresh from the
    // system needs no clearing of its own.
    struct FreePixels {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    // Rows of Width() * 4 bytes, one after the other; empty for an empty bitmap.
    std::unique_ptr<std::uint8_t[], FreePixels> pixels;
    int width = 0, height = 0;
    TPixelFormat format = TPixelFormat::BGRA;
    bool mapped = false;
    int painting = 0;  // scenes of a painter drawing on the pixels
    // The bitmap's canvas, made and deleted by the layer that defines it;
    // after the pixels, so that it goes first.
    std::unique_ptr<TCanvas, void (*)(TCanvas*)> canvas{nullptr, nullptr};

    int pitch() const { return width * 4; }
    std::size_t bytes() const { return std::size_t(pitch()) * std::size_t(height); }
    // Transparent black pixels of a new size (none for 0); raises
    // EArgumentOutOfRangeException for a negative size and EOutOfMemory,
    // with the old pixels kept, when they cannot be had.
    void allocate(int newWidth, int newHeight);
};
