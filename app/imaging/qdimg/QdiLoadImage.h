#pragma once
// The editor's entry into the decoder library: an image file to a bitmap.

#include <atomic>
#include <cstdint>

class TBitmap;
class UnicodeString;

// Largest image the loader accepts; the project settings assign them.
extern std::atomic<std::int32_t> QDI_MAX_LOADABLE_WIDTH;
extern std::atomic<std::int32_t> QDI_MAX_LOADABLE_HEIGHT;

// Whether the loader accepts an image of this size: each side within its
// limit, whatever the area.
bool QDIIsLoadableSize(std::int64_t width, std::int64_t height);

struct QDILAYER;

// Loads the first image the file delivers (the first frame of an animation,
// the first layer of a layered document) into a new bitmap owned by the
// caller, with straight alpha. Null on failure, with the code in result:
// 104 for a missing, empty or too large file, 101 when memory runs out,
// otherwise the decoder's code. Never throws.
TBitmap* QDILoadImage(const UnicodeString& path, std::int32_t& result);

// The layer callback of QDILoadImage: turns layer 0 into the bitmap and ends
// the delivery at any later layer.
std::int32_t QDIDecoderCallback(QDILAYER* layer, std::int32_t index);
