#pragma once
// The render job of the three image kinds, by the request's kind: a
// numbered PNG sequence with an HTML5 page, an animated GIF or an animated
// PNG, each with its page. A file that cannot be created or written ends
// the run at that frame and is recorded in the outcome, a PNG frame of the
// sequence too; a page that cannot be written is recorded and the run goes
// on. The sequence's page is written first and its frames each whole; an
// animated file and its page are named only when the run ends without a
// failure, the file first and its page once the file has its name; an
// earlier file of either name stays as it was otherwise.
// Workers encode the PNG frames and write each whole, in frame order; for
// the animated kinds they make the pictures, which the writer of the kind
// takes in order (it quantises or encodes them on workers of its own).

#include "app/export/MoRenderFrameTask.h"
#include "app/imaging/MoPngEncoder.h"

class MoPreviewOutputTask : public MoRenderFrameTask {
public:
    MoPreviewOutputTask() = default;
    ~MoPreviewOutputTask() override;   // closes an animated file still open

    void BeginOutput() override;
    void OutputFrame() override;
    void EndAfterFunc() override;

protected:
    // Writes one file of the sequence whole; false when it could not.
    virtual bool writeSequenceFile(const UnicodeString& path, const std::vector<std::uint8_t>& file);
    UnicodeString failedPath(std::int32_t fileNumber) const override;

private:
    bool gif() const;
    bool apng() const;
    UnicodeString sequencePath(std::int32_t fileNumber) const;
    // The page of the kind: its decisive file.
    UnicodeString pagePath() const;
    // Closes the GIF or APNG, names it and writes its page; once.
    void endAnimatedFile();
    bool open_ = false;   // the GIF or APNG writer holds this job's file
    MoPngWorkspace pngWorkspace_;   // the workers' PNG encoders, gone with the job
};
