#pragma once
// Where a reader walking one element's children by position has got to,
// kept in the element's handle so that it lasts while the reader holds it:
// reading the children in order costs one step per child. Readers that take
// several children by name find them in one walk over their own table of
// names (MoXmlInputArchive::findChildren); a single read by name is a search
// from the first child.

#include "platform/rtl/UnicodeString.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

// A name looked up in the tree, compared with the tree's UTF-8 names unit by
// unit: the names the program reads are ASCII words, so no UTF-8 copy is
// made. A name with another unit is looked up the tree's way.
class MoXmlLookupName {
public:
    explicit MoXmlLookupName(const UnicodeString& name)
        : name_(name), units_(name.str().data()), size_(name.str().size()) {}

    enum class Match { no, yes, notPlain };
    // notPlain when the name has a unit that is not its own UTF-8 byte (and
    // so cannot be compared this way) and the tree name agrees with it up to
    // there; a name that differs before is no match in either way.
    Match compare(const char* treeName) const {
        for (std::size_t i = 0; i < size_; ++i) {
            const unsigned byte = static_cast<unsigned char>(treeName[i]);
            if (byte != units_[i]) return Match::no;
            if (byte - 1 >= 0x7F) return Match::notPlain;
        }
        return treeName[size_] == 0 ? Match::yes : Match::no;
    }
    // Every unit from 1 to 0x7F, and at least one: the empty name is left to
    // the tree, which never matches it with the nameless text nodes.
    bool plain() const;
    const UnicodeString& name() const { return name_; }

private:
    const UnicodeString& name_;
    const char16_t* units_;
    std::size_t size_;
};

struct MoXmlReadState {
    pugi::xml_node cursor;
    std::int32_t cursorIndex = -1;
    // -1 until counted.
    std::int32_t childCount = -1;
};

// The first child of the parent with the name, as the tree's own search
// finds it.
pugi::xml_node MoFindXmlChild(pugi::xml_node parent, const MoXmlLookupName& name);
// The attribute of the name, as the tree's own search finds it.
pugi::xml_attribute MoFindXmlAttribute(pugi::xml_node node, const MoXmlLookupName& name);
