// The resting timer: its handler's Rest stops it, a wake from this thread
// or another starts it again (OnWake first, on this thread), a wake that
// comes while the handler decides to rest is not lost, and waking a running
// timer neither holds its ticks back nor doubles them.

#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace {

using MoUiTest::ProcessEventsUntil;

TEST(RestingTimer, RestsWhenItsHandlerFindsNothingAndAWakeStartsIt) {
    TTimer timer(nullptr);
    timer.SetInterval(5);
    int work = 0, ticks = 0, wakes = 0;
    timer.OnWake = [&](TObject*) { ++wakes; };
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        if (work > 0)
            --work;
        else
            timer.Rest();
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return !timer.Enabled(); })) << "never rests";
    EXPECT_EQ(ticks, 1);
    MoUiTest::ProcessEvents(50);
    EXPECT_EQ(ticks, 1) << "ticks while resting";

    work = 2;
    timer.Wake();
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(wakes, 1) << "a wake on this thread runs at once";
    ASSERT_TRUE(ProcessEventsUntil([&] { return !timer.Enabled(); }));
    EXPECT_EQ(ticks, 4) << "two ticks of work and one that finds none";

    work = 1;
    std::thread([&] { timer.Wake(); }).join();
    EXPECT_EQ(wakes, 1) << "OnWake ran on another thread";
    ASSERT_TRUE(ProcessEventsUntil([&] { return ticks == 6 && !timer.Enabled(); })) << "a wake from another thread";
    EXPECT_EQ(wakes, 2);

    // A timer gone before its wake reached this thread takes no call.
    auto gone = std::make_unique<TTimer>(nullptr);
    gone->SetEnabled(false);
    gone->OnWake = [&](TObject*) { ++wakes; };
    std::thread([&] { gone->Wake(); }).join();
    gone.reset();
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(wakes, 2);
}

TEST(RestingTimer, AWakeWhileItsHandlerDecidesToRestIsNotLost) {
    TTimer timer(nullptr);
    timer.SetInterval(5);
    std::atomic<int> queued{0};
    int served = 0, wakes = 0;
    bool raced = false;
    timer.OnWake = [&](TObject*) { ++wakes; };
    timer.OnTimer = [&](TObject*) {
        if (const int taken = queued.exchange(0)) {
            served += taken;
            return;
        }
        // A post lands after the handler found nothing, before it rests.
        if (!std::exchange(raced, true))
            std::thread([&] {
                ++queued;
                timer.Wake();
            }).join();
        timer.Rest();
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return served == 1 && !timer.Enabled(); })) << "the post was never served";
    EXPECT_EQ(wakes, 1) << "served as the wake of a resting timer";
}

TEST(RestingTimer, WakingARunningTimerKeepsItsPeriod) {
    constexpr int interval = 40;
    TTimer timer(nullptr);
    timer.SetInterval(interval);
    int ticks = 0, wakes = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.OnWake = [&](TObject*) { ++wakes; };
    std::atomic<bool> done{false};
    std::thread waker([&] {
        while (!done) {
            timer.Wake();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const bool ticked = ProcessEventsUntil([&] {
        timer.Wake();
        return ticks >= 5;
    });
    const auto passed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    done = true;
    waker.join();
    EXPECT_TRUE(ticked) << "wakes every millisecond hold its ticks back";
    // A coarse timer may come a twentieth early, never more often.
    EXPECT_LE(ticks, passed / (interval * 0.9) + 1) << "wakes doubled the ticks of " << passed << " ms";
    EXPECT_EQ(wakes, 0) << "a running timer was woken again";
}

}  // namespace
