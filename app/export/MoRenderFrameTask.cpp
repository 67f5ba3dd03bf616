#include "app/export/MoRenderFrameTask.h"

#include "app/foundation/MoShellFlags.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <thread>

std::int32_t MoRenderFrameTask::frameCountToRender() const {
    const std::int32_t step = std::max<std::int32_t>(frameStep, 1);
    return endFrame > startFrame ? (endFrame - startFrame) / step + 1 : 1;
}

MoRenderFrameTask::MoRenderFrameTask() = default;

MoRenderFrameTask::~MoRenderFrameTask() = default;

void MoRenderFrameTask::fail(const UnicodeString& path, bool endRun) {
    if (!outcome->failed) {
        outcome->failed = true;
        outcome->failedPath = path;
    }
    if (endRun)
        abortFlag = 1;
}

void MoRenderFrameTask::Initialize() {
    // A step below 1 would never reach the end frame.
    frameStep = std::max<std::int32_t>(frameStep, 1);
    currentFrame = startFrame;
    nextFileNumber = startFileNumber;
    exporter.transparentBackground = !drawBackground;
    exporter.backgroundColor = backgroundColor;
    exporter.SetTargetSize(outputWidth(), outputHeight());
    exporter.SetTargetBitmapCanvasSize(expansion);
    exporter.SetupCapture(nullptr);
    BeginOutput();
}

void MoRenderFrameTask::Execute() {
    exporter.RenderFrame(currentFrame);
    OutputFrame();
    ++nextFileNumber;
    // Run on the user-interface thread, the job keeps a progress display and
    // a stop button answering; the runner and the views ignore the passes
    // asked for meanwhile.
    if (std::this_thread::get_id() == gMoMainThread && Application)
        Application->ProcessMessages();
    currentFrame += frameStep;
    if (currentFrame > endFrame || IsStop() || abortFlag != 0) {
        currentFrame = endFrame;
        EndAfterFunc();
        setDone();
    }
}
