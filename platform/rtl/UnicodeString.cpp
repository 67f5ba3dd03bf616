/*
 * Stores text as UTF-16 and converts it from and to UTF-8 and wide strings. Both directions pass
 * through whole code points: decoders hand them to appendCodePoint, encoders fetch them with
 * readUtf16. Malformed UTF-8 input becomes U+FFFD rather than an error. Positions in the editing
 * methods count from 1 in UTF-16 units, and 0 means "not found".
 */
#include "platform/rtl/UnicodeString.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <ostream>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Above U+FFFF the value less 0x10000 is split into two halves of ten bits: U+1F600 leaves 0xF600,
// giving D83D and DE00.
void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// The lead byte tells the length and each following byte carries six bits: U+20AC becomes E2 82
// AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads one code point of UTF-16 at i, joining surrogate pairs; a lone
// surrogate reads as U+FFFD.
char32_t readUtf16(const std::u16string& s, std::size_t& i) {
    // Needs i inside the text, and moves it on by one unit, or by two for a pair, so callers'
    // loops have no step of their own.
    char16_t c = s[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
        char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i]) - 0xDC00);
        ++i;
        return cp;
    }
    if (c >= 0xD800 && c <= 0xDFFF) return kReplacement;
    return c;
}

bool isTrimmable(char16_t c) { return c <= u' '; }

// Changes ASCII letters alone and keeps the length, as does upperOf; StringReplace depends on that
// for its offsets.
char16_t lowerOf(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + 32;
    return c;
}
char16_t upperOf(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 32;
    return c;
}

}  // namespace

// A null pointer gives an empty text; a string_view must not be built from null.
UnicodeString::UnicodeString(const char* utf8) : UnicodeString(FromUtf8(utf8 ? std::string_view(utf8) : std::string_view())) {}
UnicodeString::UnicodeString(const std::string& utf8) : UnicodeString(FromUtf8(utf8)) {}
UnicodeString::UnicodeString(std::string_view utf8) : UnicodeString(FromUtf8(utf8)) {}
UnicodeString::UnicodeString(const wchar_t* text) : UnicodeString(FromWide(text ? std::wstring_view(text) : std::wstring_view())) {}

UnicodeString UnicodeString::FromUtf8(std::string_view in) {
    // Lowest code point for each count of extra bytes; it rejects overlong forms such as C0 80,
    // which would decode to 0.
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // Most texts are ASCII all through: they are widened in one go.
    std::size_t i = 0;
    while (i < in.size() && static_cast<unsigned char>(in[i]) < 0x80) ++i;
    std::u16string out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(i));
    if (i == in.size()) return UnicodeString(std::move(out));
    // Enough for the worst case, since no sequence gives more UTF-16 units than it has bytes.
    out.reserve(in.size());
    while (i < in.size()) {
        unsigned char b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) { out += char16_t(b); ++i; continue; }
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The size test keeps in[i + k] below within the input when a sequence is cut off at the
        // end. A stray continuation byte has extra 0 and fails here.
        bool ok = extra > 0 && b < 0xF5 && in.size() - i > static_cast<std::size_t>(extra);
        // The mask keeps the payload of the lead byte: 1F, 0F or 07 for one, two or three extra
        // bytes.
        char32_t cp = ok ? char32_t(b & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cb = static_cast<unsigned char>(in[i + k]);
            ok = (cb & 0xC0) == 0x80;
            cp = (cp << 6) | (cb & 0x3F);
        }
        ok = ok && cp >= minimum[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        // Skips just one byte, so a good character after a broken sequence survives: E2 82 41
        // gives U+FFFD twice and then "A".
        if (!ok) { out += kReplacement; ++i; continue; }
        appendCodePoint(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return UnicodeString(std::move(out));
}

UnicodeString UnicodeString::FromWide(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        char32_t cp = static_cast<char32_t>(w);
        // A value beyond Unicode is replaced before it can produce a wrong surrogate pair.
        appendCodePoint(out, cp > 0x10FFFF ? kReplacement : cp);
    }
    return UnicodeString(std::move(out));
}

std::string UnicodeString::ToUtf8() const {
    std::string out;
    out.reserve(s_.size());
    for (std::size_t i = 0; i < s_.size();) appendUtf8(out, readUtf16(s_, i));
    return out;
}

std::wstring UnicodeString::ToWide() const {
    std::wstring out;
    out.reserve(s_.size());
    for (std::size_t i = 0; i < s_.size();) out += static_cast<wchar_t>(readUtf16(s_, i));
    return out;
}

char16_t UnicodeString::At(int index) const {
    if (index < 1 || index > Length())
        throw EArgumentOutOfRangeException(u"String index out of range");
    return s_[index - 1];
}

UnicodeString UnicodeString::SubString(int start, int count) const {
    // Positions before the first use up part of the count: start -1 with count 4 becomes start 1
    // with count 2.
    if (start < 1) { count += start - 1; start = 1; }
    if (count <= 0 || start > Length()) return {};
    return UnicodeString(s_.substr(start - 1, count));
}

int UnicodeString::Pos(const UnicodeString& sub) const {
    // Without this an empty text would be found at position 1.
    if (sub.IsEmpty()) return 0;
    auto at = s_.find(sub.s_);
    return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

int UnicodeString::LastDelimiter(const UnicodeString& delimiters) const {
    auto at = s_.find_last_of(delimiters.s_);
    return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

bool UnicodeString::IsDelimiter(const UnicodeString& delimiters, int index) const {
    if (index < 1 || index > Length()) return false;
    return delimiters.s_.find(s_[index - 1]) != std::u16string::npos;
}

UnicodeString& UnicodeString::Insert(const UnicodeString& text, int index) {
    if (index < 1) index = 1;
    // Length() + 1 is the place behind the last character, so a larger index appends.
    if (index > Length() + 1) index = Length() + 1;
    s_.insert(static_cast<std::size_t>(index - 1), text.s_);
    return *this;
}

UnicodeString& UnicodeString::Delete(int index, int count) {
    if (index < 1 || index > Length() || count <= 0) return *this;
    // A count beyond the end is fine, as erase stops there.
    s_.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
    return *this;
}

UnicodeString& UnicodeString::SetLength(int length) {
    // Growing fills with null characters; a negative length empties the text.
    s_.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return *this;
}

UnicodeString UnicodeString::LowerCase() const {
    std::u16string r(s_);
    for (auto& c : r) c = lowerOf(c);
    return UnicodeString(std::move(r));
}

UnicodeString UnicodeString::UpperCase() const {
    std::u16string r(s_);
    for (auto& c : r) c = upperOf(c);
    return UnicodeString(std::move(r));
}

UnicodeString UnicodeString::Trim() const { return TrimLeft().TrimRight(); }

// For a text of nothing but blanks and control characters, i reaches the size, where substr still
// gives an empty text.
UnicodeString UnicodeString::TrimLeft() const {
    std::size_t i = 0;
    while (i < s_.size() && isTrimmable(s_[i])) ++i;
    return UnicodeString(s_.substr(i));
}

UnicodeString UnicodeString::TrimRight() const {
    std::size_t n = s_.size();
    while (n > 0 && isTrimmable(s_[n - 1])) --n;
    return UnicodeString(s_.substr(0, n));
}

int UnicodeString::ToInt() const { return StrToInt(*this); }
int UnicodeString::ToIntDef(int fallback) const { return StrToIntDef(*this, fallback); }
std::int64_t UnicodeString::ToInt64() const { return StrToInt64(*this); }
double UnicodeString::ToDouble() const { return StrToFloat(*this); }

bool UnicodeString::StartsWith(const UnicodeString& prefix) const {
    return s_.size() >= prefix.s_.size() && s_.compare(0, prefix.s_.size(), prefix.s_) == 0;
}

bool UnicodeString::EndsWith(const UnicodeString& suffix) const {
    // The size test must come first, as the unsigned subtraction would wrap for a longer suffix.
    return s_.size() >= suffix.s_.size() &&
           s_.compare(s_.size() - suffix.s_.size(), suffix.s_.size(), suffix.s_) == 0;
}

std::ostream& operator<<(std::ostream& out, const UnicodeString& text) { return out << text.ToUtf8(); }
