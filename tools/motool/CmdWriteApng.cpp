// motool write-apng OUT.png FPS IN...: an animated PNG of the input images,
// written as the preview export writes it (frames after the first cropped to
// their changed rectangle, alpha kept, looping forever).
#include "app/imaging/moimglib/MoApngWriter.h"
#include "tools/motool/MoToolFrames.h"

namespace {

int run(const MoToolArgs& args)
{
    motool::AnimationArgs in;
    if (!motool::readAnimationArgs("write-apng", args, in))
        return 2;
    const std::string tmp = motool::temporaryBeside(in.out);
    if (tmp.empty())
        return motool::finishOutput("write-apng", tmp, in.out, false);
    const moimglib::QDI_WRITE_APNG_OPTION option{std::int32_t(in.frames.size()), 0, 1, 1};
    int result = moimglib::encode_apng_open(UnicodeString(tmp), &option);
    const moimglib::QDI_WRITE_APNG_FRAME_OPTION frame{100 / in.fps};
    for (std::size_t i = 0; result == 0 && i < in.frames.size(); ++i)
        if ((result = moimglib::encode_apng_save(in.frames[i].get(), &frame)) != 0)
            std::fprintf(stderr, "motool write-apng: frame %zu failed with error %d\n", i + 1, result);
    const int closed = moimglib::encode_apng_close();
    if (result == 0)
        result = closed;
    if (result == 0)
        std::printf("%s: %zu frames, %dx%d\n", in.out.c_str(), in.frames.size(), in.frames[0]->Width(),
                    in.frames[0]->Height());
    return motool::finishOutput("write-apng", tmp, in.out, result == 0);
}

const MoToolCommand reg("write-apng", "OUT.png FPS IN...", "write the images as an animated PNG", &run);

} // namespace
