#include "app/imaging/qdimg/QdiLoadImage.h"

#include "app/imaging/qdimg/QdiConvert.h"
#include "app/imaging/qdimg/QdiDecoder.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"

#include <fstream>
#include <memory>
#include <string>

std::atomic<std::int32_t> QDI_MAX_LOADABLE_WIDTH{4096};
std::atomic<std::int32_t> QDI_MAX_LOADABLE_HEIGHT{4096};

namespace {

struct KeptImage {
    BITMAPINFO* image = nullptr;
    BITMAPINFO* alpha = nullptr;
    ~KeptImage()
    {
        qdifree(image);
        qdifree(alpha);
    }
};

struct DecoderCloser {
    void operator()(QDIDECODER_IMPL* d) const { qdiCloseDecoder(d); }
};

std::int64_t fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return -1;
    return std::int64_t(in.tellg());
}

} // namespace

std::int32_t QDIDecoderCallback(QDILAYER* layer, std::int32_t index)
{
    if (!layer)
        return QDIERR_CALL;
    if (index != 0)
        return 109;
    auto* kept = static_cast<KeptImage*>(layer->user);
    qdifree(kept->image);
    qdifree(kept->alpha);
    kept->image = qdiDIBDuplicate(layer->image);
    kept->alpha = layer->alpha ? qdiDIBDuplicate(layer->alpha) : nullptr;
    return 0;
}

TBitmap* QDILoadImage(const UnicodeString& path, std::int32_t& result)
{
    const std::string narrow = path.ToUtf8();
    if (fileSize(narrow) < 1) {
        result = QDIERR_SIZE;
        return nullptr;
    }
    std::unique_ptr<QDIDECODER_IMPL, DecoderCloser> decoder(qdiCreateDecoder());
    if (!decoder) {
        result = QDIERR_MEMORY;
        return nullptr;
    }
    KeptImage kept;
    QDIDECODER d = decoder.get();
    if (const int code = qdiSetDecoderLayerCallback(d, QDIDecoderCallback, &kept)) {
        result = code;
        return nullptr;
    }
    if (const int code = qdiDecoderInitializeFromFile(d, narrow.c_str())) {
        result = code;
        return nullptr;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    int code = qdiDecoderGetDocInfo(d, QDIDOCINFO_WIDTH, &width);
    if (code == 0)
        code = qdiDecoderGetDocInfo(d, QDIDOCINFO_HEIGHT, &height);
    if (code != 0) {
        result = code;
        return nullptr;
    }
    if (width > QDI_MAX_LOADABLE_WIDTH.load() || height > QDI_MAX_LOADABLE_HEIGHT.load()) {
        result = QDIERR_SIZE;
        return nullptr;
    }
    if ((code = qdiDecoderExecute(d)) != 0) {
        result = code;
        return nullptr;
    }
    if (!kept.image)
        return nullptr;

    const int w = kept.image->bmiHeader.biWidth;
    const int h = kept.image->bmiHeader.biHeight;
    std::unique_ptr<TBitmap> bitmap;
    try {
        bitmap = std::make_unique<TBitmap>(w, h);
    } catch (...) {
        result = QDIERR_MEMORY;
        return nullptr;
    }
    TBitmapData data;
    if (!bitmap->Map(TMapAccess::ReadWrite, data)) {
        result = QDIERR_MEMORY;
        return nullptr;
    }
    if (data.PixelFormat != TPixelFormat::RGBA && data.PixelFormat != TPixelFormat::BGRA) {
        bitmap->Unmap(data);
        result = QDIERR_BROKEN;
        return nullptr;
    }
    const bool converted = qdiConvertToRGBA(kept.image, kept.alpha, static_cast<std::uint8_t*>(data.Data),
                                            data.Pitch, data.PixelFormat == TPixelFormat::BGRA);
    bitmap->Unmap(data);
    if (!converted) {
        result = QDIERR_BROKEN;
        return nullptr;
    }
    result = 0;
    return bitmap.release();
}
