#pragma once
// Shared by the motool commands that write animations: the input images as
// bitmaps, the run of a writer over them, and an output written beside its
// target through the write guard's sink and renamed into place only when
// complete, so a failed run never leaves a broken file where a good one was.

#include "app/imaging/qdimg/QdiLoadImage.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"
#include "tools/motool/MoTool.h"
#include "tools/motool/MoToolWrite.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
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

// write(file) fills a new file through the guard's sink, beside the
// target, as use says it writes; the file takes the target's name when
// write returns true and is dropped otherwise. 0, or 1 after "motool
// COMMAND: cannot write TARGET" and why where that is known (the target as
// it was).
inline int writeBeside(const char* command, const std::string& target, MoSinkUse use,
                       const std::function<bool(MoWriteSink& file)>& write)
{
    MoAtomicFile file;
    MoWriteSink* sink = file.openForWriter(target, MoWriteTarget::userOutput, use);
    if (sink && write(*sink) && file.commit())
        return 0;
    std::fprintf(stderr, "motool %s: cannot write %s%s\n", command, target.c_str(),
                 writeFailure(file.errorCode(), target).c_str());
    return 1;
}

// A writer of frames into one file: opened on a sink (asked for as use
// says), given every frame in order, closed. Each step is false on a
// failure and says why on standard error; a frame's number counts from 1.
struct AnimationWriter {
    MoSinkUse use;
    std::function<bool(MoWriteSink& file)> open;
    std::function<bool(TBitmap& frame, std::size_t number)> add;
    std::function<bool()> close;
    std::string summary; // after "OUT: N frames, WxH" once written
};

// motool COMMAND OUT FPS IN...: the images, read by readAnimationArgs, given
// to the writer that writerFor makes for them, into OUT as writeBeside
// writes it. 0, 1 (OUT as it was) or 2 (bad arguments).
inline int writeAnimation(const char* command, const MoToolArgs& args,
                          const std::function<AnimationWriter(const AnimationArgs&)>& writerFor)
{
    AnimationArgs in;
    if (!readAnimationArgs(command, args, in))
        return 2;
    const AnimationWriter writer = writerFor(in);
    const int result = writeBeside(command, in.out, writer.use, [&](MoWriteSink& file) {
        if (!writer.open(file))
            return false;
        bool ok = true;
        for (std::size_t i = 0; ok && i < in.frames.size(); ++i)
            ok = writer.add(*in.frames[i], i + 1);
        return writer.close() && ok;
    });
    if (result == 0)
        std::printf("%s: %zu frames, %dx%d%s\n", in.out.c_str(), in.frames.size(), in.frames[0]->Width(),
                    in.frames[0]->Height(), writer.summary.c_str());
    return result;
}

} // namespace motool
