#pragma once
// PVR decoding behind qdipvr05: header recognition, reading files, and the
// conversion of a PVR file image into a newly allocated BGRA mip chain.

#include <cstddef>
#include <cstdint>

namespace qdipvr {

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

}  // namespace qdipvr
