#include "app/serialization/MoXmlReadState.h"

#include "app/serialization/MoXmlPugiDom.h"

#include <cstring>

bool MoXmlLookupName::plain() const {
    if (size_ == 0) return false;
    for (std::size_t i = 0; i < size_; ++i)
        if (char16_t(units_[i] - 1) >= 0x7F) return false;
    return true;
}

std::uint64_t MoXmlLookupName::bitOf(const char* treeName) {
    const std::size_t size = std::strlen(treeName);
    const auto unit = [&](std::size_t i) { return static_cast<unsigned char>(treeName[i]); };
    return size ? bitOf(unit(0), unit(size - 1), size) : 0;
}

namespace {

pugi::xml_node treeChild(pugi::xml_node parent, const MoXmlLookupName& name) {
    return parent.child(MoXmlTreeName(name.name()).c_str());
}

} // namespace

// A found name is plain: only plain names compare equal unit by unit, so the
// name bits tell the truth about it.
pugi::xml_node MoXmlReadState::findChild(pugi::xml_node parent, const MoXmlLookupName& name) {
    using Match = MoXmlLookupName::Match;
    // Equal names have equal bits: another bit spares reading the name.
    if (lastFound_ && lastFoundBit_ == name.bit()) {
        const Match match = name.compare(lastFound_.name());
        if (match == Match::yes) return lastFound_;
        if (match == Match::notPlain) return treeChild(parent, name);
    }
    pugi::xml_node node;
    if (!nameStarted_) {
        nameCursor_ = parent.first_child();
        nameStarted_ = true;
    } else if (passedNames_ & name.bit()) {
        // A child already passed may have the name.
        for (node = parent.first_child(); node != nameCursor_; node = node.next_sibling()) {
            const Match match = name.compare(node.name());
            if (match == Match::yes) {
                lastFound_ = node;
                lastFoundBit_ = name.bit();
                return node;
            }
            if (match == Match::notPlain) return treeChild(parent, name);
        }
    }
    std::uint64_t passed = 0;
    for (node = nameCursor_; node; node = node.next_sibling()) {
        const char* treeName = node.name();
        const Match match = name.compare(treeName);
        if (match == Match::yes) {
            passedNames_ |= passed | name.bit();
            nameCursor_ = node.next_sibling();
            lastFound_ = node;
            lastFoundBit_ = name.bit();
            return node;
        }
        if (match == Match::notPlain) return treeChild(parent, name);
        passed |= MoXmlLookupName::bitOf(treeName);
    }
    // None from the cursor on and, for a plain name, none before it either;
    // the place stays for the names that follow.
    return name.plain() ? pugi::xml_node() : treeChild(parent, name);
}

pugi::xml_attribute MoFindXmlAttribute(pugi::xml_node node, const MoXmlLookupName& name) {
    using Match = MoXmlLookupName::Match;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const Match match = name.compare(attribute.name());
        if (match == Match::yes) return attribute;
        if (match == Match::notPlain) break;
    }
    return name.plain() ? pugi::xml_attribute() : node.attribute(MoXmlTreeName(name.name()).c_str());
}
