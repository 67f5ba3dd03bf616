/*
 * Converts a version between four bytes, a packed integer and dotted text. Each number is cut to
 * its low eight bits on the way in. The three-part form leaves revision out of both outputs and
 * zeroes it when set.
 */
#include "app/serialization/MoVersionNumber.h"

#include "app/foundation/MoCommandHelpers.h"
#include "platform/rtl/SysUtils.h"

// 0x010203 is 1, 2 and release 3 as ThreePart, but 0, 1, 2, 3 as FourPart. ThreePart drops the
// bits above the 24th.
void MoVersionNumber::set(std::uint32_t value, Type type) {
    if (type == ThreePart) {
        major = static_cast<std::uint8_t>(value >> 16);
        minor = static_cast<std::uint8_t>(value >> 8);
        revision = 0;
        release = static_cast<std::uint8_t>(value);
    } else if (type == FourPart) {
        major = static_cast<std::uint8_t>(value >> 24);
        minor = static_cast<std::uint8_t>(value >> 16);
        revision = static_cast<std::uint8_t>(value >> 8);
        release = static_cast<std::uint8_t>(value);
    }
}

void MoVersionNumber::set(const UnicodeString& text, Type type) {
    major = minor = revision = release = 0;
    UnicodeStringDynArray pieces = SplitString(text, u".");
    // Missing pieces count as 0, so "1.2" gives release 0; the cast wraps, turning 300 into 44.
    auto piece = [&](std::size_t i) {
        return static_cast<std::uint8_t>(i < pieces.size() ? MoStringToInt(pieces[i]) : 0);
    };
    if (pieces.empty()) {
        major = static_cast<std::uint8_t>(MoStringToInt(text));
        return;
    }
    if (type == ThreePart) {
        major = piece(0);
        minor = piece(1);
        release = piece(2);
    } else if (type == FourPart) {
        major = piece(0);
        minor = piece(1);
        revision = piece(2);
        release = piece(3);
    }
}

// The casts widen each byte before the shift; as a plain int, a major of 128 or more would reach
// the sign bit.
std::uint32_t MoVersionNumber::integer(Type type) const {
    if (type == ThreePart) return std::uint32_t(major) << 16 | std::uint32_t(minor) << 8 | release;
    if (type == FourPart)
        return std::uint32_t(major) << 24 | std::uint32_t(minor) << 16 |
               std::uint32_t(revision) << 8 | release;
    return 0;
}

// Two digits are a minimum: 1, 2, 3 gives "1.02.03", and 100 is written in full.
UnicodeString MoVersionNumber::string(Type type) const {
    if (type == ThreePart) return Format(u"%d.%02d.%02d", {int(major), int(minor), int(release)});
    if (type == FourPart)
        return Format(u"%d.%02d.%02d.%02d", {int(major), int(minor), int(revision), int(release)});
    return UnicodeString();
}
