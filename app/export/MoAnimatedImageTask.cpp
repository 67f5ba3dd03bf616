/*
 * Turns a render job's frames into one animated image file and then writes a page that shows it.
 * The shared base drives the run: it opens the kind's writer, queues frames, and on ending drains
 * the queue, closes the writer, names the file and writes the page. The GIF and APNG kinds supply
 * only paths and thin calls to their process-wide encoders, whose zero result becomes true here.
 * Pictures are built on workers in parallel, but reach the encoder one at a time in frame order.
 */
#include "app/export/MoAnimatedImageTask.h"

#include "app/imaging/moimglib/MoApngWriter.h"
#include "app/imaging/moimglib/MoGifWriter.h"
#include "platform/bitmap/Bitmap.h"

#include <cstring>
#include <exception>

void MoAnimatedImageTask::BeginOutput() {
    outputPath = animationPath();
    // The busy check comes first, so a job that finds the encoder taken opens no output file and
    // fails through the same branch.
    MoWriteSink* file = writerBusy() ? nullptr : openOutputFile();
    if (!file || !openWriter(*file)) {
        fail(outputPath, true);
        return;
    }
    // Set only after the writer opened: a job that failed above must not close an encoder that
    // another job holds.
    open_ = true;
    // Hundredths of a second, rounded down: a step of 2 at 30 fps gives 200 / 30 = 6.
    const std::int32_t delay = request.frameStep * 100 / MoPreviewExporter::playerFps();
    startFrames(
        [this](MoOutputFrame& frame) {
            toFilePixels(frame, !exporter.transparentBackground);
            const std::int32_t width = exporter.getBufferWidth(), height = exporter.getBufferHeight();
            // The queue's callbacks may not throw, so a failed allocation becomes false, which
            // ends the output at this frame.
            try {
                frame.bitmap = std::make_unique<TBitmap>(width, height, TPixelFormat::RGBA);
            } catch (const std::exception&) {
                return false;
            }
            TBitmapData data;
            if (!frame.bitmap->Map(TMapAccess::Write, data))
                return false;
            const std::size_t rowBytes = std::size_t(width) * 4;
            // Copied row by row because the source rows are tightly packed while the bitmap
            // decides where each of its scanlines lies. At width 100, source row 2 starts at byte
            // 800.
            for (std::int32_t row = 0; row < height; ++row)
                std::memcpy(data.GetScanline(row), &frame.pixels[std::size_t(row) * rowBytes], rowBytes);
            frame.bitmap->Unmap(data);
            return true;
        },
        [this, delay](MoOutputFrame& frame) {
            return addPicture(*frame.bitmap, delay) ? MoFrameOutputQueue::Written::ok
                                                    : MoFrameOutputQueue::Written::failed;
        });
}

void MoAnimatedImageTask::OutputFrame() {
    if (MoPreviewExporter::playerAnime())
        queueFrame();
}

void MoAnimatedImageTask::EndAfterFunc() { endAnimation(); }

void MoAnimatedImageTask::endAnimation() {
    // Workers may still be calling addPicture, so the queue must drain before the writer is
    // closed.
    finishFrames();
    // Remembered because open_ is cleared next; a second call sees false and neither closes the
    // writer nor writes the page again.
    const bool wasOpen = open_;
    if (open_) {
        open_ = false;
        // A frame that failed late, the last buffer, or no frame at all.
        if (!closeWriter())
            fail(outputPath, false);
    }
    nameOutputFile();
    // The page shows the file: it is written once the file has its name, so
    // that a run that fails leaves neither, and an earlier page of that name
    // stays as it was.
    if (wasOpen && !outcome->failed && !writePage())
        fail(pagePath(), false);
}

// ---- GIF ----

UnicodeString MoGifTask::animationPath() const {
    return MoPreviewExporter::outputFilePath(request.outputFolder, request.baseName + u".gif");
}

bool MoGifTask::writerBusy() const { return moimglib::encode_gif_busy(); }

bool MoGifTask::openWriter(MoWriteSink& file) {
    const moimglib::QDI_WRITE_GIF_OPTION option{outputWidth(), outputHeight(), 0, 0, nullptr};
    return moimglib::encode_gif_open(file, &option) == 0;
}

bool MoGifTask::addPicture(const TBitmap& picture, std::int32_t delay) {
    const moimglib::QDI_WRITE_GIF_FRAME_OPTION option{-1, delay};
    return moimglib::encode_gif_save(&picture, &option) == 0;
}

bool MoGifTask::closeWriter() { return moimglib::encode_gif_close() == 0; }

UnicodeString MoGifTask::pagePath() const {
    return MoPreviewExporter::gifPagePath(request.outputFolder, request.baseName);
}

bool MoGifTask::writePage() {
    return exporter.OutputPreviewGIFHTML(request.outputFolder, request.baseName, request.startFileNumber,
                                         request.startFrame);
}

// ---- APNG ----

UnicodeString MoApngTask::animationPath() const {
    return MoPreviewExporter::outputFilePath(
        request.outputFolder,
        MoPreviewExporter::apngFileName(request.baseName, request.startFileNumber, request.startFrame));
}

bool MoApngTask::writerBusy() const { return moimglib::encode_apng_busy(); }

bool MoApngTask::openWriter(MoWriteSink& file) {
    // The frame count is handed over at opening, before any picture has been added.
    const moimglib::QDI_WRITE_APNG_OPTION option{frameCountToRender(), request.loopCount, 1,
                                                 std::uint8_t(request.alpha ? 1 : 0)};
    return moimglib::encode_apng_open(file, &option) == 0;
}

bool MoApngTask::addPicture(const TBitmap& picture, std::int32_t delay) {
    const moimglib::QDI_WRITE_APNG_FRAME_OPTION option{delay};
    return moimglib::encode_apng_save(&picture, &option) == 0;
}

bool MoApngTask::closeWriter() { return moimglib::encode_apng_close() == 0; }

UnicodeString MoApngTask::pagePath() const {
    // Built without the start number, unlike the animation's name, so runs that differ only in
    // that number share one page path.
    return MoPreviewExporter::apngPagePath(request.outputFolder, request.baseName);
}

bool MoApngTask::writePage() {
    return exporter.OutputPreviewAPNGHTML(request.outputFolder, request.baseName, request.startFileNumber,
                                          request.startFrame);
}
