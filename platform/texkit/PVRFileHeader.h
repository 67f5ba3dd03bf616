#pragma once
// Reading the fixed header of a PVR v2 or v3 file image.

#include "platform/texkit/PVRTextureHeader.h"

#include <cstddef>
#include <cstdint>

namespace texkit {

inline constexpr uint32_t kPVR3Version = 0x03525650;         // "PVR" 3
inline constexpr uint32_t kPVR3VersionSwapped = 0x50565203;  // written big-endian
inline constexpr uint32_t kPVR2Magic = 0x21525650;           // "PVR!"
inline constexpr size_t kPVRHeaderSize = 52;

struct PVRFileHeader {
    CPVRTextureHeader header;  // with the level count the file announces
    uint64_t dataOffset = 0;   // v3: end of the metadata, v2: the header size
    uint32_t metadataSize = 0;
    uint32_t legacyFlags = 0;
    bool legacy = false;
    bool bigEndian = false;
};

// Reads the first 52 bytes. Throws texkit::Error when they are no PVR header
// or describe a texture the kit cannot hold.
PVRFileHeader readPVRFileHeader(const uint8_t* image, size_t length);

}  // namespace texkit
