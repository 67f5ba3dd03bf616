/*
 * Gives libwebp's info, feature and decode calls C linkage and turns null data into a plain
 * failure before the library sees it. Decoded blocks are libwebp's own allocations, so they must
 * go back through qdiwebp10, not free() or delete.
 */
#include "platform/webp/QdiWebp.h"

#include <webp/decode.h>

static_assert(sizeof(QDIWEBP_FEATURES) == 10 * sizeof(std::int32_t));

extern "C" {

void qdiwebp10(void* block) { WebPFree(block); }

int qdiwebp12(const std::uint8_t* data, std::size_t length, int* width, int* height)
{
    if (!data)
        return 0;
    return WebPGetInfo(data, length, width, height);
}

int qdiwebp13(const std::uint8_t* data, std::size_t length, QDIWEBP_FEATURES* features)
{
    if (!data || !features)
        return VP8_STATUS_INVALID_PARAM;
    WebPBitstreamFeatures f{};
    const VP8StatusCode status = WebPGetFeatures(data, length, &f);
    // The caller's struct is written on success alone; after an error status it keeps its old
    // contents.
    if (status != VP8_STATUS_OK)
        return status;
    *features = QDIWEBP_FEATURES{f.width, f.height, f.has_alpha, f.has_animation, f.format, {}};
    return 0;
}

std::uint8_t* qdiwebp14(const std::uint8_t* data, std::size_t length, int* width, int* height)
{
    return data ? WebPDecodeBGRA(data, length, width, height) : nullptr;
}

std::uint8_t* qdiwebp15(const std::uint8_t* data, std::size_t length, int* width, int* height)
{
    return data ? WebPDecodeBGR(data, length, width, height) : nullptr;
}
}
