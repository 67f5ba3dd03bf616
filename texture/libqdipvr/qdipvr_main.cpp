// Library state, the decoding exports and the encoding exports.

#include "texture/libqdipvr/qdipvr.h"

#include "texture/libqdipvr/pvrlib_main.h"
#include "texture/libqdipvr/pvrtc_optimizer.h"

#include <pthread.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// The library mutex exists only while the flag is set. Set-up happens on the
// first call that needs the mutex; sg_setup_guard orders set-up and ending.
bool sg_pvrlib_initialize = false;
pthread_mutex_t sg_pvrlib_mutex;
// Initialised statically, so it can be locked before any set-up has run and after the library has
// ended.
pthread_mutex_t sg_setup_guard = PTHREAD_MUTEX_INITIALIZER;

void pvrlib_setup()
{
    pthread_mutex_lock(&sg_setup_guard);
    if (!sg_pvrlib_initialize) {
        pthread_mutex_init(&sg_pvrlib_mutex, nullptr);
        sg_pvrlib_initialize = true;
    }
    pthread_mutex_unlock(&sg_setup_guard);
}

// Holds the library mutex for a whole conversion, progress callbacks included. The mutex has
// default attributes and is not meant to be locked twice by one thread, so a callback must not
// call qdipvr05 or qdipvr08.
class LibraryLock {
public:
    LibraryLock()
    {
        pvrlib_setup();
        pthread_mutex_lock(&sg_pvrlib_mutex);
    }
    ~LibraryLock() { pthread_mutex_unlock(&sg_pvrlib_mutex); }
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;
};

// Takes a long long so that unsigned header words keep their value: 4294967295 stays that large
// and is refused.
bool sideOk(long long side) { return side >= 1 && side <= QDIPVR_MAX_SIDE; }

// Rounds up to a power of two but not below the given minimum: 100 with 8 gives 128, and 5 with 8
// gives 8.
int nextPowerOfTwo(int side, int least) { return std::max(int(std::bit_ceil(unsigned(side))), least); }
int upToFour(int side) { return (side + 3) / 4 * 4; }

// Frees a buffer of pvrlib_alloc.
struct PvrFree {
    void operator()(uint8_t* p) const { qdipvr::pvrlib_free(p); }
};
using PvrBuffer = std::unique_ptr<uint8_t, PvrFree>;

// Callers treat a true result as a request to stop and end the conversion with an error.
bool report(const QDIPVR_ENCODE_OPTION* option, int percent)
{
    return qdipvr::report_progress(option->callback, option->user_data, percent);
}

// The chain at the encoding size: each level's last column and row repeat.
PvrBuffer paddedChain(const uint8_t* src, int width, int height, int encodeWidth, int encodeHeight, int levels)
{
    // Cannot be 0 here: qdipvr08 has checked the sides and levels, and rounding a side of at most
    // 4096 up does not pass 4096.
    const int size = qdipvr04(encodeWidth, encodeHeight, levels);
    PvrBuffer out(static_cast<uint8_t*>(qdipvr::pvrlib_alloc(size_t(size))));
    if (!out)
        return out;
    uint8_t* dst = out.get();
    for (int level = 0; level < levels; ++level) {
        // Coordinates beyond the source are clamped to its last row and column. For 5x3 stored as
        // 8x8, columns 5 to 7 repeat column 4 and rows 3 to 7 repeat row 2.
        for (int y = 0; y < encodeHeight; ++y)
            for (int x = 0; x < encodeWidth; ++x, dst += 4)
                std::memcpy(dst, src + (size_t(std::min(y, height - 1)) * size_t(width) + size_t(std::min(x, width - 1))) * 4, 4);
        src += size_t(width) * size_t(height) * 4;
        // The same halving as in qdipvr04, applied to both sizes, so the source pointer lands on
        // each next level and the output fills exactly the allocated size. 5x3 in 8x8 is followed
        // by 2x1 in 4x4.
        auto halve = [](int& side) { side = side >= 2 ? side / 2 : side; };
        halve(width), halve(height), halve(encodeWidth), halve(encodeHeight);
    }
    return out;
}

// The optimised PVRTC 4 bpp path (type 1 with pvrtc_optimize).
int encodeOptimisedPvrtc(const uint8_t* chain, int width, int height, int levels, uint8_t* dst, size_t dstLength,
                         const QDIPVR_ENCODE_OPTION* option)
{
    const int size = qdipvr04(width, height, levels);
    PvrBuffer filtered(static_cast<uint8_t*>(qdipvr::pvrlib_alloc(size_t(size))));
    if (!filtered)
        return QDIPVR_ERR_MEMORY;
    // The filter changes pixels in place, so it works on a copy and the caller's chain stays as it
    // was.
    std::memcpy(filtered.get(), chain, size_t(size));
    // The filter field overrides filter_type when it is 1 or 2, giving types 5 and 6; any other
    // value leaves filter_type in charge.
    const int filterType = option->filter == 2 ? 6 : option->filter == 1 ? 5 : option->filter_type;
    uint8_t* level = filtered.get();
    for (int i = 0, w = width, h = height; i < levels; ++i) {
        qdipvr::pvrtc_optimize_filter(level, w, h, filterType);
        // Filtering ends with the first level that has a side of 1; lower levels stay as copied.
        // For 16x8 the levels 16x8, 8x4, 4x2 and 2x1 are filtered, a following 1x1 is not.
        if (w == 1 || h == 1)
            break;
        level += size_t(w) * size_t(h) * 4;
        w /= 2;
        h /= 2;
    }
    uint8_t* image = nullptr;
    size_t imageLength = 0;
    if (!qdipvr::pvrlib_conv_mem_to_pvr_mem(filtered.get(), width, height, &image, &imageLength,
                                            QDIPVR_TYPE_PVRTC_4BPP, levels, option->callback, option->user_data,
                                            option->pvr_version))
        return QDIPVR_ERR_CONVERT;
    const PvrBuffer imageOwner(image);
    if (report(option, 20) || imageLength > dstLength)
        return QDIPVR_ERR_CONVERT;
    std::memcpy(dst, image, imageLength);
    uint8_t* decoded = nullptr;
    int decodedWidth = 0, decodedHeight = 0, decodedLevels = 0;
    // The image just written is decoded again, which gives the optimiser the colours the blocks
    // really produce to compare with the source.
    if (!qdipvr::pvrlib_conv_pvr_mem_to_mem(dst, imageLength, &decoded, &decodedWidth, &decodedHeight,
                                            &decodedLevels))
        return QDIPVR_ERR_CONVERT;
    const PvrBuffer decodedOwner(decoded);
    // The optimiser walks both chains with a single width and height, so a decoded chain of
    // another size cannot be used.
    if (report(option, 30) || decodedWidth != width || decodedHeight != height)
        return QDIPVR_ERR_CONVERT;
    // The comparison source is the filtered chain, since that is what was encoded. The smaller
    // level count keeps the walk inside both chains: the decoder may deliver fewer levels than
    // were passed in, and generated levels have no counterpart in the source.
    const int improved = qdipvr::pvrtc_bin_optimizer(filtered.get(), width, height, dst, imageLength, decoded,
                                                     std::min(decodedLevels, levels), option->optimize_level,
                                                     option->callback, option->user_data);
    // The answer is ignored, because the image in dst is already finished and there is nothing
    // left to stop.
    report(option, 100);
    return improved == 1 ? QDIPVR_OK : QDIPVR_ERR_CONVERT;
}

}  // namespace

extern "C" {

// The flag is cleared together with the mutex, so a later conversion sets the library up again. A
// second call in a row finds the flag clear and does nothing.
int qdipvr02(void)
{
    pthread_mutex_lock(&sg_setup_guard);
    if (sg_pvrlib_initialize) {
        sg_pvrlib_initialize = false;
        pthread_mutex_destroy(&sg_pvrlib_mutex);
    }
    pthread_mutex_unlock(&sg_setup_guard);
    return QDIPVR_OK;
}

int qdipvr03(const void* header, size_t length, int* width, int* height, int* levels)
{
    if (!header || !width || !height || !levels || length == 0)
        return QDIPVR_ERR_ARGUMENT;
    *width = *height = *levels = 0;
    const auto* p = static_cast<const uint8_t*>(header);
    // Copies the bytes instead of casting the pointer, as the caller's header need not be aligned
    // for 32-bit reads.
    auto word = [p](size_t offset) {
        uint32_t v;
        std::memcpy(&v, p + offset, 4);
        return v;
    };
    auto store = [&](uint32_t w, uint32_t h, uint32_t count) {
        *width = int(w);
        *height = int(h);
        *levels = count == 0 ? 1 : int(count);
        return QDIPVR_OK;
    };
    if (qdipvr::is_pvr2_header(header, length)) {
        // A v2 header that fails its checks is not tried as v3.
        if (!sideOk(word(4)) || !sideOk(word(8)) || word(20) == 0)
            return QDIPVR_ERR_NOT_PVR;
        // Both header versions store the height before the width, so the words are passed in
        // swapped order.
        return store(word(8), word(4), word(12));
    }
    if (qdipvr::is_pvr3_header(header, length) && sideOk(word(24)) && sideOk(word(28)))
        return store(word(28), word(24), word(44));
    return QDIPVR_ERR_NOT_PVR;
}

// Adds the levels up while halving each side until it is 1: 4x2 with 3 levels is 32 + 8 + 4 = 44
// bytes. The largest accepted chain, 4096x4096 with 12 levels, takes 89478480 bytes and fits an
// int.
int qdipvr04(int width, int height, int levels)
{
    if (levels < 0 || levels > QDIPVR_MAX_LEVELS || !sideOk(width) || !sideOk(height))
        return 0;
    int sum = 0;
    for (int level = 0; level < (levels == 0 ? 1 : levels); ++level) {
        sum += width * height * 4;
        if (width >= 2)
            width /= 2;
        if (height >= 2)
            height /= 2;
    }
    return sum;
}

int qdipvr05(const void* pvr, size_t length, void* dst, size_t dstLength)
{
    if (dstLength == 0 || !dst || !pvr || length < 1 || length > QDIPVR_MAX_FILE_SIZE)
        return QDIPVR_ERR_ARGUMENT;
    // Taken after the argument checks, so a bad call returns without waiting for a running
    // conversion.
    const LibraryLock lock;
    // A zero-filled working copy with 50 % slack, as files read from disk get.
    auto* work = static_cast<uint8_t*>(qdipvr::pvrlib_alloc(length + length / 2));
    if (!work)
        return QDIPVR_ERR_MEMORY;
    std::memcpy(work, pvr, length);
    uint8_t* chain = nullptr;
    int width = 0, height = 0, levels = 0;
    int result = QDIPVR_ERR_CONVERT;
    if (qdipvr::pvrlib_conv_pvr_mem_to_mem(work, length, &chain, &width, &height, &levels) && chain) {
        const int size = qdipvr04(width, height, levels);
        // The size is known only after decoding, so a wrong dstLength costs a full decode before
        // it is reported. The caller's buffer has not been touched by then.
        if (size == 0 || size_t(size) != dstLength) {
            result = QDIPVR_ERR_ARGUMENT;
        } else {
            std::memcpy(dst, chain, dstLength);
            result = QDIPVR_OK;
        }
    }
    qdipvr::pvrlib_free(chain);
    qdipvr::pvrlib_free(work);
    return result;
}

// Fields not set here are zero: PVR v2, no mipmaps, no flip, no callback. The optimiser level of 3
// has no effect until the caller also turns pvrtc_optimize on.
int qdipvr06(QDIPVR_ENCODE_OPTION* option)
{
    if (!option)
        return QDIPVR_ERR_ARGUMENT;
    *option = QDIPVR_ENCODE_OPTION{};
    option->type = QDIPVR_TYPE_PVRTC_4BPP;
    option->etc2_quality = 1;
    option->optimize_level = 3;
    return QDIPVR_OK;
}

// Adds the header, the top level at its rounded-up size and the lower levels. With use_mipmap, a
// 16x16 PVRTC 4 bpp v2 image of 3 levels takes 52 + 128 + 32 + 32 = 244 bytes, as levels below 8x8
// still count as 8x8.
unsigned qdipvr07(int width, int height, int levels, const QDIPVR_ENCODE_OPTION* option)
{
    if (!option || levels < 0 || levels > QDIPVR_MAX_LEVELS || !sideOk(width) || !sideOk(height) ||
        option->pvr_version < 0 || option->pvr_version > 1 || option->type < 0 || option->type > 8)
        return 0;
    const unsigned header = option->pvr_version == 1 && option->flip ? 67 : 52;
    int bits = 16, minWidth = 1, minHeight = 1;
    bool blocks = false;
    switch (option->type) {
    case QDIPVR_TYPE_PVRTC_2BPP:
        width = nextPowerOfTwo(width, 16), height = nextPowerOfTwo(height, 8), bits = 2, minWidth = 16, minHeight = 8;
        break;
    case QDIPVR_TYPE_PVRTC_4BPP:
        width = nextPowerOfTwo(width, 8), height = nextPowerOfTwo(height, 8), bits = 4, minWidth = minHeight = 8;
        break;
    case QDIPVR_TYPE_ETC1:
        width = upToFour(width), height = upToFour(height), bits = 4, minWidth = minHeight = 4, blocks = true;
        break;
    case QDIPVR_TYPE_ETC2_RGB:
    case QDIPVR_TYPE_ETC2_RGBA:
    case QDIPVR_TYPE_ETC2_RGBA1:
        if (option->pvr_version != 1)
            return 0;
        width = upToFour(width), height = upToFour(height), minWidth = minHeight = 4, blocks = true;
        bits = option->type == QDIPVR_TYPE_ETC2_RGBA ? 8 : 4;
        break;
    default: break;
    }
    unsigned size = header + unsigned(width) * unsigned(height) * unsigned(bits) / 8;
    if (!option->gen_mipmap && !option->use_mipmap)
        return size;
    // Generated levels are counted up to 11 whatever the caller passes, and take precedence over
    // the caller's own. A level count of 0 or 1 adds none.
    const int more = option->gen_mipmap ? 11 : levels - 1;
    for (int i = 0; i < more; ++i) {
        if (width == 1 || height < 2 || width % 2 || height % 2)
            break;
        width /= 2, height /= 2;
        // Rounding back up keeps block formats at 4x4 or more, so the end test above does not stop
        // them and every remaining pass adds at least one block.
        if (blocks)
            width = upToFour(width), height = upToFour(height);
        size += unsigned(bits) * unsigned(std::max(width, minWidth)) * unsigned(std::max(height, minHeight)) / 8;
    }
    return size;
}

int qdipvr08(const void* src, size_t srcLength, int width, int height, int levels, void* dst, size_t dstLength,
             const QDIPVR_ENCODE_OPTION* option)
{
    if (!option || !dst || !src || srcLength == 0 || dstLength == 0 || levels < 0 || levels > QDIPVR_MAX_LEVELS ||
        !sideOk(width) || !sideOk(height))
        return QDIPVR_ERR_ARGUMENT;
    levels = std::max(levels, 1);
    // The source length must match exactly, while dstLength may be smaller than the computed size;
    // the finished image is measured against it before copying. An invalid version makes qdipvr07
    // return 0, which no dstLength passes.
    if (srcLength != size_t(qdipvr04(width, height, levels)) || dstLength > qdipvr07(width, height, levels, option) ||
        option->type < 0 || option->type > 8)
        return QDIPVR_ERR_ARGUMENT;
    int encodeWidth = width, encodeHeight = height;
    switch (option->type) {
    case QDIPVR_TYPE_PVRTC_2BPP: encodeWidth = nextPowerOfTwo(width, 16), encodeHeight = nextPowerOfTwo(height, 8); break;
    case QDIPVR_TYPE_PVRTC_4BPP: encodeWidth = nextPowerOfTwo(width, 8), encodeHeight = nextPowerOfTwo(height, 8); break;
    case QDIPVR_TYPE_ETC1: encodeWidth = upToFour(width), encodeHeight = upToFour(height); break;
    case QDIPVR_TYPE_ETC2_RGB:
    case QDIPVR_TYPE_ETC2_RGBA:
    case QDIPVR_TYPE_ETC2_RGBA1:
        if (option->pvr_version != 1)
            return QDIPVR_ERR_ARGUMENT;
        // Only sides below 4 are padded for ETC2. A side of 6 goes to the encoder as 6, although
        // qdipvr07 counts it as 8.
        encodeWidth = std::max(width, 4), encodeHeight = std::max(height, 4);
        break;
    default: break;
    }
    // Callers may be C code, so no exception may leave this function. Unwinding releases the lock
    // and the buffers before the error is returned.
    try {
        const auto* chain = static_cast<const uint8_t*>(src);
        PvrBuffer padded;
        if (encodeWidth != width || encodeHeight != height) {
            padded = paddedChain(chain, width, height, encodeWidth, encodeHeight, levels);
            if (!padded)
                return QDIPVR_ERR_MEMORY;
            chain = padded.get();
        }
        const LibraryLock lock;
        if (report(option, 0))
            return QDIPVR_ERR_CONVERT;
        // The options are handed over in a call separate from the conversion, so both must happen
        // under the same lock, or another thread's options could come in between.
        qdipvr::pvrlib_set_option(option->gen_mipmap, 10, option->flip, option->etc2_quality);
        const bool optimised = option->type == QDIPVR_TYPE_PVRTC_4BPP && option->pvrtc_optimize;
        // The optimised path reports 10 here because its own steps go on with 20, 30 and 100;
        // plain PVRTC goes straight to 20.
        if (option->type <= QDIPVR_TYPE_PVRTC_4BPP && report(option, optimised ? 10 : 20))
            return QDIPVR_ERR_CONVERT;
        auto* out = static_cast<uint8_t*>(dst);
        if (optimised)
            return encodeOptimisedPvrtc(chain, encodeWidth, encodeHeight, levels, out, dstLength, option);
        uint8_t* image = nullptr;
        size_t imageLength = 0;
        if (!qdipvr::pvrlib_conv_mem_to_pvr_mem(chain, encodeWidth, encodeHeight, &image, &imageLength, option->type,
                                                levels, option->callback, option->user_data, option->pvr_version))
            return QDIPVR_ERR_CONVERT;
        // Takes ownership at once, so the encoder's buffer is also freed when the image turns out
        // too long for dst.
        const PvrBuffer imageOwner(image);
        if (imageLength > dstLength)
            return QDIPVR_ERR_CONVERT;
        std::memcpy(out, image, imageLength);
        return QDIPVR_OK;
    } catch (...) {
        return QDIPVR_ERR_CONVERT;
    }
}

}  // extern "C"
