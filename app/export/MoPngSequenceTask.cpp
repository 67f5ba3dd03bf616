#include "app/export/MoPngSequenceTask.h"

#include "app/foundation/MoPath.h"
#include "platform/rtl/MoAtomicFile.h"

#include <filesystem>
#include <system_error>

namespace {

// Removes the regular file at path, a link followed; whatever else stands
// there stays.
void removeRegularFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error || MoNoRegularFileAt(file.string()) || !std::filesystem::is_regular_file(file, error))
        return;
    std::filesystem::remove(file, error);
}

}  // namespace

MoPngSequenceTask::~MoPngSequenceTask() { endSequence(); }

void MoPngSequenceTask::BeginOutput() {
    switch (writePage(frameCountToRender())) {
    case MoPageWritten::written: pageWritten_ = true; break;
    case MoPageWritten::failed: fail(pagePath(), false); break;
    case MoPageWritten::notNeeded: break;
    }
    startFrames(
        [this](MoOutputFrame& frame) {
            // Converted row by row as the encoder takes them, never held
            // whole. A file without alpha holds RGB: the read-back's alpha is
            // not read, so it need not be made 255.
            return MoEncodePng(
                exporter.getBufferWidth(), exporter.getBufferHeight(), exporter.transparentBackground,
                [this, &frame](std::int32_t row, std::uint8_t* buffer) { return fileRow(frame, row, buffer); },
                pngWorkspace_, frame.bytes);
        },
        [this](MoOutputFrame& frame) {
            return writeSequenceFile(sequencePath(frame.fileNumber), frame.bytes) ? MoFrameOutputQueue::Written::ok
                                                                                  : MoFrameOutputQueue::Written::failed;
        });
}

void MoPngSequenceTask::OutputFrame() {
    if (!MoPreviewExporter::playerAnime())
        return;
    // An incomplete framebuffer drew nothing: its pixels are not a picture.
    if (!exporter.isComplete()) {
        fail(sequencePath(nextFileNumber), true);
        return;
    }
    queueFrame();
}

void MoPngSequenceTask::EndAfterFunc() { endSequence(); }

bool MoPngSequenceTask::writeSequenceFile(const UnicodeString& path, const std::vector<std::uint8_t>& file) {
    return MoWriteWholeFile(path, file.data(), file.size(), MoWriteTarget::userOutput);
}

UnicodeString MoPngSequenceTask::sequencePath(std::int32_t fileNumber) const {
    // The capture saved a relative name below the data folder; the other
    // kinds open theirs from the current folder, and so does this one.
    const UnicodeString name = MoPreviewExporter::sequenceFileName(request.baseName, fileNumber) + u".png";
    return MoPath::makeAbsolute(UnicodeString(), MoPreviewExporter::outputFilePath(request.outputFolder, name));
}

UnicodeString MoPngSequenceTask::failedPath(std::int32_t fileNumber) const { return sequencePath(fileNumber); }

UnicodeString MoPngSequenceTask::pagePath() const {
    return MoPreviewExporter::html5PagePath(request.outputFolder, request.baseName);
}

MoPageWritten MoPngSequenceTask::writePage(std::int32_t frames) {
    const MoRenderRequest& r = request;
    return exporter.OutputPreviewHTML5(r.outputFolder, r.baseName, r.startFileNumber, r.startFrame,
                                       r.startFrame + (frames - 1) * r.frameStep, r.frameStep);
}

void MoPngSequenceTask::endSequence() {
    if (ended_)
        return;
    ended_ = true;
    finishFrames();
    if (pageWritten_ && outcome->framesWritten < frameCountToRender())
        pageOfTheFramesWritten();
}

void MoPngSequenceTask::pageOfTheFramesWritten() {
    const UnicodeString page = pagePath();
    if (MoNoRegularFileAt(page.ToUtf8()))
        return;
    const std::int32_t written = outcome->framesWritten;
    if (written > 0 && writePage(written) == MoPageWritten::written)
        return;
    removeRegularFile(page.ToUtf8());
    // On a full disk the page that listed every frame leaves room for the
    // shorter one.
    if (written > 0 && writePage(written) == MoPageWritten::failed)
        fail(page, false);
}
