#include "app/export/MoPreviewOutputTask.h"

#include "app/foundation/MoPath.h"
#include "app/imaging/moimglib/MoApngWriter.h"
#include "app/imaging/moimglib/MoGifWriter.h"

namespace {

// The writers keep one file each for the whole process: a second job of a
// kind may not take it from the first.
const MoPreviewOutputTask* gGifOwner = nullptr;
const MoPreviewOutputTask* gApngOwner = nullptr;

}  // namespace

MoPreviewOutputTask::~MoPreviewOutputTask() { closeAnimatedFile(); }

void MoPreviewOutputTask::BeginOutput() {
    if (gif) {
        outputPath = MoPreviewExporter::outputFilePath(outputFolder, baseName + u".gif");
        const moimglib::QDI_WRITE_GIF_OPTION option{outputWidth(), outputHeight(), 0, 0, nullptr};
        if (gGifOwner || moimglib::encode_gif_open(outputPath, &option) != 0) {
            fail(outputPath, true);
            return;
        }
        gGifOwner = this;
        open_ = true;
        if (!exporter.OutputPreviewGIFHTML(outputFolder, baseName, startFileNumber, startFrame))
            fail(MoPreviewExporter::outputFilePath(outputFolder, baseName + u"_gif.html"), false);
    } else if (apng) {
        outputPath = MoPreviewExporter::outputFilePath(
            outputFolder, MoPreviewExporter::apngFileName(baseName, startFileNumber, startFrame));
        const moimglib::QDI_WRITE_APNG_OPTION option{frameCountToRender(), loopCount, 1, std::uint8_t(alpha ? 1 : 0)};
        if (gApngOwner || moimglib::encode_apng_open(outputPath, &option) != 0) {
            fail(outputPath, true);
            return;
        }
        gApngOwner = this;
        open_ = true;
        if (!exporter.OutputPreviewAPNGHTML(outputFolder, baseName, startFileNumber, startFrame))
            fail(MoPreviewExporter::outputFilePath(outputFolder, baseName + u"_png.html"), false);
    } else if (!exporter.OutputPreviewHTML5(outputFolder, baseName, startFileNumber, startFrame, endFrame,
                                            frameStep)) {
        fail(MoPreviewExporter::outputFilePath(outputFolder, baseName + u".html"), false);
    }
}

void MoPreviewOutputTask::OutputFrame() {
    if (!MoPreviewExporter::playerAnime())
        return;
    if (!gif && !apng) {
        // The capture saves a relative name below the data folder; the other
        // kinds open theirs from the current folder, and so does this one.
        const UnicodeString name = MoPreviewExporter::sequenceFileName(baseName, nextFileNumber);
        outputPath = MoPath::makeAbsolute(UnicodeString(), MoPreviewExporter::outputFilePath(outputFolder, name));
        if (exporter.SaveToFile(outputPath, u".png"))
            ++outcome->framesWritten;
        else
            fail(outputPath + u".png", false);
        return;
    }
    if (!open_)
        return;
    const std::int32_t delay = frameStep * 100 / MoPreviewExporter::playerFps();
    const TBitmap* bitmap = exporter.toBitmap();
    int result;
    if (gif) {
        const moimglib::QDI_WRITE_GIF_FRAME_OPTION option{-1, delay};
        result = moimglib::encode_gif_save(bitmap, &option);
    } else {
        const moimglib::QDI_WRITE_APNG_FRAME_OPTION option{delay};
        result = moimglib::encode_apng_save(bitmap, &option);
    }
    if (result != 0)
        fail(outputPath, true);
    else
        ++outcome->framesWritten;
}

void MoPreviewOutputTask::EndAfterFunc() { closeAnimatedFile(); }

void MoPreviewOutputTask::closeAnimatedFile() {
    if (!open_)
        return;
    open_ = false;
    int result;
    if (gif) {
        result = moimglib::encode_gif_close();
        gGifOwner = nullptr;
    } else {
        result = moimglib::encode_apng_close();
        gApngOwner = nullptr;
    }
    // A frame that failed late, the last buffer, or no frame at all.
    if (result != 0)
        fail(outputPath, false);
}
