#pragma once
// Finished frames of a render job on their way to its files. The render
// thread hands each frame over as soon as it is read back and draws the
// next; worker threads (moimglib's frame workers, as many as the process
// may run on but no more than the frames in flight) prepare frames side by
// side (colour conversion, encoding) and write them one at a time, in frame
// order, whichever worker prepared them. A frame's read-back buffer goes
// back to the render thread as soon as the frame is prepared, for a frame
// to come: the writers take only what the preparation made.
//
// Memory: at most `capacity` frames are in flight, from hand-over to written:
// the workers' count plus two (one waiting for each worker, two more so that
// no worker idles while the oldest is written), fewer when their read-back
// pixels would pass 64 MiB, never fewer than two. push waits while that many
// are in flight.
//
// The first frame, in frame order, that cannot be prepared or written ends
// the output there: no later frame is written, however far its preparation
// got. A writer that takes no more frames (a movie at its largest size) ends
// it the same way without a failure, and so does a stop: the frame being
// written when it is asked for, or the next one when none is, is the last;
// the frames waiting behind it are dropped.

#include "app/imaging/moimglib/MoAviRecorder.h"
#include "platform/bitmap/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One frame and what its preparation made of it for the writer.
struct MoOutputFrame {
    std::int32_t index = 0;        // 0 for the job's first frame
    std::int32_t fileNumber = 0;
    std::vector<std::uint8_t> pixels;   // as read back, for the preparation only (it may convert them in place)
    std::vector<std::uint8_t> bytes;    // an encoded file
    std::unique_ptr<TBitmap> bitmap;    // a picture for an animation writer
    std::unique_ptr<moimglib::DIB32> dib;   // a movie frame
};

class MoFrameOutputQueue {
public:
    enum class Written {
        ok,
        last,      // written, and the output takes no more
        refused,   // not written: the output takes no more (no failure)
        failed,
    };
    // Each runs on a worker; neither may throw. Prepare runs for several
    // frames at once, in any order; write for one frame at a time, in order.
    using Prepare = std::function<bool(MoOutputFrame&)>;
    using Write = std::function<Written(MoOutputFrame&)>;
    // Whether a stop has been asked for: asked on the workers after each
    // frame written, with the queue's lock held (it may not wait). Null: the
    // output is never stopped.
    using Stopped = std::function<bool()>;

    // frameBytes: the read-back pixels of one frame.
    MoFrameOutputQueue(Prepare prepare, Write write, std::size_t frameBytes, Stopped stopped = nullptr);
    ~MoFrameOutputQueue();   // finishes
    MoFrameOutputQueue(const MoFrameOutputQueue&) = delete;
    MoFrameOutputQueue& operator=(const MoFrameOutputQueue&) = delete;

    // A buffer for the next frame's pixels: the one a prepared frame left
    // last, when there is one.
    std::vector<std::uint8_t> spareBuffer();
    // Hands the frame over (its index is the count handed over so far),
    // waiting while the queue is full. False once the output has ended (the
    // frame is dropped): the job renders no more frames.
    bool push(MoOutputFrame frame);
    // Waits until every frame handed over is written or dropped.
    void finish();

    std::size_t capacity() const { return capacity_; }
    struct Progress {
        // Frames written so far, all of them before any that was not.
        std::int32_t written = 0;
        // How the output ended: failed, refused or last; ok while it goes on.
        Written ending = Written::ok;
        // The file number of the frame that failed or was refused, or of
        // the one written last when the output took no more.
        std::int32_t endedFileNumber = 0;
    };
    Progress progress() const;

private:
    struct Shared;
    void run(std::shared_ptr<MoOutputFrame> frame);

    Prepare prepare_;
    Write write_;
    Stopped stopped_;
    std::size_t capacity_;
    std::unique_ptr<Shared> shared_;
};
