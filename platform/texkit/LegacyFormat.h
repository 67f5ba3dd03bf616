#pragma once
// Pixel formats of PVR v2 (legacy) headers: the low byte of the flags word
// is a format code; the other bits describe the storage.

#include "platform/texkit/PixelType.h"

#include <cstdint>

namespace texkit {

enum LegacyFlag : uint32_t {
    LegacyFlagMipMaps = 0x100,
    LegacyFlagTwiddled = 0x200,
    LegacyFlagCubeMap = 0x1000,
    LegacyFlagVolume = 0x4000,
    LegacyFlagAlpha = 0x8000,
    LegacyFlagVerticalFlip = 0x10000,
};

// The v3 pixel type and channel type of a legacy format code; false for
// codes this kit cannot decode.
bool legacyFormat(uint32_t code, bool hasAlpha, PixelType& pixelType, uint32_t& channelType);

// The pixel type of a legacy code, with alpha; throws texkit::Error for a
// code this kit does not know.
PixelType PVRTMapLegacyTextureEnumToNewFormat(uint32_t code);

// The legacy code of a pixel type (PVRTC with or without alpha alike);
// false when v2 files cannot hold it.
bool legacyCode(PixelType type, uint32_t& code);

}  // namespace texkit
