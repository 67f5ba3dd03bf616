// motool write-gif OUT.gif FPS IN...: an animated GIF of the input images,
// written as the preview export writes it (every frame quantised, the first
// frame's palette reused where it fits, looping forever).
#include "app/imaging/moimglib/MoGifWriter.h"
#include "tools/motool/MoToolFrames.h"

#include <algorithm>

namespace {

motool::AnimationWriter gifWriter(const motool::AnimationArgs& in)
{
    const int width = in.frames[0]->Width(), height = in.frames[0]->Height(), delay = 100 / in.fps;
    return {MoSinkUse::sequential,
            [=](MoWriteSink& file) {
                const moimglib::QDI_WRITE_GIF_OPTION option{width, height, 0, 0, ""};
                return moimglib::encode_gif_open(file, &option) == 0;
            },
            [=](TBitmap& frame, std::size_t number) {
                const moimglib::QDI_WRITE_GIF_FRAME_OPTION option{-1, delay};
                const int result = moimglib::encode_gif_save(&frame, &option);
                if (result != 0)
                    std::fprintf(stderr, "motool write-gif: frame %zu failed with error %d\n", number, result);
                return result == 0;
            },
            [] { return moimglib::encode_gif_close() == 0; },
            ", delay " + std::to_string(std::max(delay, 2)) + "/100 s"};
}

int run(const MoToolArgs& args) { return motool::writeAnimation("write-gif", args, gifWriter); }

const MoToolCommand reg("write-gif", "OUT.gif FPS IN...", "write the images as an animated GIF", &run);

} // namespace
