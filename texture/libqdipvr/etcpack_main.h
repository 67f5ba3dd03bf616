#pragma once
// ETC2 encoding of one BGRA level through the ETC2 block codec of the
// texture kit: blocks in raster order, edge pixels repeated into partial
// blocks, spread over the worker pool.

#include "texture/libqdipvr/qdicmt.h"
#include "texture/libqdipvr/qdipvr.h"

#include <cstddef>
#include <cstdint>

namespace qdipvr {

// Block kinds: 0 RGB (8 bytes), 1 RGBA with an EAC alpha block first (16),
// 2 RGB with punch-through alpha (8).
inline constexpr int kEtc2BlockBytes[3] = {8, 16, 8};

void etcpack_open();
void etcpack_close();
// Quality 0..3 (anything else acts as 1) for later conversions.
void etcpack_set_option(int quality);
// 1 on success; 0 for bad arguments (destination untouched), a failed
// block, or a stop asked by the callback.
int etcpack_conv_etc2(const uint8_t* src, size_t src_length, int width, int height, int kind, uint8_t* dst,
                      size_t dst_length, QDIPVR_PROGRESS_CALLBACK callback, void* user_data);
// One block to 16 R, G, B, A pixels; 0 for null pointers or a bad kind.
int etcpack_decode(const uint8_t* code, uint8_t* rgba, int kind);
int mp_etc2_mtfunc(qdicmt::tag_cmt_work* job, int thread_number, int index);

}  // namespace qdipvr
