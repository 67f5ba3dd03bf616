/*
 * Pins down the string class and its helpers: UTF-8 in and out, editing by 1-based position,
 * number parsing and formatting, and replace and split. The string holds UTF-16, so lengths and
 * positions count code units. The tests share nothing, and most of their cases sit at the edges,
 * where input is clipped, repaired or refused.
 */
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(UnicodeString, Utf8RoundTripAndRepair) {
    UnicodeString s("a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");   // a é あ 😀
    EXPECT_EQ(s.Length(), 5);   // the emoji is a surrogate pair
    EXPECT_EQ(s.ToUtf8(), "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
    // Broken sequences become U+FFFD, one per bad byte, and never run past the end.
    EXPECT_EQ(UnicodeString("\xE2\x41").str(), std::u16string(u"\uFFFD" u"A"));
    // C0 AF is an overlong form of the slash, so it must not decode to one; both bytes are bad and
    // give two replacements.
    EXPECT_EQ(UnicodeString("\xC0\xAF").str(), std::u16string(u"\uFFFD\uFFFD"));
    EXPECT_EQ(UnicodeString("\xF0\x9F").str(), std::u16string(u"\uFFFD\uFFFD"));
    EXPECT_EQ(UnicodeString("plain ascii\xE2").str(), std::u16string(u"plain ascii\uFFFD"));
    // A lone surrogate is written as U+FFFD.
    EXPECT_EQ(UnicodeString(std::u16string(1, char16_t(0xD800))).ToUtf8(), "\xEF\xBF\xBD");
}

TEST(UnicodeString, OneBasedEditing) {
    UnicodeString s(u"abcdef");
    EXPECT_EQ(s.SubString(2, 3), UnicodeString(u"bcd"));
    // Position 0 lies before the text but still uses up the count: 0, 1, 2 leaves characters 1 and
    // 2.
    EXPECT_EQ(s.SubString(0, 3), UnicodeString(u"ab"));
    EXPECT_EQ(s.SubString(5, 99), UnicodeString(u"ef"));
    EXPECT_EQ(s.SubString(7, 1), UnicodeString());
    EXPECT_EQ(s.Pos(u"cd"), 3);
    EXPECT_EQ(s.Pos(u"x"), 0);
    EXPECT_EQ(UnicodeString(u"a/b.c").LastDelimiter(u"/."), 4);
    UnicodeString t(u"abc");
    // Insert puts the text before position 2, giving aXYbc, and Delete then takes the first
    // character.
    t.Insert(u"XY", 2).Delete(1, 1);
    EXPECT_EQ(t, UnicodeString(u"XYbc"));
    EXPECT_EQ(UnicodeString(u" \t x y \r\n").Trim(), UnicodeString(u"x y"));
    EXPECT_THROW(s.At(0), EArgumentOutOfRangeException);
    EXPECT_EQ(s.At(1), u'a');
}

TEST(UnicodeString, NumberConversions) {
    // When ok is false, value is not compared.
    struct Case { const char16_t* text; bool ok; int value; };
    const Case cases[] = {
        {u"42", true, 42}, {u" -7", true, -7}, {u"+3", true, 3}, {u"$FF", true, 255},
        {u"0x10", true, 16}, {u"2147483647", true, 2147483647}, {u"2147483648", false, 0},
        {u"-2147483648", true, -2147483647 - 1}, {u"12a", false, 0}, {u"", false, 0},
        {u"1.5", false, 0}, {u"99999999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << UnicodeString(c.text).ToUtf8();
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    EXPECT_THROW(UnicodeString(u"abc").ToInt(), EConvertError);
    EXPECT_EQ(StrToFloat(u" 12.5 "), 12.5);
    EXPECT_EQ(StrToFloat(u"-1e3"), -1000.0);
    EXPECT_THROW(StrToFloat(u"nan"), EConvertError);
    EXPECT_THROW(StrToFloat(u"1.2.3x"), EConvertError);
    EXPECT_EQ(FloatToStr(0.1), UnicodeString(u"0.1"));
    // Formatting keeps 15 significant digits, which is also why 0.1 shows no binary tail.
    EXPECT_EQ(FloatToStr(1.0 / 3.0), UnicodeString(u"0.333333333333333"));
}

TEST(UnicodeString, ReplaceAndSplit) {
    EXPECT_EQ(StringReplace(u"aXbxc", u"x", u"-", TReplaceFlag::ReplaceAll | TReplaceFlag::IgnoreCase),
              UnicodeString(u"a-b-c"));
    // Replaced text is not searched again, or this would never end.
    EXPECT_EQ(StringReplace(u"aaa", u"a", u"aa", TReplaceFlag::ReplaceAll), UnicodeString(u"aaaaaa"));
    auto parts = SplitString(u"1  2", u" ");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1], UnicodeString());
    // Empty text gives no parts, not one empty part.
    EXPECT_TRUE(SplitString(u"", u" ").empty());
    EXPECT_TRUE(SameText(u"Hello", u"hELLO"));
}
