#pragma once
// The render jobs of the two animated image kinds, on one base: an animated
// GIF (MoGifTask: base.gif, shown by base_gif.html) and an animated PNG
// (MoApngTask: base + the first frame's number as "%04d" + ".png", shown by
// base_png.html), each streamed into one file by its writer, which holds
// one file for the whole process: a second job of the kind fails at once.
// A file that cannot be created or written ends the run at that frame and is
// recorded in the outcome; a page that cannot be written is recorded. The
// animation and its page are named only when the run ends without a
// failure, the animation first and its page once the animation has its
// name; an earlier file of either name stays as it was otherwise.
// Workers make the pictures, which the writer takes in order (it quantises
// or encodes them on workers of its own).

#include "app/export/MoRenderFrameTask.h"

#include <cstdint>

class TBitmap;

class MoAnimatedImageTask : public MoRenderFrameTask {
public:
    void BeginOutput() override;
    void OutputFrame() override;
    void EndAfterFunc() override;

protected:
    // The kind's file in the output folder.
    virtual UnicodeString animationPath() const = 0;
    // The kind's writer: whether it holds a file (another job's); opening
    // the file the job streams into, adding a picture shown for delay
    // hundredths of a second (on a worker), closing it. Each false when the
    // writer failed.
    virtual bool writerBusy() const = 0;
    virtual bool openWriter(MoWriteSink& file) = 0;
    virtual bool addPicture(const TBitmap& picture, std::int32_t delay) = 0;
    virtual bool closeWriter() = 0;
    // The kind's page beside its file, and writing it; false when it could
    // not be written.
    virtual UnicodeString pagePath() const = 0;
    virtual bool writePage() = 0;

    // The frames with the workers first; then the file closed and named and
    // its page written. Once: the kind's destructor calls it too, while the
    // kind is whole.
    void endAnimation();

private:
    bool open_ = false;   // the writer holds this job's file
};

class MoGifTask : public MoAnimatedImageTask {
public:
    ~MoGifTask() override { endAnimation(); }

protected:
    UnicodeString animationPath() const override;
    bool writerBusy() const override;
    bool openWriter(MoWriteSink& file) override;
    bool addPicture(const TBitmap& picture, std::int32_t delay) override;
    bool closeWriter() override;
    UnicodeString pagePath() const override;
    bool writePage() override;
};

class MoApngTask : public MoAnimatedImageTask {
public:
    ~MoApngTask() override { endAnimation(); }

protected:
    UnicodeString animationPath() const override;
    bool writerBusy() const override;
    bool openWriter(MoWriteSink& file) override;
    bool addPicture(const TBitmap& picture, std::int32_t delay) override;
    bool closeWriter() override;
    UnicodeString pagePath() const override;
    bool writePage() override;
};
