// The converter target saves only motions whose work stays small.
#include "fuzz/converter/ConverterFuzzGuard.h"

#include <gtest/gtest.h>

namespace {

// Checks moFuzzSavesMotion on both sides of its limit: 1024 frames of two parts make 2048 and
// pass, 1025 make 2050 and fail, while a million frames without parts fail although their product
// is zero.
TEST(ConverterFuzzGuard, OnlySmallMotionsAreSaved)
{
    const struct {
        const char* what;
        std::int64_t frames, parts;
        bool saved;
    } cases[] = {
        {"25,000 frames of two parts", 25000, 2, false},
        {"a million frames without parts", 1000000, 0, false},
        {"2048 frames of one part", 2048, 1, true},
        {"1024 frames of two parts", 1024, 2, true},
        {"1025 frames of two parts", 1025, 2, false},
        {"five frames of four parts", 5, 4, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moFuzzSavesMotion(c.frames, c.parts), c.saved) << c.what;
}

} // namespace
