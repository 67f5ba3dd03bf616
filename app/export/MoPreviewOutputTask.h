#pragma once
// The render job of the three image kinds: a numbered PNG sequence with an
// HTML5 page (neither flag), an animated GIF (gif) or an animated PNG
// (apng), each with its page. A file that cannot be created or written ends
// the run at that frame and is recorded in the outcome; a PNG frame or a
// page that cannot be written is recorded and the run goes on.

#include "app/export/MoRenderFrameTask.h"

class MoPreviewOutputTask : public MoRenderFrameTask {
public:
    MoPreviewOutputTask() = default;
    ~MoPreviewOutputTask() override;   // closes an animated file still open

    void BeginOutput() override;
    void OutputFrame() override;
    void EndAfterFunc() override;

private:
    void closeAnimatedFile();
    bool open_ = false;   // the GIF or APNG writer holds this job's file
};
