#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoScopedValue.h"

#include <gtest/gtest.h>

TEST(MoStringToInt, DecimalWithLeadingZerosSkipped) {
    struct Case { const char16_t* text; int value; };
    const Case cases[] = {
        {u"", 0}, {u"0", 0}, {u"000", 0}, {u"007", 7}, {u"08", 8}, {u"010", 10}, {u"12abc", 12},
        {u"abc", 0}, {u"-5", -5}, {u"+5", 5}, {u" 42", 42}, {u" 010", 10}, {u"0x1F", 0},
        {u"99999999999", 2147483647}, {u"-99999999999", -2147483647 - 1},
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
