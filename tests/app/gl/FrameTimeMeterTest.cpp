// The frame-time meter: its window of 30 samples, the steadied rate shown,
// the peak, and its use from two threads at once.

#include "app/gl/MoFrameTimeMeter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(FrameTimeMeterTest, KeepsTheLastThirtyIntervals) {
    MoFrameTimeMeter meter;
    meter.Reset(1000);
    std::uint32_t t = 1000;
    t += 100;
    meter.Update(t);   // one slow interval, then thirty steady ones
    for (int i = 0; i < 30; ++i)
        meter.Update(t += 16);
    EXPECT_EQ(meter.getSampleCount(), 30u);
    EXPECT_DOUBLE_EQ(meter.getAverage(), 16.0);
    EXPECT_FLOAT_EQ(meter.getRate(), 62.5f);
    // The slow interval set the peak; faster frames do not lower it.
    EXPECT_FLOAT_EQ(meter.getPeakAverage(), 100.0f);
    EXPECT_FLOAT_EQ(meter.getRateAtPeak(), 10.0f);
}

TEST(FrameTimeMeterTest, ZeroIntervalKeepsThePreviousRate) {
    MoFrameTimeMeter meter;
    meter.Reset(500);
    meter.Update(500);
    EXPECT_DOUBLE_EQ(meter.getAverage(), 0.0);
    EXPECT_FLOAT_EQ(meter.getRate(), 0.0f);
}

TEST(FrameTimeMeterTest, DisplayedRateMovesByWholeFramesOrEveryHundredUpdates) {
    MoFrameTimeMeter meter;
    meter.Reset(0);
    std::uint32_t t = 0;
    meter.Update(t += 16);
    EXPECT_FLOAT_EQ(meter.getDisplayedRate(), 62.5f);   // moved by more than 1 at once
    for (int i = 0; i < 30; ++i)
        meter.Update(t += 16);
    // Jitter (every tenth frame 17 ms) moves the rate by less than one frame
    // per second: the shown rate stays until the hundredth update since it
    // was last refreshed.
    for (int i = 0; i < 69; ++i)
        meter.Update(t += (i % 10 == 0 ? 17 : 16));
    EXPECT_FLOAT_EQ(meter.getDisplayedRate(), 62.5f);
    EXPECT_NE(meter.getRate(), 62.5f);
    meter.Update(t += 16);
    EXPECT_FLOAT_EQ(meter.getDisplayedRate(), meter.getRate());
}

TEST(FrameTimeMeterTest, WrappingTickStillGivesTheSmallInterval) {
    MoFrameTimeMeter meter;
    meter.Reset(0xFFFFFFF0u);
    meter.Update(0x00000010u);
    EXPECT_DOUBLE_EQ(meter.getAverage(), 32.0);
}

TEST(FrameTimeMeterTest, ResetAndUpdateFromTwoThreads) {
    MoFrameTimeMeter& meter = getFrameTimeMeter();
    std::thread player([&] {
        for (int i = 0; i < 2000; ++i)
            meter.Update();
    });
    for (int i = 0; i < 200; ++i)
        meter.Reset();
    player.join();
    EXPECT_LE(meter.getSampleCount(), MoFrameTimeMeter::kMaxSamples);
}

}  // namespace
