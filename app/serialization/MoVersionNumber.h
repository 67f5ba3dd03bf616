#pragma once
// A version of up to four small numbers, as dotted text and packed integers.
// The three-part form ("%d.%02d.%02d") keeps its third number in release.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

class MoVersionNumber {
public:
    enum Type : int { ThreePart = 0, FourPart = 1 };

    MoVersionNumber() = default;
    MoVersionNumber(const UnicodeString& text, Type type) { set(text, type); }
    virtual ~MoVersionNumber() = default;

    void set(std::uint32_t value, Type type);
    void set(const UnicodeString& text, Type type);
    std::uint32_t integer(Type type) const;
    UnicodeString string(Type type) const;

    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t revision = 0;
    std::uint8_t release = 0;
};
