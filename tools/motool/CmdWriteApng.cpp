// motool write-apng OUT.png FPS IN...: an animated PNG of the input images,
// written as the preview export writes it (frames after the first cropped to
// their changed rectangle, alpha kept, looping forever).
#include "app/imaging/moimglib/MoApngWriter.h"
#include "tools/motool/MoToolFrames.h"

namespace {

motool::AnimationWriter apngWriter(const motool::AnimationArgs& in)
{
    const std::int32_t frames = std::int32_t(in.frames.size()), delay = 100 / in.fps;
    return {MoSinkUse::sequential,
            [=](MoWriteSink& file) {
                const moimglib::QDI_WRITE_APNG_OPTION option{frames, 0, 1, 1};
                return moimglib::encode_apng_open(file, &option) == 0;
            },
            [=](TBitmap& frame, std::size_t number) {
                const moimglib::QDI_WRITE_APNG_FRAME_OPTION option{delay};
                const int result = moimglib::encode_apng_save(&frame, &option);
                if (result != 0)
                    std::fprintf(stderr, "motool write-apng: frame %zu failed with error %d\n", number, result);
                return result == 0;
            },
            [] { return moimglib::encode_apng_close() == 0; },
            ""};
}

int run(const MoToolArgs& args) { return motool::writeAnimation("write-apng", args, apngWriter); }

const MoToolCommand reg("write-apng", "OUT.png FPS IN...", "write the images as an animated PNG", &run);

} // namespace
