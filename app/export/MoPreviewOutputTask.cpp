#include "app/export/MoPreviewOutputTask.h"

#include "app/foundation/MoPath.h"
#include "app/imaging/MoPngEncoder.h"
#include "app/imaging/moimglib/MoApngWriter.h"
#include "app/imaging/moimglib/MoGifWriter.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/rtl/MoAtomicFile.h"

#include <cstring>
#include <exception>

MoPreviewOutputTask::~MoPreviewOutputTask() {
    finishFrames();
    endAnimatedFile();
}

bool MoPreviewOutputTask::gif() const { return request.kind == MoRenderKind::gif; }
bool MoPreviewOutputTask::apng() const { return request.kind == MoRenderKind::apng; }

void MoPreviewOutputTask::BeginOutput() {
    const MoRenderRequest& r = request;
    if (gif()) {
        outputPath = MoPreviewExporter::outputFilePath(r.outputFolder, r.baseName + u".gif");
        const moimglib::QDI_WRITE_GIF_OPTION option{outputWidth(), outputHeight(), 0, 0, nullptr};
        // The writer keeps one file for the whole process: a second job may
        // not take it from the first.
        MoWriteSink* file = moimglib::encode_gif_busy() ? nullptr : openOutputFile();
        if (!file || moimglib::encode_gif_open(*file, &option) != 0) {
            fail(outputPath, true);
            return;
        }
        open_ = true;
    } else if (apng()) {
        outputPath = MoPreviewExporter::outputFilePath(
            r.outputFolder, MoPreviewExporter::apngFileName(r.baseName, r.startFileNumber, r.startFrame));
        const moimglib::QDI_WRITE_APNG_OPTION option{frameCountToRender(), r.loopCount, 1,
                                                     std::uint8_t(r.alpha ? 1 : 0)};
        MoWriteSink* file = moimglib::encode_apng_busy() ? nullptr : openOutputFile();
        if (!file || moimglib::encode_apng_open(*file, &option) != 0) {
            fail(outputPath, true);
            return;
        }
        open_ = true;
    } else if (!exporter.OutputPreviewHTML5(r.outputFolder, r.baseName, r.startFileNumber, r.startFrame, r.endFrame,
                                            r.frameStep)) {
        fail(pagePath(), false);
    }
    if (!gif() && !apng()) {
        startFrames(
            [this](MoOutputFrame& frame) {
                // Converted row by row as the encoder takes them, never held
                // whole. A file without alpha holds RGB: the read-back's
                // alpha is not read, so it need not be made 255.
                return MoEncodePng(
                    exporter.getBufferWidth(), exporter.getBufferHeight(), exporter.transparentBackground,
                    [this, &frame](std::int32_t row, std::uint8_t* buffer) { return fileRow(frame, row, buffer); },
                    pngWorkspace_, frame.bytes);
            },
            [this](MoOutputFrame& frame) {
                return writeSequenceFile(sequencePath(frame.fileNumber), frame.bytes)
                           ? MoFrameOutputQueue::Written::ok
                           : MoFrameOutputQueue::Written::failed;
            });
        return;
    }
    if (!open_)
        return;
    const std::int32_t delay = r.frameStep * 100 / MoPreviewExporter::playerFps();
    startFrames(
        [this](MoOutputFrame& frame) {
            toFilePixels(frame, !exporter.transparentBackground);
            const std::int32_t width = exporter.getBufferWidth(), height = exporter.getBufferHeight();
            try {
                frame.bitmap = std::make_unique<TBitmap>(width, height, TPixelFormat::RGBA);
            } catch (const std::exception&) {
                return false;
            }
            TBitmapData data;
            if (!frame.bitmap->Map(TMapAccess::Write, data))
                return false;
            const std::size_t rowBytes = std::size_t(width) * 4;
            for (std::int32_t row = 0; row < height; ++row)
                std::memcpy(data.GetScanline(row), &frame.pixels[std::size_t(row) * rowBytes], rowBytes);
            frame.bitmap->Unmap(data);
            return true;
        },
        [this, delay](MoOutputFrame& frame) {
            int result;
            if (gif()) {
                const moimglib::QDI_WRITE_GIF_FRAME_OPTION option{-1, delay};
                result = moimglib::encode_gif_save(frame.bitmap.get(), &option);
            } else {
                const moimglib::QDI_WRITE_APNG_FRAME_OPTION option{delay};
                result = moimglib::encode_apng_save(frame.bitmap.get(), &option);
            }
            return result == 0 ? MoFrameOutputQueue::Written::ok : MoFrameOutputQueue::Written::failed;
        });
}

void MoPreviewOutputTask::OutputFrame() {
    if (!MoPreviewExporter::playerAnime())
        return;
    // An incomplete framebuffer drew nothing: its pixels are not a picture.
    if (!gif() && !apng() && !exporter.isComplete()) {
        fail(sequencePath(nextFileNumber), true);
        return;
    }
    queueFrame();
}

void MoPreviewOutputTask::EndAfterFunc() {
    finishFrames();
    endAnimatedFile();
}

bool MoPreviewOutputTask::writeSequenceFile(const UnicodeString& path, const std::vector<std::uint8_t>& file) {
    return MoWriteWholeFile(path, file.data(), file.size(), MoWriteTarget::userOutput);
}

UnicodeString MoPreviewOutputTask::sequencePath(std::int32_t fileNumber) const {
    // The capture saved a relative name below the data folder; the other
    // kinds open theirs from the current folder, and so does this one.
    const UnicodeString name = MoPreviewExporter::sequenceFileName(request.baseName, fileNumber) + u".png";
    return MoPath::makeAbsolute(UnicodeString(), MoPreviewExporter::outputFilePath(request.outputFolder, name));
}

UnicodeString MoPreviewOutputTask::failedPath(std::int32_t fileNumber) const {
    return gif() || apng() ? outputPath : sequencePath(fileNumber);
}

UnicodeString MoPreviewOutputTask::pagePath() const {
    return MoRenderKindOf(request.kind).decisiveFile(request.outputFolder, request.baseName);
}

void MoPreviewOutputTask::endAnimatedFile() {
    const bool wasOpen = open_;
    if (open_) {
        open_ = false;
        // A frame that failed late, the last buffer, or no frame at all.
        if ((gif() ? moimglib::encode_gif_close() : moimglib::encode_apng_close()) != 0)
            fail(outputPath, false);
    }
    nameOutputFile();
    // The page shows the file: it is written once the file has its name, so
    // that a run that fails leaves neither, and an earlier page of that name
    // stays as it was.
    const MoRenderRequest& r = request;
    if (wasOpen && !outcome->failed &&
        !(gif() ? exporter.OutputPreviewGIFHTML(r.outputFolder, r.baseName, r.startFileNumber, r.startFrame)
                : exporter.OutputPreviewAPNGHTML(r.outputFolder, r.baseName, r.startFileNumber, r.startFrame)))
        fail(pagePath(), false);
}
