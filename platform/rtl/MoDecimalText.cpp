/*
 * Turns numbers into text and back with std::from_chars and std::to_chars, which consult no
 * locale. MoReadDecimalPrefix does the decimal reading, MoReadNumberPrefixC puts hexadecimal in
 * front of it, and the whole-text, lenient and typed readers wrap these two. MoReadShortDecimal
 * and MoReadShortInteger stand apart and scan null-terminated text by hand. On the writing side
 * MoPrintfDecimal assembles sign, digits and padding itself, and MoFixedText rounds twice by going
 * through text and back. Nothing is remembered between calls.
 */
#include "platform/rtl/MoDecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A character below '0' wraps to a huge unsigned value, so one comparison checks both ends of the
// range.
bool isDigit(char c) { return unsigned(c - '0') < 10; }

bool isSpaceC(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// For a decimal text that from_chars found beyond the double range: whether
// it is too large (rather than too small). Its power of ten is far from 0
// either way, so the place of the first significant digit and the exponent
// tell.
bool tooLarge(const char* first, const char* last) {
    // Follows the decimal place of the first significant digit, to within one: "123" gives 2 and
    // "0.001" gives -2. The exponent is then added, so "0.001e400" ends at 398 and counts as too
    // large.
    long long power = 0;
    bool significant = false, point = false;
    const char* p = first;
    for (; p != last && (isDigit(*p) || (*p == '.' && !point)); ++p) {
        if (*p == '.') {
            point = true;
        } else if (!significant && *p != '0') {
            significant = true;
        } else if (!significant && point) {
            --power;
        } else if (significant && !point) {
            ++power;
        }
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+')) ++p;
        long long exponent = 0;
        // Clamped after each digit, so even a very long exponent cannot overflow the long long.
        for (; p != last && isDigit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1000000000LL);
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

std::string chars(double value, std::chars_format format, int precision) {
    // The largest double has 309 digits before the point, so 360 plus the precision normally holds
    // any form at once; the loop doubles the buffer if it does not.
    std::string text(std::size_t(360 + precision), '\0');
    for (;;) {
        const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
        if (error == std::errc()) {
            text.resize(std::size_t(end - text.data()));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// A template so that a float is shortened as a float: 0.1f gives "0.1", not the longer digits of
// the double nearest to it.
template <typename Number>
std::string shortest(Number value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Setting bit 0x20 folds 'A' to 'a', so one range check serves both cases.
bool isHexDigit(char c) { return isDigit(c) || unsigned((c | 0x20) - 'a') < 6; }

// The prefix readers refuse leading white space, so it is removed here first. Their infinity for
// an overflowing number becomes 0 here.
double leadingNumber(std::string_view text) {
    while (!text.empty() && isSpaceC(text.front())) text.remove_prefix(1);
    double value = 0;
    bool outOfRange = false;
    if (MoReadNumberPrefixC(text, value, &outOfRange) == 0 || outOfRange) return 0;
    return value;
}

// A typed text's bytes with a comma as the point.
std::string typedBytes(const UnicodeString& text) {
    // In UTF-8 a comma byte is never part of a longer character, so bytes can be replaced one by
    // one. "1,234.5" becomes "1.234.5": leadingNumber stops at the second point with 1.234, while
    // MoReadTypedNumber refuses the text for what is left over.
    std::string bytes = text.ToUtf8();
    for (char& c : bytes)
        if (c == ',') c = '.';
    return bytes;
}

}  // namespace

// The sign is handled here because from_chars accepts no '+'. It is put back at the end, so "-0"
// gives negative zero, and the returned length includes it. When the result is 0, value is left
// alone.
std::size_t MoReadDecimalPrefix(std::string_view text, double& value, bool* outOfRange) {
    if (outOfRange) *outOfRange = false;
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
    // A digit, or a point before one: no word, no second sign.
    if (!(at < text.size() && (isDigit(text[at]) || (text[at] == '.' && at + 1 < text.size() && isDigit(text[at + 1])))))
        return 0;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    double magnitude = 0;
    // Hexadecimal forms read as their leading 0: general is decimal only.
    const auto [end, error] = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow by the same error and leaves magnitude unset,
        // so the text has to decide: "1e999" gives infinity and "1e-999" gives zero.
        magnitude = tooLarge(first, end) ? std::numeric_limits<double>::infinity() : 0.0;
        if (outOfRange) *outOfRange = true;
    } else if (error != std::errc()) {
        return 0;
    }
    value = negative ? -magnitude : magnitude;
    return std::size_t(end - text.data());
}

std::size_t MoReadNumberPrefixC(std::string_view text, double& value, bool* outOfRange) {
    const std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::string_view rest = text.substr(at);
    // A hexadecimal digit must follow the prefix. Otherwise, as in "0xg", the decimal reader takes
    // just the leading 0 and returns a length of 1.
    const bool hexadecimal = rest.size() > 2 && rest[0] == '0' && (rest[1] | 0x20) == 'x' &&
                             (isHexDigit(rest[2]) || (rest[2] == '.' && rest.size() > 3 && isHexDigit(rest[3])));
    if (!hexadecimal) return MoReadDecimalPrefix(text, value, outOfRange);
    if (outOfRange) *outOfRange = false;
    // from_chars does not accept the "0x" itself, so reading starts after it.
    const char* first = rest.data() + 2;
    const char* last = rest.data() + rest.size();
    double magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude, std::chars_format::hex);
    if (error == std::errc::result_out_of_range) {
        // Too small only with a negative binary exponent.
        const std::string_view digits(first, std::size_t(end - first));
        const std::size_t mark = digits.find_first_of("pP");
        const bool small = mark != std::string_view::npos && mark + 1 < digits.size() && digits[mark + 1] == '-';
        magnitude = small ? 0.0 : std::numeric_limits<double>::infinity();
        if (outOfRange) *outOfRange = true;
    } else if (error != std::errc()) {
        return 0;
    }
    // text cannot be empty here, since the hexadecimal test needs at least three characters after
    // the sign.
    value = text[0] == '-' ? -magnitude : magnitude;
    return std::size_t(end - text.data());
}

bool MoReadDecimal(std::string_view text, double& value) {
    double number = 0;
    bool outOfRange = false;
    // The prefix reader stores a number even for text refused below, such as "12x" or "1e999", so
    // a local takes it and value changes only on success.
    const std::size_t length = MoReadDecimalPrefix(text, number, &outOfRange);
    if (length == 0 || length != text.size() || std::isinf(number)) return false;
    value = number;
    return true;
}

bool MoReadShortDecimal(const char* text, double& out) {
    // 10^22 is the last power of ten that a double holds exactly. The table must reach as far as
    // the scale limit of 22 tested below.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    // Past 19 digits (leading zeros too) the mantissa may have overflowed,
    // and the text leaves this road.
    std::uint64_t mantissa = 0;
    int scale = 0;
    const char* start = p;
    for (; unsigned(*p - '0') < 10; ++p) mantissa = mantissa * 10 + unsigned(*p - '0');
    std::ptrdiff_t digits = p - start;
    if (digits == 0) return false;
    if (*p == '.') {
        start = ++p;
        for (; unsigned(*p - '0') < 10; ++p) mantissa = mantissa * 10 + unsigned(*p - '0');
        // A point needs digits on both sides here: ".5" and "5." return false, although
        // MoReadDecimalPrefix takes both.
        if (p == start) return false;
        scale = -static_cast<int>(p - start);
        digits += p - start;
    }
    // Any 19-digit number is below 2^64, so a mantissa that passes this test has not wrapped.
    if (digits > 19) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        start = p;
        int exponent = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            // Tested before each multiplication, so exponent stays at 10009 or less and cannot
            // overflow.
            if (exponent > 1000) return false;
            exponent = exponent * 10 + (*p - '0');
        }
        if (p == start) return false;
        scale += negativeExponent ? -exponent : exponent;
    }
    if (*p != 0 || p - text >= 40) return false;
    double value = 0;
    // Zero is zero at any scale, so "0e500" is accepted without the range checks.
    if (mantissa != 0) {
        if (mantissa > (std::uint64_t(1) << 53) || scale < -22 || scale > 22) return false;
        value = static_cast<double>(mantissa);
        // "12.5" arrives as mantissa 125 and scale -1, giving 125 / 10. A negative scale divides
        // because 0.1 and its powers are not exact doubles, and multiplying by them would round
        // twice.
        value = scale >= 0 ? value * kPowers[scale] : value / kPowers[-scale];
    }
    out = negative ? -value : value;
    return true;
}

const char* MoReadShortInteger(const char* text, int& out) {
    const char* p = text + (*text == '-' ? 1 : 0);
    const char* digits = p;
    // Unsigned, so an overlong run of digits wraps harmlessly before the length test refuses it.
    // Nine digits reach 999999999 at most, which fits an int with either sign.
    unsigned value = 0;
    for (; unsigned(*p - '0') < 10; ++p) value = value * 10 + unsigned(*p - '0');
    if (p == digits || p - digits > 9) return nullptr;
    out = *text == '-' ? -static_cast<int>(value) : static_cast<int>(value);
    return p;
}

double MoParseDecimalC(const UnicodeString& text) { return leadingNumber(text.ToUtf8()); }

double MoParseTypedDecimal(const UnicodeString& text) { return leadingNumber(typedBytes(text)); }

bool MoReadTypedNumber(const UnicodeString& text, double& value) {
    const std::string bytes = typedBytes(text);
    // number only points into bytes, which must therefore outlive the read.
    std::string_view number(bytes);
    while (!number.empty() && isSpaceC(number.front())) number.remove_prefix(1);
    while (!number.empty() && isSpaceC(number.back())) number.remove_suffix(1);
    return MoReadDecimal(number, value);
}

std::string MoDecimalText(double value) { return shortest(value); }
std::string MoDecimalText(float value) { return shortest(value); }
UnicodeString MoFormatDecimalC(float value) { return UnicodeString(shortest(value)); }

std::string MoPrintfDecimal(double value, char conversion, int precision, std::string_view flags, int width) {
    const auto has = [&](char flag) { return flags.find(flag) != std::string_view::npos; };
    const bool upper = conversion == 'F' || conversion == 'E' || conversion == 'G';
    const char kind = upper ? char(conversion - 'A' + 'a') : conversion;
    const bool alternate = has('#');
    if (precision < 0) precision = 6;
    const bool finite = std::isfinite(value);
    // Digits are made from the magnitude and the sign is added last, so that zeros can go between
    // them: -1.5 with 'f', precision 1, width 6 and flag "0" becomes "-001.5".
    const double magnitude = std::fabs(value);
    std::string body;
    if (!finite) {
        body = std::isnan(value) ? "nan" : "inf";
    } else if (kind == 'f') {
        body = chars(magnitude, std::chars_format::fixed, precision);
    } else if (kind == 'e') {
        body = chars(magnitude, std::chars_format::scientific, precision);
    } else {
        // In the g conversions the precision counts significant digits, and 0 counts as 1.
        const int significant = precision == 0 ? 1 : precision;
        if (!alternate) {
            body = chars(magnitude, std::chars_format::general, significant);
        } else {
            // %#g chooses its form as %g does and keeps the trailing zeros.
            const std::string scientific = chars(magnitude, std::chars_format::scientific, significant - 1);
            // The exponent is read from the rounded text, not from the value, because rounding can
            // raise it: 999999.7 at six digits is "1.00000e+06". from_chars accepts a '-' but no
            // '+', which is skipped.
            const std::size_t mark = scientific.find('e');
            int exponent = 0;
            const char* digits = scientific.data() + mark + 1;
            if (*digits == '+') ++digits;
            std::from_chars(digits, scientific.data() + scientific.size(), exponent);
            // With six digits, 1.5 has exponent 0 and becomes "1.50000" with 6 - 1 - 0 decimals;
            // 1234567 has exponent 6 and stays "1.23457e+06".
            body = significant > exponent && exponent >= -4
                       ? chars(magnitude, std::chars_format::fixed, significant - 1 - exponent)
                       : scientific;
        }
    }
    // With '#' a point appears even when no digits follow it: 2 at precision 0 gives "2." for 'f'
    // and "2.e+00" for 'e'.
    if (alternate && finite && body.find('.') == std::string::npos) {
        const std::size_t mark = body.find('e');
        body.insert(mark == std::string::npos ? body.size() : mark, 1, '.');
    }
    if (upper)
        for (char& c : body)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    // signbit, unlike a comparison with 0, also finds the sign of negative zero. '+' wins over a
    // space when both flags are given.
    const std::string sign = std::signbit(value) ? "-" : has('+') ? "+" : has(' ') ? " " : "";
    const std::size_t length = sign.size() + body.size();
    if (width <= 0 || std::size_t(width) <= length) return sign + body;
    const std::size_t fill = std::size_t(width) - length;
    // '-' wins over '0', and infinities and NaN are padded with spaces even when '0' is given.
    if (has('-')) return sign + body + std::string(fill, ' ');
    if (has('0') && finite) return sign + std::string(fill, '0') + body;
    return std::string(fill, ' ') + sign + body;
}

UnicodeString MoFixedText(double value, int digits) {
    double held = value;
    // One digit before the point and six after make seven: 1234567.89 becomes 1234568, then
    // "1234568.00" with two decimals. For infinity or NaN the read fails and held keeps the value.
    MoReadDecimal(MoPrintfDecimal(value, 'e', 6), held);
    std::string text = MoPrintfDecimal(held, 'f', std::max(digits, 0));
    // Text made only of zeros, point and sign loses its sign: -0.001 at two decimals gives "0.00".
    // "-inf" has letters and keeps it.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return UnicodeString(text);
}
