/*
 * Checks how encoding names are recognised, how text is converted between Shift_JIS and UTF-8,
 * when a byte order mark is written and how the encoding is read from an XML declaration. Failures
 * are reported through plain values: an unknown name gives UNKNOWN, and a failed conversion or an
 * unreadable declaration gives an empty string.
 */
#include "Converter/src/common/TextEncoding.h"
#include "Converter/src/common/XmlUtil.h"
#include "tests/Converter/common/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace textenc;

TEST(TextEncoding, FindsNamesWithoutRegardToCase)
{
    // Case and the tested separators do not matter, but blanks are not trimmed, and related names
    // such as cp932 are not taken as aliases.
    const std::pair<const char*, Encoding> cases[] = {
        {"sjis", SJIS},   {"Shift_JIS", SJIS}, {"SHIFT-JIS", SJIS},  {"utf8", UTF8},     {"UTF-8", UTF8},
        {"Utf8", UTF8},   {"UTF-8N", UTF8N},   {"utf8n", UTF8N},     {" utf8", UNKNOWN}, {"utf8 ", UNKNOWN},
        {"cp932", UNKNOWN}, {"EUC-JP", UNKNOWN}, {"", UNKNOWN},      {"latin1", UNKNOWN},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(findEncoding(name), expected) << name;
}

TEST(TextEncoding, ConvertsBetweenShiftJisAndUtf8)
{
    const std::string sjis = "\x93\xfa\x96\x7b";  // 日本
    const std::string utf8 = "\xe6\x97\xa5\xe6\x9c\xac";
    // Both UTF-8 kinds convert to the same bytes; the mark is left to writeBom.
    EXPECT_EQ(convert(sjis, SJIS, UTF8), utf8);
    EXPECT_EQ(convert(sjis, SJIS, UTF8N), utf8);
    EXPECT_EQ(convert(utf8, UTF8, SJIS), sjis);
    // A half-width katakana byte grows to three bytes; all of them fit.
    EXPECT_EQ(convert("\xb1\xb1\xb1", SJIS, UTF8), "\xef\xbd\xb1\xef\xbd\xb1\xef\xbd\xb1");
    EXPECT_EQ(convert("", SJIS, UTF8), "");
    // A zero byte ends the result.
    EXPECT_EQ(convert(std::string("ab\0cd", 5), SJIS, UTF8), "ab");
}

TEST(TextEncoding, FailedConversionIsEmptyAndOtherPairsCopy)
{
    EXPECT_EQ(convert("ok\x81", SJIS, UTF8), "");          // incomplete double byte
    EXPECT_EQ(convert("\x81\x20", SJIS, UTF8), "");        // invalid trail byte
    // These bytes are not valid UTF-8, so getting them back shows that such pairs are copied
    // without a check.
    EXPECT_EQ(convert("\xff\xfe", UTF8, UTF8N), "\xff\xfe");
    EXPECT_EQ(convert("\xff\xfe", SJIS, SJIS), "\xff\xfe");
    EXPECT_EQ(convert("\xff\xfe", UNKNOWN, UTF8), "\xff\xfe");
    EXPECT_EQ(convertByIconv("x", "NO-SUCH-CODE", "UTF-8"), "");
}

TEST(TextEncoding, WritesTheMarkForUtf8Only)
{
    for (auto [encoding, expected] : {std::pair{UTF8, std::string("\xEF\xBB\xBF")}, std::pair{UTF8N, std::string()},
                                      std::pair{SJIS, std::string()}, std::pair{UNKNOWN, std::string()}}) {
        std::ostringstream os;
        writeBom(os, encoding);
        EXPECT_EQ(os.str(), expected);
    }
}

TEST(XmlUtil, ReadsTheDeclaredEncoding)
{
    convtest::TempDir dir;
    // The name is returned as spelled. The closing quote need not match the opening one, but
    // blanks around the equals sign or an upper-case XML give nothing. The last text has zero
    // bytes inside, so its length of 10 must be given.
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "UTF-8"},
        {"<?xml version='1.0' encoding='Shift_JIS'?><a/>", "Shift_JIS"},
        {"<?xml version=\"1.0\" encoding=\"utf-8'?>", "utf-8"},
        {"<?xml version=\"1.0\" encoding = \"UTF-8\"?>", ""},
        {"<?xml version=\"1.0\"?><a/>", ""},
        {"<?XML version=\"1.0\" encoding=\"UTF-8\"?>", ""},
        {"<?xml ?>", ""},
        {"", ""},
        {std::string("<\0?\0x\0m\0l\0", 10), ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(xmlutil::getEncoding(dir.write("a.xml", text).string()), expected) << text;
    // A file that does not exist gives the same empty result as one without a declaration.
    EXPECT_EQ(xmlutil::getEncoding((dir / "missing.xml").string()), "");
}
