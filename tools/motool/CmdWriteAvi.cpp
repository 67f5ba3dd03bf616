// motool write-avi OUT.avi FPS IN...: an uncompressed AVI 1.0 movie of the
// input images, written as the movie export writes it.
#include "app/imaging/moimglib/MoAviRecorder.h"
#include "tools/motool/MoToolFrames.h"

namespace {

// The renderer hands the recorder RGBA rows, top row first.
bool rgbaPixels(TBitmap& frame, std::vector<std::uint32_t>& pixels)
{
    TBitmapData data;
    if (!frame.Map(TMapAccess::Read, data))
        return false;
    const int width = frame.Width(), height = frame.Height();
    // One 32-bit element per pixel, so the output rows follow each other without padding, while
    // the source rows are found through GetScanline, whatever their spacing.
    pixels.resize(std::size_t(width) * std::size_t(height));
    auto* out = reinterpret_cast<std::uint8_t*>(pixels.data());
    // BGRA bytes 10 20 30 255 come out as 30 20 10 255; a bitmap in another format is copied byte
    // for byte, four bytes a pixel.
    const bool bgra = data.PixelFormat == TPixelFormat::BGRA;
    for (int y = 0; y < height; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(data.GetScanline(y));
        for (int x = 0; x < width; ++x, src += 4, out += 4) {
            out[0] = bgra ? src[2] : src[0];
            out[1] = src[1];
            out[2] = bgra ? src[0] : src[2];
            out[3] = src[3];
        }
    }
    frame.Unmap(data);
    return true;
}

motool::AnimationWriter aviWriter(const motool::AnimationArgs& in)
{
    // The first frame speaks for all: readAnimationArgs has refused an empty list and frames of
    // differing size.
    const int width = in.frames[0]->Width(), height = in.frames[0]->Height();
    const unsigned fps = unsigned(in.fps);
    // The open, add and close steps each capture a copy of this pointer, so they work on one
    // recorder, which lives as long as the writer holding them.
    auto recorder = std::make_shared<moimglib::AVIRecorder>();
    return {moimglib::AVIWriter::kSinkUse,
            [=](MoWriteSink& file) { return recorder->create(file, unsigned(width), unsigned(height), fps); },
            [=](TBitmap& frame, std::size_t number) {
                // Declared before movieFrame, so the pixels outlive the frame made from them.
                std::vector<std::uint32_t> pixels;
                moimglib::DIB32 movieFrame;
                const bool ok = rgbaPixels(frame, pixels) && movieFrame.create(width, height, pixels.data()) &&
                                recorder->update(movieFrame);
                if (!ok)
                    std::fprintf(stderr, "motool write-avi: frame %zu could not be written\n", number);
                return ok;
            },
            [=] { return recorder->close(); },
            ", " + std::to_string(fps) + " fps"};
}

int run(const MoToolArgs& args) { return motool::writeAnimation("write-avi", args, aviWriter); }

const MoToolCommand reg("write-avi", "OUT.avi FPS IN...", "write the images as an uncompressed AVI movie", &run);

} // namespace
