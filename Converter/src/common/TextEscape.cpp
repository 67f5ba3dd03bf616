#include "Converter/src/common/TextEscape.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace textescape {

namespace {

// Calls `escape` for every single byte; it returns the replacement or an
// empty text to keep the byte. A Shift_JIS double-byte character is kept
// whole, unless its second byte is 0x5C: the target languages read that byte
// as a back-slash, so `backslashPair` writes such a character.
std::string escapeBytes(const std::string& text, textenc::Encoding encoding,
                        const std::function<std::string(unsigned char, unsigned char)>& escape,
                        const std::function<std::string(const std::string&)>& backslashPair)
{
    std::string out;
    out.reserve(text.size());
    unsigned char previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (encoding == textenc::SJIS && textenc::isSjisLeadByte(c) && i + 1 < text.size()) {
            const std::string pair = text.substr(i, 2);
            out += pair[1] == '\\' ? backslashPair(pair) : pair;
            ++i;
            previous = 0;
            continue;
        }
        const std::string replacement = escape(c, previous);
        if (replacement.empty())
            out += static_cast<char>(c);
        else
            out += replacement;
        previous = c;
    }
    return out;
}

std::string formatted(const char* format, unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string commonEscape(unsigned char c, char quote)
{
    switch (c) {
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
    }
    if (c == static_cast<unsigned char>(quote))
        return std::string("\\") + quote;
    return {};
}

bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// The common escapes, and control characters in the language's numeric form.
std::string escapeOrNumeric(unsigned char c, char quote, const char* numeric)
{
    std::string e = commonEscape(c, quote);
    if (e.empty() && isControl(c))
        e = formatted(numeric, c);
    return e;
}

const std::array<const char*, 46> kJsReserved = {
    "await", "break", "case", "catch", "class", "const", "continue", "debugger", "default",
    "delete", "do", "else", "enum", "export", "extends", "false", "finally", "for", "function",
    "if", "implements", "import", "in", "instanceof", "interface", "let", "new", "null",
    "package", "private", "protected", "public", "return", "static", "super", "switch", "this",
    "throw", "true", "try", "typeof", "var", "void", "while", "with", "yield",
};

const std::array<const char*, 22> kLuaReserved = {
    "and", "break", "do", "else", "elseif", "end", "false", "for", "function", "goto", "if",
    "in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while",
};

// The code point of a Shift_JIS double-byte character as the decoders of
// browsers map it (Windows code page 932); U+FFFD when it maps to none.
unsigned sjisCharacter(const std::string& pair)
{
    const std::string utf8 = textenc::convertByIconv(pair, "UTF-8", "CP932");
    const auto byte = [&](size_t i) { return unsigned(uint8_t(utf8[i])); };
    if (utf8.size() == 2)
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    if (utf8.size() == 3)
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return 0xFFFD;
}

template <size_t N>
bool contains(const std::array<const char*, N>& words, const std::string& name)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name == w; });
}

} // namespace

std::string escapeJs(const std::string& text, char quote, textenc::Encoding encoding)
{
    return escapeBytes(
        text, encoding,
        [quote](unsigned char c, unsigned char) { return escapeOrNumeric(c, quote, "\\u%04x"); },
        // Scripts are decoded before they are read: the character itself.
        [](const std::string& pair) { return formatted("\\u%04x", sjisCharacter(pair)); });
}

std::string escapeLua(const std::string& text, char quote, textenc::Encoding encoding)
{
    return escapeBytes(
        text, encoding,
        [quote](unsigned char c, unsigned char) { return escapeOrNumeric(c, quote, "\\%03u"); },
        [](const std::string& pair) { return pair.substr(0, 1) + "\\092"; });
}

std::string escapeC(const std::string& text, textenc::Encoding encoding)
{
    return escapeBytes(
        text, encoding,
        [](unsigned char c, unsigned char previous) {
            std::string e = escapeOrNumeric(c, '"', "\\%03o");
            if (c == '?' && previous == '?') // no trigraphs
                e = "\\?";
            return e;
        },
        [](const std::string& pair) { return pair.substr(0, 1) + "\\134"; });
}

std::string toIdentifier(const std::string& name, Language language)
{
    std::string id = name;
    for (char& c : id) {
        const auto u = static_cast<unsigned char>(c);
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                        || u == '_' || (u == '$' && language == Language::JavaScript);
        if (!ok)
            c = '_';
    }
    if (id.empty() || (id[0] >= '0' && id[0] <= '9'))
        id.insert(id.begin(), '_');
    if ((language == Language::JavaScript && contains(kJsReserved, id))
        || (language == Language::Lua && contains(kLuaReserved, id)))
        id += '_';
    return id;
}

} // namespace textescape
