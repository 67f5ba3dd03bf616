// The queue between a render job and its workers: frames prepared side by
// side in any order are written one at a time in frame order, and the first
// frame that cannot be prepared or written, or that the output refuses,
// ends the output there; a stop ends it after one more frame.

#include "app/export/MoFrameOutputQueue.h"
#include "app/imaging/moimglib/MoFramePipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Written = MoFrameOutputQueue::Written;

TEST(MoFrameOutputQueue, WritesInOrderUpToTheFirstFrameThatEndsTheOutput) {
    struct Row {
        const char* what;
        int failPrepareAt, failWriteAt, lastAt, refuseAt;
        int written;
        int offered;   // frames handed to the writer, from the first
        Written ending;
        int endedNumber;   // file number: 100 + frame
    } rows[] = {
        {"every frame", -1, -1, -1, -1, 40, 40, Written::ok, 0},
        {"preparation fails", 17, -1, -1, -1, 17, 17, Written::failed, 117},
        {"write fails", -1, 9, -1, -1, 9, 10, Written::failed, 109},
        {"an earlier write failure wins over a later preparation", 20, 12, -1, -1, 12, 13, Written::failed, 112},
        {"the output takes no more after a frame", -1, -1, 5, -1, 6, 6, Written::last, 105},
        {"the output refuses a frame", -1, -1, -1, 30, 30, 31, Written::refused, 130},
    };
    for (int workers : {1, 8}) {
        moimglib::set_frame_workers(workers);
        for (const Row& row : rows) {
            std::mutex mutex;
            std::vector<int> order;
            std::atomic<int> writing{0};
            bool overlapped = false;
            MoFrameOutputQueue queue(
                [&](MoOutputFrame& frame) {
                    // Later frames are often ready first.
                    std::this_thread::sleep_for(std::chrono::microseconds((frame.index * 7919) % 13 * 150));
                    return frame.index != row.failPrepareAt;
                },
                [&](MoOutputFrame& frame) {
                    if (writing++ != 0) overlapped = true;
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        order.push_back(frame.index);
                    }
                    --writing;
                    if (frame.index == row.failWriteAt) return Written::failed;
                    if (frame.index == row.refuseAt) return Written::refused;
                    return frame.index == row.lastAt ? Written::last : Written::ok;
                },
                1024);
            EXPECT_LE(queue.capacity(), std::size_t(workers) + 2);
            int pushed = 0;
            for (int i = 0; i < 40; ++i) {
                MoOutputFrame frame;
                frame.fileNumber = 100 + i;
                frame.pixels.assign(16, 0);
                ++pushed;
                if (!queue.push(std::move(frame))) break;
            }
            queue.finish();
            const MoFrameOutputQueue::Progress progress = queue.progress();
            EXPECT_EQ(progress.written, row.written) << row.what << ", " << workers;
            EXPECT_EQ(progress.ending, row.ending) << row.what << ", " << workers;
            if (row.ending != Written::ok) {
                EXPECT_EQ(progress.endedFileNumber, row.endedNumber) << row.what << ", " << workers;
            }
            // The writer had the frames in order, none after the end; the
            // render side stopped handing frames over soon after.
            std::vector<int> want;
            for (int i = 0; i < row.offered; ++i) want.push_back(i);
            EXPECT_EQ(order, want) << row.what << ", " << workers;
            EXPECT_FALSE(overlapped) << row.what;
            EXPECT_LE(pushed, row.offered + int(queue.capacity()) + 1) << row.what << ", " << workers;
        }
    }
    moimglib::set_frame_workers(0);
}

// A prepared frame's read-back buffer comes back for the next frame while
// the frame still waits for its turn to be written behind a slow one.
TEST(MoFrameOutputQueue, APreparedFramesBufferComesBackBeforeItIsWritten) {
    moimglib::set_frame_workers(4);
    std::mutex mutex;
    std::condition_variable changed;
    bool firstMayFinish = false;
    int prepared = 0;
    {
        MoFrameOutputQueue queue(
            [&](MoOutputFrame& frame) {
                std::unique_lock<std::mutex> lock(mutex);
                if (frame.index == 0) changed.wait(lock, [&] { return firstMayFinish; });
                ++prepared;
                changed.notify_all();
                return true;
            },
            [](MoOutputFrame&) { return Written::ok; }, 1024);
        std::vector<const std::uint8_t*> buffers;
        for (int i = 0; i < 2; ++i) {
            MoOutputFrame frame;
            frame.pixels.assign(1024, std::uint8_t(i));
            buffers.push_back(frame.pixels.data());
            ASSERT_TRUE(queue.push(std::move(frame)));
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return prepared == 1; });
        }
        // The queue takes the buffer back just after the preparation returns.
        std::vector<std::uint8_t> spare;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (spare.empty() && std::chrono::steady_clock::now() < deadline) {
            spare = queue.spareBuffer();
            std::this_thread::yield();
        }
        EXPECT_EQ(spare.data(), buffers[1]);
        EXPECT_EQ(spare.size(), 1024u);
        EXPECT_EQ(queue.progress().written, 0);
        {
            std::lock_guard<std::mutex> lock(mutex);
            firstMayFinish = true;
        }
        changed.notify_all();
        queue.finish();
        EXPECT_EQ(queue.progress().written, 2);
    }
    moimglib::set_frame_workers(0);
}

// A stop lets one more frame through: the one being written when it is
// asked for, or the next one when none is; the frames behind it are dropped,
// never offered to the writer, and the output ends without a failure.
TEST(MoFrameOutputQueue, AStopEndsTheOutputAfterTheFrameItFindsOrTheNextOne) {
    enum class Held { write, preparation, nothing };
    struct Row {
        const char* what;
        Held held;      // what waits at frame 3 until the stop is asked for
        int written;    // frames written in all
    } rows[] = {
        {"asked while frame 3 is written", Held::write, 4},
        {"asked while frame 3 is prepared, frames 0 to 2 written", Held::preparation, 4},
        {"asked before the first frame", Held::nothing, 1},
    };
    moimglib::set_frame_workers(4);
    for (const Row& row : rows) {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        std::atomic<bool> stopped{row.held == Held::nothing};
        std::vector<int> order;
        const auto waitAtFrame3 = [&](const MoOutputFrame& frame) {
            if (frame.index != 3) return;
            std::unique_lock<std::mutex> lock(mutex);
            held = true;
            changed.notify_all();
            changed.wait(lock, [&] { return stopped.load(); });
        };
        MoFrameOutputQueue queue(
            [&](MoOutputFrame& frame) {
                if (row.held == Held::preparation) waitAtFrame3(frame);
                return true;
            },
            [&](MoOutputFrame& frame) {
                if (row.held == Held::write) waitAtFrame3(frame);
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back(frame.index);
                changed.notify_all();
                return Written::ok;
            },
            1024, [&] { return stopped.load(); });
        // The render thread, handing frames over until the output ends.
        std::thread renderer([&] {
            for (int i = 0; i < 40; ++i) {
                MoOutputFrame frame;
                frame.pixels.assign(16, 0);
                if (!queue.push(std::move(frame))) return;
            }
        });
        if (row.held != Held::nothing) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return held; });
            }
            // Written as the queue counts them: their writes have returned.
            while (row.held == Held::preparation && queue.progress().written < 3) std::this_thread::yield();
            std::lock_guard<std::mutex> lock(mutex);
            stopped.store(true);
            changed.notify_all();
        }
        renderer.join();
        queue.finish();
        const MoFrameOutputQueue::Progress progress = queue.progress();
        EXPECT_EQ(progress.written, row.written) << row.what;
        EXPECT_EQ(progress.ending, Written::ok) << row.what;
        std::vector<int> want;
        for (int i = 0; i < row.written; ++i) want.push_back(i);
        EXPECT_EQ(order, want) << row.what;
    }
    moimglib::set_frame_workers(0);
}

}  // namespace
