#pragma once
// Numbers as text with a point, whatever the user's locale: the one
// conversion that documents, settings, resources, logs and fields go
// through. Nothing here reads the C or C++ library's locale, which the
// user-interface library sets to the user's, so a decimal comma never
// reaches a file and never makes one unreadable.

#include "platform/rtl/UnicodeString.h"

#include <cstddef>
#include <string>
#include <string_view>

// ---- Reading

// The decimal number at the front of the text: an optional sign, digits
// with an optional point (digits on one side of it at least) and an
// optional exponent. Returns how many bytes it took; 0 when the text does
// not start with such a number (white space, "inf", "nan" and hexadecimal
// forms are none). A magnitude beyond the double range takes its bytes and
// reads as infinity, one too small for it as zero; *outOfRange tells them.
std::size_t MoReadDecimalPrefix(std::string_view text, double& value, bool* outOfRange = nullptr);

// As MoReadDecimalPrefix, and the hexadecimal forms too ("0x10", "0x1.8p3"),
// as the C library's strtod reads a number in its "C" locale; the words
// "inf" and "nan" are still none.
std::size_t MoReadNumberPrefixC(std::string_view text, double& value, bool* outOfRange = nullptr);

// The whole text is one such decimal number, of a finite magnitude (one too small
// reads as zero). False, with value unchanged, otherwise.
bool MoReadDecimal(std::string_view text, double& value);

// A plain decimal shorter than 40 characters with at most 19 significant
// digits, a mantissa below 2^53 and a power of ten within 10^±22: both are
// exact doubles, so one multiplication or division gives the nearest double
// (Clinger's fast path), as a full conversion would. False for any other
// text, with out unchanged.
bool MoReadShortDecimal(const char* text, double& out);

// [-]digits, at most nine, up to the first byte that is not a digit, which is
// returned (null, with out unchanged, for a text that does not start so).
// The runtime's integer conversions read such a text as this value: plain
// decimal, never beyond the int range.
const char* MoReadShortInteger(const char* text, int& out);

// As the C library reads a number in its "C" locale: white space skipped,
// the number at the front read (MoReadNumberPrefixC); 0 when there is none
// or it is beyond the double range.
double MoParseDecimalC(const UnicodeString& text);

// A number the user typed: as MoParseDecimalC, with a comma read as the
// decimal point, so that "1,5" is one and a half for a user whose locale
// writes a decimal comma (and for everyone else: it never means 1).
double MoParseTypedDecimal(const UnicodeString& text);

// A number the user typed into a field, whole: blanks around it, a comma
// read as the decimal point ("1,5" is one and a half), then one decimal
// number as MoReadDecimal reads it. False, with value unchanged, for any
// other text (empty, a word, a number with more after it, beyond a double).
bool MoReadTypedNumber(const UnicodeString& text, double& value);

// ---- Writing

// The shortest text that reads back as the same double, or float:
// "0.1", "-0", "1e-07", "1e+09" (the C library's %g forms of exponents).
std::string MoDecimalText(double value);
std::string MoDecimalText(float value);
UnicodeString MoFormatDecimalC(float value);

// What the C library's printf writes in its "C" locale for one floating
// conversion (f, F, e, E, g or G) with the flags ("-", "+", " ", "#", "0"),
// the width (0 for none) and the precision (negative for the default 6).
std::string MoPrintfDecimal(double value, char conversion, int precision = -1, std::string_view flags = {},
                            int width = 0);

// Fixed-point with that many decimals (at least 0) of the value first held
// to 7 significant digits, as the class library's FloatToStrF with the
// fixed format and precision 7 writes it; never "-0".
UnicodeString MoFixedText(double value, int digits);
