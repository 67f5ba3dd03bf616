#pragma once
// A tree of values written as an XML property list (version 1.0): the form
// in which sprite-sheet frame data is saved. Dictionaries keep their keys in
// ordinal order of their UTF-16 code units (no locale, case-sensitive, a
// prefix first), never in the order of insertion. Values copy deeply.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MoPlistArchive {

class value;
using dictionary = std::map<std::u16string, value>;
using list = std::vector<value>;

class value {
public:
    enum Kind { none = 0, dict = 1, array = 2, integer = 3, string = 4, boolean = 5 };

    value() = default;
    value(const UnicodeString& text);
    value(const char16_t* text) : value(UnicodeString(text)) {}
    value(std::int32_t number);
    value(bool flag);
    value(const dictionary& entries);
    value(const list& members);
    value(const value& other);
    value& operator=(const value& other);
    virtual ~value();

    int kind() const { return kind_; }
    // The entry of the key, made (as none) when missing; the value becomes a
    // dictionary first when it is none.
    value& operator[](const UnicodeString& key);
    // Appends to a list (a none value becomes one).
    void append(const value& member);

    const dictionary* entries() const { return dict_.get(); }
    const list* members() const { return list_.get(); }
    std::int32_t integerValue() const { return integer_; }
    const UnicodeString& text() const { return text_; }
    bool flag() const { return boolean_; }

private:
    void clear();
    int kind_ = none;
    std::unique_ptr<dictionary> dict_;
    std::unique_ptr<list> list_;
    std::int32_t integer_ = 0;
    UnicodeString text_;
    bool boolean_ = false;
};

class Archive {
public:
    virtual ~Archive() = default;

    // The whole document: declaration, doctype, the plist element holding
    // the root; one tab a level, line feeds, UTF-8 without a byte-order mark.
    std::string text() const;
    // Writes the document to the path as a whole (a failed write leaves the
    // file as it was); false, logged, when it could not be written.
    bool Save(const UnicodeString& path) const;

    UnicodeString version;   // callers set "1.0"
    value root;              // callers make it a dictionary
};

}  // namespace MoPlistArchive
