/*
 * Averages the intervals between updates over a sliding window and derives a frame rate, a calmer
 * copy of it for display and a record of the slowest average. Reset has to come before the first
 * Update, because that interval is measured from lastTick. The overloads without an argument take
 * no lock: they call the ones that do, and mutex_ must not be locked twice by one thread.
 */
#include "app/gl/MoFrameTimeMeter.h"

#include "platform/rtl/Thread.h"

#include <cmath>
#include <numeric>

MoFrameTimeMeter::~MoFrameTimeMeter() { samples.clear(); }

void MoFrameTimeMeter::Reset() { Reset(TThread::GetTickCount()); }
void MoFrameTimeMeter::Update() { Update(TThread::GetTickCount()); }

void MoFrameTimeMeter::Reset(std::uint32_t now) {
    std::lock_guard lock(mutex_);
    lastTick = now;
    samples.clear();
    sum = 0;
    rate = rateAtPeak = displayedRate = 0;
    average = 0;
    peakAverage = 0;
    displayCounter = 0;
}

void MoFrameTimeMeter::Update(std::uint32_t now) {
    std::lock_guard lock(mutex_);
    // From 0xFFFFFFF0 to 0x10 the unsigned difference is 32 ms.
    const double interval = static_cast<double>(now - lastTick);   // wraps like the counter
    samples.push_back(interval);
    if (samples.size() > kMaxSamples)
        samples.pop_front();
    sum = std::accumulate(samples.begin(), samples.end(), 0.0);
    average = sum / static_cast<double>(samples.size());
    // Updates within one tick can average 0; the former rate then stands. An average of 20 ms
    // gives 50.
    if (average != 0)
        rate = static_cast<float>(1000.0 / average);
    ++displayCounter;
    // A change of 1 or more shows at once; a smaller drift waits until the hundredth update since
    // the figure was last set.
    if (std::fabs(displayedRate - rate) >= 1.0f || displayCounter >= 100) {
        displayedRate = rate;
        displayCounter = 0;
    }
    // The longest average since Reset, so rateAtPeak is the lowest rate, not the highest.
    if (peakAverage < average) {
        peakAverage = static_cast<float>(average);
        rateAtPeak = rate;
    }
    lastTick = now;
}

float MoFrameTimeMeter::getDisplayedRate() const { std::lock_guard lock(mutex_); return displayedRate; }
float MoFrameTimeMeter::getRateAtPeak() const { std::lock_guard lock(mutex_); return rateAtPeak; }
double MoFrameTimeMeter::getAverage() const { std::lock_guard lock(mutex_); return average; }
float MoFrameTimeMeter::getPeakAverage() const { std::lock_guard lock(mutex_); return peakAverage; }
float MoFrameTimeMeter::getRate() const { std::lock_guard lock(mutex_); return rate; }
std::size_t MoFrameTimeMeter::getSampleCount() const { std::lock_guard lock(mutex_); return samples.size(); }

MoFrameTimeMeter& getFrameTimeMeter() {
    static MoFrameTimeMeter meter;
    return meter;
}
