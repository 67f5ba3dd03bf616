// Library state and the decoding exports.

#include "texture/libqdipvr/qdipvr.h"

#include "texture/libqdipvr/pvrlib_main.h"

#include <pthread.h>

#include <cstring>

namespace {

// The library mutex exists only while the flag is set. Set-up happens on the
// first call that needs the mutex; sg_setup_guard orders set-up and ending.
bool sg_pvrlib_initialize = false;
pthread_mutex_t sg_pvrlib_mutex;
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

bool sideOk(long long side) { return side >= 1 && side <= QDIPVR_MAX_SIDE; }

}  // namespace

extern "C" {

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
        return store(word(8), word(4), word(12));
    }
    if (qdipvr::is_pvr3_header(header, length) && sideOk(word(24)) && sideOk(word(28)))
        return store(word(28), word(24), word(44));
    return QDIPVR_ERR_NOT_PVR;
}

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

}  // extern "C"
