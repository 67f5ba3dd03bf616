// motool decode IN OUT [--layers]: decodes any image the program reads and
// writes it with straight alpha (none when every pixel is opaque) in the format OUT's name says (.png, .jpg,
// .jpeg or .bmp), so a file can be checked by hand.
#include "app/imaging/qdimg/QdiConvert.h"
#include "app/imaging/qdimg/QdiDecoder.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"
#include "tools/motool/MoTool.h"
#include "tools/motool/MoToolWrite.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// OUT-000.jpg for OUT.jpg: the layer's number before OUT's extension, and
// a PNG's after an OUT without one.
std::string layerPath(const std::string& out, int index)
{
    // The extension keeps its dot, and its UTF-8 length is what gets cut from the end of out:
    // "dir/pic.jpg" with index 7 splits into "dir/pic" and ".jpg" and gives "dir/pic-007.jpg". The
    // three digits are a minimum, so index 1000 gives "-1000".
    const std::string extension = TPath::GetExtension(UnicodeString(out)).ToUtf8();
    char number[32];
    std::snprintf(number, sizeof number, "-%03d", index);
    return out.substr(0, out.size() - extension.size()) + number + (extension.empty() ? ".png" : extension);
}

// What decodeLayers and its callback share. decodeLayers sets out and format, writeLayer sets
// written and failed, and the last two decide the exit status.
struct LayerWriter {
    std::string out;
    std::int32_t format = 0;
    int written = 0;
    bool failed = false;
};

// Called by the decoder with one layer. Returns 0 for a layer that was written or had no image,
// and 1 after a failed write, with failed set so that decodeLayers exits with 1 whatever code the
// decoder then returns.
std::int32_t writeLayer(QDILAYER* layer, std::int32_t index)
{
    auto* w = static_cast<LayerWriter*>(layer->user);
    // Such a layer is not counted as written. Files are named by index, so its number is simply
    // absent from the output files.
    if (!layer->image) {
        std::printf("layer %d: no image\n", index);
        return 0;
    }
    const int width = layer->image->bmiHeader.biWidth;
    const int height = layer->image->bmiHeader.biHeight;
    // Widened before multiplying: 30000 x 30000 x 4 is 3,600,000,000, more than a 32-bit int
    // holds.
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    const std::string path = layerPath(w->out, index);
    // The write is tried only after a successful conversion, and both failures share one message.
    // Rows are packed without padding, hence the pitch of width * 4.
    if (!qdiConvertToRGBA(layer->image, layer->alpha, rgba.data(), width * 4, false)
        || !motool::writeImage(path, width, height, rgba.data(), width * 4)) {
        std::fprintf(stderr, "motool decode: cannot write layer %d to %s%s\n", index, path.c_str(),
                     motool::writeFailure(path).c_str());
        w->failed = true;
        return 1;
    }
    std::printf("layer %d: %dx%d, %d bits, %s", index, width, height, layer->image->bmiHeader.biBitCount,
                layer->alpha ? "alpha" : "opaque");
    if (w->format == QDIFORMAT_PSD)
        std::printf(", %s", layer->visible ? "visible" : "hidden");
    if (w->format == QDIFORMAT_APNG)
        std::printf(", delay %d/100 s", layer->frame_delay);
    std::printf(" -> %s\n", path.c_str());
    ++w->written;
    return 0;
}

int decodeLayers(const std::string& in, const std::string& out)
{
    // The deleter closes the decoder on every return. The callback receives the address of the
    // local writer, which therefore has to outlive qdiDecoderExecute.
    std::unique_ptr<QDIDECODER_IMPL, int (*)(QDIDECODER)> d(qdiCreateDecoder(), qdiCloseDecoder);
    LayerWriter writer{out};
    qdiSetDecoderLayerCallback(d.get(), writeLayer, &writer);
    // A nonzero code skips both the queries and the decoding and goes straight to the common error
    // message below.
    int code = qdiDecoderInitializeFromFile(d.get(), in.c_str());
    if (code == 0) {
        std::int32_t format = 0, width = 0, height = 0, bits = 0, frames = 0;
        qdiDecoderGetDocInfo(d.get(), QDIDOCINFO_FORMAT, &format);
        qdiDecoderGetDocInfo(d.get(), QDIDOCINFO_WIDTH, &width);
        qdiDecoderGetDocInfo(d.get(), QDIDOCINFO_HEIGHT, &height);
        qdiDecoderGetDocInfo(d.get(), QDIDOCINFO_BITS, &bits);
        qdiDecoderGetDocInfo(d.get(), QDIDOCINFO_FRAME_COUNT, &frames);
        // Has to be set before qdiDecoderExecute, since writeLayer chooses the visibility or delay
        // text by it.
        writer.format = format;
        std::printf("%s: format %d, %dx%d, %d bits, %d frames or layers\n", in.c_str(), format, width, height, bits,
                    frames);
        // Files the callback has already written stay on disk when decoding fails at a later
        // layer.
        code = qdiDecoderExecute(d.get());
    }
    if (code != 0) {
        std::fprintf(stderr, "motool decode: cannot decode %s (code %d)\n", in.c_str(), code);
        return 1;
    }
    // A decode without errors still exits with 1 when it produced no file, as when no layer had an
    // image.
    return writer.failed || writer.written == 0 ? 1 : 0;
}

// Loads one picture, reorders its pixels to RGBA inside the mapped bitmap, and writes the file
// straight from that memory.
int decodeImage(const std::string& in, const std::string& out)
{
    std::int32_t code = 0;
    std::unique_ptr<TBitmap> bitmap(QDILoadImage(UnicodeString(in), code));
    if (!bitmap) {
        std::fprintf(stderr, "motool decode: cannot decode %s (code %d)\n", in.c_str(), code);
        return 1;
    }
    // Turned into RGBA where it lies: a second copy of a large picture
    // would double what the command costs.
    TBitmapData data;
    // Mapped for writing as well as reading, because the loop below swaps bytes in place.
    if (!bitmap->Map(TMapAccess::ReadWrite, data))
        return 1;
    // An opaque picture is written without alpha, as it was read.
    const bool bgra = data.PixelFormat == TPixelFormat::BGRA;
    // Bitwise AND of all alpha values. It stays 255 only if each one is 255, because a smaller
    // value has a zero bit that no later AND can restore: 255 & 254 gives 254, and a following 255
    // leaves it there.
    std::uint8_t opaque = 255;
    // Each row start is fetched anew, as the pitch may be larger than Width * 4.
    for (int y = 0; y < data.Height; ++y) {
        auto* row = static_cast<std::uint8_t*>(data.GetScanline(y));
        for (int x = 0; x < data.Width; ++x, row += 4) {
            // BGRA bytes 10 20 30 255 become 30 20 10 255. Alpha is the fourth byte in both
            // orders, so the test below works either way.
            if (bgra)
                std::swap(row[0], row[2]);
            opaque &= row[3];
        }
    }
    const int width = data.Width;
    const int height = data.Height;
    // Reads the mapped memory, so it has to come before Unmap.
    const bool written = motool::writeImage(out, width, height,
                                            static_cast<const std::uint8_t*>(data.GetScanline(0)), data.Pitch,
                                            opaque != 255);
    // Done before the result is looked at, so that success and failure both release the mapping.
    bitmap->Unmap(data);
    if (!written) {
        std::fprintf(stderr, "motool decode: cannot write %s%s\n", out.c_str(), motool::writeFailure(out).c_str());
        return 1;
    }
    std::printf("%s: %dx%d -> %s\n", in.c_str(), width, height, out.c_str());
    return 0;
}

// The option may stand anywhere among the arguments. Any other word counts as a file name, so a
// misspelt option makes three names and ends in the usage text. Status 2 means bad arguments, 1 a
// failed decode or write.
int run(const MoToolArgs& args)
{
    bool layers = false;
    std::vector<std::string> files;
    for (const auto& a : args) {
        if (a == "--layers")
            layers = true;
        else
            files.push_back(a);
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: motool decode IN OUT [--layers]\n");
        return 2;
    }
    // Checked first, so that an unsupported output name is refused before any decoding is done.
    if (!motool::imageEncoderFor(files[1])) {
        motool::refuseImageName("decode", files[1]);
        return 2;
    }
    return layers ? decodeLayers(files[0], files[1]) : decodeImage(files[0], files[1]);
}

const MoToolCommand reg("decode", "IN OUT [--layers]",
                        "decode an image through the image library into a straight-alpha picture of the format "
                        "OUT's name says (.png, .jpg, .jpeg, .bmp); with --layers, every layer or frame into "
                        "OUT-000.png, OUT-001.png, ...",
                        &run);

} // namespace
