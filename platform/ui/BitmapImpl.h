#pragma once
// Inside of TBitmap for the rest of the layer: the pixels are a QImage in a
// straight-alpha format whose byte order is the bitmap's pixel format.

#include "platform/ui/Bitmap.h"
#include "platform/ui/Graphics.h"

#include <QImage>

struct TBitmap::Impl {
    QImage image;
    TPixelFormat format = TPixelFormat::BGRA;
    bool mapped = false;
    std::unique_ptr<TCanvas> canvas;

    static QImage::Format qtFormat(TPixelFormat format);
    static TPixelFormat pixelFormat(QImage::Format format);
    // Replaces the pixels with a copy of `image` converted to this bitmap's format.
    void setImage(const QImage& source);
};
