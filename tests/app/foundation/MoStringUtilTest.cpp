/*
 * Tests the string helpers at their edges: buffers that are too small, characters that don't fit,
 * terminators and odd separators. The buffer functions write into memory of the caller, while
 * MoMakeAscString and newUtf8Buffer return arrays that the caller must delete. The remaining tests
 * cover encoding, name checks, the line parser and the tick counter.
 */
#include "app/foundation/MoStringUtil.h"
#include "app/foundation/MoTick.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

TEST(MoStringUtil, AnsiBufferAlwaysEndsInZero) {
    char buf[8];
    // Filled with a visible letter so that the checks can tell bytes the function cleared from
    // bytes it left alone.
    std::memset(buf, 'x', sizeof buf);
    copyToAnsiBuffer(buf, 8, u"abc");
    EXPECT_EQ(std::string(buf, 8), std::string("abc\0\0\0\0\0", 8));
    // Exactly size bytes of text: cut to make room for the zero.
    copyToAnsiBuffer(buf, 8, u"abcdefgh");
    EXPECT_EQ(std::string(buf, 8), std::string("abcdefg\0", 8));
    // A cut never splits a character: "aé" + three-byte "歩" in 5 bytes.
    std::memset(buf, 'x', sizeof buf);
    copyToAnsiBuffer(buf, 5, u"a\u00E9\u6B69");
    EXPECT_EQ(std::string(buf, 5), std::string("a\xC3\xA9\0\0", 5));
    copyToAnsiBuffer(buf, 1, u"abc");
    EXPECT_EQ(buf[0], '\0');

    // The array has two bytes per character, so "abc" gets six and the unused ones are zero. The
    // two three-byte characters below need six bytes but get four, which leaves room for one of
    // them and the zero.
    std::unique_ptr<char[]> ascii(MoMakeAscString(u"abc"));
    EXPECT_EQ(std::string(ascii.get(), 6), std::string("abc\0\0\0", 6));
    std::unique_ptr<char[]> wide(MoMakeAscString(u"\u6B69\u6B69"));   // 6 bytes of UTF-8 in 4
    EXPECT_STREQ(wide.get(), "\xE6\xAD\xA9");
    std::unique_ptr<char[]> none(MoMakeAscString(u""));
    EXPECT_EQ(none[0], '\0');
}

TEST(MoStringUtil, Utf8Buffers) {
    char buf[8];
    // The count includes the closing zero: 3 bytes, 1 byte and the zero make 5.
    EXPECT_EQ(copyToUtf8Buffer(buf, 8, u"\u6B69a"), 5u);
    EXPECT_STREQ(buf, "\xE6\xAD\xA9" "a");
    EXPECT_EQ(copyToUtf8Buffer(buf, 3, u"\u6B69"), 1u);   // no room for the character
    EXPECT_STREQ(buf, "");
    // With size 0 there is no room even for the zero, so nothing is written.
    EXPECT_EQ(copyToUtf8Buffer(buf, 0, u"a"), 0u);
    std::unique_ptr<char[]> empty(newUtf8Buffer(u""));
    EXPECT_EQ(empty[0], '\0');
    std::unique_ptr<char[]> emoji(newUtf8Buffer(u"\U0001F600!"));
    EXPECT_STREQ(emoji.get(), "\xF0\x9F\x98\x80!");
}

TEST(MoStringUtil, PercentEncoding) {
    const std::string plain = "azAZ09._-~";
    EXPECT_EQ(percentEnc(plain), plain);
    EXPECT_EQ(percentEnc(" /\xC3\xA9\x0A\x09"), "%20%2F%C3%A9%0A%09");
    // Encoding ends at the first zero byte, even though the std::string goes on.
    EXPECT_EQ(percentEnc(std::string("a\0b", 3)), "a");
}

TEST(MoStringUtil, ObjectNames) {
    // A device name is refused in any letter case, also with an extension or between dots, but not
    // as the start of a longer word such as CONSOLE. A leading blank is refused, a trailing one is
    // accepted.
    for (const char16_t* bad : {u"", u"NUL", u"prn.png", u"a.aux.b", u"con", u" lead", u"it's", u"a/b", u"a:b", u"x\u00A5"})
        EXPECT_FALSE(ObjectNameChack(bad)) << UnicodeString(bad);
    for (const char16_t* good : {u"CONSOLE", u"COM10", u"part_01", u"\u6B69\u304F", u"trail "})
        EXPECT_TRUE(ObjectNameChack(good)) << UnicodeString(good);
}

TEST(MoStringUtil, MinusSignsAndNameLists) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"-", u"-"}, {u"12", u"12"}, {u"1--2--", u"12"}, {u"--5", u"-5"}, {u"-1-2", u"-12"}, {u"3-", u"3"},
    };
    // A minus counts only at the front, where a run shrinks to one; later ones are dropped.
    for (auto [in, want] : cases) EXPECT_EQ(MoRemoveWasteMinusChar(in), UnicodeString(want)) << UnicodeString(in);
    const UnicodeString copy(u"Copy");
    // The list carries no count, so the closing empty string is required to end it.
    EXPECT_TRUE(__cotainsStringsIn(&copy, "Cut", "Copy", ""));
    EXPECT_FALSE(__cotainsStringsIn(&copy, "Cut", ""));
    EXPECT_FALSE(__cotainsStringsIn(&copy, ""));
    EXPECT_FALSE(__cotainsStringsIn(&copy, "Cut", "", "Copy", ""));   // the list ends at the empty string
    EXPECT_FALSE(__cotainsStringsIn(&copy, "copy", ""));
}

TEST(MoParamParser, Lines) {
    MoParamParser p;
    p.add(u"name: Outline\r\nenable :1\r\n");
    EXPECT_EQ(p.get(u"name"), UnicodeString(u"Outline"));
    EXPECT_EQ(p.get(u"enable"), UnicodeString(u"1"));
    // A second colon makes the line unusable, so "path" stays unset, as do lines without a colon
    // or without a key. Entries from the first add remain unless named again.
    p.add(u"path: C:/a\nlonely\n : empty key\nempty value:  \n\n\n\nname:Glow");
    EXPECT_TRUE(p.get(u"path").IsEmpty());
    EXPECT_TRUE(p.get(u"lonely").IsEmpty());
    EXPECT_TRUE(p.get(u"empty value").IsEmpty());
    EXPECT_EQ(p.get(u"name"), UnicodeString(u"Glow"));   // the later value wins
    EXPECT_TRUE(p.get(u" name").IsEmpty());               // no trimming of the argument
    EXPECT_TRUE(p.get(u"never").IsEmpty());
}

TEST(MoTick, CountsMilliseconds) {
    const std::uint32_t before = MoGetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Unsigned subtraction gives the right distance even when the counter wraps between the two
    // readings.
    const std::uint32_t elapsed = MoGetTickCount() - before;
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 1000u);
}
