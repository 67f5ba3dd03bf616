#pragma once
// Which motions the converter target saves: its four savers take up to a
// fifth of a millisecond per frame and part in a fuzz build on a busy
// machine, so a motion is saved only while its frames times its parts (one
// at least: a motion without parts still has its frames written) stay
// within this many, a second or so however slow the machine. Larger ones
// are read but not saved, so that the fuzzer spends its time on many small
// inputs.

#include <algorithm>
#include <cstdint>

constexpr std::int64_t kMoFuzzMotionWorkLimit = 1 << 11;

inline bool moFuzzSavesMotion(std::int64_t frames, std::int64_t parts)
{
    return frames * std::max<std::int64_t>(parts, 1) <= kMoFuzzMotionWorkLimit;
}
