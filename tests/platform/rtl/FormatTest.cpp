/*
 * Compares formatted texts with the expected ones for the printf-like conversions, and checks that
 * a format which does not match its arguments raises EConvertError.
 */
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(Format, Conversions) {
    UnicodeString name(u"walk");
    std::string utf8 = "\xE6\xAD\xA9";
    struct Case { UnicodeString got; const char16_t* want; };
    // "%u" shows -1 as its 32 bits, 4294967295. "%*d" takes two arguments, first the width 4 and
    // then the value 7. UTF-8 bytes given to "%s" come out as the character they encode.
    const Case cases[] = {
        {Format(u"%d/%02d/%02d", {2016, 5, 1}), u"2016/05/01"},
        {Format(u"[PID:%6d]", {412}), u"[PID:   412]"},
        {Format(u"%-5s|", {name}), u"walk |"},
        {Format(u"%5s|", {u"ab"}), u"   ab|"},
        {Format(u"%.2s", {name}), u"wa"},
        {Format(u"%s %s", {utf8, "x"}), u"\u6B69 x"},
        {Format(u"%u %x %X", {-1, 255, 255}), u"4294967295 ff FF"},
        {Format(u"%i%%", {50}), u"50%"},
        {Format(u"%.15g", {0.1}), u"0.1"},
        {Format(u"%.2f %g", {1.005f, 2.5}), u"1.00 2.5"},
        {Format(u"%*d", {4, 7}), u"   7"},
        {Format(u"%lld", {static_cast<long long>(1) << 40}), u"1099511627776"},
        {Format(u"no args", {}), u"no args"},
        {Format(u"%c", {u'Z'}), u"Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, UnicodeString(c.want)) << c.got.ToUtf8();
}

TEST(Format, MismatchRaises) {
    UnicodeString text(u"abc");
    EXPECT_THROW(Format(u"%d", {text}), EConvertError);
    EXPECT_THROW(Format(u"%s", {12}), EConvertError);
    // An integer is not converted for a floating-point conversion: the argument's type has to
    // match.
    EXPECT_THROW(Format(u"%f", {12}), EConvertError);
    EXPECT_THROW(Format(u"%d %d", {1}), EConvertError);
    // With -1 as the last index there are no arguments, so the null pointer goes with an empty
    // list and "%d" finds nothing to show.
    EXPECT_THROW(Format(u"%d", nullptr, -1), EConvertError);
    EXPECT_THROW(Format(u"50%", {}), EConvertError);
    EXPECT_THROW(Format(u"%q", {1}), EConvertError);
}
