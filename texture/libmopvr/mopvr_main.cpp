#include "texture/libmopvr/mopvr.h"

#include "platform/texkit/PVRTexture.h"

#include <cstdint>
#include <exception>

namespace {

// The decode, bounded by the length of the file image.
int decodeTopLevel(const void* pvr, size_t length, void* dst, int width, int height)
{
    try {
        texkit::CPVRTexture texture(pvr, length);
        if (texture.getWidth(0) != uint32_t(width) || texture.getHeight(0) != uint32_t(height))
            return 0;
        texture.Transcode(texkit::PVRStandard8PixelType, texkit::UnsignedByteNorm, texkit::LinearRGB, 1,
                          false);
        const auto* src = static_cast<const uint8_t*>(texture.getDataPtr(0, 0, 0));
        if (!src)
            return 0;
        auto* out = static_cast<uint8_t*>(dst);
        const size_t bytes = size_t(width) * size_t(height) * 4;
        for (size_t i = 0; i < bytes; i += 4) {
            out[i] = src[i + 2];
            out[i + 1] = src[i + 1];
            out[i + 2] = src[i];
            out[i + 3] = src[i + 3];
        }
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

extern "C" int mopvr_decode(const void* pvr, void* dst, int width, int height)
{
    if (!pvr || !dst || width <= 0 || height <= 0)
        return 0;
    // The header says how much of the image the top level needs; the caller
    // has checked that the image holds it.
    const size_t length = texkit::requiredImageLength(pvr, 52);
    return length == 0 ? 0 : decodeTopLevel(pvr, length, dst, width, height);
}
