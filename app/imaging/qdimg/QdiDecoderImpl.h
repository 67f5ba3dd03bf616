#pragma once
// Inside of the decoder library: the decoder object, the format table, the
// byte reader, the pixel output and the layer list that format decoders use.

#include "app/imaging/qdimg/QdiDecoder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Private state of one format decoder, owned by the decoder object.
struct QdiFormatData {
    virtual ~QdiFormatData() = default;
};

using QDIDECODE_FUNC = void (*)(QDIDECODER_IMPL* decoder, int mode);
using QDIPARAM_FUNC = int (*)(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1,
                              std::intptr_t value2);

struct QDIFORMAT_ENTRY {
    QDIFORMAT id;
    const char* const* extensions; // null-terminated list of lower-case texts
    QDIDECODE_FUNC decode;
    QDIPARAM_FUNC setparam;
};

struct QDIBITMAP_DELETER {
    void operator()(BITMAPINFO* bi) const { qdifree(bi); }
};
using QdiBitmapPtr = std::unique_ptr<BITMAPINFO, QDIBITMAP_DELETER>;
using QdiSharedBitmap = std::shared_ptr<BITMAPINFO>;

struct QDIDEC_LAYER {
    QdiSharedBitmap image;
    QdiSharedBitmap alpha;
    std::string name;
    std::string text;
    std::int32_t values[4] = {0, 0, 0, 0};
    bool visible = false;
    std::int32_t opacity = 100;
    std::int32_t mode = 0;
    std::int32_t frame_delay = 10;
};

struct QDIRGB {
    std::uint8_t red, green, blue;
};

constexpr std::uint32_t kQdiReadBufferSize = 32768;

struct QDIDECODER_IMPL {
    std::int32_t progress_percent = 0;
    QDIPROGRESS_CALLBACK progress_callback = nullptr;
    void* progress_user = nullptr;
    bool initialized = false;
    std::string file_name;
    void* stream = nullptr;
    QDISTREAM_READ stream_read = nullptr;
    QDISTREAM_SETPOS stream_setpos = nullptr;
    QDISTREAM_CLEANUP stream_cleanup = nullptr;
    std::unique_ptr<std::uint8_t[]> read_buffer{new std::uint8_t[kQdiReadBufferSize]};
    std::uint32_t rd_remain = 0, rd_index = 0, rd_skip = 0, rd_pos = 0;
    bool rd_eof = false, eof_mode = false, big_endian = false;
    std::uint32_t file_size = 0;
    BITMAPINFO* image = nullptr;
    std::uint8_t* image_bits = nullptr;
    std::uint8_t* line = nullptr;
    std::vector<std::uint8_t> work_buffer;
    std::array<QDIRGB, 256> rgb{};
    std::int32_t width = 1, height = 1, bits = 0, colors = 0;
    std::int32_t line_size = 0;
    std::int32_t size_mode = 0;
    bool alpha = false;
    std::int32_t alpha_default = 255;
    std::array<std::uint8_t, 256> alpha_table{};
    BITMAPINFO* alpha_image = nullptr;
    std::uint8_t* alpha_bits = nullptr;
    bool ignore_extension = false;
    std::vector<std::int32_t> format_filter;
    const QDIFORMAT_ENTRY* format = nullptr;
    std::unique_ptr<QdiFormatData> format_data;
    std::int32_t frame_count = 0;
    std::vector<QDIDEC_LAYER> layers;
    // Layers handed to the callback so far, and its answer: nonzero once it
    // ended the delivery.
    std::uint32_t layers_delivered = 0;
    std::int32_t delivery_answer = 0;
    QDILAYER_CALLBACK layer_callback = nullptr;
    void* layer_user = nullptr;
    std::int32_t animation_mode = 0;
    std::int32_t loop_count = 0;
};

namespace qdimg {
void do_progress(QDIDECODER_IMPL* decoder, std::uint32_t done, std::uint32_t total);
int mvclip(int v); // clamps to 0 … 255
}

namespace qdimgdecoder {

const QDIFORMAT_ENTRY* format_table(int* count);

// The format's private block, created by the probe; 102 when another format
// (or none) owns the decoder.
template <class T>
T& format_context(QDIDECODER_IMPL* decoder)
{
    auto* ctx = dynamic_cast<T*>(decoder->format_data.get());
    if (!ctx)
        qdimg::error_abort(QDIERR_INVALID);
    return *ctx;
}

template <class T>
T& new_format_context(QDIDECODER_IMPL* decoder)
{
    decoder->format_data.reset();
    auto* ctx = new (std::nothrow) T();
    if (!ctx)
        qdimg::error_abort(QDIERR_MEMORY);
    decoder->format_data.reset(ctx);
    return *ctx;
}

int vcheck(int minimum, int value, int maximum);
// 104 for a layer or frame wider or taller than the loadable limits, which
// the loader applies to the document (QDI_MAX_LOADABLE_WIDTH and _HEIGHT).
void check_layer_size(std::int64_t width, std::int64_t height);
// Lets go of the picture and alpha bitmap that execution made at the
// document's size, for a decoder that delivers only pictures of its own and
// never draws into them: it need not hold a whole frame more. The decoder
// then has no picture to deliver or rows to address.
void release_single_image(QDIDECODER_IMPL* decoder);

// Byte reader.
int get_byte(QDIDECODER_IMPL* decoder);
int get_word(QDIDECODER_IMPL* decoder);
int get_long(QDIDECODER_IMPL* decoder);
int get_read(QDIDECODER_IMPL* decoder, void* destination, std::uint32_t length);
std::uint32_t rdpos_get(QDIDECODER_IMPL* decoder);
std::uint32_t rdfsize_get(QDIDECODER_IMPL* decoder);
void rdpos_set(QDIDECODER_IMPL* decoder, std::uint32_t position);
void rdpos_set_skip(QDIDECODER_IMPL* decoder, std::uint32_t streamPosition);
void set_byte_order(QDIDECODER_IMPL* decoder, bool bigEndian);
void set_eof_mode(QDIDECODER_IMPL* decoder, bool on);
bool rd_close(QDIDECODER_IMPL* decoder);

// Pixel output.
void set_size(QDIDECODER_IMPL* decoder, int width, int height, int bits, int colors);
std::uint8_t* y_adr(QDIDECODER_IMPL* decoder, int row);
void put_line(QDIDECODER_IMPL* decoder, int row);
void put_nbyte(QDIDECODER_IMPL* decoder, int x, int count, int value);
void ext4_buf(QDIDECODER_IMPL* decoder, const std::uint8_t* packed);
void set_alpha(QDIDECODER_IMPL* decoder, int value);
void reset_alpha(QDIDECODER_IMPL* decoder);
std::uint8_t* alpha_y_adr(QDIDECODER_IMPL* decoder, int row);
void init_rgb(QDIDECODER_IMPL* decoder, int bits);
void get_rgb(QDIDECODER_IMPL* decoder, int count, bool blueFirst, bool withAlpha);
void RemapPalette(BITMAPINFO* bi, const std::uint8_t* map);
void RemapImage(BITMAPINFO* bi, const std::uint8_t* table);
void RemapImageConvert(BITMAPINFO* bi, const std::uint8_t* map);
void RemapPaletteImage(BITMAPINFO* bi, const std::uint8_t* map, bool doPalette, bool doPixels);

// Layer list.
std::uint32_t ilGetSize(QDIDECODER_IMPL* decoder);
void ilLayerAdd(QDIDECODER_IMPL* decoder);
BITMAPINFO* ilGetBI(QDIDECODER_IMPL* decoder, std::uint32_t index);
BITMAPINFO* ilGetBIA(QDIDECODER_IMPL* decoder, std::uint32_t index);
void ilSetBI(QDIDECODER_IMPL* decoder, std::uint32_t index, BITMAPINFO* bi);
void ilSetBIA(QDIDECODER_IMPL* decoder, std::uint32_t index, BITMAPINFO* bi);
void ilSetInvisible(QDIDECODER_IMPL* decoder, std::uint32_t index, bool invisible);
void ilSetAnimeFrame(QDIDECODER_IMPL* decoder, std::uint32_t index, int delay);
void ilSetAnimationMode(QDIDECODER_IMPL* decoder, int mode);
void ilSetAnimeLoop(QDIDECODER_IMPL* decoder, int loops);
int call_layercallback(QDIDECODER_IMPL* decoder);
// Hands the layers not yet delivered to the callback and lets go of their
// images, so that a decoder calling it as each layer is complete holds one
// layer at a time. Nonzero (the callback's answer, kept for every later
// call) once the delivery has ended: the decoder then decodes no more.
// Without a callback nothing is delivered and the result is 0.
int deliver_ready_layers(QDIDECODER_IMPL* decoder);
int call_singleimage_layercallback(QDIDECODER_IMPL* decoder, int index);

void ConvertCMYKtoRGB(const std::uint8_t* cmyk, std::uint8_t* bgr);
void cmyk_to_rgb_func2(const std::uint8_t* cmyk, std::uint8_t* bgr);

} // namespace qdimgdecoder

// Format decoders of the table.
void qdi_decode_png(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_png(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
void qdi_decode_apng(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_apng(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
void qdi_decode_bmp(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_bmp(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
void qdi_decode_gif(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_gif(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
void qdi_decode_jpeg(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_jpeg(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
void qdi_decode_psd(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_psd(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
void qdi_decode_pvr(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_pvr(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
void qdi_decode_pkm(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_pkm(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
void qdi_decode_webp(QDIDECODER_IMPL* decoder, int mode);
int qdidec_setparam_webp(QDIDECODER_IMPL* decoder, std::int32_t key, std::intptr_t value1, std::intptr_t value2);
