#pragma once
// Colour quantiser: reduces a true-colour image to an 8-bit palette image of
// at most 256 colours (the animated GIF writer quantises every frame here).

#include <cstdint>

struct BITMAPINFO;
class TBitmap;

namespace MoColorQuantizer {

// Luma and the two chroma axes of YIQ on a doubled scale: Y 0..511,
// U -320..319, V -270..269.
struct YUV {
    std::int32_t Y;
    std::int32_t U;
    std::int32_t V;
};

// One pixel of a 24-bit image row.
struct PixelBgr {
    std::uint8_t b;
    std::uint8_t g;
    std::uint8_t r;
};

struct QuantizeParam {
    int colorCount;  // 1..256
    int reserved;    // not read
    int ditherLevel; // 0 (weakest) .. 11 (full error diffusion)
};

// Results of the entry points.
enum : int {
    QUANTIZE_OK = 0,
    QUANTIZE_BAD_RESULT = -1,
    QUANTIZE_NO_MEMORY = -2, // or no palette came out
    QUANTIZE_BAD_ARGUMENT = -3,
};

int InitParam(QuantizeParam* param);
// A new 8-bit image in *out (free it with FreeDib), or a negative result
// with *out null. The source block must be 24-bit and bottom-up.
int QuantizeBitmap(const TBitmap* bitmap, BITMAPINFO** out, const QuantizeParam* param);
int QuantizeDib(const BITMAPINFO* source, BITMAPINFO** out, const QuantizeParam* param);
// Copies a bitmap into a 24-bit block of its size: 1, or 0 when refused.
int BitmapToDib(const TBitmap* bitmap, BITMAPINFO* dib);
// Width and height 1..12999, bits 8, 24 or 32; null otherwise.
BITMAPINFO* AllocDib(int width, int height, int bits);
void FreeDib(BITMAPINFO* dib);

// The engine behind an untyped handle; see MoQuantizerEngine.
using QuantizerHandle = void*;
using ProgressProc = int (*)(int kind, int percent);
using ColorCompare = int (*)(const PixelBgr& a, const PixelBgr& b);
struct MoDibImage;

QuantizerHandle CreateQuantizer();
void DeleteQuantizer(QuantizerHandle q);
void SetProgressProc(QuantizerHandle q, ProgressProc proc);
void SetGamma(QuantizerHandle q, double gamma);
void SetLevel(QuantizerHandle q, unsigned char level);
void SetWeightY(QuantizerHandle q, int w);
void SetWeightU(QuantizerHandle q, int w);
void SetWeightV(QuantizerHandle q, int w);
void ClearHistogram(QuantizerHandle q);
void AddImage(QuantizerHandle q, const MoDibImage& image);
void BuildTree(QuantizerHandle q, int colors);
void MakePalette(QuantizerHandle q);
void SortPalette(QuantizerHandle q, int low, int high, ColorCompare compare);
BITMAPINFO* MapImage(QuantizerHandle q, const MoDibImage& image, int divisor);
int FindNearest(QuantizerHandle q, const YUV& color);
void ClearLookupCache(QuantizerHandle q);

} // namespace MoColorQuantizer
