/*
 * Checks the easing curves, which take elapsed time, duration, end value and start value in that
 * order, at both ends, at half time and past the duration.
 */
#include "app/effects/MoEasing.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MoEasingTest, EveryCurveRunsFromStartToEndAndMeetsAtHalfTime) {
    for (int i = 0; i < 25; ++i) {
        const Easing::Function f = Easing::easingtable[i];
        for (const auto& [start, end] : {std::pair{2.0, 10.0}, std::pair{1.0, 0.0}}) {
            EXPECT_NEAR(f(0, 4, end, start), start, 1e-6) << i;
            EXPECT_NEAR(f(4, 4, end, start), end, 1e-6) << i;
        }
    }
    // The in-out families pass the middle value at half time.
    for (int i : {2, 5, 8, 11, 14, 17, 20, 23}) EXPECT_NEAR(Easing::easingtable[i](2, 4, 10, 2), 6, 1e-6) << i;
    EXPECT_EQ(Easing::easingtable[1], &Easing::OutQuad);
    EXPECT_EQ(Easing::easingtable[21], &Easing::OutBounce);
    EXPECT_EQ(Easing::easingtable[24], &Easing::Linear);
}

TEST(MoEasingTest, ExponentialEndsAreExactAndCurvesExtendBeyondTheDuration) {
    EXPECT_EQ(Easing::InExp(0, 3, 7.3, 1.1), 1.1);
    // The comparison is exact, so the expected value repeats the sum of start and difference,
    // which may round differently from a plain 7.3.
    EXPECT_EQ(Easing::OutExp(3, 3, 7.3, 1.1), 1.1 + (7.3 - 1.1));
    EXPECT_EQ(Easing::InOutExp(3, 3, 7.3, 1.1), 7.3);
    EXPECT_LT(Easing::InOutExp(2.999, 3, 7.3, 1.1), 7.3);
    // Time is not clamped: 8 of 4 is twice the way, giving 2 + 2 x 8 = 18 here and 2 squared = 4
    // for InQuad.
    EXPECT_DOUBLE_EQ(Easing::Linear(8, 4, 10, 2), 18);
    EXPECT_DOUBLE_EQ(Easing::InQuad(8, 4, 1, 0), 4);
    // OutBounce keeps its last parabola: u = 1.5, w = 1.5 - 2.625/2.75.
    const double w = 1.5 - 2.625 / 2.75;
    EXPECT_DOUBLE_EQ(Easing::OutBounce(6, 4, 1, 0), 7.5625 * w * w + 0.984375);
    EXPECT_DOUBLE_EQ(Easing::OutBounce(1, 4, 1, 0), 7.5625 * 0.0625);
}
