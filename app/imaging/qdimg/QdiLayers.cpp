// Layer list of the decoder and the delivery of images to the layer callback.
#include "app/imaging/qdimg/QdiDecoderImpl.h"

namespace qdimgdecoder {

namespace {

// Takes ownership: qdifree runs when the last reference goes. A null bitmap gives an empty
// pointer, with no deleter attached.
QdiSharedBitmap share(BITMAPINFO* bi)
{
    return bi ? QdiSharedBitmap(bi, qdifree) : QdiSharedBitmap();
}

// The name and text are borrowed pointers into the layer's strings, so the record is valid only
// while the layer exists and its strings stay unchanged.
void fillFromLayer(QDILAYER& rec, const QDIDEC_LAYER& layer)
{
    rec.name = layer.name.c_str();
    rec.text = layer.text.c_str();
    for (int i = 0; i < 4; ++i)
        rec.values[i] = layer.values[i];
    rec.visible = layer.visible ? 1 : 0;
    rec.opacity = layer.opacity;
    rec.mode = layer.mode;
}

} // namespace

std::uint32_t ilGetSize(QDIDECODER_IMPL* d) { return std::uint32_t(d->layers.size()); }

void ilLayerAdd(QDIDECODER_IMPL* d)
{
    try {
        d->layers.emplace_back();
    } catch (const std::bad_alloc&) {
        qdimg::error_abort(QDIERR_MEMORY);
    }
}

BITMAPINFO* ilGetBI(QDIDECODER_IMPL* d, std::uint32_t index)
{
    return index < d->layers.size() ? d->layers[index].image.get() : nullptr;
}

BITMAPINFO* ilGetBIA(QDIDECODER_IMPL* d, std::uint32_t index)
{
    return index < d->layers.size() ? d->layers[index].alpha.get() : nullptr;
}

// Ownership of bi passes to this function in every case: an index out of range frees it at once,
// so the caller must not use or free it afterwards. Setting a new bitmap drops the layer's
// reference to the previous one.
void ilSetBI(QDIDECODER_IMPL* d, std::uint32_t index, BITMAPINFO* bi)
{
    if (index >= d->layers.size()) {
        qdifree(bi);
        return;
    }
    d->layers[index].image = share(bi);
}

void ilSetBIA(QDIDECODER_IMPL* d, std::uint32_t index, BITMAPINFO* bi)
{
    if (index >= d->layers.size()) {
        qdifree(bi);
        return;
    }
    d->layers[index].alpha = share(bi);
}

void ilSetInvisible(QDIDECODER_IMPL* d, std::uint32_t index, bool invisible)
{
    if (index < d->layers.size())
        d->layers[index].visible = !invisible;
}

void ilSetAnimeFrame(QDIDECODER_IMPL* d, std::uint32_t index, int delay)
{
    if (index < d->layers.size())
        d->layers[index].frame_delay = delay;
}

void ilSetAnimationMode(QDIDECODER_IMPL* d, int mode) { d->animation_mode = mode; }
void ilSetAnimeLoop(QDIDECODER_IMPL* d, int loops) { d->loop_count = loops; }

// Differs from deliver_ready_layers only when no callback is set: here that is an error, there it
// counts as nothing to do.
int call_layercallback(QDIDECODER_IMPL* d)
{
    if (!d->layer_callback)
        return QDIERR_CALL;
    return deliver_ready_layers(d);
}

int deliver_ready_layers(QDIDECODER_IMPL* d)
{
    if (!d->layer_callback)
        return 0;
    // Position and answer are kept in the decoder, so repeated calls continue where the last one
    // stopped. With three layers and answers 0 and then 109, layers 0 and 1 are delivered, layer 2
    // is not, and each later call returns 109 without calling back.
    while (d->delivery_answer == 0 && d->layers_delivered < d->layers.size()) {
        QDIDEC_LAYER& layer = d->layers[d->layers_delivered];
        QDILAYER rec{};
        rec.user = d->layer_user;
        fillFromLayer(rec, layer);
        rec.frame_delay = layer.frame_delay;
        rec.image = layer.image.get();
        rec.image_size = qdiDIBSize(rec.image);
        // The plane is handed out only while the decoder's alpha flag is set; otherwise the
        // record's alpha stays null and the plane is dropped below unseen.
        if (layer.alpha && d->alpha) {
            rec.alpha = layer.alpha.get();
            rec.alpha_size = qdiDIBSize(rec.alpha);
        }
        d->delivery_answer = d->layer_callback(&rec, std::int32_t(d->layers_delivered));
        ++d->layers_delivered;
        // The callback copied what it keeps.
        layer.image.reset();
        layer.alpha.reset();
    }
    return d->delivery_answer;
}

int call_singleimage_layercallback(QDIDECODER_IMPL* d, int index)
{
    if (!d->layer_callback)
        return QDIERR_CALL;
    // The palette is written only now, so changes a format decoder made to d->rgb or
    // d->alpha_table after reading its header still reach the bitmap. The alpha image gets a grey
    // palette from the table: an alpha of 128 at index 3 makes its entry 3 {128, 128, 128, 0}.
    if (d->bits <= 8 && d->image) {
        const int n = qdiDIBPaletteCount(d->image);
        const bool lookup = d->alpha && d->alpha_image;
        for (int i = 0; i < n; ++i) {
            d->image->bmiColors[i] = {d->rgb[i].blue, d->rgb[i].green, d->rgb[i].red, 0};
            if (lookup) {
                const std::uint8_t a = d->alpha_table[i];
                d->alpha_image->bmiColors[i] = {a, a, a, 0};
            }
        }
    }
    QDILAYER rec{};
    rec.user = d->layer_user;
    rec.image = d->image;
    rec.image_size = qdiDIBSize(d->image);
    if (d->alpha && d->alpha_image) {
        rec.alpha = d->alpha_image;
        rec.alpha_size = qdiDIBSize(d->alpha_image);
    }
    // The first list entry supplies only name, text, values, visibility, opacity and mode; the
    // pixels come from the decoder's own image.
    if (!d->layers.empty())
        fillFromLayer(rec, d->layers.front());
    // The answer goes straight to the caller and leaves delivery_answer and layers_delivered
    // untouched.
    return d->layer_callback(&rec, index);
}

} // namespace qdimgdecoder
