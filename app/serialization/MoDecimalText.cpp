/*
 * Parses short decimal texts by hand, gathering the digits into one integer and the point and
 * exponent into a power of ten. Both functions set out only on success, so a caller can turn to a
 * full conversion after a refusal.
 */
#include "app/serialization/MoDecimalText.h"

#include <cstddef>
#include <cstdint>

bool MoReadShortDecimal(const char* text, double& out) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    // Past 19 digits (leading zeros too) the mantissa may have overflowed,
    // and the text leaves this road.
    std::uint64_t mantissa = 0;
    // Power of ten still to apply: "12.5e3" gives mantissa 125 and scale -1 + 3 = 2, so 12500.
    int scale = 0;
    const char* start = p;
    // As unsigned, a byte below '0' becomes a huge number, so one comparison tests both ends and
    // also stops at the terminating zero.
    for (; unsigned(*p - '0') < 10; ++p) mantissa = mantissa * 10 + unsigned(*p - '0');
    std::ptrdiff_t digits = p - start;
    if (digits == 0) return false;
    if (*p == '.') {
        start = ++p;
        for (; unsigned(*p - '0') < 10; ++p) mantissa = mantissa * 10 + unsigned(*p - '0');
        if (p == start) return false;
        scale = -static_cast<int>(p - start);
        digits += p - start;
    }
    if (digits > 19) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        start = p;
        int exponent = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            // Keeps the int from overflowing: the largest value reached is 1000 * 10 + 9.
            if (exponent > 1000) return false;
            exponent = exponent * 10 + (*p - '0');
        }
        if (p == start) return false;
        scale += negativeExponent ? -exponent : exponent;
    }
    if (*p != 0 || p - text >= 40) return false;
    double value = 0;
    // Zero needs no scaling and skips the range test, so "0e500" is accepted as 0.
    if (mantissa != 0) {
        if (mantissa > (std::uint64_t(1) << 53) || scale < -22 || scale > 22) return false;
        value = static_cast<double>(mantissa);
        value = scale >= 0 ? value * kPowers[scale] : value / kPowers[-scale];
    }
    out = negative ? -value : value;
    return true;
}

const char* MoReadShortInteger(const char* text, int& out) {
    const char* p = text + (*text == '-' ? 1 : 0);
    const char* digits = p;
    unsigned value = 0;
    for (; unsigned(*p - '0') < 10; ++p) value = value * 10 + unsigned(*p - '0');
    // Nine digits stay below 2^31, so the conversion and the negation are exact.
    if (p == digits || p - digits > 9) return nullptr;
    out = *text == '-' ? -static_cast<int>(value) : static_cast<int>(value);
    return p;
}
