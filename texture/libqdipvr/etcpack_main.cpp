/*
 * Converts BGRA images to ETC2 blocks through the texkit etcpack codec and decodes single blocks
 * back to RGBA. A conversion opens the codec's tables, cuts the image into 4x4 blocks with gather,
 * encodes each with etcpack_encode and closes the tables on the way out. Larger images go to
 * worker threads as one task per block; small ones, or any on a single processor, are encoded in
 * the calling thread. The block kind and the quality option choose the codec routines, and the
 * format is passed to the codec through its globals, which must be set before each call into it.
 */
#include "texture/libqdipvr/etcpack_main.h"

#include "platform/texkit/Etcpack.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace qdipvr {

namespace {

bool etcpack_init = false;
std::mutex etcpack_mutex;  // taken while the codec's tables are released
std::atomic<int> sg_optimize{1};

// One block of a threaded conversion: its pixels and where a failure goes.
struct BlockTask {
    // The task holds its own copy of the pixels but only borrows the flag, which lives in
    // etcpack_conv_etc2 and is shared by the tasks of one conversion.
    uint8_t pixels[64];  // 4 rows of 4 pixels, R, G, B, A
    std::atomic<bool>* failed;
};

void writeBigEndian(uint8_t* out, unsigned word)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(word >> (24 - 8 * i));
}

void decodeRgb(unsigned c1, unsigned c2, uint8_t* rgb)
{
    etcpack::decompressBlockETC2(c1, c2, rgb, nullptr, 4, 4, 0, 0);
}

int alphaError(const uint8_t* alpha, const uint8_t* code)
{
    uint8_t decoded[16];
    etcpack::decompressBlockAlpha(code, decoded, 4, 4, 0, 0);
    int sum = 0;
    // The factor 4 scales both sums that are compared, so it does not affect which code wins.
    for (int i = 0; i < 16; ++i)
        sum += 4 * (alpha[i] - decoded[i]) * (alpha[i] - decoded[i]);
    return sum;
}

// One block; false when the codec failed (the block's bytes not yet written
// keep what they held).
bool etcpack_encode(const uint8_t* block, uint8_t* dst, int kind)
{
    // A missing buffer counts as nothing to do, not as a codec failure.
    if (!block || !dst)
        return true;
    uint8_t rgb[48], alpha[16];
    for (int i = 0; i < 16; ++i) {
        std::memcpy(rgb + i * 3, block + i * 4, 3);
        alpha[i] = block[i * 4 + 3];
    }
    try {
        unsigned c1 = 0, c2 = 0;
        etcpack::g_formatSigned = 0;
        // Kind 2, with one-bit alpha, uses the fast routine whatever the quality option says.
        if (kind == 2) {
            etcpack::g_format = etcpack::kFormatRGBA1;
            etcpack::compressBlockETC2Fast(rgb, alpha, nullptr, 4, 4, 0, 0, c1, c2);
        } else {
            etcpack::g_format = kind == 0 ? etcpack::kFormatRGB : etcpack::kFormatRGBA;
            const int quality = sg_optimize.load();
            switch (quality) {
            case 0: etcpack::compressBlockETC2Fast(rgb, alpha, nullptr, 4, 4, 0, 0, c1, c2); break;
            case 1: etcpack::compressBlockETC2FastPerceptual(rgb, nullptr, 4, 4, 0, 0, c1, c2); break;
            case 2: etcpack::compressBlockETC2Exhaustive(rgb, nullptr, 4, 4, 0, 0, c1, c2); break;
            default: etcpack::compressBlockETC2ExhaustivePerceptual(rgb, nullptr, 4, 4, 0, 0, c1, c2); break;
            }
            // The fast result competes with that of the chosen mode, and the one with the lower
            // etc2ColourError is kept; a tie keeps the chosen mode. Quality 0 has already used the
            // fast routine, so it skips this.
            if (quality > 0) {
                uint8_t first[48], second[48];
                unsigned f1 = 0, f2 = 0;
                decodeRgb(c1, c2, first);
                etcpack::compressBlockETC2Fast(rgb, alpha, nullptr, 4, 4, 0, 0, f1, f2);
                decodeRgb(f1, f2, second);
                if (etcpack::etc2ColourError(rgb, second) < etcpack::etc2ColourError(rgb, first))
                    c1 = f1, c2 = f2;
            }
            if (kind == 1) {
                // From quality 2 both alpha routines run, and the fast code replaces the slow one
                // only when its decoded error is lower.
                if (quality >= 2) {
                    etcpack::compressBlockAlphaSlow(alpha, 0, 0, 4, 4, dst);
                    uint8_t scratch[8];
                    etcpack::compressBlockAlphaFast(alpha, 0, 0, 4, 4, scratch);
                    if (alphaError(alpha, scratch) < alphaError(alpha, dst))
                        std::memcpy(dst, scratch, 8);
                } else {
                    etcpack::compressBlockAlphaFast(alpha, 0, 0, 4, 4, dst);
                }
                // The alpha half comes first in a kind 1 block, so the colour words go 8 bytes
                // further on, making 16 bytes in all.
                dst += 8;
            }
        }
        writeBigEndian(dst, c1);
        writeBigEndian(dst + 4, c2);
    } catch (...) {
        return false;
    }
    etcpack::etc_free_thread_allocations();
    return true;
}

// Block (bx, by) of a BGRA level as R, G, B, A rows, edges repeated.
void gather(const uint8_t* src, int width, int height, int bx, int by, uint8_t* out)
{
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Blocks over the right or bottom edge repeat the last column or row. In an image 6
            // wide, block 1 covers x = 4 to 7, and 6 and 7 read column 5.
            const int x = std::min(bx * 4 + i, width - 1), y = std::min(by * 4 + j, height - 1);
            const uint8_t* p = src + (size_t(y) * size_t(width) + size_t(x)) * 4;
            uint8_t* q = out + (j * 4 + i) * 4;
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = p[3];
        }
}

}  // namespace

void etcpack_open()
{
    if (etcpack_init)
        return;
    etcpack_init = true;
    try {
        etcpack::setupAlphaTableAndValtab();
    } catch (...) {
    }
}

// The conversion calls this on each way out after etcpack_open, so the codec's table lasts for one
// conversion. Clearing the pointer keeps a second release harmless.
void etcpack_close()
{
    if (!etcpack_init)
        return;
    etcpack_init = false;
    std::lock_guard guard(etcpack_mutex);
    delete[] etcpack::g_valtab;
    etcpack::g_valtab = nullptr;
}

// A value out of range falls back to 1 instead of the nearest limit: 4 gives 1, not 3.
void etcpack_set_option(int quality) { sg_optimize = quality >= 0 && quality <= 3 ? quality : 1; }

int mp_etc2_mtfunc(qdicmt::tag_cmt_work* job, int thread_number, int index)
{
    const auto* task = static_cast<const BlockTask*>(qdicmt::cmt_func_get_src_buf(job, index));
    auto* dst = static_cast<uint8_t*>(qdicmt::cmt_func_get_dst_buf(job, index));
    // A failure is reported through the shared flag while the return value stays 1. The flag is
    // only ever set, so tasks may report in any order.
    if (task && !etcpack_encode(task->pixels, dst, int(qdicmt::cmt_func_get_param(job, index))))
        task->failed->store(true);
    return 1;
}

int etcpack_conv_etc2(const uint8_t* src, size_t src_length, int width, int height, int kind, uint8_t* dst,
                      size_t dst_length, QDIPVR_PROGRESS_CALLBACK callback, void* user_data)
{
    if (!src || !dst || width < 1 || width > 4096 || height < 1 || height > 4096 ||
        src_length != size_t(width) * size_t(height) * 4 || kind < 0 || kind > 2)
        return 0;
    // Partial blocks count as whole ones: 6 by 5 pixels make 2 by 2 blocks. Both buffer lengths
    // must match exactly, not merely be large enough.
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    const size_t blockCount = size_t(blocksX) * size_t(blocksY);
    const size_t blockBytes = size_t(kEtc2BlockBytes[kind]);
    if (dst_length != blockCount * blockBytes)
        return 0;
    etcpack_open();

    if (blockCount > 3 && qdicmt::cmt_get_num_procs() > 1) {
        std::atomic<bool> failed{false};
        // The nothrow form turns a failed allocation into a 0 result, after the tables have been
        // released.
        std::unique_ptr<BlockTask[]> tasks(new (std::nothrow) BlockTask[blockCount]);
        if (!tasks) {
            etcpack_close();
            return 0;
        }
        qdicmt::tag_cmt_work job;
        if (!qdicmt::cmt_initialize(&job, qdicmt::kCmtMaxThreads, int(blockCount))) {
            etcpack_close();
            return 0;
        }
        // The pixels are gathered before the job starts, so the workers read their tasks and not
        // src. Each task gets its own stretch of dst, so no two write the same bytes.
        for (size_t i = 0; i < blockCount; ++i) {
            gather(src, width, height, int(i % size_t(blocksX)), int(i / size_t(blocksX)), tasks[i].pixels);
            tasks[i].failed = &failed;
            qdicmt::cmt_add_block_param(&job, &tasks[i], dst + i * blockBytes, unsigned(kind));
        }
        qdicmt::cmt_start(&job, mp_etc2_mtfunc);
        bool stopped = false;
        // The wait loop doubles as the progress report, and a nonzero callback result abandons the
        // job. The tasks and the flag must outlive the job, so it is uninitialised before they go
        // out of scope.
        while (qdicmt::cmt_end_wait(&job))
            if (callback && callback(user_data, qdicmt::cmt_get_progress(&job)) != 0) {
                stopped = true;
                break;
            }
        qdicmt::cmt_uninitialize(&job);
        etcpack_close();
        return stopped || failed ? 0 : 1;
    }

    bool failed = false;
    uint8_t block[64];
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            gather(src, width, height, bx, by, block);
            // The encode call stands left of the ||, so the remaining blocks are still encoded
            // after one has failed.
            failed = !etcpack_encode(block, dst + (size_t(by) * size_t(blocksX) + size_t(bx)) * blockBytes, kind) || failed;
        }
        // Reports the first pixel row of the block row just finished, as a percentage: by = 2 of
        // height 16 gives 50. The value stays below 100 even after the last row.
        if (callback && callback(user_data, by * 4 * 100 / height) != 0) {
            etcpack_close();
            return 0;
        }
    }
    etcpack_close();
    return failed ? 0 : 1;
}

int etcpack_decode(const uint8_t* code, uint8_t* rgba, int kind)
{
    if (!code || !rgba || kind < 0 || kind > 2)
        return 0;
    // The format must be set before decompressBlockETC2 runs, since the block itself does not say
    // which kind it is.
    etcpack::g_format = kind == 2 ? etcpack::kFormatRGBA1 : kind == 1 ? etcpack::kFormatRGBA : etcpack::kFormatRGB;
    const uint8_t* colour = kind == 1 ? code + 8 : code;
    // Rebuilds the two words in the byte order that writeBigEndian stored them.
    const unsigned c1 = unsigned(colour[0]) << 24 | unsigned(colour[1]) << 16 | unsigned(colour[2]) << 8 | colour[3];
    const unsigned c2 = unsigned(colour[4]) << 24 | unsigned(colour[5]) << 16 | unsigned(colour[6]) << 8 | colour[7];
    uint8_t rgb[48], alpha[16];
    etcpack::decompressBlockETC2(c1, c2, rgb, alpha, 4, 4, 0, 0);
    // For kind 1 the real alpha is in the first 8 bytes, so it replaces whatever the colour call
    // left in the array.
    if (kind == 1)
        etcpack::decompressBlockAlpha(code, alpha, 4, 4, 0, 0);
    for (int i = 0; i < 16; ++i) {
        std::memcpy(rgba + i * 4, rgb + i * 3, 3);
        rgba[i * 4 + 3] = alpha[i];
    }
    return 1;
}

}  // namespace qdipvr
