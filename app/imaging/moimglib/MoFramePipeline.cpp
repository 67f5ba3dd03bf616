#include "app/imaging/moimglib/MoFramePipeline.h"

#include <atomic>
#include <thread>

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
    return set > 0 ? set : std::max(1, int(std::thread::hardware_concurrency()));
}

std::size_t frames_in_flight(std::size_t bytesPerFrame)
{
    const std::size_t byMemory = std::max<std::size_t>(1, kInFlightBudget / std::max<std::size_t>(bytesPerFrame, 1));
    return std::min(std::size_t(frame_workers()), byMemory);
}

} // namespace moimglib
