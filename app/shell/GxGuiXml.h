#pragma once
// Value rules of the GUI XML readers (inside of the shell).

#include "platform/rtl/UnicodeString.h"

#include <cstdint>

namespace pugi {
class xml_node;
}  // namespace pugi

// UTF-8 of the document as text; null reads as empty.
UnicodeString gxText(const char* utf8);
// An attribute's value; an absent attribute reads as empty.
UnicodeString gxAttribute(const pugi::xml_node& element, const char* name);
// A number as strtoul with base 0 reads it (decimal, "0x" hexadecimal, a
// leading "0" octal; blanks and a sign accepted; it stops at the first
// character that does not fit): 0 for empty, the largest 32-bit value above
// that range.
std::uint32_t gxNumber(const char* utf8);
// True when the value starts with "1", "t", "T", "y" or "Y".
bool gxFlag(const char* utf8);
