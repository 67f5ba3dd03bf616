#pragma once
// Shared state of the PSD decoder and its layer section reader.

#include "app/imaging/qdimg/QdiDecoderImpl.h"

#include <string>
#include <vector>

namespace qdimgdecoder_psd {

constexpr int kMaxLayers = 1024;
constexpr int kMaxRecords = 1024;
constexpr int kMaxSlots = 256;
constexpr std::uint64_t kNoChannelEnd = ~std::uint64_t(0);

struct PsdChannel {
    std::int16_t id = 0;        // 0… colour planes, -1 transparency, -2 user mask, lower: other masks
    std::uint32_t length = 0;   // data length, compression word included
    int layer_number = 0;
    int mask_sequence = 0;
    bool used = false;
};

struct PsdLayer {
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    int channel_count = 0;
    std::vector<PsdChannel> channels;
    int blend_mode = 1;
    std::uint8_t opacity = 255, clipping = 0, flags = 0;
    bool mask = false;
    std::int32_t mask_top = 0, mask_left = 0, mask_bottom = 0, mask_right = 0;
    std::uint8_t mask_flags = 0, mask_default = 0;
    // The rectangle of the real user mask (channel -3), where the mask data
    // holds one.
    bool real_mask = false;
    std::int32_t real_top = 0, real_left = 0, real_bottom = 0, real_right = 0;
    std::uint8_t real_default = 0;
    std::string name;
};

struct PsdRecord {
    QdiBitmapPtr bitmap;
    int channel_id = 0;
    int default_colour = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int layer_number = 0;
    int mask_sequence = 0;
    bool used = false;
    bool hidden = false;
    std::string name;
};

struct PsdContext : QdiFormatData {
    QDIDECODER_IMPL* decoder = nullptr;
    int version = 0, channels = 0, depth = 0, height = 0, width = 0, mode = 0;
    std::uint32_t colour_data_length = 0, resources_length = 0, layer_section_length = 0;
    int compression = 0;
    int output_depth = 0;
    std::uint32_t layer_info_length = 0;
    int layer_count = 0;
    bool merged_transparency = false;
    std::vector<PsdLayer> layers;
    std::vector<QdiBitmapPtr> extra;
    std::vector<std::uint16_t> row_lengths;
    std::vector<std::uint8_t> raw;    // one stored row, as the file has it
    std::vector<std::uint8_t> planar; // a 32-bit row before its byte planes are joined
    std::vector<std::uint8_t> line;   // one 8-bit sample per pixel
    int plane_count = 0;
    std::vector<PsdRecord> records;
    bool force24 = false;
    int previous_layer = 1;
    bool started = false;
    int image_slot = 1, alpha_slot = 1;
    int colour_count = 0;
    int transparent_index = -1;
    bool overflow = false;
    bool cmyk_invert = true;
    // Where the layer channel being read ends: its pixels come from its own
    // data only. The merged image has no such end.
    std::uint64_t channel_end = kNoChannelEnd;
    // No layer showed, so the merged image is delivered as the document.
    bool merged_as_document = false;
    // The merged image, read before any layer is handed over; delivered
    // after the layers, when none of them showed or the document has none.
    QdiBitmapPtr merged;
    // Where the layer channel data begins, behind the layer records, and
    // the widest rectangle of those records.
    std::uint32_t channel_data_start = 0;
    std::int64_t widest = 0;
    // A record with pixels came before: later empty ones take 1 × 1.
    bool records_had_pixels = false;
    // The callback ended the delivery: the decode reads nothing more.
    bool delivery_ended = false;

    // Parameters.
    int param_mode = 2;
    int param_channels = 0;
    bool skip_layers = false;
    bool drop_hidden = true;
    bool full_canvas = false;
    bool use_transparency = true;
    bool use_user_mask = true;
    bool fill_transparent = true;
    std::uint32_t fill_colour = 0xFFFFFF;
    bool use_colour_count = true;
    bool use_transparent_index = false;
    bool use_opacity = false;
    bool mask_multiply = false;
    bool grow_to_mask = false;

    void release()
    {
        layers.clear();
        merged.reset();
        extra.clear();
        row_lengths.clear();
        raw.clear();
        planar.clear();
        line.clear();
        records.clear();
    }
};

// Part of the PSD decoder that the layer section uses.
std::uint32_t read_u32(QDIDECODER_IMPL* d);
void skip_n_byte(QDIDECODER_IMPL* d, std::uint32_t count);
BITMAPINFO* psd_alloc_bmp(int width, int height, int depth, int colours);
void load_palette(PsdContext& ctx, BITMAPINFO* bi);
void load_palette_alpha(BITMAPINFO* bi);
// A layer channel's compression word (-1 when its data holds none), read
// before any bitmap is made for its width × height rectangle. Data too short
// for the rows (raw samples of every row, or the row table of run-length
// data) is refused with 105, as input that ends early: a channel never costs
// more pixels than its data can hold. Length: the channel's data length,
// compression word included.
int read_channel_compression(PsdContext& ctx, std::uint32_t length, int width, int height);
// Reads a layer channel's pixels into the bitmap (plane: colour plane of
// RGB/CMYK/Lab documents, ignored otherwise), after its compression word.
void load_channel_pixels(PsdContext& ctx, BITMAPINFO* bi, int plane, bool mask, int compression,
                         std::uint32_t length);
void img_alpha_multiplex(BITMAPINFO* target, const BITMAPINFO* mask);
bool putpicture_func(PsdContext& ctx, BITMAPINFO* bi, int layerNumber, int sequence, int channelId, bool hidden);
// The completion of the decoder layers not yet delivered: their alpha forms
// are checked (103) and, with parameter 508, their transparent pixels filled.
void complete_layers(PsdContext& ctx);

// Reads the layer records of the layer and mask section and leaves the
// reader at the section's end; their channel data is read by
// load_layer_channels.
bool load_layer_mask_section(PsdContext& ctx);
// Decodes the layers' channel data one layer at a time, handing each layer
// to the callback once it is complete, until the callback ends the delivery.
void load_layer_channels(PsdContext& ctx);

// Indexed documents are delivered in 24 bits when a second channel or the
// layers' transparency needs a full-size alpha.
inline bool wantsForce24(const PsdContext& ctx)
{
    const bool layered = ctx.layer_count > 0 && !ctx.skip_layers;
    return ctx.output_depth <= 8 && (ctx.channels >= 2 || (layered && ctx.use_transparency));
}

} // namespace qdimgdecoder_psd
