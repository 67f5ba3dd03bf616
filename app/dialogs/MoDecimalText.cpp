/*
 * Converts through from_chars and to_chars, which ignore the locale, and turns each conversion
 * error into a zero instead of an exception.
 */
#include "app/dialogs/MoDecimalText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

double MoParseDecimalC(const UnicodeString& text) {
    const std::string bytes = text.ToUtf8();
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    // from_chars takes no plus sign; the C conversion does.
    if (first != last && *first == '+' && (last - first) > 1 && first[1] != '-') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // A number out of double's range gives 0 too; text after the number is ignored, so "1.5x"
    // gives 1.5.
    if (error != std::errc() || end == first) return 0;
    return value;
}

UnicodeString MoFormatDecimalC(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return UnicodeString(u"0");
    return UnicodeString(std::string(buffer, end).c_str());
}

UnicodeString MoFormatFixedC(double value, int digits) {
    // Room for the longest fixed form: a sign, 309 digits, the point and 20 decimals.
    char buffer[400];
    // One digit before the point and 6 after it make the 7 significant ones: 16777217 becomes
    // 1.677722e+07 and prints as 16777220.
    const std::to_chars_result significant =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    if (significant.ec != std::errc()) return UnicodeString(u"0");
    double held = 0;
    std::from_chars(buffer, significant.ptr, held, std::chars_format::scientific);
    const std::to_chars_result fixed =
        std::to_chars(buffer, buffer + sizeof buffer, held, std::chars_format::fixed, std::clamp(digits, 0, 20));
    if (fixed.ec != std::errc()) return UnicodeString(u"0");
    std::string text(buffer, fixed.ptr);
    // -0.004 with 2 digits comes out as "-0.00"; only the sign is dropped.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return UnicodeString(text.c_str());
}
