// Feeds arbitrary bytes to one format decoder (chosen at build time) and
// turns whatever it delivers into pixels, as the application's loader does.
#include "app/imaging/qdimg/QdiConvert.h"
#include "app/imaging/qdimg/QdiDecoder.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "fuzz/imaging/QdiFuzzGuard.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Input {
    const std::uint8_t* data;
    std::uint32_t size;
    std::uint32_t pos;
};

bool readInput(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count)
{
    auto* in = static_cast<Input*>(handle);
    const std::uint32_t n = std::min(size, in->size - in->pos);
    std::memcpy(buffer, in->data + in->pos, n);
    in->pos += n;
    *count = n;
    return true;
}

bool setInputPos(void* handle, std::uint32_t position)
{
    auto* in = static_cast<Input*>(handle);
    if (position > in->size)
        return false;
    in->pos = position;
    return true;
}

// Turns the layer into pixels as the loader does, within the input's
// budget; ends the delivery once that is spent.
std::int32_t convertLayer(QDILAYER* layer, std::int32_t)
{
    auto* budget = static_cast<QdiFuzzLayerBudget*>(layer->user);
    const BITMAPINFOHEADER* h = layer->image ? &layer->image->bmiHeader : nullptr;
    const std::uint64_t pixels = h ? std::uint64_t(h->biWidth) * std::uint64_t(h->biHeight) : 0;
    if (budget->take(pixels)) {
        std::vector<std::uint8_t> rgba(pixels * 4);
        qdiConvertToRGBA(layer->image, layer->alpha, rgba.data(), h->biWidth * 4, false);
    }
    return budget->spent() ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (64u << 20))
        return 0;
    // A short PKM file leaves the rest of its texture zero: past a few
    // thousand missing blocks it only costs time.
    if (QDI_FUZZ_FORMAT == QDIFORMAT_PKM && qdiFuzzPkmDataBytes(data, size) > size + (32u << 10))
        return 0;
    Input in{data, std::uint32_t(size), 0};
    QDIDECODER d = qdiCreateDecoder();
    const std::int32_t format = QDI_FUZZ_FORMAT;
    qdiSetDecoderParam(d, QDIDEC_PARAM_FORMAT_FILTER, reinterpret_cast<std::intptr_t>(&format), 1);
    qdiSetDecoderParam(d, QDIDEC_PARAM_IGNORE_EXTENSION, 1, 0);
    const std::uint64_t loadable = std::uint64_t(QDI_MAX_LOADABLE_WIDTH.load()) * QDI_MAX_LOADABLE_HEIGHT.load();
    QdiFuzzLayerBudget budget(loadable, 0);
    qdiSetDecoderLayerCallback(d, convertLayer, &budget);
    if (qdiDecoderInitialize(d, &in, in.size, readInput, setInputPos, nullptr, nullptr) == 0) {
        std::int32_t width = 0, height = 0;
        qdiDecoderGetDocInfo(d, QDIDOCINFO_WIDTH, &width);
        qdiDecoderGetDocInfo(d, QDIDOCINFO_HEIGHT, &height);
        // Only what the loader accepts is decoded: a larger canvas only costs
        // time. A GIF composes on a screen that every frame may grow.
        if (format == QDIFORMAT_GIF) {
            const QdiFuzzCanvas grown = qdiFuzzGifCanvas(data, size);
            width = std::int32_t(std::max<std::int64_t>(width, grown.width));
            height = std::int32_t(std::max<std::int64_t>(height, grown.height));
        }
        if (QDIIsLoadableSize(width, height)) {
            budget = QdiFuzzLayerBudget(loadable, std::uint64_t(width) * std::uint64_t(height));
            qdiDecoderExecute(d);
        }
    }
    qdiCloseDecoder(d);
    return 0;
}
