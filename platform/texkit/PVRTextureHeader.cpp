/*
 * Derives level sides and byte sizes from a texture description. getDataSize() takes the storage
 * unit from formatGeometry(), pads each level to it and scales by the surfaces and faces asked
 * for. The results serve as buffer lengths and offsets, so a size past half the 64-bit range
 * throws instead of wrapping.
 */
#include "platform/texkit/PVRTextureHeader.h"

#include "platform/texkit/TexKitError.h"

#include <algorithm>

namespace texkit {

namespace {

uint32_t halved(uint32_t side, uint32_t mipLevel)
{
    // Shifting a 32-bit value by 32 or more is undefined, hence the separate case. A side of 5
    // gives 5, 2, 1, 1 over four levels; a side of 0 gives 1.
    return mipLevel >= 32 ? 1 : std::max(side >> mipLevel, 1u);
}

uint64_t roundUp(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }

}  // namespace

bool formatGeometry(PixelType type, FormatGeometry& g)
{
    if (!isCompressed(type)) {
        uint32_t bits = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t name = (type >> (8 * c)) & 0xff;
            const uint32_t channelBits = (type >> (32 + 8 * c)) & 0xff;
            // Channel names sit in the low four bytes and their widths in the high four; a name
            // without a width, or the reverse, is rejected. Four named channels of 8 bits give 32.
            if ((name == 0) != (channelBits == 0))
                return false;
            bits += channelBits;
        }
        if (bits == 0)
            return false;
        g = FormatGeometry{1, 1, 1, 1, bits};
        return true;
    }
    // Sides are padded to whole blocks, then raised to a minimum: a 1 x 1 level of 4-bit PVRTC
    // counts as 8 x 8, 32 bytes, while one of ETC1 takes a single 4 x 4 block, 8 bytes.
    switch (type) {
    case PVRTC_2bpp_RGB:
    case PVRTC_2bpp_RGBA: g = FormatGeometry{8, 4, 16, 8, 2}; return true;
    case PVRTC_4bpp_RGB:
    case PVRTC_4bpp_RGBA: g = FormatGeometry{4, 4, 8, 8, 4}; return true;
    case ETC1:
    case ETC2_RGB:
    case ETC2_RGB_A1:
    case EAC_R11: g = FormatGeometry{4, 4, 4, 4, 4}; return true;
    case ETC2_RGBA:
    case EAC_RG11: g = FormatGeometry{4, 4, 4, 4, 8}; return true;
    default: return false;
    }
}

CPVRTextureHeader::CPVRTextureHeader(PixelType pixelType, uint32_t width, uint32_t height,
                                     uint32_t depth, uint32_t numMipLevels, uint32_t numSurfaces,
                                     uint32_t numFaces, uint32_t colourSpace, uint32_t channelType)
    : pixelType_(pixelType),
      colourSpace_(colourSpace),
      channelType_(channelType),
      width_(width),
      height_(height),
      depth_(depth),
      numMipLevels_(numMipLevels),
      numSurfaces_(numSurfaces),
      numFaces_(numFaces)
{
}

uint32_t CPVRTextureHeader::getWidth(uint32_t mipLevel) const { return halved(width_, mipLevel); }
uint32_t CPVRTextureHeader::getHeight(uint32_t mipLevel) const { return halved(height_, mipLevel); }
uint32_t CPVRTextureHeader::getDepth(uint32_t mipLevel) const { return halved(depth_, mipLevel); }

// Changes the description only; converting the pixels to match is up to the caller.
void CPVRTextureHeader::setPixelFormat(PixelType pixelType, uint32_t channelType)
{
    pixelType_ = pixelType;
    channelType_ = channelType;
}

uint64_t CPVRTextureHeader::getDataSize(int32_t mipLevel, bool allSurfaces, bool allFaces) const
{
    FormatGeometry g;
    if (!formatGeometry(pixelType_, g))
        throw Error("pixel format of unknown storage");
    auto levelBytes = [&](uint32_t level) {
        // Sides below 2^33 and at most 1020 bits per pixel: the product of the
        // padded sides, the depth and the bits stays inside 128 bits.
        const uint64_t w = std::max<uint64_t>(roundUp(getWidth(level), g.blockWidth), g.minWidth);
        const uint64_t h = std::max<uint64_t>(roundUp(getHeight(level), g.blockHeight), g.minHeight);
        const unsigned __int128 bits =
            (unsigned __int128)w * h * getDepth(level) * g.bitsPerPixel;
        const unsigned __int128 bytes = (bits + 7) / 8;
        if (bytes > (unsigned __int128)UINT64_MAX / 2)
            throw Error("texture too large");
        return uint64_t(bytes);
    };
    const uint64_t copies = uint64_t(allSurfaces ? numSurfaces_ : 1) * (allFaces ? numFaces_ : 1);
    auto scaled = [&](uint64_t bytes) {
        // Tested by division, since the product itself could wrap.
        if (copies != 0 && bytes > UINT64_MAX / 2 / copies)
            throw Error("texture too large");
        return bytes * copies;
    };
    // A level past the count has size 0 rather than being an error; a negative level sums them
    // all.
    if (mipLevel >= 0)
        return uint32_t(mipLevel) < numMipLevels_ ? scaled(levelBytes(mipLevel)) : 0;
    uint64_t total = 0;
    for (uint32_t level = 0; level < numMipLevels_; ++level) {
        total += scaled(levelBytes(level));
        // Both terms are at most half the range, so the sum cannot wrap before this test.
        if (total > UINT64_MAX / 2)
            throw Error("texture too large");
    }
    return total;
}

}  // namespace texkit
