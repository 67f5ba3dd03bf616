#include "platform/texkit/LegacyFormat.h"

#include "platform/texkit/TexKitError.h"

#include <iterator>

namespace texkit {

namespace {

struct Entry {
    uint32_t code;
    PixelType type;
    uint32_t channelType;
};
// The first group names channels from the top bit of a little-endian word
// (so 8-bit channels lie in memory in reverse); the second group, made for
// OpenGL, names 8-bit channels in memory order and packed ones from the
// top bit as OpenGL's packed types do.
constexpr Entry kTable[] = {
    {0x00, channelPixelType('a', 'r', 'g', 'b', 4, 4, 4, 4), UnsignedShortNorm},
    {0x01, channelPixelType('a', 'r', 'g', 'b', 1, 5, 5, 5), UnsignedShortNorm},
    {0x02, channelPixelType('r', 'g', 'b', 0, 5, 6, 5, 0), UnsignedShortNorm},
    {0x03, channelPixelType('x', 'r', 'g', 'b', 1, 5, 5, 5), UnsignedShortNorm},
    {0x04, channelPixelType('b', 'g', 'r', 0, 8, 8, 8, 0), UnsignedByteNorm},
    {0x05, channelPixelType('b', 'g', 'r', 'a', 8, 8, 8, 8), UnsignedByteNorm},
    {0x07, channelPixelType('l', 0, 0, 0, 8, 0, 0, 0), UnsignedByteNorm},
    {0x08, channelPixelType('l', 'a', 0, 0, 8, 8, 0, 0), UnsignedByteNorm},
    {0x0C, PVRTC_2bpp_RGBA, UnsignedByteNorm},
    {0x0D, PVRTC_4bpp_RGBA, UnsignedByteNorm},
    {0x10, channelPixelType('r', 'g', 'b', 'a', 4, 4, 4, 4), UnsignedShortNorm},
    {0x11, channelPixelType('r', 'g', 'b', 'a', 5, 5, 5, 1), UnsignedShortNorm},
    {0x12, channelPixelType('r', 'g', 'b', 'a', 8, 8, 8, 8), UnsignedByteNorm},
    {0x13, channelPixelType('r', 'g', 'b', 0, 5, 6, 5, 0), UnsignedShortNorm},
    {0x14, channelPixelType('r', 'g', 'b', 'x', 5, 5, 5, 1), UnsignedShortNorm},
    {0x15, channelPixelType('r', 'g', 'b', 0, 8, 8, 8, 0), UnsignedByteNorm},
    {0x16, channelPixelType('l', 0, 0, 0, 8, 0, 0, 0), UnsignedByteNorm},
    {0x17, channelPixelType('l', 'a', 0, 0, 8, 8, 0, 0), UnsignedByteNorm},
    {0x18, PVRTC_2bpp_RGBA, UnsignedByteNorm},
    {0x19, PVRTC_4bpp_RGBA, UnsignedByteNorm},
    {0x1A, channelPixelType('b', 'g', 'r', 'a', 8, 8, 8, 8), UnsignedByteNorm},
    {0x1B, channelPixelType('a', 0, 0, 0, 8, 0, 0, 0), UnsignedByteNorm},
    {0x36, ETC1, UnsignedByteNorm},
};

}  // namespace

bool legacyFormat(uint32_t code, bool hasAlpha, PixelType& pixelType, uint32_t& channelType)
{
    for (const Entry& entry : kTable) {
        if (entry.code != code)
            continue;
        pixelType = entry.type;
        if (!hasAlpha && (pixelType == PVRTC_2bpp_RGBA || pixelType == PVRTC_4bpp_RGBA))
            pixelType -= 1;
        channelType = entry.channelType;
        return true;
    }
    return false;
}

PixelType PVRTMapLegacyTextureEnumToNewFormat(uint32_t code)
{
    PixelType type = 0;
    uint32_t channelType = 0;
    if (!legacyFormat(code, true, type, channelType))
        throw Error("unknown legacy pixel format");
    return type;
}

bool legacyCode(PixelType type, uint32_t& code)
{
    if (type == PVRTC_2bpp_RGB || type == PVRTC_4bpp_RGB)
        type += 1;
    // The later group (made for OpenGL) wins where both name a format.
    for (auto entry = std::rbegin(kTable); entry != std::rend(kTable); ++entry)
        if (entry->type == type) {
            code = entry->code;
            return true;
        }
    return false;
}

}  // namespace texkit
