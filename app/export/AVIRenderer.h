#pragma once
// The render jobs of the two movie kinds: an uncompressed AVI 1.0 movie
// (AVIRenderer) or AVI 2.0 movie (AVIRenderer2) in the output folder,
// named base name + ".avi", one 32-bit bottom-up frame per rendered frame.
// A file that cannot be created or written ends the run at that frame and
// is recorded in the outcome, and the run leaves no movie of that name (an
// earlier one stays as it was); a movie that reaches the largest size it
// can hold ends the run there, complete and indexed. Workers turn the
// frames into movie frames; the recorder appends them in order on one
// worker at a time (created and finished on the render thread, before and
// after). The job's end, or its destruction before it, finishes the movie.

#include "app/export/AVIRecorder2.h"
#include "app/export/MoRenderFrameTask.h"
#include "app/imaging/moimglib/MoAviRecorder.h"

class AVIRenderer : public MoRenderFrameTask {
public:
    AVIRenderer() = default;
    ~AVIRenderer() override { endMovie(); }

    void BeginOutput() override;
    void OutputFrame() override;
    void EndAfterFunc() override;

    // folder + "/" + base name + ".avi", with slashes only.
    static UnicodeString moviePath(const UnicodeString& folder, const UnicodeString& baseName);

private:
    // The frames still with the workers first; then the file finished and
    // named. Once: a later call finds nothing open.
    void endMovie();
    moimglib::AVIRecorder recorder;
};

class AVIRenderer2 : public MoRenderFrameTask {
public:
    // maxRiffs: as AVIRecorder2's; tests reach the limit with fewer.
    explicit AVIRenderer2(std::uint32_t maxRiffs = AVIRecorder2::kMaxRiffCount) : recorder(maxRiffs) {}
    ~AVIRenderer2() override { endMovie(); }

    void BeginOutput() override;
    void OutputFrame() override;
    void EndAfterFunc() override;

private:
    void endMovie();   // as AVIRenderer's
    AVIRecorder2 recorder;
};
