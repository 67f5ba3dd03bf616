#pragma once
// Frames of the animation writers prepared on worker threads (quantising,
// compressing: work that needs no other frame) and handed back in the order
// they came, so that the file is written byte for byte as a writer that
// prepares each frame itself writes it.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <utility>

namespace moimglib {

// Threads that prepare frames: 0 (the default) as many as the machine has
// cores, 1 prepares every frame on the calling thread within its save.
void set_frame_workers(int count);
int frame_workers();
// Frames of the given size to keep in flight: one per worker, fewer when
// their pixels would take much memory.
std::size_t frames_in_flight(std::size_t bytesPerFrame);

template <class Prepared>
class MoFramePipeline {
public:
    using Work = std::function<Prepared()>;
    // Writes a frame; 0, or the code of its failure.
    using Sink = std::function<int(Prepared&)>;

    explicit MoFramePipeline(Sink sink) : sink_(std::move(sink)) {}
    ~MoFramePipeline() { finish(); }
    MoFramePipeline(const MoFramePipeline&) = delete;
    MoFramePipeline& operator=(const MoFramePipeline&) = delete;

    // Queues a frame, at most `inFlight` at a time (each holds its pixels):
    // when the queue is full the oldest is waited for and handed on first.
    // Neither the work nor the sink may throw.
    void submit(Work work, std::size_t inFlight)
    {
        if (frame_workers() <= 1) {
            finish();
            Prepared prepared = work();
            record(sink_(prepared));
            return;
        }
        collect();
        while (!pending_.empty() && pending_.size() >= std::max<std::size_t>(inFlight, 1))
            handOnOldest();
        pending_.push_back(std::async(std::launch::async, std::move(work)));
    }

    // Hands on the frames at the head of the queue that are ready.
    void collect()
    {
        while (!pending_.empty()
               && pending_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            handOnOldest();
    }

    // Waits for every queued frame and hands it on.
    void finish()
    {
        while (!pending_.empty())
            handOnOldest();
    }

    // The first failure of the frames handed on since the last call; 0 when
    // there was none.
    int takeFailure() { return std::exchange(failure_, 0); }

private:
    void handOnOldest()
    {
        std::future<Prepared> next = std::move(pending_.front());
        pending_.pop_front();
        Prepared prepared = next.get();
        record(sink_(prepared));
    }

    void record(int result)
    {
        if (failure_ == 0)
            failure_ = result;
    }

    Sink sink_;
    int failure_ = 0;
    std::deque<std::future<Prepared>> pending_;
};

} // namespace moimglib
