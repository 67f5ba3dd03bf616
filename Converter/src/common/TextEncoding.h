#pragma once
// Text encodings of the converters: motion texts are held in Shift_JIS and
// written out in Shift_JIS or UTF-8 (with or without byte-order mark).

#include <cstdint>
#include <iosfwd>
#include <string>

namespace textenc {

enum Encoding : int32_t { UNKNOWN = 0, UTF8 = 1, UTF8N = 2, SJIS = 3 };

// Case-insensitive: sjis/shift_jis/shift-jis, utf8/utf-8, utf8n/utf-8n.
Encoding findEncoding(const std::string& name);

// Converts at most once; pairs that need no iconv give an unchanged copy.
// A failed conversion gives the empty string.
std::string convert(const std::string& text, Encoding from, Encoding to);

// Target code first, as iconv_open takes them; empty on any failure.
std::string convertByIconv(const std::string& text, const char* toCode, const char* fromCode);

// The first byte of a Shift_JIS double-byte character.
inline bool isSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string getUtf8Bom();

// Writes the byte-order mark for UTF8 only.
void writeBom(std::ostream& os, Encoding encoding);

} // namespace textenc
