#pragma once
// The render job of a numbered PNG sequence: base_NNNN.png for each frame
// in the output folder and the page base.html that plays them
// (MoPreviewExporter::OutputPreviewHTML5). The page is written first,
// listing every frame to come. A run that ends before its last frame (a
// failure, a stop, the job deleted while it renders) leaves no page naming a
// frame that is not there: it writes the page again for the frames written,
// or removes it when none was. A device or a pipe where the page goes took
// the page as it came, and is left alone.
// A frame that cannot be written ends the run at that frame and is recorded
// in the outcome; a page that cannot be written is recorded and the run goes
// on. Each frame is written whole: an earlier file of its name stays as it
// was otherwise. Workers encode the frames and write each whole, in frame
// order.

#include "app/export/MoRenderFrameTask.h"
#include "app/imaging/MoPngEncoder.h"

#include <cstdint>
#include <vector>

class MoPngSequenceTask : public MoRenderFrameTask {
public:
    MoPngSequenceTask() = default;
    ~MoPngSequenceTask() override;   // ends the sequence as EndAfterFunc does, when it has not

    void BeginOutput() override;
    void OutputFrame() override;
    void EndAfterFunc() override;

protected:
    // Writes one file of the sequence whole (on a worker); false when it
    // could not.
    virtual bool writeSequenceFile(const UnicodeString& path, const std::vector<std::uint8_t>& file);
    UnicodeString failedPath(std::int32_t fileNumber) const override;

private:
    UnicodeString sequencePath(std::int32_t fileNumber) const;
    UnicodeString pagePath() const;
    // The page listing that many frames from the first.
    MoPageWritten writePage(std::int32_t frames);
    // The frames with the workers written, then the page made to name only
    // those; once.
    void endSequence();
    // Leaves the page of a run that ended early naming the frames written.
    void pageOfTheFramesWritten();

    bool pageWritten_ = false;   // this run wrote the page that stands at pagePath
    bool ended_ = false;
    MoPngWorkspace pngWorkspace_;   // the workers' PNG encoders, gone with the job
};
