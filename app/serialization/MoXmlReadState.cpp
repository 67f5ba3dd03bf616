/*
 * Finds a child or attribute by comparing the name's UTF-16 units directly with the tree's UTF-8
 * names, falling back to pugixml's own search for names this cannot settle.
 */
#include "app/serialization/MoXmlReadState.h"

#include "app/serialization/MoXmlPugiDom.h"

bool MoXmlLookupName::plain() const {
    if (size_ == 0) return false;
    // Subtracting 1 wraps NUL to 0xFFFF, so one test refuses both it and units from 0x80 up; 0x7F
    // gives 0x7E and passes.
    for (std::size_t i = 0; i < size_; ++i)
        if (char16_t(units_[i] - 1) >= 0x7F) return false;
    return true;
}

pugi::xml_node MoFindXmlChild(pugi::xml_node parent, const MoXmlLookupName& name) {
    using Match = MoXmlLookupName::Match;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        const Match match = name.compare(node.name());
        if (match == Match::yes) return node;
        if (match == Match::notPlain) break;
    }
    // A plain name has been compared with every child by now and is absent; others need a UTF-8
    // copy.
    return name.plain() ? pugi::xml_node() : parent.child(MoXmlTreeName(name.name()).c_str());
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
