/*
 * Checks the conversions between UTF-8 and UTF-16 at three levels: whole strings through
 * UnicodeConv, single characters through small arrays, and convenience functions that return the
 * result. The levels treat bad input differently. UnicodeConv reports failure and leaves what it
 * had converted up to then, while the U16StringFromU8String and U8StringFromU16String forms return
 * an empty string instead. The tables pin down which malformed input is refused and which is let
 * through.
 */
#include "app/foundation/MoUnicode.h"

#include <gtest/gtest.h>

namespace {

// The bytes are a std::string and not a char pointer, so that a case can hold a zero byte.
struct U8Case {
    const char* name;
    std::string bytes;
    bool ok;
    std::u16string units;   // what ConvU8ToU16 appended, also on failure
};

}  // namespace

TEST(MoUnicode, Utf8ToUtf16) {
    // Over-long forms are refused: E0 9F BF would decode to U+07FF, which fits in two bytes. F4 90
    // 80 80 would be 0x110000, one above the highest code point. Surrogates written as three bytes
    // do pass. After a bad later byte the conversion stops and does not pick up again, so E2 41 42
    // yields no "AB".
    const U8Case cases[] = {
        {"ascii", "ab", true, u"ab"},
        {"two bytes", "\xC3\xA9", true, u"\u00E9"},
        {"C0 80 over-long", "\xC0\x80", false, u""},
        {"C1 BF over-long", "\xC1\xBF", false, u""},
        {"later byte as lead", "\x80", false, u""},
        {"BF as lead", "\xBF", false, u""},
        {"F8 lead", "\xF8\x80\x80\x80", false, u""},
        {"FF lead", "\xFF", false, u""},
        {"E0 80 80 over-long", "\xE0\x80\x80", false, u""},
        {"F0 80 80 80 over-long", "\xF0\x80\x80\x80", false, u""},
        {"E0 A0 80", "\xE0\xA0\x80", true, u"\u0800"},
        {"F0 90 80 80", "\xF0\x90\x80\x80", true, u"\U00010000"},
        {"ED A0 80 surrogate kept", "\xED\xA0\x80", true, std::u16string(1, char16_t(0xD800))},
        {"F4 8F BF BF", "\xF4\x8F\xBF\xBF", true, u"\U0010FFFF"},
        {"F4 90 80 80 too high", "\xF4\x90\x80\x80", false, u""},
        {"F5 80 80 80 too high", "\xF5\x80\x80\x80", false, u""},
        {"E2 82 cut short", "x\xE2\x82", false, u"x"},
        {"E2 41 42 no resync", "\xE2\x41\x42", false, u""},
        {"zero byte kept", std::string("a\0b", 3), true, std::u16string(u"a\0b", 3)},
        {"byte-order mark", "\xEF\xBB\xBFz", true, u"\uFEFFz"},
        {"stops at bad", "ab\xFF" "cd", false, u"ab"},
        {"ascii around two bytes", "a\xC3\xA9" "b", true, u"a\u00E9b"},
        {"ascii after four bytes", "\xF0\x9F\x98\x80" "xy", true, u"\U0001F600xy"},
        {"C3 41 bad later byte", "a\xC3\x41", false, u"a"},
        {"E0 9F BF over-long", "\xE0\x9F\xBF", false, u""},
        {"EF BF BF", "\xEF\xBF\xBF", true, u"\uFFFF"},
        {"E4 BA 41 bad third byte", "\xE4\xBA\x41", false, u""},
        {"F0 8F BF BF over-long", "\xF0\x8F\xBF\xBF", false, u""},
        {"F0 9F 98 cut short", "\xE6\xAD\xA9\xF0\x9F\x98", false, u"\u6B69"},
        {"F0 9F 41 80 bad third byte", "\xF0\x9F\x41\x80", false, u""},
        {"mixed run", "\xE6\xAD\xA9" "a\xC3\xA9\xF0\x9F\x98\x80\xE6\xAD\xA9" "bc", true,
         u"\u6B69a\u00E9\U0001F600\u6B69bc"},
    };
    for (const auto& c : cases) {
        // Starts non-empty to show that the converter adds to the string it is given.
        std::u16string out = u">";
        EXPECT_EQ(UnicodeConv::ConvU8ToU16(c.bytes, out), c.ok) << c.name;
        EXPECT_EQ(out, u">" + c.units) << c.name;   // appends, never clears
        // The returning form gives up the converted start on failure: for "ab", FF, "cd" the
        // converter leaves "ab" and this one gives nothing.
        EXPECT_EQ(U16StringFromU8String(c.bytes), c.ok ? c.units : std::u16string()) << c.name;
    }
}

TEST(MoUnicode, Utf16ToUtf8) {
    struct Case {
        const char* name;
        std::u16string units;
        bool ok;
        std::string bytes;
    };
    // A lone low surrogate is encoded as three bytes, but a high one must be followed by a low
    // one, or by a zero unit. A zero unit by itself adds no byte and does not end the conversion,
    // so "a", zero, "b" becomes "ab".
    const Case cases[] = {
        {"pair", u"\U0001F600", true, "\xF0\x9F\x98\x80"},
        {"lone low", std::u16string(1, char16_t(0xDC00)), true, "\xED\xB0\x80"},
        {"high then letter", std::u16string{char16_t(0xD800), u'A'}, false, ""},
        {"high at end", std::u16string{u'a', char16_t(0xD800)}, false, "a"},
        {"high then zero", std::u16string{char16_t(0xD800), u'\0'}, true, "\xED\xA0\x80"},
        {"zero gives no byte", std::u16string(u"a\0b", 3), true, "ab"},
        {"BOM", u"\uFEFF", true, "\xEF\xBB\xBF"},
        {"mixed run", u"a\u00E9\u6B69\U0001F600\uFFFF\u07FFz", true,
         "a\xC3\xA9\xE6\xAD\xA9\xF0\x9F\x98\x80\xEF\xBF\xBF\xDF\xBFz"},
        {"stops at a bad pair, keeps what came before", std::u16string{u'a', u'\u00E9', char16_t(0xDBFF), u'b'}, false,
         "a\xC3\xA9"},
        {"highest pair", u"\U0010FFFF", true, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(UnicodeConv::ConvU16ToU8(c.units, out), c.ok) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
        EXPECT_EQ(U8StringFromU16String(c.units), c.ok ? c.bytes : std::string()) << c.name;
        // Both names must agree on failing input too, so either can replace the other.
        EXPECT_EQ(NarrowStringFromU16String(c.units), U8StringFromU16String(c.units)) << c.name;
    }
}

TEST(MoUnicode, PerCharacterLayer) {
    U8Char bytes;
    bytes[0] = 'q';
    char32_t cp = 0;
    // The out value is written only on success.
    bytes[0] = '\xFF';
    // FF can't start a character, so the call fails and cp keeps the 0 it was given.
    EXPECT_FALSE(UnicodeConv::ConvChU8ToU32(bytes, cp));
    EXPECT_EQ(cp, 0u);
    // Encoders refuse values above U+10FFFF and leave the array as it was.
    bytes[0] = 'k';
    EXPECT_FALSE(UnicodeConv::ConvChU32ToU8(0x110000, bytes));
    EXPECT_EQ(bytes[0], 'k');
    // A short sequence is followed by zero bytes.
    ASSERT_TRUE(UnicodeConv::ConvChU32ToU8(0xE9, bytes));
    // 0xE9 splits into the bits 00011 and 101001, giving C3 and A9. The remaining two elements are
    // cleared, so bytes of an earlier, longer character can't linger.
    EXPECT_EQ(std::string(&bytes[0], 4), std::string("\xC3\xA9\0\0", 4));
    U16Char units;
    ASSERT_TRUE(UnicodeConv::ConvChU32ToU16(0x10FFFF, units));
    // 0x10FFFF less 0x10000 is 0xFFFFF. Its upper and lower ten bits are both 0x3FF, which added
    // to 0xD800 and 0xDC00 give DBFF and DFFF.
    EXPECT_EQ(units[0], 0xDBFF);
    EXPECT_EQ(units[1], 0xDFFF);
    // An index past the end lands on the spare element.
    units[7] = u'x';
    EXPECT_EQ(units[0], 0xDBFF);
    EXPECT_EQ(units[99], u'x');
    const int counts[][2] = {{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xC1, 0}, {0xC2, 2}, {0xDF, 2},
                             {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0}};
    // The count comes from the lead byte alone, with 0 for bytes that can't start a character. F7
    // still counts as 4, although whole strings with the lead F5 are refused above, so a count of
    // 4 does not mean the sequence is valid. The cast can make the char negative, which must not
    // change the result.
    for (auto [byte, n] : counts) EXPECT_EQ(UnicodeConv::GetU8ByteCount(static_cast<char>(byte)), n) << byte;
}

TEST(MoUnicode, WholeStringForms) {
    EXPECT_EQ(MoStringFromStdString(std::string("a\0b", 3)), UnicodeString(u"a"));
    // Unlike U16StringFromU8String on the next line, this form keeps the text before the bad byte.
    EXPECT_EQ(MoStringFromStdString("ab\xFF" "cd"), UnicodeString(u"ab"));
    EXPECT_EQ(U16StringFromU8String("ab\xFF" "cd"), u"");
    EXPECT_EQ(MoNarrowStringFromString(UnicodeString(u"\u6B69")), "\xE6\xAD\xA9");
    EXPECT_EQ(toUtf8String(UnicodeString(u"\U0001F600x")), "\xF0\x9F\x98\x80x");
    // The result ends at the zero, whereas U8StringFromU16String skips a zero and carries on.
    EXPECT_EQ(toUtf8String(UnicodeString(std::u16string(u"ab\0c", 4))), "ab");
    EXPECT_EQ(toUtf8String(UnicodeString()), "");
}

// Replacement works per UTF-16 unit, so an emoji, which is a surrogate pair, gives two
// underscores. A leading digit is kept and gets an underscore in front, as in "0 test" to
// "_0_test". Different inputs can therefore end up as the same identifier.
TEST(MoUnicode, IdentifierFromString) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"0 test", u"_0_test"}, {u"a-b", u"a_b"}, {u"\u6B69\u304F\u4EBA", u"___"},
        {u"", u""}, {u"Walk_01", u"Walk_01"}, {u"\U0001F600", u"__"},
    };
    for (auto [in, want] : cases) EXPECT_EQ(MoIdentifierFromString(in), UnicodeString(want)) << UnicodeString(in);
}
