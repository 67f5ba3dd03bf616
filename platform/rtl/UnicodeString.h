#pragma once
// UTF-16 text of the user interface and the model, with the members the
// program uses. Positions in SubString/Pos/Insert/Delete are 1-based, as in
// the class library this program was written against; str() gives the
// underlying std::u16string for 0-based work.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class UnicodeString {
public:
    UnicodeString() = default;
    UnicodeString(const char16_t* text) : s_(text ? text : u"") {}
    UnicodeString(const char16_t* text, std::size_t length) : s_(text, length) {}
    UnicodeString(std::u16string text) : s_(std::move(text)) {}
    UnicodeString(std::u16string_view text) : s_(text) {}
    // Narrow text is taken as UTF-8 (invalid sequences become U+FFFD).
    UnicodeString(const char* utf8);
    UnicodeString(const std::string& utf8);
    UnicodeString(std::string_view utf8);
    UnicodeString(const wchar_t* text);
    explicit UnicodeString(char16_t ch, int count = 1) : s_(count > 0 ? count : 0, ch) {}

    static UnicodeString FromUtf8(std::string_view utf8);
    static UnicodeString FromWide(std::wstring_view text);
    static UnicodeString StringOfChar(char16_t ch, int count) { return UnicodeString(ch, count); }

    int Length() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    const char16_t* c_str() const { return s_.c_str(); }
    const std::u16string& str() const { return s_; }
    std::u16string& str() { return s_; }
    std::u16string_view view() const { return s_; }

    std::string ToUtf8() const;      // lone surrogates become U+FFFD
    std::wstring ToWide() const;     // 32-bit characters, surrogate pairs joined

    // 1-based character access, as the class library's operator[].
    char16_t At(int index) const;

    UnicodeString SubString(int start, int count) const;
    int Pos(const UnicodeString& sub) const;                 // 0 when absent
    int LastDelimiter(const UnicodeString& delimiters) const; // 0 when absent
    bool IsDelimiter(const UnicodeString& delimiters, int index) const;
    UnicodeString& Insert(const UnicodeString& text, int index);
    UnicodeString& Delete(int index, int count);
    UnicodeString& SetLength(int length);

    UnicodeString LowerCase() const;  // ASCII and Latin letters as the RTL does
    UnicodeString UpperCase() const;
    UnicodeString Trim() const;       // removes characters <= ' ' at both ends
    UnicodeString TrimLeft() const;
    UnicodeString TrimRight() const;

    // Conversions that raise EConvertError on a text that is not a number.
    int ToInt() const;
    int ToIntDef(int fallback) const;
    std::int64_t ToInt64() const;
    double ToDouble() const;
    bool StartsWith(const UnicodeString& prefix) const;
    bool EndsWith(const UnicodeString& suffix) const;

    UnicodeString& operator+=(const UnicodeString& other) { s_ += other.s_; return *this; }
    UnicodeString& operator+=(char16_t ch) { s_ += ch; return *this; }

    friend UnicodeString operator+(const UnicodeString& a, const UnicodeString& b) {
        UnicodeString r(a); r.s_ += b.s_; return r;
    }
    friend UnicodeString operator+(const UnicodeString& a, const char16_t* b) { return a + UnicodeString(b); }
    friend UnicodeString operator+(const char16_t* a, const UnicodeString& b) { return UnicodeString(a) + b; }
    friend UnicodeString operator+(const UnicodeString& a, const char* b) { return a + UnicodeString(b); }
    friend UnicodeString operator+(const char* a, const UnicodeString& b) { return UnicodeString(a) + b; }
    friend bool operator==(const UnicodeString& a, const UnicodeString& b) { return a.s_ == b.s_; }
    friend auto operator<=>(const UnicodeString& a, const UnicodeString& b) { return a.s_ <=> b.s_; }

private:
    std::u16string s_;
};

template <>
struct std::hash<UnicodeString> {
    std::size_t operator()(const UnicodeString& s) const noexcept { return std::hash<std::u16string>{}(s.str()); }
};

// Prints as UTF-8 (test failure messages, debugging).
std::ostream& operator<<(std::ostream& out, const UnicodeString& text);

using UnicodeStringDynArray = std::vector<UnicodeString>;
