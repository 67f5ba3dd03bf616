#include "app/export/AVIRenderer.h"

#include "app/foundation/MoPath.h"

#include <algorithm>

namespace {

// The frame's pixels, RGBA rows from the top, as the movie's bottom-up blue,
// green, red, alpha (on a worker); false when there is no frame of that size.
MoFrameOutputQueue::Prepare movieFrames(const MoRenderFrameTask* job) {
    return [job](MoOutputFrame& frame) {
        job->toFilePixels(frame, false);
        const int width = job->outputWidth(), height = job->outputHeight();
        if (frame.pixels.size() < std::size_t(width) * std::size_t(height) * 4)
            return false;
        try {
            frame.dib = std::make_unique<moimglib::DIB32>();
        } catch (const std::bad_alloc&) {
            return false;
        }
        return frame.dib->create(width, height, reinterpret_cast<const std::uint32_t*>(frame.pixels.data()));
    };
}

}  // namespace

UnicodeString AVIRenderer::moviePath(const UnicodeString& folder, const UnicodeString& baseName) {
    return MoPath::toMessagePath(folder + u"\\" + baseName + u".avi");
}

// ---- AVI 1.0 ----

void AVIRenderer::BeginOutput() {
    outputPath = moviePath(request.outputFolder, request.baseName);
    const unsigned fps = unsigned(std::max<std::int32_t>(framesPerSecond, 1));
    MoWriteSink* file = openOutputFile(moimglib::AVIWriter::kSinkUse);
    if (!file || outputWidth() < 1 || outputHeight() < 1 ||
        !recorder.create(*file, unsigned(outputWidth()), unsigned(outputHeight()), fps)) {
        fail(outputPath, true);
        return;
    }
    startFrames(movieFrames(this), [this](MoOutputFrame& frame) {
        if (recorder.update(*frame.dib))
            return MoFrameOutputQueue::Written::ok;
        return recorder.isFull() ? MoFrameOutputQueue::Written::refused : MoFrameOutputQueue::Written::failed;
    });
}

void AVIRenderer::OutputFrame() {
    // The recorder is the workers' until the end: the queue knows whether it
    // takes more.
    if (MoPreviewExporter::playerAnime())
        queueFrame(true);
}

void AVIRenderer::EndAfterFunc() { endMovie(); }

void AVIRenderer::endMovie() {
    finishFrames();
    if (recorder.isOpen() && !recorder.close())
        fail(outputPath, false);
    nameOutputFile();
}

// ---- AVI 2.0 ----

void AVIRenderer2::BeginOutput() {
    outputPath = AVIRenderer::moviePath(request.outputFolder, request.baseName);
    const std::uint32_t fps = std::uint32_t(std::max<std::int32_t>(framesPerSecond, 1));
    MoWriteSink* file = openOutputFile(moimglib::AVIWriter::kSinkUse);
    if (!file || outputWidth() < 1 || outputHeight() < 1 ||
        !recorder.create(*file, std::uint32_t(outputWidth()), std::uint32_t(outputHeight()), fps)) {
        fail(outputPath, true);
        return;
    }
    startFrames(movieFrames(this), [this](MoOutputFrame& frame) {
        if (!recorder.update(*frame.dib))
            return MoFrameOutputQueue::Written::failed;
        // The last RIFF the file may hold is full: the recorder finished it.
        return recorder.isOpen() ? MoFrameOutputQueue::Written::ok : MoFrameOutputQueue::Written::last;
    });
}

void AVIRenderer2::OutputFrame() {
    // The recorder is the workers' until the end: the queue knows whether it
    // takes more.
    if (MoPreviewExporter::playerAnime())
        queueFrame(true);
}

void AVIRenderer2::EndAfterFunc() { endMovie(); }

void AVIRenderer2::endMovie() {
    finishFrames();
    if (recorder.isOpen()) {
        const bool finished = recorder.exitRIFF();
        if (!recorder.Close() || !finished)
            fail(outputPath, false);
    }
    nameOutputFile();
}
