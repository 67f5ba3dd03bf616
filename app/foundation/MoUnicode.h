#pragma once
// Conversions between UnicodeString, UTF-16 unit strings and UTF-8 byte
// strings. Nothing here looks for or writes a byte-order mark.

#include "platform/rtl/UnicodeString.h"

#include <string>
#include <string_view>

// A fixed array whose index operator never leaves the object: an index past
// the end yields a spare element. Elements are not cleared when made.
template <class T, unsigned long N>
class qdarray {
public:
    qdarray() = default;
    virtual ~qdarray() = default;
    T& operator[](unsigned long i) { return i < N ? items_[i] : spare_; }
    const T& operator[](unsigned long i) const { return i < N ? items_[i] : spare_; }
    unsigned long size() const { return count_; }

private:
    T items_[N];
    unsigned long count_ = N;   // always N
    T spare_;
};

using U8Char = qdarray<char, 4>;        // one UTF-8 sequence, zero bytes after it
using U16Char = qdarray<char16_t, 2>;   // unit or high surrogate, then low surrogate or 0

namespace UnicodeConv {

// Per-character layer: one sequence through a 32-bit code point. Surrogate
// code points are not refused; values above U+10FFFF are.
int GetU8ByteCount(char lead);   // 1..4, or 0 for a byte that cannot lead
bool IsU8LaterByte(char c);
bool IsU16HighSurrogate(char16_t c);
bool IsU16LowSurrogate(char16_t c);
bool ConvChU8ToU32(const U8Char& in, char32_t& out);
bool ConvChU16ToU32(const U16Char& in, char32_t& out);
bool ConvChU32ToU8(char32_t in, U8Char& out);
bool ConvChU32ToU16(char32_t in, U16Char& out);
bool ConvChU8ToU16(const U8Char& in, U16Char& out);
bool ConvChU16ToU8(const U16Char& in, U8Char& out);

// String layer: appends to the output; the first bad sequence ends the
// conversion with false, keeping what was appended before it.
bool ConvU8ToU16(std::string_view in, std::u16string& out);
bool ConvU16ToU8(const std::u16string& in, std::string& out);

}  // namespace UnicodeConv

// Whole conversions: the empty string when any sequence is bad.
std::string U8StringFromU16String(const std::u16string& text);
std::string NarrowStringFromU16String(const std::u16string& text);
std::u16string U16StringFromU8String(std::string_view bytes);
std::string MoNarrowStringFromString(const UnicodeString& text);
// The text decoded before the first bad sequence, up to the first U+0000.
UnicodeString MoStringFromStdString(const std::string& bytes);
// UTF-8 of the text up to its first U+0000.
std::string toUtf8String(const UnicodeString& text);
// Letters, digits and "_" kept, every other unit "_", "_" before a leading digit.
UnicodeString MoIdentifierFromString(const UnicodeString& text, bool unused = false);
