/*
 * Drives a render one frame per Execute. Initialize sizes the capture and opens the output; each
 * Execute renders a frame, lets the kind hand it on and advances, and the last one closes the
 * output before the job is marked done. Failures from the render thread and from the frame queue
 * both end in fail, which keeps the first. The workers' pixel conversions rely on the size and
 * depth that Initialize stores before it opens the output.
 */
#include "app/export/MoRenderFrameTask.h"

#include "app/foundation/MoPath.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoUnicode.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <thread>

// Frames 0 to 10 in steps of 3 give 10 / 3 + 1 = 4, namely 0, 3, 6 and 9. An end at or before the
// start gives 1, because Execute renders before it compares.
std::int32_t MoRenderFrameTask::frameCountToRender() const {
    const std::int32_t step = std::max<std::int32_t>(request.frameStep, 1);
    return request.endFrame > request.startFrame ? (request.endFrame - request.startFrame) / step + 1 : 1;
}

MoRenderFrameTask::MoRenderFrameTask() = default;

MoRenderFrameTask::~MoRenderFrameTask() = default;

// A later failure leaves the recorded path alone but can still end the run.
void MoRenderFrameTask::fail(const UnicodeString& path, bool endRun) {
    if (!outcome->failed) {
        outcome->failed = true;
        outcome->failedPath = path;
        // Why the file streamed into failed, once no worker writes into it.
        if (path == outputPath && !framesWriting_)
            outcome->failedError = outputFile_.errorCode();
    }
    if (endRun)
        abortFlag = 1;
}

void MoRenderFrameTask::Initialize() {
    // A step below 1 would never reach the end frame.
    request.frameStep = std::max<std::int32_t>(request.frameStep, 1);
    currentFrame = request.startFrame;
    outcome->currentFrame.store(currentFrame);
    nextFileNumber = request.startFileNumber;
    exporter.transparentBackground = !drawsBackground();
    exporter.deepColour = !drawsBackground();
    exporter.backgroundColor = MoRgba<float>(request.background);
    exporter.SetTargetSize(outputWidth(), outputHeight());
    exporter.SetTargetBitmapCanvasSize(request.expansion);
    exporter.SetupCapture(nullptr);
    // Read after SetupCapture, from the buffer and not from the request: the two may differ, which
    // queueFrame can be asked to check.
    frameWidth_ = exporter.getBufferWidth();
    frameHeight_ = exporter.getBufferHeight();
    deepFrames_ = exporter.deepColour;
    // Swept before BeginOutput, where the run opens its own file.
    if (!request.outputFolder.IsEmpty())
        MoAtomicFile::removeStaleTemporaries(MoPath::normalizeSeparators(request.outputFolder).ToUtf8());
    BeginOutput();
}

MoWriteSink* MoRenderFrameTask::openOutputFile(MoSinkUse use) {
    outputOpen_ = outputFile_.openForWriter(toUtf8String(outputPath), MoWriteTarget::userOutput, use) != nullptr;
    return outputOpen_ ? &outputFile_ : nullptr;
}

void MoRenderFrameTask::nameOutputFile() {
    if (!outputOpen_)
        return;
    // Cleared first, so that a second call returns at the test above.
    outputOpen_ = false;
    // This decides between keeping and removing the file, so finishFrames must have run before:
    // only then has a worker's failure reached the outcome.
    if (outcome->failed)
        outputFile_.abandon();
    else if (!outputFile_.commit())
        fail(outputPath, false);
}

void MoRenderFrameTask::startFrames(MoFrameOutputQueue::Prepare prepare, MoFrameOutputQueue::Write write) {
    // The workers see a stop as soon as it is asked for, before the job ends
    // its pass.
    frames_ = std::make_unique<MoFrameOutputQueue>(std::move(prepare), std::move(write), exporter.readBackBytes(),
                                                   [this] { return IsStop(); });
    framesWriting_ = true;
}

void MoRenderFrameTask::queueFrame(bool outputSizeOnly) {
    if (!frames_ || !exporter.getPixels())
        return;
    if (outputSizeOnly && (exporter.getBufferWidth() != outputWidth() || exporter.getBufferHeight() != outputHeight())) {
        fail(outputPath, true);
        return;
    }
    MoOutputFrame frame;
    frame.fileNumber = nextFileNumber;
    // The frame's spare buffer and the exporter's pixels change places, so the picture moves to
    // the queue without a copy and the exporter has a buffer for the next frame.
    frame.pixels = frames_->spareBuffer();
    exporter.swapPixels(frame.pixels);
    // A refused frame means the queue has ended. Taking its outcome now sets the abort flag before
    // Execute tests it.
    if (!frames_->push(std::move(frame)))
        takeQueueOutcome();
}

bool MoRenderFrameTask::finishFrames() {
    if (!frames_)
        return false;
    frames_->finish();
    // Cleared before the outcome is taken, so that fail may read the error code of the output
    // file.
    framesWriting_ = false;
    takeQueueOutcome();
    return true;
}

void MoRenderFrameTask::takeQueueOutcome() {
    const MoFrameOutputQueue::Progress progress = frames_->progress();
    outcome->framesWritten = progress.written;
    switch (progress.ending) {
    case MoFrameOutputQueue::Written::ok: return;
    case MoFrameOutputQueue::Written::failed:
        // The queue takes no more: the write that failed was the last.
        framesWriting_ = false;
        fail(failedPath(progress.endedFileNumber), true);
        return;
    // A full movie is not a failure: the run stops, but failed stays false and nameOutputFile
    // still commits the file.
    default:
        outcome->sizeLimitReached = true;
        abortFlag = 1;
        return;
    }
}

UnicodeString MoRenderFrameTask::failedPath(std::int32_t) const { return outputPath; }

void MoRenderFrameTask::toFilePixels(MoOutputFrame& frame, bool opaque) const {
    const std::size_t count = std::size_t(frameWidth_) * std::size_t(frameHeight_);
    if (frame.pixels.size() < count * (deepFrames_ ? 8 : 4))
        return;
    // Source and target are the same buffer. A deep frame of 100 x 50 shrinks from 40000 bytes to
    // 20000 at its start, and the vector keeps its old size, so writers must not take the length
    // from it.
    MoOffscreenCapture::filePixels(frame.pixels.data(), deepFrames_, opaque, count, frame.pixels.data());
}

const std::uint8_t* MoRenderFrameTask::fileRow(const MoOutputFrame& frame, std::int32_t row,
                                                std::uint8_t* buffer) const {
    const std::size_t width = std::size_t(frameWidth_), rowBytes = width * (deepFrames_ ? 8 : 4);
    if (row < 0 || row >= frameHeight_ || frame.pixels.size() < rowBytes * std::size_t(frameHeight_))
        return nullptr;
    const std::uint8_t* readBack = frame.pixels.data() + std::size_t(row) * rowBytes;
    // The pointer leads into the frame itself, so it lasts only as long as those pixels; buffer is
    // left untouched.
    if (!deepFrames_)
        return readBack;
    MoOffscreenCapture::filePixels(readBack, true, false, width, buffer);
    return buffer;
}

void MoRenderFrameTask::Execute() {
    exporter.RenderFrame(currentFrame);
    OutputFrame();
    // File numbers rise by one whatever the frame step: frames 0, 5 and 10 starting at number 1
    // become 1, 2 and 3.
    ++nextFileNumber;
    // Run on the user-interface thread, the job keeps a progress display and
    // a stop button answering; the runner and the views ignore the passes
    // asked for meanwhile.
    if (std::this_thread::get_id() == gMoMainThread && Application)
        Application->ProcessMessages();
    currentFrame += request.frameStep;
    if (currentFrame > request.endFrame || IsStop() || abortFlag != 0) {
        // The step may pass the end, as from 9 to 12 with an end of 10; the progress display then
        // gets 10. A stopped run reports the end frame too.
        currentFrame = request.endFrame;
        // Must precede the next two lines: finishing the queue can still set the abort flag, and
        // the outcome has to be complete before the job is done. A stop seen through IsStop alone
        // leaves aborted false.
        EndAfterFunc();
        outcome->aborted = abortFlag != 0;
        setDone();
    }
    outcome->currentFrame.store(currentFrame);
}
