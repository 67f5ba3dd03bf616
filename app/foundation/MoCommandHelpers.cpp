/*
 * Turns int into decimal text and back, and ties a log capture to a scope through a constructor
 * and a destructor.
 */
#include "app/foundation/MoCommandHelpers.h"

#include "app/foundation/MoLogCapture.h"

#include <climits>
#include <cstdlib>
#include <string>

int MoStringToInt(const UnicodeString& text) {
    const std::u16string& s = text.str();
    // Empty or all-zero text finds nothing here and gives 0.
    std::size_t start = s.find_first_not_of(u'0');
    if (start == std::u16string::npos) return 0;
    std::string utf8 = UnicodeString(s.substr(start)).ToUtf8();
    // strtoll saturates on overflow, so even a 30-digit number reaches the clamp below.
    long long value = std::strtoll(utf8.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

UnicodeString IntToMoString(int value) {
    return UnicodeString(std::to_string(value));
}

MoLogCaptureSection::MoLogCaptureSection(std::uint32_t levelMask, int limit, bool showSummary)
    : showSummary_(showSummary) {
    beginLogCapture(levelMask, limit);
}

MoLogCaptureSection::~MoLogCaptureSection() {
    if (showSummary_) showCapturedLogSummary(false, UnicodeString());
    endLogCapture();
}
