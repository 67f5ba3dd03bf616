/*
 * Turns a PVR v2 or v3 image, from memory or from a file, into a newly allocated BGRA mip chain,
 * and supplies byte, size and allocation helpers that the encoder uses too. Both decode routes
 * check the raw header with classify before the kit sees the data, then pass convert a small
 * loader that builds the kit's texture. The file route reads the file into a temporary buffer just
 * for that check and lets the kit open the path itself. No state is kept between calls.
 */
#include "texture/libqdipvr/pvrlib_main.h"

#include "platform/rtl/MoFileRead.h"
#include "platform/texkit/PVRTexture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qdipvr {

namespace {

constexpr uint32_t kMaxSide = 4096;

// Legacy format codes this library takes: 0-13, 16-27, 32-54, 64-70, 80-95,
// 97-124, 128-133 and 144-181.
constexpr std::array<bool, 182> kAcceptedV2Formats = [] {
    // Filled at compile time. The size must stay one above the highest code, here 181, or the loop
    // would index past the end and the build would fail.
    std::array<bool, 182> table{};
    constexpr std::pair<int, int> ranges[] = {{0, 13},  {16, 27},  {32, 54},   {64, 70},
                                              {80, 95}, {97, 124}, {128, 133}, {144, 181}};
    for (const auto& [first, last] : ranges)
        for (int code = first; code <= last; ++code)
            table[code] = true;
    return table;
}();

struct HeaderInfo {
    // These are the header's own claims. Width and height serve only the size limit, and levels
    // caps the count; the sizes returned to callers come from the kit's texture.
    uint32_t width, height, levels;
};

// Both tests run; when a header passes both, the v3 reading wins.
std::optional<HeaderInfo> classify(const uint8_t* image, size_t length)
{
    // The 52 bytes cover every field read below, the last of which ends at byte 48.
    if (!image || length < kHeaderSize)
        return std::nullopt;
    std::optional<HeaderInfo> info;
    if (read_le32(image + 44) == kPVR2Magic) {
        // This early exit cannot reject a v3 file, whose first word, 0x03525650, is far above 52.
        if (read_le32(image) < kHeaderSize)
            return std::nullopt;
        // Only the low byte is the format; the rest are flags. A word of 0x8110 gives code 16,
        // which is accepted, while code 14 falls in a gap and leaves info empty.
        const uint32_t code = read_le32(image + 16) & 0xff;
        if (code < kAcceptedV2Formats.size() && kAcceptedV2Formats[code])
            info = HeaderInfo{read_le32(image + 8), read_le32(image + 4), read_le32(image + 12)};
    }
    if (read_le32(image) == kPVR3Version)
        info = HeaderInfo{read_le32(image + 28), read_le32(image + 24), read_le32(image + 44)};
    if (info && (info->width > kMaxSide || info->height > kMaxSide))
        return std::nullopt;
    return info;
}

// Steps shared by the memory and the file decode, from the kit's texture on.
bool convert(const HeaderInfo& info, const std::function<texkit::CPVRTexture()>& load, uint8_t** chain,
             int* width, int* height, int* levels)
{
    *chain = nullptr;
    *width = *height = *levels = 0;
    try {
        // The loader runs inside the try block, so an exception thrown while the kit builds the
        // texture also becomes a plain false.
        texkit::CPVRTexture texture = load();
        *width = int(texture.getWidth(0));
        *height = int(texture.getHeight(0));
        texture.Transcode(texkit::PVRStandard8PixelType, texkit::UnsignedByteNorm, texkit::LinearRGB, 2,
                          false);
        // The size over all levels after decoding; it bounds what may be copied out below,
        // whatever the header says.
        const uint64_t decoded = texture.getDataSize(-1, true, true);
        // Files written with the flip option are stored bottom-up.
        if (texture.getOrientation(texkit::AxisY) == texkit::OrientUp) {
            // Flipping after the transcode moves plain pixel rows, not compressed blocks.
            texture.Flip(texkit::AxisY);
            texture.setOrientation(0);
        }
        // Fetched only after the transcode and the flip, which both rework the texture's data.
        const auto* pixels = static_cast<const uint8_t*>(texture.getDataPtr(0, 0, 0));
        uint64_t w = uint64_t(*width), h = uint64_t(*height);
        uint64_t total = w * h * 4;
        if (decoded < total || !pixels)
            return false;
        // Levels stop at the first odd side, at the header's count and at
        // the end of the decoded data.
        int count = 1;
        // An 8x4 image whose header claims 4 levels gives 8x4, 4x2 and 2x1, then stops at the
        // height of 1: 3 levels and 128 + 32 + 8 = 168 bytes.
        while (uint32_t(count) < info.levels && w >= 2 && h >= 2 && w % 2 == 0 && h % 2 == 0) {
            w /= 2;
            h /= 2;
            // Tested before the level is added, so a level that is only partly there is not
            // counted.
            if (total + w * h * 4 > decoded)
                break;
            total += w * h * 4;
            ++count;
        }
        *levels = count;
        auto* out = static_cast<uint8_t*>(pvrlib_alloc(size_t(total)));
        if (!out)
            return false;
        conv_rgba_to_bgra(out, pixels, size_t(total));
        *chain = out;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

uint32_t read_le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool report_progress(QDIPVR_PROGRESS_CALLBACK callback, void* user_data, int percent)
{
    // Without a callback the answer is false, so the work runs to its end.
    return callback && callback(user_data, percent) != QDIPVR_CALLBACK_CONTINUE;
}

bool is_pvr2_header(const void* bytes, size_t length)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    // Looks at the magic number and header size only. Unlike classify it does not test the format
    // code, so an image that passes here may still be refused for decoding.
    return p && length > 51 && read_le32(p + 44) == kPVR2Magic && read_le32(p) > 51;
}

bool is_pvr3_header(const void* bytes, size_t length)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    return p && length > 51 && read_le32(p) == kPVR3Version;
}

bool read_file_to_mem(const char* path, uint8_t** buffer, size_t* size)
{
    if (!path || !buffer || !size)
        return false;
    *buffer = nullptr;
    *size = 0;
    const std::unique_ptr<FILE, int (*)(FILE*)> file(MoOpenStreamToRead(path), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long fileSize = std::ftell(file.get());
    // Turns away empty files and the -1 of a failed ftell together, before the size is used to
    // allocate.
    if (fileSize < 1 || fileSize > long(kMaxFileSize) || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    // The 50 % slack past the data stays zero.
    const size_t capacity = size_t(fileSize) + size_t(fileSize) / 2;
    auto* data = static_cast<uint8_t*>(pvrlib_alloc(capacity));
    if (!data)
        return false;
    if (std::fread(data, 1, capacity, file.get()) < 1) {
        pvrlib_free(data);
        return false;
    }
    *buffer = data;
    *size = size_t(fileSize);
    return true;
}

bool pvrlib_conv_pvr_mem_to_mem(const uint8_t* image, size_t length, uint8_t** chain, int* width,
                                int* height, int* levels)
{
    if (!chain || !width || !height || !levels)
        return false;
    // The outputs are still untouched if the header is refused; convert clears them once it
    // starts.
    const std::optional<HeaderInfo> info = classify(image, length);
    if (!info)
        return false;
    return convert(*info, [&] { return texkit::CPVRTexture(image, length); }, chain, width, height, levels);
}

bool pvrlib_conv_pvr_to_mem(const char* path, uint8_t** chain, int* width, int* height, int* levels)
{
    if (!path || !chain || !width || !height || !levels)
        return false;
    uint8_t* copy = nullptr;
    size_t size = 0;
    if (!read_file_to_mem(path, &copy, &size))
        return false;
    const std::optional<HeaderInfo> info = classify(copy, size);
    // Only the header was needed, so the copy is freed before the result is tested, which covers
    // both exits.
    pvrlib_free(copy);
    if (!info)
        return false;
    return convert(*info, [&] { return texkit::CPVRTexture(std::string(path)); }, chain, width, height, levels);
}

// The zero fill matters: callers copy less than they allocate and count on the rest being zero.
void* pvrlib_alloc(size_t size) { return std::calloc(1, size); }

void pvrlib_free(void* block) { std::free(block); }

bool is_power_of_2(uint32_t n)
{
    // Clearing the lowest set bit leaves 0 only for a power of two: 8 & 7 is 0, 12 & 11 is 8. Zero
    // would pass that test, hence the lower bound.
    return n >= 1 && n <= 8192 && (n & (n - 1)) == 0;
}

int calc_mip_count(int width, int height)
{
    // A size that cannot be halved evenly has just its top level. For 16x8 the loop below counts
    // 8x4, 4x2 and 2x1 and returns 4; for 12x8 it stops at 3x2 and returns 3.
    if (width < 2 || height < 2 || width % 2 || height % 2)
        return 1;
    int count = 1;
    for (;;) {
        ++count;
        if (width < 4 || height < 4)
            break;
        width /= 2;
        height /= 2;
        if (width % 2 || height % 2)
            break;
    }
    return count;
}

size_t conv_bgra_to_rgba(uint8_t* dst, const uint8_t* src, size_t count)
{
    // The count is in bytes, not pixels; 1 to 3 bytes left over at the end are not written, though
    // the full count is returned.
    for (size_t i = 0; i + 3 < count; i += 4) {
        // Saved before the first write, so dst and src may be the same buffer.
        const uint8_t first = src[i];
        dst[i] = src[i + 2];
        dst[i + 1] = src[i + 1];
        dst[i + 2] = first;
        dst[i + 3] = src[i + 3];
    }
    return count;
}

size_t conv_rgba_to_bgra(uint8_t* dst, const uint8_t* src, size_t count)
{
    // Swapping bytes 0 and 2 undoes itself, so one loop serves both directions.
    return conv_bgra_to_rgba(dst, src, count);
}

}  // namespace qdipvr
