#pragma once
// Small helpers shared by the command handlers and the whole program: the
// decimal text conversions and the scope guard around log captures.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

// Decimal text to int: leading "0" characters are skipped (so "010" is 10),
// then the number is read as strtol reads base 10; no digits give 0 and the
// result is clamped to the int range.
int MoStringToInt(const UnicodeString& text);
// The decimal text: a minus sign for negative values, no leading zeros, no
// grouping. MoStringToInt reads every value back.
UnicodeString IntToMoString(int value);

// Captures log lines of the levels in the mask (bit n: level n; at most
// limit lines a level, 0 meaning 100) while it lives; with showSummary the
// captured lines are shown when it ends.
class MoLogCaptureSection {
public:
    MoLogCaptureSection(std::uint32_t levelMask, int limit, bool showSummary);
    ~MoLogCaptureSection();
    MoLogCaptureSection(const MoLogCaptureSection&) = delete;
    MoLogCaptureSection& operator=(const MoLogCaptureSection&) = delete;

private:
    bool showSummary_;
};
