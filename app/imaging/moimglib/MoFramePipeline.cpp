/*
 * Sets how many threads prepare frames and how many frames may be queued at once, and runs the
 * thread pool behind that. A posted job joins the queue under the mutex and one sleeping thread is
 * woken, which takes the job from the front and runs it. Destruction raises a stop flag, wakes the
 * threads and joins them.
 */
#include "app/imaging/moimglib/MoFramePipeline.h"

#include "platform/rtl/Thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace moimglib {

namespace {

std::atomic<int> gFrameWorkers{0};

// Pixels the frames in flight may hold together.
constexpr std::size_t kInFlightBudget = std::size_t(256) << 20;

} // namespace

void set_frame_workers(int count) { gFrameWorkers = std::max(count, 0); }

int frame_workers()
{
    const int set = gFrameWorkers;
    return set > 0 ? set : TThread::UsableCores();
}

std::size_t frames_in_flight(std::size_t bytesPerFrame)
{
    // A frame bigger than the whole budget still counts as one, so work goes on. With 8 workers
    // and 48000000 bytes a frame, 268435456 / 48000000 gives 5, which wins over 2 * 8 = 16.
    const std::size_t byMemory = std::max<std::size_t>(1, kInFlightBudget / std::max<std::size_t>(bytesPerFrame, 1));
    return std::min(2 * std::size_t(frame_workers()), byMemory);
}

struct MoFrameWorkers::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;

    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                // An empty queue here means stopping is set; jobs still queued at that time are
                // run first.
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs with the mutex released, so other threads can take jobs and post does not wait
            // for it.
            job();
        }
    }
};

MoFrameWorkers::MoFrameWorkers(int count) : shared_(std::make_unique<Shared>())
{
    shared_->threads.reserve(std::size_t(std::max(count, 1)));
    try {
        for (int i = 0; i < std::max(count, 1); ++i)
            shared_->threads.emplace_back([shared = shared_.get()] { shared->run(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for still prepare every frame.
        if (shared_->threads.empty())
            throw;
    }
}

MoFrameWorkers::~MoFrameWorkers()
{
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // Set under the mutex: otherwise a thread that has just tested the condition could miss
        // the wake-up, sleep on and block the join.
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    for (std::thread& t : shared_->threads)
        t.join();
}

void MoFrameWorkers::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->jobs.push_back(std::move(job));
    }
    shared_->wake.notify_one();
}

} // namespace moimglib
