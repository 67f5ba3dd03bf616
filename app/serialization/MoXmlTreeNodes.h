#pragma once
// The read paths' steps over a parsed tree: child, sibling, attribute, name
// and text, each giving what pugixml's accessor of that step gives. pugixml
// keeps every accessor out of line in its shared library, and a call costs
// several times the load it wraps; the read paths take thousands of steps
// per document. So the steps read the nodes as the library lays them out,
// once a check at start-up has found that layout in the library linked
// (each step against its accessor, over a document of every node kind);
// without it they call the accessors.

#include <pugixml.hpp>

#include <bit>
#include <cstdint>

// A pugixml handle is the one pointer its header declares: the read paths
// test, keep and compare handles as those pointers.
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*));
static_assert(sizeof(pugi::xml_attribute) == sizeof(pugi::xml_attribute_struct*));
inline pugi::xml_node_struct* MoXmlRaw(pugi::xml_node node) { return std::bit_cast<pugi::xml_node_struct*>(node); }
inline pugi::xml_node MoXmlHandle(pugi::xml_node_struct* node) { return std::bit_cast<pugi::xml_node>(node); }
inline pugi::xml_attribute_struct* MoXmlRaw(pugi::xml_attribute attribute) {
    return std::bit_cast<pugi::xml_attribute_struct*>(attribute);
}
inline pugi::xml_attribute MoXmlHandle(pugi::xml_attribute_struct* attribute) {
    return std::bit_cast<pugi::xml_attribute>(attribute);
}
inline bool MoXmlIsNull(pugi::xml_attribute attribute) { return MoXmlRaw(attribute) == nullptr; }

namespace mo_xml_tree {

// The library's node and attribute records (its own build, not the compact one).
struct Attribute {
    std::uintptr_t header;
    char* name;
    char* value;
    Attribute* previousCyclic;
    Attribute* next;
};
struct Node {
    std::uintptr_t header;   // the low four bits: the node kind
    char* name;
    char* value;
    Node* parent;
    Node* firstChild;
    Node* previousCyclic;
    Node* nextSibling;
    Attribute* firstAttribute;
};
constexpr std::uintptr_t kKindMask = 15;

inline const Node* node(pugi::xml_node_struct* n) { return reinterpret_cast<const Node*>(n); }
inline const Attribute* attribute(pugi::xml_attribute_struct* a) { return reinterpret_cast<const Attribute*>(a); }
inline const char* textOrEmpty(const char* text) { return text ? text : ""; }

// Set once the check has passed; the tests turn it off to compare the ways.
extern bool gDirect;

} // namespace mo_xml_tree

// Whether the steps read the nodes directly; false leaves them to the
// accessors. Turning it on has no effect unless the check passed. Returns
// the setting before.
bool MoXmlReadTreeDirectly(bool on);
// Whether the check found the library's layout.
bool MoXmlTreeLayoutKnown();

// Every step takes and gives null for none, as the handles' pointers.
inline pugi::xml_node_struct* MoXmlFirstChild(pugi::xml_node_struct* n) {
    if (mo_xml_tree::gDirect)
        return n ? reinterpret_cast<pugi::xml_node_struct*>(mo_xml_tree::node(n)->firstChild) : nullptr;
    return MoXmlRaw(MoXmlHandle(n).first_child());
}
inline pugi::xml_node_struct* MoXmlNextSibling(pugi::xml_node_struct* n) {
    if (mo_xml_tree::gDirect)
        return n ? reinterpret_cast<pugi::xml_node_struct*>(mo_xml_tree::node(n)->nextSibling) : nullptr;
    return MoXmlRaw(MoXmlHandle(n).next_sibling());
}
// "" for a node without a name (and for none).
inline const char* MoXmlName(pugi::xml_node_struct* n) {
    if (mo_xml_tree::gDirect) return n ? mo_xml_tree::textOrEmpty(mo_xml_tree::node(n)->name) : "";
    return MoXmlHandle(n).name();
}
inline const char* MoXmlValue(pugi::xml_node_struct* n) {
    if (mo_xml_tree::gDirect) return n ? mo_xml_tree::textOrEmpty(mo_xml_tree::node(n)->value) : "";
    return MoXmlHandle(n).value();
}
inline pugi::xml_node_type MoXmlKind(pugi::xml_node_struct* n) {
    if (mo_xml_tree::gDirect)
        return n ? static_cast<pugi::xml_node_type>(mo_xml_tree::node(n)->header & mo_xml_tree::kKindMask)
                 : pugi::node_null;
    return MoXmlHandle(n).type();
}
// The element's own text, else its first text or CDATA child's ("" when none).
inline const char* MoXmlChildValue(pugi::xml_node_struct* n) {
    using namespace mo_xml_tree;
    if (!gDirect) return MoXmlHandle(n).child_value();
    if (!n) return "";
    const Node* element = node(n);
    if ((element->header & kKindMask) == pugi::node_element && element->value) return element->value;
    for (const Node* child = element->firstChild; child; child = child->nextSibling) {
        const std::uintptr_t kind = child->header & kKindMask;
        if ((kind == pugi::node_pcdata || kind == pugi::node_cdata) && child->value) return child->value;
    }
    return "";
}
inline pugi::xml_attribute_struct* MoXmlFirstAttribute(pugi::xml_node_struct* n) {
    if (mo_xml_tree::gDirect)
        return n ? reinterpret_cast<pugi::xml_attribute_struct*>(mo_xml_tree::node(n)->firstAttribute) : nullptr;
    return MoXmlRaw(MoXmlHandle(n).first_attribute());
}
inline pugi::xml_attribute_struct* MoXmlNextAttribute(pugi::xml_attribute_struct* a) {
    if (mo_xml_tree::gDirect)
        return a ? reinterpret_cast<pugi::xml_attribute_struct*>(mo_xml_tree::attribute(a)->next) : nullptr;
    return MoXmlRaw(MoXmlHandle(a).next_attribute());
}
inline const char* MoXmlAttributeName(pugi::xml_attribute_struct* a) {
    if (mo_xml_tree::gDirect) return a ? mo_xml_tree::textOrEmpty(mo_xml_tree::attribute(a)->name) : "";
    return MoXmlHandle(a).name();
}
inline const char* MoXmlAttributeValue(pugi::xml_attribute_struct* a) {
    if (mo_xml_tree::gDirect) return a ? mo_xml_tree::textOrEmpty(mo_xml_tree::attribute(a)->value) : "";
    return MoXmlHandle(a).value();
}
