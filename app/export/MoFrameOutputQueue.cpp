#include "app/export/MoFrameOutputQueue.h"

#include "app/imaging/moimglib/MoFramePipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>

namespace {

// The read-back pixels the frames in flight may hold together.
constexpr std::size_t kPixelBudget = std::size_t(64) << 20;

}  // namespace

struct MoFrameOutputQueue::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    struct Prepared {
        std::shared_ptr<MoOutputFrame> frame;
        bool ready = false;   // false: its preparation failed, or it came after the end
    };
    std::map<std::int32_t, Prepared> prepared;   // waiting for their turn
    std::vector<std::vector<std::uint8_t>> spare;
    std::int32_t pushed = 0;
    std::int32_t nextToWrite = 0;
    std::size_t inFlight = 0;
    bool writing = false;   // a worker is writing the frames whose turn it is
    std::int32_t written = 0;
    std::int32_t endedAt = -1;
    std::int32_t endedFileNumber = 0;
    Written ending = Written::ok;
    std::unique_ptr<moimglib::MoFrameWorkers> workers;   // null: frames are done on the pushing thread
};

MoFrameOutputQueue::MoFrameOutputQueue(Prepare prepare, Write write, std::size_t frameBytes, Stopped stopped)
    : prepare_(std::move(prepare)), write_(std::move(write)), stopped_(std::move(stopped)),
      shared_(std::make_unique<Shared>()) {
    const int workers = moimglib::frame_workers();
    const std::size_t byMemory = kPixelBudget / std::max<std::size_t>(frameBytes, 1);
    capacity_ = std::max<std::size_t>(2, std::min(std::size_t(workers) + 2, byMemory));
    try {
        // No more threads than frames in flight: more could never all work.
        shared_->workers =
            std::make_unique<moimglib::MoFrameWorkers>(int(std::min(std::size_t(workers), capacity_)));
    } catch (const std::exception&) {
        // Without a thread of its own the job prepares and writes each frame
        // as it hands it over.
    }
}

MoFrameOutputQueue::~MoFrameOutputQueue() {
    finish();
    shared_->workers.reset();
}

std::vector<std::uint8_t> MoFrameOutputQueue::spareBuffer() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->spare.empty()) return {};
    std::vector<std::uint8_t> buffer = std::move(shared_->spare.back());
    shared_->spare.pop_back();
    return buffer;
}

bool MoFrameOutputQueue::push(MoOutputFrame frame) {
    Shared& s = *shared_;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.changed.wait(lock, [&] { return s.inFlight < capacity_ || s.endedAt >= 0; });
        if (s.endedAt >= 0) return false;
        frame.index = s.pushed++;
        ++s.inFlight;
    }
    auto shared = std::make_shared<MoOutputFrame>(std::move(frame));
    if (s.workers)
        s.workers->post([this, shared] { run(shared); });
    else
        run(shared);
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.endedAt < 0;
}

void MoFrameOutputQueue::run(std::shared_ptr<MoOutputFrame> frame) {
    Shared& s = *shared_;
    bool dropped;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        dropped = s.endedAt >= 0 && s.endedAt <= frame->index;
    }
    // A frame at or after the end is never written: its work is saved.
    const bool ready = !dropped && prepare_(*frame);
    std::unique_lock<std::mutex> lock(s.mutex);
    // The writers take only what the preparation made: the read-back buffer
    // goes back to the render thread now, for a frame to come.
    if (frame->pixels.capacity() > 0) s.spare.push_back(std::move(frame->pixels));
    const std::int32_t index = frame->index;
    s.prepared.emplace(index, Shared::Prepared{std::move(frame), ready});
    if (s.writing) return;   // the worker writing now takes it in its turn
    s.writing = true;
    for (auto next = s.prepared.find(s.nextToWrite); next != s.prepared.end();
         next = s.prepared.find(s.nextToWrite)) {
        Shared::Prepared turn = std::move(next->second);
        s.prepared.erase(next);
        const bool ended = s.endedAt >= 0;
        lock.unlock();
        Written result = Written::failed;
        if (!ended && turn.ready) result = write_(*turn.frame);
        lock.lock();
        if (!ended) {
            if (result == Written::ok || result == Written::last) ++s.written;
            if (result != Written::ok) {
                s.endedAt = result == Written::last ? s.nextToWrite + 1 : s.nextToWrite;
                s.ending = result;
                s.endedFileNumber = turn.frame->fileNumber;
            } else if (stopped_ && stopped_()) {
                // Asked for while this frame was written, or before while
                // none was: it is the one more frame a stop lets through.
                s.endedAt = s.nextToWrite + 1;
            }
        }
        ++s.nextToWrite;
        --s.inFlight;
        s.changed.notify_all();
    }
    s.writing = false;
}

void MoFrameOutputQueue::finish() {
    Shared& s = *shared_;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.changed.wait(lock, [&] { return s.inFlight == 0; });
}

MoFrameOutputQueue::Progress MoFrameOutputQueue::progress() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return {shared_->written, shared_->ending, shared_->endedFileNumber};
}
