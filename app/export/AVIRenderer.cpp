#include "app/export/AVIRenderer.h"

#include "app/foundation/MoPath.h"
#include "app/foundation/MoUnicode.h"

#include <algorithm>

namespace {

// The captured frame, RGBA rows from the top, as the movie's bottom-up
// blue, green, red, alpha; false when there is no frame of that size.
bool capturedFrame(const MoPreviewExporter& exporter, int width, int height, moimglib::DIB32& frame) {
    const std::uint8_t* pixels = exporter.getPixels();
    if (!pixels || exporter.getBufferWidth() != width || exporter.getBufferHeight() != height)
        return false;
    return frame.create(width, height, reinterpret_cast<const std::uint32_t*>(pixels));
}

}  // namespace

UnicodeString AVIRenderer::moviePath(const UnicodeString& folder, const UnicodeString& baseName) {
    return MoPath::toMessagePath(folder + u"\\" + baseName + u".avi");
}

// ---- AVI 1.0 ----

void AVIRenderer::BeginOutput() {
    outputPath = moviePath(outputFolder, baseName);
    const unsigned fps = unsigned(std::max<std::int32_t>(framesPerSecond, 1));
    if (outputWidth() < 1 || outputHeight() < 1 ||
        !recorder.create(toUtf8String(outputPath).c_str(), unsigned(outputWidth()), unsigned(outputHeight()), fps))
        fail(outputPath, true);
}

void AVIRenderer::OutputFrame() {
    if (!recorder.isOpen() || !MoPreviewExporter::playerAnime())
        return;
    moimglib::DIB32 frame;
    if (!capturedFrame(exporter, outputWidth(), outputHeight(), frame)) {
        fail(outputPath, true);
        return;
    }
    if (recorder.update(frame)) {
        ++outcome->framesWritten;
    } else if (recorder.isFull()) {
        outcome->sizeLimitReached = true;
        abortFlag = 1;
    } else {
        fail(outputPath, true);
    }
}

void AVIRenderer::EndAfterFunc() {
    if (recorder.isOpen() && !recorder.close())
        fail(outputPath, false);
}

// ---- AVI 2.0 ----

void AVIRenderer2::BeginOutput() {
    outputPath = AVIRenderer::moviePath(outputFolder, baseName);
    const std::uint32_t fps = std::uint32_t(std::max<std::int32_t>(framesPerSecond, 1));
    if (outputWidth() < 1 || outputHeight() < 1 ||
        !recorder.create(toUtf8String(outputPath).c_str(), std::uint32_t(outputWidth()),
                         std::uint32_t(outputHeight()), fps))
        fail(outputPath, true);
}

void AVIRenderer2::OutputFrame() {
    if (!recorder.isOpen() || !MoPreviewExporter::playerAnime())
        return;
    moimglib::DIB32 frame;
    if (!capturedFrame(exporter, outputWidth(), outputHeight(), frame) || !recorder.update(frame)) {
        fail(outputPath, true);
        return;
    }
    ++outcome->framesWritten;
    // The last RIFF the file may hold is full: the recorder finished it.
    if (!recorder.isOpen()) {
        outcome->sizeLimitReached = true;
        abortFlag = 1;
    }
}

void AVIRenderer2::EndAfterFunc() {
    if (!recorder.isOpen())
        return;
    const bool finished = recorder.exitRIFF();
    if (!recorder.Close() || !finished)
        fail(outputPath, false);
}
