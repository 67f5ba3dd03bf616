#pragma once
// Tick-to-tick times of the playing preview turned into a frame rate steady
// enough to read. The player resets and feeds it (play and stop on the
// user-interface thread, ticks on the render thread); the canvas's overlay
// reads it. Its own lock serialises all of them.

#include <cstdint>
#include <deque>
#include <mutex>

class MoFrameTimeMeter {
public:
    virtual ~MoFrameTimeMeter();

    void Reset();
    void Update();
    // The same with the tick count given (milliseconds).
    void Reset(std::uint32_t now);
    void Update(std::uint32_t now);

    float getDisplayedRate() const;
    float getRateAtPeak() const;
    double getAverage() const;
    float getPeakAverage() const;
    float getRate() const;
    std::size_t getSampleCount() const;

    static constexpr std::size_t kMaxSamples = 30;

private:
    mutable std::mutex mutex_;
    std::deque<double> samples;
    double sum = 0;
    std::uint32_t lastTick = 0;
    std::uint32_t displayCounter = 0;
    float rate = 0;
    float rateAtPeak = 0;
    float displayedRate = 0;
    double average = 0;
    float peakAverage = 0;
};

MoFrameTimeMeter& getFrameTimeMeter();
