#pragma once
// Shared by the motool commands that write animations: the input images as
// bitmaps, and an output written beside its target and renamed into place
// only when complete, so a failed run never leaves a broken file where a
// good one was.

#include "app/imaging/qdimg/QdiLoadImage.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"
#include "tools/motool/MoTool.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace motool {

struct AnimationArgs {
    std::string out;
    int fps = 0;
    std::vector<std::unique_ptr<TBitmap>> frames;
};

// OUT FPS IN...: false (with a message) for a bad count, rate, an input that
// does not load or frames of different sizes.
inline bool readAnimationArgs(const char* command, const MoToolArgs& args, AnimationArgs& result)
{
    if (args.size() < 3) {
        std::fprintf(stderr, "motool %s: usage: OUT FPS IN...\n", command);
        return false;
    }
    result.out = args[0];
    char* end = nullptr;
    const long fps = std::strtol(args[1].c_str(), &end, 10);
    if (!end || *end || fps < 1 || fps > 1000) {
        std::fprintf(stderr, "motool %s: FPS must be a whole number from 1 to 1000, not '%s'\n", command,
                     args[1].c_str());
        return false;
    }
    result.fps = int(fps);
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::int32_t code = 0;
        std::unique_ptr<TBitmap> frame(QDILoadImage(UnicodeString(args[i]), code));
        if (!frame) {
            std::fprintf(stderr, "motool %s: cannot load %s (error %d)\n", command, args[i].c_str(), code);
            return false;
        }
        if (!result.frames.empty() &&
            (frame->Width() != result.frames[0]->Width() || frame->Height() != result.frames[0]->Height())) {
            std::fprintf(stderr, "motool %s: %s is %dx%d, the first frame %dx%d\n", command, args[i].c_str(),
                         frame->Width(), frame->Height(), result.frames[0]->Width(), result.frames[0]->Height());
            return false;
        }
        result.frames.push_back(std::move(frame));
    }
    return true;
}

// A unique file beside the target, for the writer to fill.
inline std::string temporaryBeside(const std::string& target)
{
    std::string tmp = target + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return std::string();
    ::close(fd);
    return tmp;
}

// Moves the finished file into place, or removes it after a failure.
inline int finishOutput(const char* command, const std::string& tmp, const std::string& target, bool ok)
{
    if (ok && std::rename(tmp.c_str(), target.c_str()) == 0)
        return 0;
    std::remove(tmp.c_str());
    std::fprintf(stderr, "motool %s: cannot write %s\n", command, target.c_str());
    return 1;
}

} // namespace motool
