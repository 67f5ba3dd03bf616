/*
 * Converts between texts and numbers, and compares, replaces and splits texts. Format walks its
 * pattern once and consumes arguments from left to right as directives ask for them. The integer
 * readers all end in parseInteger, which differs per caller just by the range it is given, while
 * floating point goes through the MoDecimalText functions. The raising and the fallback readers
 * are thin wrappers over the Try functions, so a change to what is accepted belongs there.
 * Failures of format or conversion surface as EConvertError.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/MoDecimalText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <stdexcept>

namespace {

// Being noreturn, it lets callers go on to use variables that are set just when the argument check
// succeeds.
[[noreturn]] void formatError(const UnicodeString& format) {
    throw EConvertError(UnicodeString(u"Format '") + format + u"' invalid or incompatible with argument");
}

// Reports through wide whether the argument had 64 bits, which Format needs to print a negative
// 32-bit value as unsigned. Both outputs stay unset when the result is false.
bool integerOf(const TVarRec& a, std::int64_t& value, bool& wide) {
    switch (a.VType) {
    case TVarRec::vtInteger: value = a.VInteger; wide = false; return true;
    case TVarRec::vtInt64: value = a.VInt64; wide = true; return true;
    default: return false;
    }
}

// Accepts the string and character kinds; a number gives false, so %s with an integer raises. A
// null string object reads as an empty text.
bool textOf(const TVarRec& a, UnicodeString& text) {
    switch (a.VType) {
    case TVarRec::vtUnicodeString: text = a.VUnicodeString ? *a.VUnicodeString : UnicodeString(); return true;
    case TVarRec::vtAnsiString: text = a.VAnsiString ? UnicodeString(*a.VAnsiString) : UnicodeString(); return true;
    case TVarRec::vtPChar: text = UnicodeString(a.VPChar); return true;
    case TVarRec::vtPWideChar: text = UnicodeString(a.VPWideChar); return true;
    case TVarRec::vtChar: text = UnicodeString(std::string(1, a.VChar)); return true;
    case TVarRec::vtWideChar: text = UnicodeString(a.VWideChar); return true;
    default: return false;
    }
}

// A width of -1, meaning none was given, is never above the length, so the body comes back
// unchanged. Width 5 with "abc" adds two fill characters, on the right when left is set.
UnicodeString pad(UnicodeString body, int width, bool left, char16_t fill = u' ') {
    if (width > body.Length()) {
        UnicodeString padding(fill, width - body.Length());
        body = left ? body + padding : padding + body;
    }
    return body;
}

// The spec must end in an ll integer conversion, because the value is passed as a long long
// whatever the size of the original argument.
std::string printfNumber(const std::string& spec, std::int64_t v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<long long>(v));
    return buf;
}

// Reads leading blanks, a sign, a $ or 0x prefix, then digits up to the very end; any other
// character, a trailing blank included, fails. The value is written on success alone.
bool parseInteger(const UnicodeString& text, std::int64_t& value, std::int64_t lo, std::int64_t hi) {
    const std::u16string& s = text.str();
    std::size_t i = 0;
    while (i < s.size() && s[i] <= u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') { base = 16; ++i; }
    else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) { base = 16; i += 2; }
    // Catches the empty text and a sign or prefix with no digit behind it, such as "-", "$" or
    // "0x".
    if (i >= s.size()) return false;
    unsigned long long acc = 0;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        int digit = c >= u'0' && c <= u'9' ? c - u'0'
                  : base == 16 && c >= u'a' && c <= u'f' ? c - u'a' + 10
                  : base == 16 && c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (digit < 0) return false;
        // Tests before multiplying, so acc can't wrap, and admits magnitudes up to 2^63, which the
        // lowest 64-bit value needs. With acc 922337203685477580, a next digit 8 gives exactly
        // 2^63 and passes, while 9 lowers the limit to 922337203685477579 and fails.
        if (acc > ((1ULL << 63) - digit) / base) return false;
        acc = acc * base + digit;
    }
    // Hexadecimal texts may spell a negative value by its bit pattern.
    long double signedValue = negative ? -static_cast<long double>(acc) : static_cast<long double>(acc);
    // The upper bound tells a 32-bit caller from a 64-bit one: "$FFFFFFFF" gives -1 through
    // TryStrToInt but 4294967295 through TryStrToInt64. With a minus sign the text is taken as a
    // magnitude instead.
    if (base == 16 && !negative && hi == std::numeric_limits<std::int32_t>::max() && acc <= 0xFFFFFFFFULL) {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc));
        return true;
    }
    // Both bounds are compared as long double, which must hold 64 significant bits for this to be
    // exact: 2^63 is then above hi, yet with a minus sign it equals lo and passes.
    if (signedValue < lo || signedValue > hi) return false;
    // Negating 2^63 directly would overflow, so one is taken off first and put back after: 2^63 -
    // 1 fits, and its negative less 1 is the minimum. For "-0" the subtraction wraps to -1, and
    // -(-1) - 1 gives 0 again.
    value = negative ? -static_cast<std::int64_t>(acc - 1) - 1 : static_cast<std::int64_t>(acc);
    return true;
}

}  // namespace

// Here high is the last valid index, not a count: 2 means three arguments. A null args or a
// negative high means none, which is fine for a pattern without directives. Surplus arguments are
// ignored.
UnicodeString Format(const UnicodeString& format, const TVarRec* args, int high) {
    const std::u16string& f = format.str();
    const int count = args && high >= 0 ? high + 1 : 0;
    int next = 0;
    // Since this is the one place that advances next, "%*.*f" takes width, precision and value in
    // that order.
    auto take = [&]() -> const TVarRec& {
        if (next >= count) formatError(format);
        return args[next++];
    };

    UnicodeString out;
    std::size_t i = 0;
    while (i < f.size()) {
        char16_t c = f[i++];
        if (c != u'%') { out += c; continue; }
        if (i >= f.size()) formatError(format);
        // Recognised just directly after the first percent sign; "%5%" reaches the default case
        // below and raises.
        if (f[i] == u'%') { out += u'%'; ++i; continue; }

        std::string flags;
        while (i < f.size() && (f[i] == u'-' || f[i] == u'0' || f[i] == u'+' || f[i] == u' ' || f[i] == u'#'))
            flags += static_cast<char>(f[i++]);
        // -1 stands for "not given" in both.
        int width = -1, precision = -1;
        // Leaves its target alone when there is neither a star nor a digit, which is why precision
        // is set to 0 before the call: "%.f" then means no decimals.
        auto number = [&](int& into) {
            if (i < f.size() && f[i] == u'*') {
                std::int64_t v; bool wide;
                if (!integerOf(take(), v, wide)) formatError(format);
                into = static_cast<int>(v);
                ++i;
                return;
            }
            if (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
                into = 0;
                while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') into = into * 10 + (f[i++] - u'0');
            }
        };
        number(width);
        // A negative star argument asks for left alignment, as in C: -6 becomes the flag "-" and
        // width 6. The value -1 keeps its meaning of no width.
        if (width < 0 && width != -1) { flags += '-'; width = -width; }
        if (i < f.size() && f[i] == u'.') { ++i; precision = 0; number(precision); }
        while (i < f.size() && (f[i] == u'l' || f[i] == u'h' || f[i] == u'z' || f[i] == u'L')) ++i;
        if (i >= f.size()) formatError(format);
        char conv = static_cast<char>(f[i++]);
        // Must come after the width is read, because a negative star width may have just added the
        // flag.
        const bool left = flags.find('-') != std::string::npos;

        std::string spec = "%" + flags;
        if (width >= 0) spec += std::to_string(width);
        if (precision >= 0) spec += "." + std::to_string(precision);

        switch (conv) {
        case 'd': case 'i': case 'u': case 'x': case 'X': {
            std::int64_t v; bool wide;
            if (!integerOf(take(), v, wide)) formatError(format);
            if (conv == 'i') conv = 'd';
            // The spec prints 64 bits, so a 32-bit argument is first cut back to its own size: -1
            // under %x gives ffffffff, not sixteen digits. This relies on 'i' having been turned
            // into 'd' above.
            if (conv != 'd' && !wide) v = static_cast<std::uint32_t>(v);
            out += UnicodeString(printfNumber(spec + "ll" + conv, v));
            break;
        }
        case 'f': case 'e': case 'E': case 'g': case 'G': {
            const TVarRec& a = take();
            // Integers are not widened here: %f with an integer argument raises.
            if (a.VType != TVarRec::vtExtended) formatError(format);
            out += UnicodeString(MoPrintfDecimal(a.VExtended, conv, precision, flags, width));
            break;
        }
        case 's': {
            UnicodeString text;
            if (!textOf(take(), text)) formatError(format);
            // Cutting comes before padding, so "%5.3s" with "abcdef" gives two blanks and "abc".
            if (precision >= 0 && text.Length() > precision) text.SetLength(precision);
            out += pad(text, width, left);
            break;
        }
        case 'c': {
            const TVarRec& a = take();
            UnicodeString text;
            std::int64_t v; bool wide;
            // Takes a character or the number of a UTF-16 unit: 65 gives "A".
            if (a.VType == TVarRec::vtChar || a.VType == TVarRec::vtWideChar) textOf(a, text);
            else if (integerOf(a, v, wide)) text = UnicodeString(static_cast<char16_t>(v));
            else formatError(format);
            out += pad(text, width, left);
            break;
        }
        case 'p': {
            const TVarRec& a = take();
            if (a.VType != TVarRec::vtPointer && a.VType != TVarRec::vtPChar && a.VType != TVarRec::vtPWideChar)
                formatError(format);
            char buf[64];
            std::snprintf(buf, sizeof buf, (spec + 'p').c_str(), a.VPointer);
            out += UnicodeString(buf);
            break;
        }
        default:
            formatError(format);
        }
    }
    return out;
}

UnicodeString SysErrorMessage(int errorCode) {
    char buf[256];
    // GNU strerror_r returns the text, which need not be in buf.
    return UnicodeString(strerror_r(errorCode, buf, sizeof buf));
}

UnicodeString IntToStr(std::int64_t value) { return UnicodeString(std::to_string(value)); }

// The digits are a minimum: 255 with 4 gives "00FF", and a longer number is not cut. A negative
// int passed here is sign-extended and shows sixteen digits.
UnicodeString IntToHex(std::uint64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(value));
    return UnicodeString(buf);
}

UnicodeString FloatToStr(double value) { return UnicodeString(MoPrintfDecimal(value, 'g', 15)); }

// The bounds handed to parseInteger make the narrowing cast lossless; on failure the caller's
// value is untouched.
bool TryStrToInt(const UnicodeString& text, int& value) {
    std::int64_t v;
    if (!parseInteger(text, v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()))
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const UnicodeString& text) {
    int v;
    if (!TryStrToInt(text, v)) throw EConvertError(UnicodeString(u"'") + text + u"' is not a valid integer value");
    return v;
}

int StrToIntDef(const UnicodeString& text, int fallback) {
    int v;
    return TryStrToInt(text, v) ? v : fallback;
}

bool TryStrToInt64(const UnicodeString& text, std::int64_t& value) {
    return parseInteger(text, value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

std::int64_t StrToInt64(const UnicodeString& text) {
    std::int64_t v;
    if (!TryStrToInt64(text, v)) throw EConvertError(UnicodeString(u"'") + text + u"' is not a valid integer value");
    return v;
}

// Blanks are removed at both ends here, before the text goes to the reader as UTF-8.
bool TryStrToFloat(const UnicodeString& text, double& value) { return MoReadDecimal(text.Trim().ToUtf8(), value); }

double StrToFloat(const UnicodeString& text) {
    double v;
    if (!TryStrToFloat(text, v)) throw EConvertError(UnicodeString(u"'") + text + u"' is not a valid floating point value");
    return v;
}

double StrToFloatDef(const UnicodeString& text, double fallback) {
    double v;
    return TryStrToFloat(text, v) ? v : fallback;
}

UnicodeString BoolToStr(bool value, bool useBoolStrs) {
    if (useBoolStrs) return value ? u"True" : u"False";
    return value ? u"-1" : u"0";
}

UnicodeString LowerCase(const UnicodeString& text) { return text.LowerCase(); }
UnicodeString UpperCase(const UnicodeString& text) { return text.UpperCase(); }
UnicodeString Trim(const UnicodeString& text) { return text.Trim(); }

// Folding to upper case decides where the signs between the two letter ranges fall: "_" sorts
// after every ASCII letter, so "a_" comes after "ab".
int CompareText(const UnicodeString& a, const UnicodeString& b) {
    const std::u16string la = a.UpperCase().str(), lb = b.UpperCase().str();
    return la < lb ? -1 : la > lb ? 1 : 0;
}

bool SameText(const UnicodeString& a, const UnicodeString& b) { return CompareText(a, b) == 0; }

// Ordinal by UTF-16 unit, so a character stored as a surrogate pair sorts before U+FFFD although
// its code point is higher.
int CompareStr(const UnicodeString& a, const UnicodeString& b) {
    return a.str() < b.str() ? -1 : a.str() > b.str() ? 1 : 0;
}

int AnsiCompareStr(const UnicodeString& a, const UnicodeString& b) {
    // The environment's locale once; a locale the C library lacks falls back
    // to the classic one (ordinal order).
    static const std::locale userLocale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const std::wstring wa = a.ToWide(), wb = b.ToWide();
    const int order = std::use_facet<std::collate<wchar_t>>(userLocale)
                          .compare(wa.data(), wa.data() + wa.size(), wb.data(), wb.data() + wb.size());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Searches the folded copy but copies from the original, which works because UpperCase maps unit
// for unit and offsets agree. "aBab" with "ab" to "x", both flags set, matches at 0 and 2 and
// gives "xx".
UnicodeString StringReplace(const UnicodeString& text, const UnicodeString& from,
                            const UnicodeString& to, TReplaceFlag flags) {
    // An empty needle would match at the same position forever under ReplaceAll.
    if (from.IsEmpty()) return text;
    const bool all = static_cast<int>(flags) & static_cast<int>(TReplaceFlag::ReplaceAll);
    const bool ignoreCase = static_cast<int>(flags) & static_cast<int>(TReplaceFlag::IgnoreCase);
    const std::u16string& src = text.str();
    const std::u16string hay = ignoreCase ? text.UpperCase().str() : src;
    const std::u16string needle = ignoreCase ? from.UpperCase().str() : from.str();
    std::u16string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t at = hay.find(needle, pos);
        if (at == std::u16string::npos) break;
        out.append(src, pos, at - pos);
        out += to.str();
        // Continues behind the match in the source, so inserted text is never searched: replacing
        // "a" by "aa" in "aa" ends with "aaaa".
        pos = at + needle.size();
        if (!all) break;
    }
    out.append(src, pos, std::u16string::npos);
    return UnicodeString(std::move(out));
}

UnicodeStringDynArray SplitString(const UnicodeString& text, const UnicodeString& delimiters) {
    UnicodeStringDynArray items;
    if (text.IsEmpty()) return items;
    const std::u16string& s = text.str();
    std::size_t start = 0;
    // Runs one step past the last character so that the end closes the final item: "a,,b," gives
    // "a", "", "b" and "".
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || delimiters.str().find(s[i]) != std::u16string::npos) {
            items.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return items;
}
