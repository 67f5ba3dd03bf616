#include "Converter/src/common/FileUtil.h"
#include "Converter/src/common/MathUtil.h"
#include "Converter/src/common/SaverUtil.h"
#include "Converter/src/common/TextEscape.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>

using namespace saverutil;

TEST(SaverUtil, NumberTexts)
{
    const std::pair<float, const char*> cases[] = {
        {3.0f, "3.0"},         {-2.0f, "-2.0"},       {0.0f, "0.0"},       {-0.0f, "0.0"},
        {0.5f, "0.500000"},    {1.25f, "1.250000"},   {0.1f, "0.100000"},  {-0.0000001f, "-0.000000"},
        {1e10f, "10000000000.0"}, {1234567.9f, "1234567.875000"}, {0.9999999f, "1.000000"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(toShortString(value), expected) << value;
    EXPECT_EQ(saverutil::toString(INT32_MIN), "-2147483648");
    EXPECT_EQ(saverutil::toString(-7), "-7");
}

TEST(SaverUtil, ParameterBufferDropsTrailingDefaults)
{
    ParameterBuffer worked;
    worked.addInt(12);
    worked.addFloat(0.5f);
    worked.addInt(0, 0);
    worked.addFloat(2, 1);
    worked.addFloat(1, 1);
    EXPECT_EQ(worked.toEllipsisString(), "12,0.500000,0,2.0");

    ParameterBuffer allDefaults;
    allDefaults.addInt(0, 0);
    allDefaults.addFloat(1, 1);
    EXPECT_EQ(allDefaults.toEllipsisString(), "");
    EXPECT_EQ(ParameterBuffer().toEllipsisString(), "");

    ParameterBuffer strings;
    strings.addString("0");
    strings.addFloat(0.9999999f, 1);
    EXPECT_EQ(strings.toEllipsisString(), "0,1.000000");
}

TEST(MathUtil, AnglesAndTruncation)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(mathutil::degreeToRadian(90.0f)), std::bit_cast<uint32_t>(1.5707964f));
    EXPECT_EQ(mathutil::radianToDegree(1.0f), 57.295776f);
    EXPECT_EQ(mathutil::radianToDegree(3.14159274f), 180.0f);
    EXPECT_EQ(mathutil::truncateToInt(-1.9f), -1);
    EXPECT_EQ(mathutil::truncateToInt(1e20f), INT32_MAX);
    EXPECT_EQ(mathutil::truncateToInt(std::nanf("")), 0);
}

TEST(FileUtil, ReplacesBackslashesByteByByte)
{
    EXPECT_EQ(FileUtil::replaceBackslash(""), "");
    EXPECT_EQ(FileUtil::replaceBackslash("a\\b/c\\d.png"), "a/b/c/d.png");
    EXPECT_EQ(FileUtil::replaceBackslash("\x83\x5c"), "\x83/");  // a Shift_JIS trail byte too
    EXPECT_EQ(FileUtil::replaceBackslash("\x83\x5c\\\x83\x5c", textenc::SJIS), "\x83\x5c/\x83\x5c");
    EXPECT_EQ(FileUtil::replaceBackslash("\x83\x5c", textenc::UTF8), "\x83/");
    EXPECT_EQ(FileUtil::fileNameOf("img/a.png"), "a.png");
    EXPECT_EQ(FileUtil::fileNameOf("b.png"), "b.png");
}

TEST(TextEscape, QuotedTextsPerLanguage)
{
    using textenc::SJIS;
    using textenc::UTF8N;
    struct Case {
        std::string text;
        std::string js, jsonDouble, lua, c;
    };
    const Case cases[] = {
        {"arm_01", "arm_01", "arm_01", "arm_01", "arm_01"},
        {"a'b\"c", "a\\'b\"c", "a'b\\\"c", "a\\'b\"c", "a'b\\\"c"},
        {"x\\y\nz\r\t", "x\\\\y\\nz\\r\\t", "x\\\\y\\nz\\r\\t", "x\\\\y\\nz\\r\\t", "x\\\\y\\nz\\r\\t"},
        {"\x01\x7f", "\\u0001\\u007f", "\\u0001\\u007f", "\\001\\127", "\\001\\177"},
        {"?\?=", "?\?=", "?\?=", "?\?=", "?\\?="},  // "??=" would be a trigraph
        {"\xe6\x97\xa5", "\xe6\x97\xa5", "\xe6\x97\xa5", "\xe6\x97\xa5", "\xe6\x97\xa5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textescape::escapeJs(c.text, '\'', UTF8N), c.js) << c.text;
        EXPECT_EQ(textescape::escapeJs(c.text, '"', UTF8N), c.jsonDouble) << c.text;
        EXPECT_EQ(textescape::escapeLua(c.text, '\'', UTF8N), c.lua) << c.text;
        EXPECT_EQ(textescape::escapeC(c.text, UTF8N), c.c) << c.text;
    }
    // Shift_JIS double-byte characters stay whole; those whose second byte
    // is 0x5C (ソ 83 5C, 表 95 5C) would read as a back-slash, so that byte
    // is escaped (Lua, C) or the character written as a \u escape (scripts).
    struct SjisCase {
        const char* what;
        std::string text;
        std::string js, lua, c;
    };
    const SjisCase sjis[] = {
        {"other characters", "\x93\xfa\x96\x7b", "\x93\xfa\x96\x7b", "\x93\xfa\x96\x7b", "\x93\xfa\x96\x7b"},
        {"katakana so", "\x83\x5c", "\\u30bd", "\x83\\092", "\x83\\134"},
        {"before a digit", "\x95\x5c" "1", "\\u8868" "1", "\x95\\092" "1", "\x95\\134" "1"},
        {"then a back-slash", "\x83\x5c\\", "\\u30bd\\\\", "\x83\\092\\\\", "\x83\\134\\\\"},
    };
    for (const SjisCase& c : sjis) {
        EXPECT_EQ(textescape::escapeJs(c.text, '\'', SJIS), c.js) << c.what;
        EXPECT_EQ(textescape::escapeLua(c.text, '\'', SJIS), c.lua) << c.what;
        EXPECT_EQ(textescape::escapeC(c.text, SJIS), c.c) << c.what;
    }
}

TEST(TextEscape, Identifiers)
{
    using textescape::Language;
    const std::tuple<const char*, Language, const char*> cases[] = {
        {"walk", Language::C, "walk"},         {"walk_01", Language::Lua, "walk_01"},
        {"my-walk", Language::C, "my_walk"},   {"1walk", Language::JavaScript, "_1walk"},
        {"", Language::C, "_"},                {"a b.c", Language::Lua, "a_b_c"},
        {"$x", Language::JavaScript, "$x"},    {"$x", Language::C, "_x"},
        {"for", Language::JavaScript, "for_"}, {"end", Language::Lua, "end_"},
        {"end", Language::JavaScript, "end"},  {"\xe6\x97\xa5", Language::C, "___"},
    };
    for (const auto& [name, language, expected] : cases)
        EXPECT_EQ(textescape::toIdentifier(name, language), expected) << name;
}
