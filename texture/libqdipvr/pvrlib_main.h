#pragma once
// PVR decoding behind qdipvr05 (header recognition, reading files, the
// conversion of a PVR file image into a newly allocated BGRA mip chain) and
// PVR encoding behind qdipvr08 (a BGRA mip chain into a PVR v2 or v3 file
// image in PVRTC, ETC1, ETC2 or 16-bit pixels).

#include "texture/libqdipvr/qdicmt.h"
#include "texture/libqdipvr/qdipvr.h"

#include <cstddef>
#include <cstdint>

namespace qdipvr {

// Container facts shared by the reader, the encoder and the optimiser.
inline constexpr uint32_t kPVR2Magic = 0x21525650;  // "PVR!"
inline constexpr uint32_t kPVR3Version = 0x03525650;
inline constexpr size_t kHeaderSize = 52;
inline constexpr size_t kMaxFileSize = 104857600;

// The little-endian 32-bit number at p, as the containers store numbers.
uint32_t read_le32(const uint8_t* p);

bool is_pvr2_header(const void* bytes, size_t length);
bool is_pvr3_header(const void* bytes, size_t length);

// Reads a whole file of 1..100 MiB into a zero-filled buffer 1.5 times its
// size; hands out the buffer (free with pvrlib_free) and the file size.
bool read_file_to_mem(const char* path, uint8_t** buffer, size_t* size);

// Decodes a PVR file image into a BGRA chain of the returned top-level
// size and level count; the chain belongs to the caller (pvrlib_free).
bool pvrlib_conv_pvr_mem_to_mem(const uint8_t* image, size_t length, uint8_t** chain, int* width,
                                int* height, int* levels);
bool pvrlib_conv_pvr_to_mem(const char* path, uint8_t** chain, int* width, int* height, int* levels);

// Zero-filled allocation; null on failure. pvrlib_free ignores null.
void* pvrlib_alloc(size_t size);
void pvrlib_free(void* block);

// 1, 2, 4, ..., 8192.
bool is_power_of_2(uint32_t n);
// Levels down to the first odd side or a side below 4.
int calc_mip_count(int width, int height);
// Swap bytes 0 and 2 of every 4-byte pixel from src into dst; return count.
size_t conv_bgra_to_rgba(uint8_t* dst, const uint8_t* src, size_t count);
size_t conv_rgba_to_bgra(uint8_t* dst, const uint8_t* src, size_t count);

// Pixel types of the encoder.
enum PvrPixelType : int {
    kPvrtc2 = 0,
    kPvrtc4 = 1,
    kEtc1 = 2,
    kRgba4444 = 3,
    kRgba5551 = 4,
    kRgb565 = 5,
    kEtc2Rgb = 6,
    kEtc2Rgba = 7,
    kEtc2RgbA1 = 8,
};

// Tells the callback (when there is one) how far the work is; true when it
// asks to stop.
bool report_progress(QDIPVR_PROGRESS_CALLBACK callback, void* user_data, int percent);

// Options of later encodes: generate MIP levels, the ETC1 level, store the
// image flipped vertically, the ETC2 quality.
void pvrlib_set_option(int gen_mipmap, int etc1_optimize, int flip, int etc2_quality);

// Encodes a BGRA chain (levels: how many the chain holds, 0 as 1) into a
// PVR file at path (version 0: v2, 1: v3). Header width and height, when
// non-zero, replace the sizes written in the header. False when the
// arguments break the type's rules, the conversion fails or is stopped by
// the callback, or the file cannot be written (nothing is left behind).
bool pvrlib_conv_mem_to_pvr(const uint8_t* chain, int width, int height, const char* path, int type, int levels,
                            int header_width, int header_height, QDIPVR_PROGRESS_CALLBACK callback, void* user_data,
                            int version);
// The same into a new buffer (pvrlib_free) of 1.5 times the file size, its
// slack zero; out_length is the file size. The conversion runs in memory.
bool pvrlib_conv_mem_to_pvr_mem(const uint8_t* chain, int width, int height, uint8_t** out, size_t* out_length,
                                int type, int levels, QDIPVR_PROGRESS_CALLBACK callback, void* user_data, int version);

// Pool block function of the ETC1 path: the block's 16 BGRA pixels to its
// 8 code bytes.
int mp_etc1_mtfunc(qdicmt::tag_cmt_work* job, int thread_number, int index);

}  // namespace qdipvr
