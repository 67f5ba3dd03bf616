// motool write-avi OUT.avi FPS IN...: an uncompressed AVI 1.0 movie of the
// input images, written as the movie export writes it.
#include "app/imaging/moimglib/MoAviRecorder.h"
#include "tools/motool/MoToolFrames.h"

#include <cstring>

namespace {

int run(const MoToolArgs& args)
{
    motool::AnimationArgs in;
    if (!motool::readAnimationArgs("write-avi", args, in))
        return 2;
    const std::string tmp = motool::temporaryBeside(in.out);
    if (tmp.empty())
        return motool::finishOutput("write-avi", tmp, in.out, false);
    const int width = in.frames[0]->Width(), height = in.frames[0]->Height();
    moimglib::AVIRecorder recorder;
    bool ok = recorder.create(tmp.c_str(), unsigned(width), unsigned(height), unsigned(in.fps));
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; ok && i < in.frames.size(); ++i) {
        // The renderer hands over RGBA rows, top row first.
        TBitmapData data;
        if (!in.frames[i]->Map(TMapAccess::Read, data))
            return motool::finishOutput("write-avi", tmp, in.out, false);
        auto* out = reinterpret_cast<std::uint8_t*>(pixels.data());
        for (int y = 0; y < height; ++y) {
            const auto* src = static_cast<const std::uint8_t*>(data.GetScanline(y));
            for (int x = 0; x < width; ++x, src += 4, out += 4) {
                const bool bgra = data.PixelFormat == TPixelFormat::BGRA;
                out[0] = bgra ? src[2] : src[0];
                out[1] = src[1];
                out[2] = bgra ? src[0] : src[2];
                out[3] = src[3];
            }
        }
        in.frames[i]->Unmap(data);
        moimglib::DIB32 frame;
        ok = frame.create(width, height, pixels.data()) && recorder.update(frame);
        if (!ok)
            std::fprintf(stderr, "motool write-avi: frame %zu could not be written\n", i + 1);
    }
    ok = recorder.close() && ok;
    if (ok)
        std::printf("%s: %zu frames, %dx%d, %d fps\n", in.out.c_str(), in.frames.size(), width, height, in.fps);
    return motool::finishOutput("write-avi", tmp, in.out, ok);
}

const MoToolCommand reg("write-avi", "OUT.avi FPS IN...", "write the images as an uncompressed AVI movie", &run);

} // namespace
