/*
 * Checks the conversions between integers and text, and the guards that put a value back when
 * their scope ends. The conversions are tested with chosen edge cases and then against each other
 * over random integers, while the guards are left by a thrown exception.
 */
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoLogCapture.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/foundation/MoScopedValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <stdexcept>

TEST(MoStringToInt, DecimalWithLeadingZerosSkipped) {
    struct Case { const char16_t* text; int value; };
    // Leading zeros don't mean octal, so 010 is 10; 0x1F stops at the x and gives 0; numbers out
    // of range end at the nearest limit of int.
    const Case cases[] = {
        {u"", 0}, {u"0", 0}, {u"000", 0}, {u"007", 7}, {u"08", 8}, {u"010", 10}, {u"12abc", 12},
        {u"abc", 0}, {u"-5", -5}, {u"+5", 5}, {u" 42", 42}, {u" 010", 10}, {u"0x1F", 0},
        {u"99999999999", 2147483647}, {u"-99999999999", -2147483647 - 1},
        {u"\uFF11\uFF12", 0},   // full-width digits are no digits
    };
    for (const auto& c : cases) EXPECT_EQ(MoStringToInt(c.text), c.value) << UnicodeString(c.text);
}

TEST(MoScopedValue, RestoresOnEveryExit) {
    bool flag = true;
    try {
        MoScopedValue<bool> guard(&flag, false);
        EXPECT_FALSE(flag);
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(flag);
}

TEST(IntToMoString, DecimalTextThatReadsBack) {
    EXPECT_EQ(IntToMoString(INT_MIN), u"-2147483648");
    EXPECT_EQ(IntToMoString(INT_MAX), u"2147483647");
    EXPECT_EQ(IntToMoString(0), u"0");
    EXPECT_EQ(IntToMoString(-7), u"-7");
    // The fixed seed repeats the same two million values, so a failure can be reproduced.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    for (int i = 0; i < 2000000; ++i) {
        const int value = any(random);
        ASSERT_EQ(MoStringToInt(IntToMoString(value)), value);
    }
}

// The log capture's guard restores what it changed, also when an exception
// leaves the stretch.
TEST(MoCommandGuards, RestoreWhenAnExceptionPasses) {
    MoRecordingShellHost shell;
    try {
        MoLogCaptureSection capture(0xC, 0, false);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(capturedLogTotal(), 0);
}
