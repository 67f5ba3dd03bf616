#pragma once
// Parser of the layer's text resources (forms and style books): objects
// with a class, an optional name and base, property assignments and child
// objects. The grammar is in README.md.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Types.h"

#include <vector>

// A resource text that breaks the grammar; the message names the source and line.
class EParserError : public Exception {
public:
    using Exception::Exception;
};

struct TResValue {
    enum class Kind { String, Number, Color, Ident, Set, List };
    Kind kind = Kind::Ident;
    UnicodeString text;  // string, identifier
    double number = 0;
    TAlphaColor color = 0;
    std::vector<TResValue> items;  // set (identifiers) or list
    int line = 0;

    // The value as a readable text (errors, debugging).
    UnicodeString Describe() const;
};

struct TResProperty {
    UnicodeString path;  // dotted, e.g. Margins.Left
    TResValue value;
    int line = 0;
};

struct TResObject {
    UnicodeString className;
    UnicodeString name;  // may be empty
    UnicodeString base;  // after ':' (style entries), may be empty
    std::vector<TResProperty> properties;
    std::vector<TResObject> children;
    int line = 0;

    const TResProperty* Find(const UnicodeString& path) const;
};

// Parses a whole resource; raises EParserError.
std::vector<TResObject> MoParseResource(const UnicodeString& text, const UnicodeString& sourceName);
