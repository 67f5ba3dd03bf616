#pragma once
// Pixel formats of PVR v3 containers. A pixel type is 64 bits: a compressed
// format is a small number with the high half zero; an uncompressed format
// holds up to four channel names (lower-case letters, first channel in the
// lowest byte) and, in the high half, the bits of each channel.

#include <cstdint>

namespace texkit {

using PixelType = uint64_t;

enum CompressedFormat : PixelType {
    PVRTC_2bpp_RGB = 0,
    PVRTC_2bpp_RGBA = 1,
    PVRTC_4bpp_RGB = 2,
    PVRTC_4bpp_RGBA = 3,
    ETC1 = 6,
    ETC2_RGB = 22,
    ETC2_RGBA = 23,
    ETC2_RGB_A1 = 24,
    EAC_R11 = 25,
    EAC_RG11 = 26,
};

// Variable (channel) types of uncompressed data.
enum ChannelType : uint32_t {
    UnsignedByteNorm = 0,
    SignedByteNorm = 1,
    UnsignedByte = 2,
    SignedByte = 3,
    UnsignedShortNorm = 4,
    SignedShortNorm = 5,
    UnsignedShort = 6,
    SignedShort = 7,
    UnsignedIntegerNorm = 8,
    SignedIntegerNorm = 9,
    UnsignedInteger = 10,
    SignedInteger = 11,
    SignedFloat = 12,
    UnsignedFloat = 13,
};

enum ColourSpace : uint32_t { LinearRGB = 0, sRGB = 1 };

constexpr PixelType channelPixelType(char c1, char c2, char c3, char c4,
                                     uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4)
{
    return PixelType(uint8_t(c1)) | PixelType(uint8_t(c2)) << 8 | PixelType(uint8_t(c3)) << 16 |
           PixelType(uint8_t(c4)) << 24 | PixelType(b1) << 32 | PixelType(b2) << 40 |
           PixelType(b3) << 48 | PixelType(b4) << 56;
}

constexpr bool isCompressed(PixelType type) { return (type >> 32) == 0; }

// 8-bit red, green, blue, alpha: what every decode ends in.
inline constexpr PixelType PVRStandard8PixelType = channelPixelType('r', 'g', 'b', 'a', 8, 8, 8, 8);

// Pixel grid of one format: the block size, the smallest level in pixels
// that data is stored for, and the bits each pixel costs.
struct FormatGeometry {
    uint32_t blockWidth = 1, blockHeight = 1;
    uint32_t minWidth = 1, minHeight = 1;
    uint32_t bitsPerPixel = 0;
};

// False for formats whose storage this kit does not know.
bool formatGeometry(PixelType type, FormatGeometry& geometry);

}  // namespace texkit
