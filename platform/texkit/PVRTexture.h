#pragma once
// A texture loaded from a PVR v2 or v3 file image, with its pixel data in
// the layout of CPVRTextureHeader. Every read is bounded by the image's
// length: a file shorter than its header announces keeps only the whole
// levels it holds, and fails when it does not hold the top level. Failures
// are thrown as texkit::Error.

#include "platform/texkit/PVRTextureHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace texkit {

class CPVRTexture : public CPVRTextureHeader {
public:
    CPVRTexture(const void* fileImage, size_t length);
    explicit CPVRTexture(const std::string& filePath);
    // A texture of the header's description holding a copy of its data
    // (getDataSize() bytes).
    CPVRTexture(const CPVRTextureHeader& header, const void* data);

    const CPVRTextureHeader& getHeader() const { return *this; }

    // Start of one level of one surface and face; null when out of range.
    void* getDataPtr(uint32_t mipLevel = 0, uint32_t surface = 0, uint32_t face = 0);

    // Converts every level, surface and face to another pixel format. This
    // kit converts to PVRStandard8PixelType (unsigned normalised bytes) from
    // the uncompressed formats of up to 8 bits a channel, ETC1, ETC2 (with
    // EAC alpha or punch-through alpha) and PVRTC 2/4 bpp; and from
    // PVRStandard8PixelType to PVRTC 2/4 bpp (sides powers of two) and to
    // packed 16-bit formats of up to four channels (each channel its top
    // bits).
    bool Transcode(PixelType pixelType, uint32_t channelType, uint32_t colourSpace,
                   uint32_t quality = 0, bool dither = false);

    // Mirrors the pixels of uncompressed data along one axis: AxisY reverses
    // the rows of every level.
    void Flip(Axis axis);

    // Replaces the levels below the top by a box-filtered chain down to 1 x 1
    // (8-bit RGBA data only). The resize mode and level count are accepted
    // for the interface; every level down to 1 x 1 is made.
    void GenerateMIPMaps(uint32_t resizeMode, int32_t mipLevels = -1);

    // The texture as a PVR v3 file image (with the orientation as metadata
    // when it is not the default), and as a v2 (legacy) file image whose
    // level count leaves out the top level; legacyFileImage throws
    // texkit::Error for formats v2 cannot hold.
    std::vector<uint8_t> fileImage() const;
    std::vector<uint8_t> legacyFileImage() const;
    // The same written to a path; false when the file cannot be written.
    bool saveFile(const std::string& filePath) const;
    bool saveFileLegacyPVR(const std::string& filePath, uint32_t api) const;

private:
    void load(const uint8_t* image, size_t length);
    void encode(PixelType pixelType, uint32_t channelType);
    // Converts every slice of every level, surface and face into a buffer of
    // the target's layout: convert(src, src bytes, width, height, dst).
    template <typename Convert>
    std::vector<uint8_t> convertSlices(const CPVRTextureHeader& target, Convert convert);

    std::vector<uint8_t> data_;
    bool bigEndian_ = false;
};

// Bytes a PVR file image must hold for CPVRTexture to read its top level:
// header, metadata and the top level of every surface and face (all levels
// for a v2 file with several surfaces). Reads only the first 52 bytes, so a
// caller can check a file before handing over the whole image; 0 when the
// header is not one this kit reads.
size_t requiredImageLength(const void* fileImage, size_t length);

}  // namespace texkit
