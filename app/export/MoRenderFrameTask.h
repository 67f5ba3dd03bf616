#pragma once
// The base of the render job of every export to files, one class per kind
// (MoRenderKinds names each): a GL task that renders one frame of the
// preview player's current animation per render pass into an offscreen
// capture and hands it to the output operations of its kind.
// Initialize, Execute and the output operations run inside a render pass,
// with the GL lock held; the kinds hand each frame on to a queue whose
// worker threads prepare and write it (MoFrameOutputQueue) while the render
// thread draws the next. The starter fills the request, keeps the outcome,
// queues the job (the runner then owns it) and afterwards follows it
// through the outcome alone, from any thread and without the GL lock: the
// frame it is at while it runs, how it went once it has left the runner. A
// stop asked for (MoGLTaskRunner::stop) is seen at the end of the frame
// being rendered: that frame is the last rendered. Of the frames with the
// workers one more at most is written, the one being written when the stop
// is asked for or else the next; the others are dropped (MoFrameOutputQueue).
// A run that fails leaves no file under the name of the one it streams
// into, and its folder is swept once of the temporary files a killed run
// left there (MoAtomicFile).
//
// A frame kept with its alpha (no background drawn) is rendered with 16 bits
// a channel and written with straight colour, divided by its alpha; opaque
// frames are written as they are drawn.

#include "app/export/MoFrameOutputQueue.h"
#include "app/export/MoPreviewExporter.h"
#include "app/export/MoRenderRequest.h"
#include "app/gl/MoGLTask.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// How a job goes and went, shared by the job and its starter.
struct MoRenderOutcome {
    // The frame the job renders next (its last once it has ended), for a
    // progress display: any thread, at any time.
    std::atomic<std::int32_t> currentFrame{0};

    // Written by the job; read by its starter once the job has left the
    // runner (isLive answers false).
    bool failed = false;
    // The first file that could not be created, written or finished.
    UnicodeString failedPath;
    // errno of that failure where it is known (the file a kind streams
    // into), else 0.
    int failedError = 0;
    // An AVI 1.0 movie reached the largest size its 32-bit fields allow, or
    // an AVI 2.0 movie its last RIFF: the job ended with the frames so far.
    bool sizeLimitReached = false;
    std::int32_t framesWritten = 0;
    // The abort flag ended the run early, the frames so far kept.
    bool aborted = false;
};

class MoRenderFrameTask : public MoGLTask {
public:
    MoRenderFrameTask();
    ~MoRenderFrameTask() override;

    void Initialize() override;
    void Execute() override;
    // Opens the output, once, after the capture is sized.
    virtual void BeginOutput() = 0;
    // The frame of currentFrame has been rendered into the capture's pixels.
    virtual void OutputFrame() = 0;
    // Once, after the last frame, a stop or an abort.
    virtual void EndAfterFunc() = 0;

    // The frames from start to end in steps (the first one always).
    std::int32_t frameCountToRender() const;
    // A queued frame's read-back pixels made file pixels in place (the first
    // width x height x 4 bytes), as MoOffscreenCapture::filePixels; opaque:
    // the alpha made 255 (the picture kinds do, the movies keep it). Safe on
    // the workers.
    void toFilePixels(MoOutputFrame& frame, bool opaque) const;
    // One row of a queued frame's read-back as toFilePixels makes it, the
    // alpha left as it is, for a writer that takes the picture row by row:
    // a pointer into the frame's pixels where they are 8-bit, else buffer
    // (width x 4 bytes) filled with the row. Null when the frame holds no
    // such row. Safe on the workers.
    const std::uint8_t* fileRow(const MoOutputFrame& frame, std::int32_t row, std::uint8_t* buffer) const;
    std::int32_t outputWidth() const { return request.width; }
    std::int32_t outputHeight() const { return request.height; }
    // The background is drawn where the alpha is not kept.
    bool drawsBackground() const { return !request.alpha; }

    MoPreviewExporter exporter;
    // What to render, where and as what, as the starter asked for it
    // (MoMakeRenderJob makes it what the job's kind keeps); its kind chose
    // the job's class, which reads the rest (a sprite sheet's ignores it).
    // The starter fills it before queuing the job.
    MoRenderRequest request;
    std::int32_t framesPerSecond = 0;   // the AVI kinds

    // The run's own, on the thread that renders.
    UnicodeString outputPath;
    std::int32_t currentFrame = 0;
    std::int32_t nextFileNumber = 0;
    std::int32_t abortFlag = 0;   // non-zero: the run ends after this frame

    // Kept by the starter (a copy of the pointer) to read after the job.
    std::shared_ptr<MoRenderOutcome> outcome = std::make_shared<MoRenderOutcome>();

protected:
    // Records the first failure; with endRun the run ends after this frame.
    void fail(const UnicodeString& path, bool endRun);

    // The frame queue of a kind that writes its frames on workers: started
    // in BeginOutput, fed in OutputFrame, finished first thing in
    // EndAfterFunc. The outcome follows the queue: frames written, the
    // failure (at failedPath of the frame's file number) or the full movie.
    void startFrames(MoFrameOutputQueue::Prepare prepare, MoFrameOutputQueue::Write write);
    // Hands the frame just read back to the queue; when the output has
    // ended meanwhile the run ends after this frame. With outputSizeOnly a
    // capture of another size than the output fails the run instead.
    void queueFrame(bool outputSizeOnly = false);
    // Waits for the frames handed over; true when the queue was started.
    // A kind's destructor calls it too, before its writer goes.
    bool finishFrames();
    // The file that frame fileNumber went to; outputPath unless overridden.
    virtual UnicodeString failedPath(std::int32_t fileNumber) const;

    // The one file of a kind that streams into it (a movie, an animation),
    // written beside outputPath until it is named: the sink for the writer
    // (which says how it writes), or null when no file can be made there
    // (a writer that seeks: nor where a device or a pipe stands). Once.
    MoWriteSink* openOutputFile(MoSinkUse use = MoSinkUse::sequential);
    // Once the writer has closed the file: it takes outputPath's name when
    // the run has not failed (an earlier file of that name is replaced only
    // then), else it is removed. Once: a later call finds nothing.
    void nameOutputFile();

private:
    void takeQueueOutcome();
    MoAtomicFile outputFile_;
    bool outputOpen_ = false;   // from openOutputFile to nameOutputFile
    bool framesWriting_ = false;   // workers may write: started, neither finished nor failed
    std::unique_ptr<MoFrameOutputQueue> frames_;
    // The capture's read-back size, kept on the render thread for the workers.
    std::int32_t frameWidth_ = 0, frameHeight_ = 0;
    bool deepFrames_ = false;
};
