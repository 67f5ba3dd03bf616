#include "app/foundation/MoUnicode.h"

namespace UnicodeConv {

int GetU8ByteCount(char lead) {
    auto b = static_cast<unsigned char>(lead);
    if (b <= 0x7F) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF7) return 4;
    return 0;
}

bool IsU8LaterByte(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b <= 0xBF;
}

bool IsU16HighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsU16LowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool ConvChU8ToU32(const U8Char& in, char32_t& out) {
    const auto b = [&](unsigned long i) { return static_cast<char32_t>(static_cast<unsigned char>(in[i])); };
    switch (GetU8ByteCount(in[0])) {
    case 1:
        out = b(0);
        return true;
    case 2:
        if (!IsU8LaterByte(in[1]) || (b(0) & 0x1E) == 0) return false;
        out = (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        return true;
    case 3:
        if (!IsU8LaterByte(in[1]) || !IsU8LaterByte(in[2])) return false;
        if ((b(0) & 0x0F) == 0 && (b(1) & 0x20) == 0) return false;
        out = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        return true;
    case 4:
        if (!IsU8LaterByte(in[1]) || !IsU8LaterByte(in[2]) || !IsU8LaterByte(in[3])) return false;
        if ((b(0) & 0x07) == 0 && (b(1) & 0x30) == 0) return false;
        out = (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
        return true;
    default:
        return false;
    }
}

bool ConvChU16ToU32(const U16Char& in, char32_t& out) {
    const char16_t u0 = in[0], u1 = in[1];
    if (IsU16HighSurrogate(u0)) {
        if (IsU16LowSurrogate(u1)) {
            out = (static_cast<char32_t>(u0) - 0xD800) * 0x400 + (static_cast<char32_t>(u1) - 0xDC00) + 0x10000;
            return true;
        }
        if (u1 != 0) return false;
    } else if (IsU16LowSurrogate(u0) && u1 != 0) {
        return false;
    }
    out = u0;
    return true;
}

bool ConvChU32ToU8(char32_t cp, U8Char& out) {
    if (cp > 0x10FFFF) return false;
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (cp < 0x80) {
        bytes[0] = static_cast<unsigned char>(cp);
    } else if (cp < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | cp >> 6);
        bytes[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | cp >> 12);
        bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else {
        bytes[0] = static_cast<unsigned char>(0xF0 | cp >> 18);
        bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    for (unsigned long i = 0; i < 4; ++i) out[i] = static_cast<char>(bytes[i]);
    return true;
}

bool ConvChU32ToU16(char32_t cp, U16Char& out) {
    if (cp > 0x10FFFF) return false;
    if (cp < 0x10000) {
        out[0] = static_cast<char16_t>(cp);
        out[1] = 0;
    } else {
        out[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out[1] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
    return true;
}

bool ConvChU8ToU16(const U8Char& in, U16Char& out) {
    char32_t cp;
    return ConvChU8ToU32(in, cp) && ConvChU32ToU16(cp, out);
}

bool ConvChU16ToU8(const U16Char& in, U8Char& out) {
    char32_t cp;
    return ConvChU16ToU32(in, cp) && ConvChU32ToU8(cp, out);
}

bool ConvU8ToU16(std::string_view in, std::u16string& out) {
    // Never more units than bytes: the units are written in place and the
    // string cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + in.size());
    char16_t* to = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* const end = p + in.size();
    const auto later = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
    bool ok = true;
    while (p < end) {
        const unsigned char b0 = *p;
        // A byte below 0x80 is its own unit: the bulk of every table and document.
        if (b0 < 0x80) {
            *to++ = b0;
            ++p;
            continue;
        }
        const int n = GetU8ByteCount(static_cast<char>(b0));
        if (n == 0 || end - p < n) {
            ok = false;
            break;
        }
        if (n == 2) {
            if (!later(p[1])) {
                ok = false;
                break;
            }
            *to++ = static_cast<char16_t>((b0 & 0x1F) << 6 | (p[1] & 0x3F));
        } else if (n == 3) {
            // E0 needs A0 or more after it (shorter forms are over-long);
            // surrogate values pass as they always have.
            if (!later(p[1]) || !later(p[2]) || (b0 == 0xE0 && p[1] < 0xA0)) {
                ok = false;
                break;
            }
            *to++ = static_cast<char16_t>((b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
        } else {
            if (!later(p[1]) || !later(p[2]) || !later(p[3]) || (b0 == 0xF0 && p[1] < 0x90)) {
                ok = false;
                break;
            }
            const char32_t cp = char32_t(b0 & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                                char32_t(p[2] & 0x3F) << 6 | char32_t(p[3] & 0x3F);
            if (cp > 0x10FFFF) {
                ok = false;
                break;
            }
            *to++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *to++ = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        }
        p += n;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return ok;
}

bool ConvU16ToU8(const std::u16string& in, std::string& out) {
    // At most three bytes a unit (a pair makes four): written in place, the
    // string cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + in.size() * 3);
    char* to = out.data() + start;
    bool ok = true;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t unit = in[i];
        if (unit < 0x80) {
            // U+0000 gives no byte.
            if (unit != 0) *to++ = static_cast<char>(unit);
            continue;
        }
        char32_t cp = unit;
        if (IsU16HighSurrogate(unit)) {
            // A high surrogate before U+0000 stands alone; before any other
            // unit but a low surrogate it ends the conversion.
            if (++i >= in.size()) {
                ok = false;
                break;
            }
            const char16_t next = in[i];
            if (IsU16LowSurrogate(next)) {
                cp = (char32_t(unit) - 0xD800) * 0x400 + (char32_t(next) - 0xDC00) + 0x10000;
            } else if (next != 0) {
                ok = false;
                break;
            }
        }
        if (cp < 0x800) {
            *to++ = static_cast<char>(0xC0 | cp >> 6);
        } else {
            if (cp < 0x10000) {
                *to++ = static_cast<char>(0xE0 | cp >> 12);
            } else {
                *to++ = static_cast<char>(0xF0 | cp >> 18);
                *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            }
            *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return ok;
}

}  // namespace UnicodeConv

std::string U8StringFromU16String(const std::u16string& text) {
    std::string out;
    return UnicodeConv::ConvU16ToU8(text, out) ? out : std::string();
}

std::string NarrowStringFromU16String(const std::u16string& text) { return U8StringFromU16String(text); }

std::u16string U16StringFromU8String(std::string_view bytes) {
    std::u16string out;
    if (!UnicodeConv::ConvU8ToU16(bytes, out)) out.clear();
    return out;
}

std::string MoNarrowStringFromString(const UnicodeString& text) { return NarrowStringFromU16String(text.str()); }

UnicodeString MoStringFromStdString(const std::string& bytes) {
    std::u16string out;
    UnicodeConv::ConvU8ToU16(bytes, out);
    std::size_t zero = out.find(u'\0');
    if (zero != std::u16string::npos) out.resize(zero);
    return UnicodeString(std::move(out));
}

std::string toUtf8String(const UnicodeString& text) {
    std::string bytes = text.ToUtf8();
    std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

UnicodeString MoIdentifierFromString(const UnicodeString& text, bool) {
    std::u16string out;
    const std::u16string& s = text.str();
    if (!s.empty() && s[0] >= u'0' && s[0] <= u'9') out += u'_';
    for (char16_t c : s) {
        bool keep = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        out += keep ? c : u'_';
    }
    return UnicodeString(std::move(out));
}
