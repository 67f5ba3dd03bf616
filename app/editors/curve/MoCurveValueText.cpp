/*
 * Prints a float with two fixed decimals, then trims what carries no information.
 */
#include "app/editors/curve/MoCurveValueText.h"

#include <charconv>
#include <string>

UnicodeString FormatValueText(float value, bool signedValue) {
    // The largest float takes 39 digits, so 43 characters with sign, point and decimals.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 2);
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    // A small negative value rounds to zero, shown without its sign.
    if (text == "-0") text = "0";
    // With signedValue set, 0.001 has already become 0 and gets no plus.
    if (signedValue && value > 0 && text != "0") text.insert(text.begin(), '+');
    return UnicodeString::FromUtf8(text);
}
