#pragma once
// Text formatting and conversion functions of the runtime library.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/VarRec.h"

#include <cstdint>

// C-like formatting: %s %d %i %u %x %X %f %e %g %p %c %%, with flags "-",
// "0", "+", " ", "#", width and precision (both may be "*"). A directive
// whose argument is missing or of the wrong kind raises EConvertError.
UnicodeString Format(const UnicodeString& format, const TVarRec* args, int high);
inline UnicodeString Format(const UnicodeString& format, std::initializer_list<TVarRec> args) {
    return Format(format, args.begin(), VarRecHigh(args));
}

// The system's text for an errno value.
UnicodeString SysErrorMessage(int errorCode);

UnicodeString IntToStr(std::int64_t value);
UnicodeString IntToHex(std::uint64_t value, int digits);
// Fifteen significant digits ("%.15g"), as the class library writes floats.
// Floats are written and read with a point whatever the user's locale
// (MoDecimalText.h), here and in Format.
UnicodeString FloatToStr(double value);
int StrToInt(const UnicodeString& text);                 // EConvertError
int StrToIntDef(const UnicodeString& text, int fallback);
bool TryStrToInt(const UnicodeString& text, int& value);
std::int64_t StrToInt64(const UnicodeString& text);      // EConvertError
bool TryStrToInt64(const UnicodeString& text, std::int64_t& value);
double StrToFloat(const UnicodeString& text);            // EConvertError
double StrToFloatDef(const UnicodeString& text, double fallback);
// The trimmed text is one decimal number ("inf", "nan" and hexadecimal
// forms are none); a magnitude beyond the double range does not convert.
bool TryStrToFloat(const UnicodeString& text, double& value);
UnicodeString BoolToStr(bool value, bool useBoolStrs = false);

UnicodeString LowerCase(const UnicodeString& text);
UnicodeString UpperCase(const UnicodeString& text);
UnicodeString Trim(const UnicodeString& text);
bool SameText(const UnicodeString& a, const UnicodeString& b);   // ASCII case-insensitive
int CompareText(const UnicodeString& a, const UnicodeString& b);
int CompareStr(const UnicodeString& a, const UnicodeString& b);
// Case-sensitive, by the collation of the user's locale (LC_COLLATE).
int AnsiCompareStr(const UnicodeString& a, const UnicodeString& b);

enum class TReplaceFlag { None = 0, ReplaceAll = 1, IgnoreCase = 2 };
inline TReplaceFlag operator|(TReplaceFlag a, TReplaceFlag b) {
    return static_cast<TReplaceFlag>(static_cast<int>(a) | static_cast<int>(b));
}
UnicodeString StringReplace(const UnicodeString& text, const UnicodeString& from,
                            const UnicodeString& to, TReplaceFlag flags);

// Splits at every occurrence of any delimiter character; adjacent
// delimiters give empty items and an empty text gives no items.
UnicodeStringDynArray SplitString(const UnicodeString& text, const UnicodeString& delimiters);
