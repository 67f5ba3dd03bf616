#include "Converter/src/common/TextEscape.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace textescape {

namespace {

bool isSjisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Calls `escape` for every single byte; it returns the replacement or an
// empty text to keep the byte.
std::string escapeBytes(const std::string& text, textenc::Encoding encoding,
                        const std::function<std::string(unsigned char, unsigned char)>& escape)
{
    std::string out;
    out.reserve(text.size());
    unsigned char previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (encoding == textenc::SJIS && isSjisLeadByte(c) && i + 1 < text.size()) {
            out += text.substr(i, 2);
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

template <size_t N>
bool contains(const std::array<const char*, N>& words, const std::string& name)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name == w; });
}

} // namespace

std::string escapeJs(const std::string& text, char quote, textenc::Encoding encoding)
{
    return escapeBytes(text, encoding, [quote](unsigned char c, unsigned char) {
        std::string e = commonEscape(c, quote);
        if (e.empty() && isControl(c))
            e = formatted("\\u%04x", c);
        return e;
    });
}

std::string escapeLua(const std::string& text, char quote, textenc::Encoding encoding)
{
    return escapeBytes(text, encoding, [quote](unsigned char c, unsigned char) {
        std::string e = commonEscape(c, quote);
        if (e.empty() && isControl(c))
            e = formatted("\\%03u", c);
        return e;
    });
}

std::string escapeC(const std::string& text, textenc::Encoding encoding)
{
    return escapeBytes(text, encoding, [](unsigned char c, unsigned char previous) {
        std::string e = commonEscape(c, '"');
        if (e.empty() && isControl(c))
            e = formatted("\\%03o", c);
        if (c == '?' && previous == '?') // no trigraphs
            e = "\\?";
        return e;
    });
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
