#include "app/dialogs/MoDecimalText.h"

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
    if (error != std::errc() || end == first) return 0;
    return value;
}

UnicodeString MoFormatDecimalC(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return UnicodeString(u"0");
    return UnicodeString(std::string(buffer, end).c_str());
}
