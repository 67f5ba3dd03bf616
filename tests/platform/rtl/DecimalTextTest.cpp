// Numbers as text: written and read with a point under every locale, and
// written as the C library writes them in its "C" locale.
#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "tests/platform/rtl/MoUserLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(DecimalText, PrintfFormsAreTheCLibrarysInItsCLocale) {
    // snprintf supplies the expected texts and follows the current locale, so the comparison means
    // something only while the numeric locale is "C".
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Among the values are negative zero, ties such as 2.5 at no decimals, the smallest denormal,
    // the infinities and a NaN, where sign, rounding and padding are easiest to get wrong.
    const double values[] = {0,    -0.0,   0.1,    1.005, 2.5,         -3,     12.5,  1e-7,
                             1e9,  123456789.125, 1e300, 5e-324, 0.000123456, kInf, -kInf, std::nan("")};
    const char* flagSets[] = {"", "+", " ", "#", "0", "-", "+0", "#0", "-#"};
    for (double value : values)
        for (char conversion : {'f', 'F', 'e', 'E', 'g', 'G'})
            for (const char* flags : flagSets)
                for (int width : {0, 14})
                    for (int precision : {-1, 0, 2, 15}) {
                        // Builds the same request as a printf format: the flags "+0", width 14,
                        // precision 2 and 'f' give "%+014.2f". Width 0 and precision -1 mean that
                        // the part is left out.
                        std::string spec = std::string("%") + flags;
                        if (width) spec += std::to_string(width);
                        if (precision >= 0) spec += "." + std::to_string(precision);
                        spec += conversion;
                        // The longest text is 1e300 with 15 decimals: 301 digits, the point, the
                        // decimals and a sign make 318 characters, which fit.
                        char want[512];
                        std::snprintf(want, sizeof want, spec.c_str(), value);
                        ASSERT_EQ(MoPrintfDecimal(value, conversion, precision, flags, width), want)
                            << spec << " of " << value;
                    }
}

// Writing and reading are both tried under each comma locale, so a conversion that went through
// the C library's locale would show a comma or stop at the point.
TEST(DecimalText, NumbersKeepThePointUnderACommaLocale) {
    for (const char* name : kMoCommaLocales) {
        MoUserLocale locale(name);
        ASSERT_TRUE(locale.ok());
        // The locale is one the C library would write "0,5" under.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << name;

        struct Written {
            const char* what;
            UnicodeString got;
            const char16_t* want;
        };
        // The shortest form keeps just the digits a float needs, so 0.1f is "0.1" and not the
        // digits of its double value. Exponents have at least two digits, as in "1e-07".
        const Written written[] = {
            {"an integer", IntToStr(1000000), u"1000000"},
            {"a negative integer", Format(u"%d", {-12}), u"-12"},
            {"the shortest float", UnicodeString(MoDecimalText(0.1f)), u"0.1"},
            {"a whole float", UnicodeString(MoDecimalText(100.0f)), u"100"},
            {"negative zero", UnicodeString(MoDecimalText(-0.0f)), u"-0"},
            {"a small float", UnicodeString(MoDecimalText(1e-7f)), u"1e-07"},
            {"a large float", UnicodeString(MoDecimalText(1e9f)), u"1e+09"},
            {"a single variant", VarToStr(OleVariant(1.5f)), u"1.5"},
            {"fifteen digits", FloatToStr(0.1), u"0.1"},
            {"fifteen digits of a third", FloatToStr(1.0 / 3), u"0.333333333333333"},
            {"the general form", Format(u"%g %g %g", {0.5f, 100.0f, -2.25}), u"0.5 100 -2.25"},
            {"two decimals", Format(u"%d %.2f %.2f", {2, 12.5, -3.0}), u"2 12.50 -3.00"},
            {"a width and zeros", Format(u"%06.1f|%-6.1f|", {2.5, 2.5}), u"0002.5|2.5   |"},
            {"an exponent", Format(u"%e", {1e-7}), u"1.000000e-07"},
            {"a log line's default", Format(u"scale:%f", {1.0}), u"scale:1.000000"},
        };
        for (const Written& w : written) EXPECT_EQ(w.got, UnicodeString(w.want)) << name << ": " << w.what;

        struct Read {
            const char16_t* text;
            bool ok;
            double value;
        };
        // Blanks around the number are accepted, but the rest must be a decimal number to its end.
        // Too small a number reads as zero, while too large a one is refused, as are the words for
        // infinity and NaN.
        const Read reads[] = {
            {u"0.1", true, 0.1},       {u" 12.50 ", true, 12.5}, {u"-3", true, -3},
            {u"1e-07", true, 1e-7},    {u"1e+09", true, 1e9},    {u"+.5", true, 0.5},
            {u"2147483647", true, 2147483647.0},                 {u"1e-400", true, 0},
            {u"0,5", false, 0},        {u"1.5x", false, 0},      {u"", false, 0},
            {u"nan", false, 0},        {u"inf", false, 0},       {u"-inf", false, 0},
            {u"1e999", false, 0},      {u"0x10", false, 0},      {u"--1", false, 0},
        };
        for (const Read& r : reads) {
            // A failed read must leave the variable alone, so 42 has to survive it.
            double value = 42;
            EXPECT_EQ(TryStrToFloat(r.text, value), r.ok) << name << ": " << UnicodeString(r.text).ToUtf8();
            EXPECT_EQ(value, r.ok ? r.value : 42) << name << ": " << UnicodeString(r.text).ToUtf8();
        }
        double zero = 1;
        ASSERT_TRUE(TryStrToFloat(u"-0", zero));
        // Negative zero compares equal to zero, so the sign bit has to be checked separately.
        EXPECT_TRUE(zero == 0 && std::signbit(zero)) << name;
        // The smallest int is written as a subtraction because 2147483648 itself does not fit an
        // int.
        EXPECT_EQ(StrToInt(u"-2147483648"), -2147483647 - 1) << name;
        EXPECT_THROW(StrToFloat(u"1,5"), EConvertError) << name;

        // Every float reads back as itself from its own text.
        for (float f : {0.1f, -0.0f, 1e-7f, 1e9f, 1.0f / 3, 3.4028235e38f, 1.17549435e-38f, -123.456f}) {
            double back = 0;
            ASSERT_TRUE(TryStrToFloat(UnicodeString(MoDecimalText(f)), back)) << name << ": " << f;
            // The text is read as a double and then narrowed. The short text of 0.1f gives the
            // double 0.1, which is not the float's exact value but rounds back to the same float.
            EXPECT_EQ(static_cast<float>(back), f) << name;
            EXPECT_EQ(std::signbit(back), std::signbit(f)) << name;
            EXPECT_EQ(OleVariant(UnicodeString(MoDecimalText(f))).AsSingle(), f) << name;
        }
    }
}

// The result is the number of characters that belong to the number, and 0 means there is none. An
// exponent counts only with digits after it, so "2e+" has length 1 and value 2.
TEST(DecimalText, TheLeadingNumberOfATextReadsAsTheCLibraryReadsIt) {
    struct Case {
        const char* what;
        const char* text;
        std::size_t length;
        double value;
        bool outOfRange;
    };
    // "-0x1.8p1" is -1.5 times 2, so -3. Numbers out of range are still consumed whole: the value
    // becomes an infinity or zero and the flag is set.
    const Case cases[] = {
        {"a decimal", "1.5e3 rest", 5, 1500, false},
        {"an exponent without digits", "2e+", 1, 2, false},
        {"a hexadecimal number", "-0x1.8p1", 8, -3, false},
        {"hexadecimal digits alone", "0x10", 4, 16, false},
        {"a lone 0x", "0x", 1, 0, false},
        {"too large", "-1e999", 6, -kInf, true},
        {"too small", "1e-999", 6, 0, true},
        {"a comma ends it", "1,5", 1, 1, false},
        {"no number", "inf", 0, 7, false},
        {"white space first", " 1", 0, 7, false},
    };
    for (const Case& c : cases) {
        // The value starts at 7 so that the rows without a number can show it was not written.
        double value = 7;
        bool outOfRange = false;
        EXPECT_EQ(MoReadNumberPrefixC(c.text, value, &outOfRange), c.length) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.what;
    }
    double value = 7;
    // The decimal reader stops at the "x" and takes only the leading zero, where the reader above
    // takes all four characters.
    EXPECT_EQ(MoReadDecimalPrefix("0x10", value), 1u) << "no hexadecimal form as a decimal";
    EXPECT_EQ(value, 0);
}

TEST(DecimalText, ATypedCommaIsTheDecimalPoint) {
    MoUserLocale locale("de_DE.UTF-8");
    ASSERT_TRUE(locale.ok());
    struct Case {
        const char* what;
        const char16_t* text;
        double want;
    };
    // Both marks work as the decimal point, but only once: "1,2,3" gives 1.2. This reader cannot
    // report failure, so no number and a number out of range both give 0.
    const Case cases[] = {
        {"a point", u"1.5", 1.5},          {"a comma", u"1,5", 1.5},       {"a negative comma", u"-0,25", -0.25},
        {"leading space", u"  2,5", 2.5},  {"trailing text", u"1,5x", 1.5}, {"a second mark ends it", u"1,2,3", 1.2},
        {"no number", u"abc", 0},          {"empty", u"", 0},               {"out of range", u"1e999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MoParseTypedDecimal(c.text), c.want) << c.what;
}

// A field's whole text is one number or none: nothing after it is dropped.
TEST(DecimalText, ATypedNumberIsTheWholeText) {
    MoUserLocale locale("de_DE.UTF-8");
    ASSERT_TRUE(locale.ok());
    struct Case {
        const char* what;
        const char16_t* text;
        bool number;
        double want;
    };
    // Unlike the lenient reader above, this one turns down "1,2,3" and "12x" altogether; only
    // blanks may surround the number.
    const Case cases[] = {
        {"a comma", u"1,5", true, 1.5},       {"blanks around", u" -2,25 ", true, -2.25},
        {"many digits", u"12345678", true, 12345678}, {"a letter after", u"12x", false, 0},
        {"a letter before", u"x12", false, 0},  {"two marks", u"1,2,3", false, 0},
        {"a lone minus", u"-", false, 0},       {"empty", u"", false, 0},
        {"beyond a double", u"1e999", false, 0}, {"a word", u"nan", false, 0},
    };
    for (const Case& c : cases) {
        // The -7 must still be there after a refusal, so a caller's old value survives bad input.
        double value = -7;
        EXPECT_EQ(MoReadTypedNumber(c.text, value), c.number) << c.what;
        EXPECT_EQ(value, c.number ? c.want : -7) << c.what;
    }
}
