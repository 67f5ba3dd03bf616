// Feeds arbitrary bytes to the decoding exports the way the image library
// calls them: header, chain size, then the whole image; and the top-level
// decode of libmopvr after the caller's length check.

#include "platform/texkit/PVRTexture.h"
#include "texture/libmopvr/mopvr.h"
#include "texture/libqdipvr/qdipvr.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width = 0, height = 0, levels = 0;
    if (qdipvr03(data, size, &width, &height, &levels) != 0)
        width = height = levels = 1;
    // A decode yields at most 16 pixel bytes per input byte (PVRTC 2 bpp),
    // plus a third for lower levels: a larger chain can only fail its size
    // check, which a small destination shows as well.
    size_t chain = size_t(qdipvr04(width, height, levels < 12 ? levels : 12));
    if (chain == 0 || chain > 24 * size + 1024)
        chain = 4;
    std::vector<uint8_t> dst(chain);
    qdipvr05(data, size, dst.data(), dst.size());

    const size_t needed = texkit::requiredImageLength(data, size);
    if (needed != 0 && needed <= size && size_t(width) * size_t(height) <= 4 * size + 256) {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        mopvr_decode(data, pixels.data(), width, height);
    }
    return 0;
}
