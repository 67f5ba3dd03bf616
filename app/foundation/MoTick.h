#pragma once
// The millisecond clock, and a parser of "key: value" lines.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>

// Milliseconds since an arbitrary start; wraps after 2^32 ms, so callers
// only subtract two readings (in unsigned 32-bit arithmetic).
std::uint32_t MoGetTickCount();

// Pairs of lines "key: value"; lines with no colon or more than one, or an
// empty key or value after trimming, are ignored. Later pairs replace
// earlier values of the same key.
class MoParamParser {
public:
    MoParamParser() = default;
    MoParamParser(const MoParamParser&) = delete;
    MoParamParser& operator=(const MoParamParser&) = delete;

    void add(const UnicodeString& text);
    // The value of the key (compared exactly), or an empty text.
    UnicodeString get(const UnicodeString& key) const;

private:
    std::map<UnicodeString, UnicodeString> values_;
};
