#include "app/serialization/MoXmlTreeNodes.h"

#include <cstring>

namespace {

// Whether a text read from the record is the accessor's: the same pointer,
// or none where the accessor gives its empty text. The record's pointer is
// only compared, never followed, until it has been found to be the
// accessor's.
bool sameTreeText(const char* record, const char* accessor) {
    return record == accessor || (record == nullptr && accessor[0] == 0);
}

bool sameTreeAttributes(pugi::xml_node node) {
    const mo_xml_tree::Node* record = mo_xml_tree::node(MoXmlRaw(node));
    const void* expected = MoXmlRaw(node.first_attribute());
    if (record->firstAttribute != expected) return false;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const mo_xml_tree::Attribute* fields = mo_xml_tree::attribute(MoXmlRaw(a));
        if (!sameTreeText(fields->name, a.name()) || !sameTreeText(fields->value, a.value()) ||
            fields->next != static_cast<const void*>(MoXmlRaw(a.next_attribute())))
            return false;
    }
    return true;
}

bool sameTreeNodes(pugi::xml_node node) {
    const mo_xml_tree::Node* record = mo_xml_tree::node(MoXmlRaw(node));
    if (static_cast<pugi::xml_node_type>(record->header & mo_xml_tree::kKindMask) != node.type() ||
        !sameTreeText(record->name, node.name()) || !sameTreeText(record->value, node.value()) ||
        record->parent != static_cast<const void*>(MoXmlRaw(node.parent())) ||
        record->firstChild != static_cast<const void*>(MoXmlRaw(node.first_child())) ||
        record->nextSibling != static_cast<const void*>(MoXmlRaw(node.next_sibling())) || !sameTreeAttributes(node))
        return false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (!sameTreeNodes(child)) return false;
    return true;
}

// Every step against its accessor, over every node of the document,
// child values included (the empty ones by their text).
bool treeStepsAgree(pugi::xml_node root) {
    if (!sameTreeNodes(root)) return false;
    bool agree = true;
    const bool before = mo_xml_tree::gDirect;
    const auto visit = [&](auto& self, pugi::xml_node node) -> void {
        pugi::xml_node_struct* raw = MoXmlRaw(node);
        mo_xml_tree::gDirect = true;
        const char* direct = MoXmlChildValue(raw);
        const pugi::xml_node_type kind = MoXmlKind(raw);
        mo_xml_tree::gDirect = false;
        const char* accessor = MoXmlChildValue(raw);
        if (!(direct == accessor || (*direct == 0 && *accessor == 0)) || kind != node.type()) agree = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) self(self, child);
    };
    visit(visit, root);
    mo_xml_tree::gDirect = before;
    return agree;
}

bool checkTreeLayout() {
    // Every kind of node, names and texts of several lengths, an element
    // whose text a child splits, escapes, and nodes added after the parse
    // (their texts kept apart from the parsed buffer).
    static const char kDocument[] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE R>\n<?pi some data?>\n"
        "<R a=\"1\" bb=\"&amp;2\" c=\"\"><!--note--><e/><f>text</f><g><![CDATA[c<d]]>tail</g>"
        "<h>one<i k=\"v\">two</i>three</h><j>  </j><k></k></R>";
    for (const unsigned options : {pugi::parse_default | pugi::parse_ws_pcdata_single,
                                   pugi::parse_full | pugi::parse_ws_pcdata_single, pugi::parse_minimal}) {
        pugi::xml_document document;
        if (!document.load_buffer(kDocument, std::strlen(kDocument), options, pugi::encoding_utf8)) return false;
        pugi::xml_node added = document.document_element().append_child("added");
        added.append_attribute("name").set_value("value");
        added.append_child(pugi::node_pcdata).set_value("text");
        added.append_child(pugi::node_element);
        if (!treeStepsAgree(document)) return false;
    }
    return true;
}

const bool treeLayoutKnown = [] {
    const bool known = checkTreeLayout();
    mo_xml_tree::gDirect = known;
    return known;
}();

} // namespace

namespace mo_xml_tree {
bool gDirect = false;
} // namespace mo_xml_tree

bool MoXmlTreeLayoutKnown() { return treeLayoutKnown; }

bool MoXmlReadTreeDirectly(bool on) {
    const bool before = mo_xml_tree::gDirect;
    mo_xml_tree::gDirect = on && treeLayoutKnown;
    return before;
}
