#pragma once
// Frames of the animation writers prepared on worker threads (quantising,
// compressing: work that needs no other frame) and handed back in the order
// they came, so that the file is written byte for byte as a writer that
// prepares each frame itself writes it.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace moimglib {

// Threads that prepare frames: 0 (the default) as many as the process may
// run on, 1 prepares every frame on the calling thread within its save.
void set_frame_workers(int count);
int frame_workers();
// Frames of the given size to keep in flight: two per worker, so that a
// worker done with its frame finds the next one waiting while the oldest is
// still being prepared; fewer when their pixels would take much memory.
std::size_t frames_in_flight(std::size_t bytesPerFrame);

// Threads that run jobs in the order they were posted; they live as long
// as the object, so a file's frames share them (and their caches).
class MoFrameWorkers {
public:
    // Starts up to `count` threads; throws std::system_error when not even
    // one could be started.
    explicit MoFrameWorkers(int count);
    ~MoFrameWorkers(); // runs the jobs still queued, then joins
    MoFrameWorkers(const MoFrameWorkers&) = delete;
    MoFrameWorkers& operator=(const MoFrameWorkers&) = delete;

    // The job may not throw.
    void post(std::function<void()> job);

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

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
        if (frame_workers() <= 1 || !startWorkers()) {
            finish();
            Prepared prepared = work();
            record(sink_(prepared));
            return;
        }
        collect();
        while (!pending_.empty() && pending_.size() >= std::max<std::size_t>(inFlight, 1))
            handOnOldest();
        auto task = std::make_shared<std::packaged_task<Prepared()>>(std::move(work));
        pending_.push_back(task->get_future());
        workers_->post([task] { (*task)(); });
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
    // False when no thread could be started: the frames are then prepared
    // on the calling thread.
    bool startWorkers()
    {
        try {
            if (!workers_)
                workers_ = std::make_unique<MoFrameWorkers>(frame_workers());
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }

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
    std::unique_ptr<MoFrameWorkers> workers_; // started by the first frame sent to them
};

} // namespace moimglib
