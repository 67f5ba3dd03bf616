// motool write-gif OUT.gif FPS IN...: an animated GIF of the input images,
// written as the preview export writes it (every frame quantised, the first
// frame's palette reused where it fits, looping forever).
#include "app/imaging/moimglib/MoGifWriter.h"
#include "tools/motool/MoToolFrames.h"

namespace {

int run(const MoToolArgs& args)
{
    motool::AnimationArgs in;
    if (!motool::readAnimationArgs("write-gif", args, in))
        return 2;
    const std::string tmp = motool::temporaryBeside(in.out);
    if (tmp.empty())
        return motool::finishOutput("write-gif", tmp, in.out, false);
    moimglib::QDI_WRITE_GIF_OPTION option{in.frames[0]->Width(), in.frames[0]->Height(), 0, 0, ""};
    int result = moimglib::encode_gif_open(UnicodeString(tmp), &option);
    const moimglib::QDI_WRITE_GIF_FRAME_OPTION frame{-1, 100 / in.fps};
    for (std::size_t i = 0; result == 0 && i < in.frames.size(); ++i)
        if ((result = moimglib::encode_gif_save(in.frames[i].get(), &frame)) != 0)
            std::fprintf(stderr, "motool write-gif: frame %zu failed with error %d\n", i + 1, result);
    const int closed = moimglib::encode_gif_close();
    if (result == 0)
        result = closed;
    if (result == 0)
        std::printf("%s: %zu frames, %dx%d, delay %d/100 s\n", in.out.c_str(), in.frames.size(),
                    option.width, option.height, frame.delay < 2 ? 2 : frame.delay);
    return motool::finishOutput("write-gif", tmp, in.out, result == 0);
}

const MoToolCommand reg("write-gif", "OUT.gif FPS IN...", "write the images as an animated GIF", &run);

} // namespace
