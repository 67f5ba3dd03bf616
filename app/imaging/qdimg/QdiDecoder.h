#pragma once
// Public interface of the image decoder library: create a decoder, bind a
// stream or a file, let it choose the format, execute it and receive the
// images through the layer callback, close it. Every function returns a
// QDIERR code and never throws.

#include "app/imaging/qdimg/QdiError.h"
#include "app/imaging/qdimg/QdiImage.h"

#include <cstdint>
#include <memory>

struct QDIDECODER_IMPL;
using QDIDECODER = QDIDECODER_IMPL*;

enum QDIFORMAT : std::int32_t {
    QDIFORMAT_PNG = 101,
    QDIFORMAT_JPEG = 102,
    QDIFORMAT_GIF = 103,
    QDIFORMAT_BMP = 104,
    QDIFORMAT_PSD = 108,
    QDIFORMAT_PVR = 109,
    QDIFORMAT_PKM = 110,
    QDIFORMAT_WEBP = 111,
    QDIFORMAT_APNG = 113,
};

// Framework parameter keys; every other key belongs to the chosen format.
enum : std::int32_t {
    QDIDEC_PARAM_FORMAT_FILTER = 1,    // value 1: const int32_t* ids, value 2: count
    QDIDEC_PARAM_IGNORE_EXTENSION = 2, // value 1: nonzero to choose by content only
};

enum : std::int32_t {
    QDIDEC_PARAM_BMP_KEEP_ALPHA = 101,
    QDIDEC_PARAM_BMP_INDEXED_ALPHA = 102,
    QDIDEC_PARAM_BMP_TRUECOLOR_ALPHA = 103,
    QDIDEC_PARAM_PNG_PALETTE_ALPHA = 201,
    QDIDEC_PARAM_PNG_TRANSPARENT_FIRST = 202,
    QDIDEC_PARAM_GIF_FRAME_ALPHA = 301,
    QDIDEC_PARAM_GIF_TRANSPARENT_FIRST = 302,
    QDIDEC_PARAM_GIF_COMPOSE = 303,
    QDIDEC_PARAM_PSD_MODE = 501,
    QDIDEC_PARAM_PSD_CHANNELS = 502,
    QDIDEC_PARAM_PSD_SKIP_LAYERS = 503,
    QDIDEC_PARAM_PSD_DROP_HIDDEN = 504,
    QDIDEC_PARAM_PSD_FULL_CANVAS = 505,
    QDIDEC_PARAM_PSD_TRANSPARENCY = 506,
    QDIDEC_PARAM_PSD_USER_MASK = 507,
    QDIDEC_PARAM_PSD_FILL_TRANSPARENT = 508,
    QDIDEC_PARAM_PSD_COLOR_COUNT = 509,
    QDIDEC_PARAM_PSD_TRANSPARENT_INDEX = 510,
    QDIDEC_PARAM_PSD_OPACITY = 511,
    QDIDEC_PARAM_PSD_MASK_MULTIPLY = 512,
    QDIDEC_PARAM_PSD_GROW_TO_MASK = 513,
    QDIDEC_PARAM_PVR_OPTION = 601,
    QDIDEC_PARAM_APNG_ANIMATION = 901,
    QDIDEC_PARAM_APNG_COMPOSE = 902,
    QDIDEC_PARAM_APNG_INDEXED_COMPOSE = 903,
};

// Document information keys of qdiDecoderGetDocInfo.
enum : std::int32_t {
    QDIDOCINFO_FORMAT = 1,
    QDIDOCINFO_WIDTH = 2,
    QDIDOCINFO_HEIGHT = 3,
    QDIDOCINFO_BITS = 4,
    QDIDOCINFO_FRAME_COUNT = 5,
    QDIDOCINFO_ANIMATION_MODE = 6,
    QDIDOCINFO_LOOP_COUNT = 7,
};

// What the layer callback receives. The blocks and texts stay the decoder's:
// a callback that keeps an image copies it (qdiDIBDuplicate).
struct QDILAYER {
    void* user;
    const char* name;
    BITMAPINFO* image;
    std::uint32_t image_size;
    BITMAPINFO* alpha;
    std::uint32_t alpha_size;
    const char* text;
    std::int32_t values[4];
    std::int32_t visible;
    std::int32_t opacity;
    std::int32_t mode;
    std::int32_t frame_delay; // hundredths of a second (APNG frames)
};

using QDILAYER_CALLBACK = std::int32_t (*)(QDILAYER* layer, std::int32_t index);
using QDIPROGRESS_CALLBACK = bool (*)(void* user, std::int32_t percent); // true stops
using QDISTREAM_READ = bool (*)(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count);
using QDISTREAM_SETPOS = bool (*)(void* handle, std::uint32_t position);
using QDISTREAM_CLEANUP = void (*)(void* handle);

QDIDECODER qdiCreateDecoder();
int qdiDecoderInitialize(QDIDECODER decoder, void* stream, std::uint32_t size, QDISTREAM_READ read,
                         QDISTREAM_SETPOS setpos, QDISTREAM_CLEANUP cleanup, const char* name);
int qdiDecoderInitializeFromFile(QDIDECODER decoder, const char* path);
int qdiSetDecoderParam(QDIDECODER decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
int qdiSetDecoderLayerCallback(QDIDECODER decoder, QDILAYER_CALLBACK callback, void* user);
int qdiSetDecoderProgressCallback(QDIDECODER decoder, QDIPROGRESS_CALLBACK callback, void* user);
int qdiDecoderGetDocInfo(QDIDECODER decoder, std::int32_t key, std::int32_t* value);
int qdiDecoderExecute(QDIDECODER decoder);
int qdiCloseDecoder(QDIDECODER decoder);

// A decoder that is closed as it goes.
struct QdiDecoderCloser {
    void operator()(QDIDECODER_IMPL* decoder) const { qdiCloseDecoder(decoder); }
};
using QdiDecoderPtr = std::unique_ptr<QDIDECODER_IMPL, QdiDecoderCloser>;

bool qdisrm_read(void* file, void* buffer, std::uint32_t size, std::uint32_t* count);
bool qdisrm_setpos(void* file, std::uint32_t position);
void qdisrm_cleanup(void* file);
