#pragma once
// Qt's view of a TBitmap for the rest of the layer: a QImage over the
// bitmap's own pixels, without a copy, in a straight-alpha format whose
// byte order is the bitmap's pixel format.

#include "platform/bitmap/BitmapImpl.h"
#include "platform/ui/Graphics.h"

#include <QImage>

QImage::Format MoQtFormat(TPixelFormat format);
// The pixels as an image that draws into them; null for an empty bitmap.
// Valid while the bitmap keeps its pixels (no new size, load or Assign).
QImage MoBitmapImage(TBitmap& bitmap);
// The same, read only: drawing on it would copy it.
QImage MoBitmapImage(const TBitmap& bitmap);
// Replaces the pixels with a copy of `image` converted to the bitmap's
// format; a null image empties the bitmap.
void MoSetBitmapImage(TBitmap& bitmap, const QImage& image);
