#pragma once
// What this layer adds to the bitmap below it (platform/bitmap/Bitmap.h):
// the canvas, copies through the painter and image files, all of which need
// the toolkit the lower floors do without.

#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/UnicodeString.h"

#include <cstddef>

class TCanvas;
class TStream;

// The canvas that draws on the bitmap (between BeginScene and EndScene);
// made on first use, it lives as long as the bitmap.
TCanvas* MoBitmapCanvas(TBitmap& bitmap);

// Copies a rectangle of another bitmap's pixels (alpha included) to (x, y)
// of `target`.
void MoCopyFromBitmap(TBitmap& target, const TBitmap* source, const TRect& sourceRect, int x, int y);

// Image files (PNG, JPEG, BMP, GIF).
namespace MoBitmapFiles {
// Loading raises EFOpenError for a file that cannot be read or decoded; the
// bitmap is then unchanged.
void LoadFromFile(TBitmap& bitmap, const UnicodeString& path);
void LoadFromData(TBitmap& bitmap, const void* data, std::size_t size);
// The rest of the stream from its position (a resource stream, a file).
void LoadFromStream(TBitmap& bitmap, TStream* stream);
// Writes PNG data at the stream's position.
void SaveToStream(const TBitmap& bitmap, TStream* stream);
// Writes a PNG, whatever the extension, as an output the user named
// (MoWriteWholeFile): the target is replaced only when the whole image was
// written. Raises EFCreateError on failure. Other formats are the image
// library's (MoImageEncoderFor).
void SaveToFile(const TBitmap& bitmap, const UnicodeString& path);
}  // namespace MoBitmapFiles
