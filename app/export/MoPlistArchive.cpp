/*
 * Builds a tree of typed values and turns it into property list XML. Callers grow the tree from an
 * Archive's root with operator[] and append, which turn a none value into a dictionary or a list
 * on first use. Archive::text then walks it recursively with SerializeNode into a pugixml
 * document, and Save writes the resulting bytes. A value's kind decides which of its fields is
 * serialized.
 */
#include "app/export/MoPlistArchive.h"

#include "app/serialization/MoPugiText.h"
#include "platform/rtl/MoAtomicFile.h"

#include <pugixml.hpp>

#include <sstream>

namespace MoPlistArchive {

namespace {

// Only the inside of the declaration: pugixml puts the DOCTYPE opening and the closing bracket
// around a doctype node's value when it saves.
const char kDoctype[] =
    "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

// The text goes in as a character data node, so pugixml escapes characters such as & and < on
// saving.
pugi::xml_node AddChildNodeValue(pugi::xml_node node, const char* name, const UnicodeString& text) {
    pugi::xml_node child = node.append_child(name);
    child.append_child(pugi::node_pcdata).set_value(UnicodeToPugiStr(text).c_str());
    return child;
}

pugi::xml_node AddChildNodeValue(pugi::xml_node node, const char* name, std::int32_t number) {
    pugi::xml_node child = node.append_child(name);
    child.append_child(pugi::node_pcdata).set_value(std::to_string(number).c_str());
    return child;
}

// The element is named by the value; the name is not written.
pugi::xml_node AddChildNodeValue(pugi::xml_node node, const char*, bool flag) {
    return node.append_child(flag ? "true" : "false");
}

// In a property list a key is a sibling placed just before its value, not its parent, so both are
// appended to the same node. The root and array members pass an empty key and get no key element.
void SerializeNode(pugi::xml_node node, const std::u16string& key, const value& v) {
    if (!key.empty())
        AddChildNodeValue(node, "key", UnicodeString(key));
    switch (v.kind()) {
    case value::dict: {
        pugi::xml_node dict = node.append_child("dict");
        for (const auto& [entryKey, entry] : *v.entries())
            SerializeNode(dict, entryKey, entry);
        break;
    }
    case value::array: {
        pugi::xml_node array = node.append_child("array");
        for (const value& member : *v.members())
            SerializeNode(array, std::u16string(), member);
        break;
    }
    case value::integer: AddChildNodeValue(node, "integer", v.integerValue()); break;
    case value::string: AddChildNodeValue(node, "string", v.text()); break;
    // The name passed here is ignored by the bool overload, which yields an element called true or
    // false.
    case value::boolean: AddChildNodeValue(node, "boolean", v.flag()); break;
    default: break;
    }
}

}  // namespace

value::value(const UnicodeString& text) : kind_(string), text_(text) {}
value::value(std::int32_t number) : kind_(integer), integer_(number) {}
value::value(bool flag) : kind_(boolean), boolean_(flag) {}
value::value(const dictionary& entries) : kind_(dict), dict_(std::make_unique<dictionary>(entries)) {}
value::value(const list& members) : kind_(array), list_(std::make_unique<list>(members)) {}

// Copies the whole subtree, since copying a map or vector runs this constructor for each value
// inside. With a copy constructor and destructor declared there is no implicit move, so
// temporaries and growing lists are copied deeply as well.
value::value(const value& other)
    : kind_(other.kind_),
      dict_(other.dict_ ? std::make_unique<dictionary>(*other.dict_) : nullptr),
      list_(other.list_ ? std::make_unique<list>(*other.list_) : nullptr),
      integer_(other.integer_),
      text_(other.text_),
      boolean_(other.boolean_) {}

value& value::operator=(const value& other) {
    if (this != &other) {
        // The copy is complete before any field changes. This lets a value be assigned from one of
        // its own descendants, which replacing dict_ or list_ would otherwise destroy midway.
        value copy(other);
        kind_ = copy.kind_;
        dict_ = std::move(copy.dict_);
        list_ = std::move(copy.list_);
        integer_ = copy.integer_;
        text_ = copy.text_;
        boolean_ = copy.boolean_;
    }
    return *this;
}

value::~value() { clear(); }

void value::clear() {
    dict_.reset();
    list_.reset();
    text_ = UnicodeString();
    kind_ = none;
}

value& value::operator[](const UnicodeString& key) {
    if (kind_ == none) {
        kind_ = dict;
        dict_ = std::make_unique<dictionary>();
    }
    if (!dict_)
        dict_ = std::make_unique<dictionary>();
    // std::map does not move its nodes, so the returned reference stays good while other keys are
    // added.
    return (*dict_)[key.str()];
}

void value::append(const value& member) {
    if (kind_ == none) {
        kind_ = array;
        list_ = std::make_unique<list>();
    }
    if (!list_)
        list_ = std::make_unique<list>();
    // Growth may reallocate the vector, so pointers to earlier members do not survive an append.
    list_->push_back(member);
}

std::string Archive::text() const {
    pugi::xml_document document;
    // An explicit declaration node keeps pugixml from writing its default one, which would lack
    // the encoding.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.set_name("xml");
    declaration.append_attribute("version").set_value(UnicodeToPugiStr(version).c_str());
    declaration.append_attribute("encoding").set_value("UTF-8");
    document.append_child(pugi::node_doctype).set_value(kDoctype);
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version").set_value(UnicodeToPugiStr(version).c_str());
    SerializeNode(plist, std::u16string(), root);
    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent, pugi::encoding_auto);
    return out.str();
}

bool Archive::Save(const UnicodeString& path) const {
    const std::string bytes = text();
    return MoWriteWholeFile(path, bytes.data(), bytes.size(), MoWriteTarget::userOutput);
}

}  // namespace MoPlistArchive
