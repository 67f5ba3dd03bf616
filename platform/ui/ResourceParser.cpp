/*
 * Turns resource text into a tree of objects by recursive descent, working directly on the
 * characters without a separate token list. parseFile() collects the top-level objects,
 * parseObject() reads members and calls itself for children, and parseValue() reads what follows
 * an '='. All of them share one read position and one line counter, and use skip() to pass blanks
 * and comments before looking at what comes next. A broken rule ends in fail(), which throws, so
 * the caller gets either the whole tree or an exception.
 */
#include "platform/ui/ResourceParser.h"

#include "platform/rtl/MoDecimalText.h"
#include "platform/rtl/SysUtils.h"

#include <cctype>
#include <cstdlib>
#include <string>

// A readable form, not the source text: quotes and line breaks inside a string are not escaped
// again, and a colour written #102030 shows as #FF102030 because the alpha is stored with it.
UnicodeString TResValue::Describe() const {
    switch (kind) {
    case Kind::String: return u"\"" + text + u"\"";
    case Kind::Number: return FloatToStr(number);
    case Kind::Color: return u"#" + IntToHex(color, 8);
    case Kind::Ident: return text;
    case Kind::Set:
    case Kind::List: {
        UnicodeString r = kind == Kind::Set ? u"[" : u"(";
        for (std::size_t i = 0; i < items.size(); ++i) r += (i ? u" " : u"") + items[i].Describe();
        return r + (kind == Kind::Set ? u"]" : u")");
    }
    }
    return {};
}

// The first match wins, ignoring case. The parser keeps repeated assignments, so the one written
// first is found. The pointer leads into the properties vector and is invalid once that vector
// grows or goes away.
const TResProperty* TResObject::Find(const UnicodeString& path) const {
    for (const auto& p : properties)
        if (SameText(p.path, path))
            return &p;
    return nullptr;
}

namespace {

class Parser {
public:
    Parser(const UnicodeString& text, const UnicodeString& source) : s_(text.str()), source_(source) {}

    std::vector<TResObject> parseFile() {
        std::vector<TResObject> objects;
        // Needed before the first end test, or a text of only blanks and comments would be taken
        // for the start of an object. Such a text gives an empty result.
        skip();
        while (!atEnd()) {
            objects.push_back(parseObject());
            skip();
        }
        return objects;
    }

private:
    // Reports the line reading has reached, which can lie well below the start of the construct: a
    // missing '}' is reported where the text ends.
    [[noreturn]] void fail(const UnicodeString& what) {
        throw EParserError(source_ + u"(" + IntToStr(line_) + u"): " + what);
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    // Past the end this gives 0, which matches no identifier character or delimiter, so scanning
    // loops stop there without an end test of their own.
    char16_t peek(std::size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : 0; }

    // The only place that counts lines. That suffices because no token may contain a raw line
    // break; parseString() refuses one. A byte order mark counts as a blank wherever it stands.
    void skip() {
        while (!atEnd()) {
            char16_t c = peek();
            if (c == u'\n') {
                ++line_;
                ++pos_;
            } else if (c == u' ' || c == u'\t' || c == u'\r' || c == 0xFEFF) {
                ++pos_;
            } else if (c == u'/' && peek(1) == u'/') {
                while (!atEnd() && peek() != u'\n') ++pos_;
            } else {
                break;
            }
        }
    }

    static bool identStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
    static bool identChar(char16_t c) { return identStart(c) || (c >= u'0' && c <= u'9'); }

    UnicodeString ident(const char* what) {
        skip();
        if (!identStart(peek()))
            fail(UnicodeString(u"expected ") + what);
        std::size_t start = pos_;
        while (identChar(peek())) ++pos_;
        return UnicodeString(s_.substr(start, pos_ - start));
    }

    void expect(char16_t c) {
        skip();
        if (peek() != c)
            fail(UnicodeString(u"expected '") + UnicodeString(std::u16string(1, c)) + u"'");
        ++pos_;
    }

    TResObject parseObject() {
        TResObject obj;
        // Callers have already skipped blanks, so this is the line of the class name.
        obj.line = line_;
        obj.className = ident("a class name");
        skip();
        if (identStart(peek()))
            obj.name = ident("a name");
        skip();
        if (peek() == u':') {
            ++pos_;
            obj.base = ident("a base name");
        }
        expect(u'{');
        for (;;) {
            skip();
            if (atEnd())
                fail(u"missing '}' of " + obj.className + u" " + obj.name);
            if (peek() == u'}') {
                ++pos_;
                break;
            }
            // A member is a property (path '=') or a child object.
            std::size_t save = pos_;
            int saveLine = line_;
            // A property and a child object both start with an identifier, so reading goes ahead
            // until an '=' appears or fails to. "Margins.Left = 4" is a property; "TButton Ok {"
            // is a child.
            UnicodeString first = ident("a property or class name");
            UnicodeString path = first;
            skip();
            // The path is rebuilt from its parts, so blanks around a dot do not get into it.
            while (peek() == u'.') {
                ++pos_;
                path += u"." + ident("a property name");
                skip();
            }
            if (peek() == u'=') {
                ++pos_;
                TResProperty prop;
                prop.path = path;
                prop.line = saveLine;
                prop.value = parseValue();
                obj.properties.push_back(std::move(prop));
            } else {
                if (path != first)
                    fail(u"expected '=' after " + path);
                // Goes back so that parseObject() reads the class name itself. The line must go
                // back too, or line breaks passed while looking ahead would be counted twice.
                pos_ = save;
                line_ = saveLine;
                obj.children.push_back(parseObject());
            }
        }
        return obj;
    }

    TResValue parseValue() {
        skip();
        TResValue v;
        v.line = line_;
        char16_t c = peek();
        if (c == u'"') {
            v.kind = TResValue::Kind::String;
            v.text = parseString();
        } else if (c == u'#') {
            ++pos_;
            // Characters beyond ASCII are tested as 0 in the loop, since isxdigit is defined only
            // for unsigned char values and EOF.
            std::size_t start = pos_;
            while (std::isxdigit(peek() < 128 ? int(peek()) : 0)) ++pos_;
            std::size_t n = pos_ - start;
            if (n != 6 && n != 8)
                fail(u"a colour has 6 or 8 hexadecimal digits");
            std::string hex = UnicodeString(s_.substr(start, n)).ToUtf8();
            v.kind = TResValue::Kind::Color;
            v.color = TAlphaColor(std::strtoul(hex.c_str(), nullptr, 16));
            // Six digits mean an opaque colour: #336699 becomes 0xFF336699, while #80336699 keeps
            // 80 as its alpha.
            if (n == 6)
                v.color |= 0xFF000000u;
        } else if (c == u'-' || c == u'+' || (c >= u'0' && c <= u'9') || c == u'.') {
            std::size_t start = pos_;
            ++pos_;
            // Takes more than a number may hold and leaves the verdict to MoReadDecimal. A sign
            // continues the number only after an e or E, so 1e-5 is one token. The first character
            // is already consumed, so looking one back stays inside the text.
            while (!atEnd() && (identChar(peek()) || peek() == u'.' ||
                                ((peek() == u'-' || peek() == u'+') && (s_[pos_ - 1] == u'e' || s_[pos_ - 1] == u'E'))))
                ++pos_;
            std::string num = UnicodeString(s_.substr(start, pos_ - start)).ToUtf8();
            if (!MoReadDecimal(num, v.number))
                fail(u"bad number " + UnicodeString(num));
            v.kind = TResValue::Kind::Number;
        } else if (c == u'[') {
            ++pos_;
            v.kind = TResValue::Kind::Set;
            skip();
            // Needs no end test: at the end ident() fails. A comma may also stand before the
            // closing bracket.
            while (peek() != u']') {
                TResValue item;
                item.line = line_;
                item.text = ident("a set member");
                v.items.push_back(item);
                skip();
                if (peek() == u',') {
                    ++pos_;
                    skip();
                } else if (peek() != u']') {
                    fail(u"expected ',' or ']'");
                }
            }
            ++pos_;
        } else if (c == u'(') {
            ++pos_;
            v.kind = TResValue::Kind::List;
            skip();
            // Commas are optional here, unlike in a set: (1 2) and (1, 2) read alike. Items are
            // whole values, so lists can nest.
            while (peek() != u')') {
                if (atEnd())
                    fail(u"missing ')'");
                v.items.push_back(parseValue());
                skip();
                if (peek() == u',') {
                    ++pos_;
                    skip();
                }
            }
            ++pos_;
        } else if (identStart(c)) {
            v.kind = TResValue::Kind::Ident;
            v.text = ident("a value");
        } else {
            fail(u"expected a value");
        }
        return v;
    }

    UnicodeString parseString() {
        ++pos_;  // opening quote
        std::u16string out;
        for (;;) {
            if (atEnd() || peek() == u'\n')
                fail(u"unterminated text");
            char16_t c = s_[pos_++];
            if (c == u'"')
                break;
            if (c != u'\\') {
                out += c;
                continue;
            }
            // A backslash as the last character gives 0 and falls to the unknown escape error.
            char16_t e = atEnd() ? 0 : s_[pos_++];
            switch (e) {
            case u'n': out += u'\n'; break;
            case u't': out += u'\t'; break;
            case u'"': out += u'"'; break;
            case u'\\': out += u'\\'; break;
            case u'u': {
                if (pos_ + 4 > s_.size())
                    fail(u"bad \\u escape");
                std::string hex = UnicodeString(s_.substr(pos_, 4)).ToUtf8();
                char* end = nullptr;
                unsigned long code = std::strtoul(hex.c_str(), &end, 16);
                if (!end || *end)
                    fail(u"bad \\u escape");
                out += char16_t(code);
                pos_ += 4;
                break;
            }
            default: fail(u"unknown escape in text");
            }
        }
        return UnicodeString(out);
    }

    // A reference, not a copy: the parser must not outlive the string it reads. MoParseResource
    // keeps it within one call.
    const std::u16string& s_;
    UnicodeString source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<TResObject> MoParseResource(const UnicodeString& text, const UnicodeString& sourceName) {
    Parser parser(text, sourceName);
    return parser.parseFile();
}
