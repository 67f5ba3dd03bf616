/*
 * Turns an image file into a platform bitmap by running the decoder with a callback that converts
 * the first delivered image. QDILoadImage checks that the file has content, creates the decoder,
 * registers QDIDecoderCallback, and compares the document's size with the two global limits before
 * any pixels are decoded. A LoadTarget on its stack is passed through the decoder as the user
 * pointer and carries the bitmap or a failure code back from the callback. The callback therefore
 * has to be registered before execution, and the target has to outlive it.
 */
#include "app/imaging/qdimg/QdiLoadImage.h"

#include "app/imaging/qdimg/QdiConvert.h"
#include "app/imaging/qdimg/QdiDecoder.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/MoFileRead.h"
#include "platform/rtl/UnicodeString.h"

#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

std::atomic<std::int32_t> QDI_MAX_LOADABLE_WIDTH{4096};
std::atomic<std::int32_t> QDI_MAX_LOADABLE_HEIGHT{4096};

// The limits are inclusive: at 4096 each, 4096 x 4096 passes and 4097 x 10 does not.
bool QDIIsLoadableSize(std::int64_t width, std::int64_t height)
{
    return width <= QDI_MAX_LOADABLE_WIDTH.load() && height <= QDI_MAX_LOADABLE_HEIGHT.load();
}

namespace {

// What the callback made of the first image: the bitmap, or the code of the
// step that failed. The image goes straight into the bitmap, without an
// intermediate copy of the decoder's blocks.
struct LoadTarget {
    std::unique_ptr<TBitmap> bitmap;
    std::int32_t code = 0;
};

// -1 for a file that cannot be opened, which includes what is no regular
// file.
std::int64_t fileSize(const std::string& path)
{
    const int fd = MoOpenToRead(path.c_str());
    if (fd < 0)
        return -1;
    struct stat status {};
    // The size is taken from the open descriptor, so it belongs to the very file that was opened;
    // the result is kept until the descriptor is closed.
    const bool measured = ::fstat(fd, &status) == 0;
    ::close(fd);
    return measured ? std::int64_t(status.st_size) : -1;
}

// The target receives the bitmap only after the conversion succeeded. On any failure the local
// pointer frees it and the code alone is returned.
std::int32_t makeBitmap(LoadTarget& target, const BITMAPINFO* image, const BITMAPINFO* alpha)
{
    std::unique_ptr<TBitmap> bitmap;
    try {
        bitmap = std::make_unique<TBitmap>(image->bmiHeader.biWidth, image->bmiHeader.biHeight);
    } catch (...) {
        return QDIERR_MEMORY;
    }
    TBitmapData data;
    if (!bitmap->Map(TMapAccess::ReadWrite, data))
        return QDIERR_MEMORY;
    // The converter writes four-byte pixels in RGBA or BGRA order, so any other layout is refused.
    // Each path after a successful Map unmaps before it returns.
    if (data.PixelFormat != TPixelFormat::RGBA && data.PixelFormat != TPixelFormat::BGRA) {
        bitmap->Unmap(data);
        return QDIERR_BROKEN;
    }
    const bool converted = qdiConvertToRGBA(image, alpha, static_cast<std::uint8_t*>(data.Data), data.Pitch,
                                            data.PixelFormat == TPixelFormat::BGRA);
    bitmap->Unmap(data);
    if (!converted)
        return QDIERR_BROKEN;
    target.bitmap = std::move(bitmap);
    return 0;
}

} // namespace

std::int32_t QDIDecoderCallback(QDILAYER* layer, std::int32_t index)
{
    if (!layer)
        return QDIERR_CALL;
    // Any nonzero answer ends the loop in deliver_ready_layers, so later layers are neither
    // converted nor able to replace the first.
    if (index != 0)
        return 109;
    auto* target = static_cast<LoadTarget*>(layer->user);
    target->bitmap.reset();
    // A conversion failure is stored in the target and not returned, which is why QDILoadImage
    // looks at target.code after the decoder has reported success. An image-less layer leaves both
    // the bitmap and the code empty.
    target->code = layer->image ? makeBitmap(*target, layer->image, layer->alpha) : 0;
    return 0;
}

TBitmap* QDILoadImage(const UnicodeString& path, std::int32_t& result)
{
    const std::string narrow = path.ToUtf8();
    // Covers both -1, for a file that could not be opened or measured, and 0, for an empty one.
    if (fileSize(narrow) < 1) {
        result = QDIERR_SIZE;
        return nullptr;
    }
    QdiDecoderPtr decoder(qdiCreateDecoder());
    if (!decoder) {
        result = QDIERR_MEMORY;
        return nullptr;
    }
    LoadTarget target;
    QDIDECODER d = decoder.get();
    if (const int code = qdiSetDecoderLayerCallback(d, QDIDecoderCallback, &target)) {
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
    // Checked before execution, so an oversized image costs a header read and not a full decode.
    if (!QDIIsLoadableSize(width, height)) {
        result = QDIERR_SIZE;
        return nullptr;
    }
    if ((code = qdiDecoderExecute(d)) != 0) {
        result = code;
        return nullptr;
    }
    if (target.code != 0) {
        result = target.code;
        return nullptr;
    }
    if (!target.bitmap)
        return nullptr;
    result = 0;
    // Releasing the pointer hands the bitmap to the caller, while the decoder is still freed on
    // return.
    return target.bitmap.release();
}
