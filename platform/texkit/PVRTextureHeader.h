#pragma once
// Description of a texture: format, size, level/surface/face counts and
// orientation, with the byte sizes that follow from them. Data is laid out
// level by level; within a level surface by surface, face by face, and the
// depth slices of each face one after another.

#include "platform/texkit/PixelType.h"

#include <cstdint>

namespace texkit {

enum Axis : uint32_t { AxisX = 0, AxisY = 1, AxisZ = 2 };

// Orientation flags, one per axis; 0 is right, down (rows top to bottom), in.
enum Orientation : uint32_t { OrientLeft = 1, OrientUp = 2, OrientOut = 4 };

class CPVRTextureHeader {
public:
    CPVRTextureHeader() = default;
    CPVRTextureHeader(PixelType pixelType, uint32_t width, uint32_t height, uint32_t depth = 1,
                      uint32_t numMipLevels = 1, uint32_t numSurfaces = 1, uint32_t numFaces = 1,
                      uint32_t colourSpace = LinearRGB, uint32_t channelType = UnsignedByteNorm);

    PixelType getPixelType() const { return pixelType_; }
    uint32_t getChannelType() const { return channelType_; }
    uint32_t getColourSpace() const { return colourSpace_; }
    uint32_t getNumMIPLevels() const { return numMipLevels_; }
    uint32_t getNumArrayMembers() const { return numSurfaces_; }
    uint32_t getNumFaces() const { return numFaces_; }

    // Sizes of a level: each side halves per level and stops at 1.
    uint32_t getWidth(uint32_t mipLevel = 0) const;
    uint32_t getHeight(uint32_t mipLevel = 0) const;
    uint32_t getDepth(uint32_t mipLevel = 0) const;

    // The flag of one axis (OrientLeft, OrientUp, OrientOut or 0).
    uint32_t getOrientation(Axis axis) const { return orientation_ & (1u << axis); }
    void setOrientation(uint32_t orientation) { orientation_ = orientation & 7u; }

    // Bytes of one level (or of all levels for -1), of one or all surfaces
    // and faces. Throws texkit::Error for a format of unknown storage.
    uint64_t getDataSize(int32_t mipLevel = -1, bool allSurfaces = true, bool allFaces = true) const;

    void setPixelFormat(PixelType pixelType, uint32_t channelType);
    void setNumMIPLevels(uint32_t levels) { numMipLevels_ = levels; }

private:
    PixelType pixelType_ = PVRStandard8PixelType;
    uint32_t colourSpace_ = LinearRGB;
    uint32_t channelType_ = UnsignedByteNorm;
    uint32_t width_ = 1, height_ = 1, depth_ = 1;
    uint32_t numMipLevels_ = 1, numSurfaces_ = 1, numFaces_ = 1;
    uint32_t orientation_ = 0;
};

}  // namespace texkit
