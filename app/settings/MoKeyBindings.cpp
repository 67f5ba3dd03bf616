/*
 * Reads a key bindings table from XML into a flat item list, writes it back, and merges one table
 * into another. Each child of the root becomes one item in file order, comments included. Groups
 * exist only by position: a separator item starts one, and the items up to the next separator
 * belong to it. Merge splits both lists along these groups, works on its own copy and flattens it
 * again.
 */
#include "app/settings/MoKeyBindings.h"

#include "app/serialization/MoPugiFile.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/MoFileRead.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace {

const char* const kRoot = "MotiloomKeyBindings";

// Decimal digits after leading blanks; stops at the first other character.
std::uint32_t parseUnsigned(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    // The 64-bit accumulator cannot overflow: it is at most UINT32_MAX before a digit is added,
    // and a larger result returns at once as UINT32_MAX. "42abc" gives 42, while an empty text or
    // "-5" gives 0.
    std::uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<unsigned>(*text - '0');
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return static_cast<std::uint32_t>(value);
}

// Only the first character counts: "true", "Yes" and "1" are true, "false" is not. strchr also
// finds the terminating zero of its own string, so an empty text has to be ruled out separately.
bool parseBool(const char* text) { return std::strchr("1tTyY", *text) != nullptr && *text != '\0'; }

MoKeyBindingsItem readItem(const pugi::xml_node& node) {
    MoKeyBindingsItem item;
    if (node.type() == pugi::node_comment) {
        item.isComment = true;
        item.Comment = toMOKEString(node.value());
        return item;
    }
    // An absent attribute leaves the item's default, and a name not listed here goes to
    // extraAttributes so that writeItem can put it back.
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        const std::string name = attribute.name();
        const char* value = attribute.value();
        if (name == "Separator") item.Separator = toMOKEString(value);
        else if (name == "Command") item.Command = toMOKEString(value);
        else if (name == "Accel") item.Accel = toMOKEString(value);
        else if (name == "WinHide") item.WinHide = parseBool(value);
        else if (name == "MacHide") item.MacHide = parseBool(value);
        else if (name == "Visible") item.Visible = parseBool(value);
        else if (name == "Target") item.Target = toMOKEString(value);
        else if (name == "Group") item.Group = parseUnsigned(value);
        else if (name == "Conflict") item.Conflict = parseUnsigned(value);
        else if (name == "Require") item.Require = toMOKEString(value);
        else if (name == "Comment") item.Comment = toMOKEString(value);
        else item.extraAttributes[toMOKEString(name.c_str())] = toMOKEString(value);
    }
    return item;
}

void setText(pugi::xml_node& node, const char* name, const UnicodeString& value) {
    if (!value.IsEmpty()) node.append_attribute(name).set_value(value.ToUtf8().c_str());
}

void writeItem(pugi::xml_node& root, const MoKeyBindingsItem& item) {
    if (item.isComment) {
        root.append_child(pugi::node_comment).set_value(item.Comment.ToUtf8().c_str());
        return;
    }
    pugi::xml_node node = root.append_child("Item");
    setText(node, "Separator", item.Separator);
    setText(node, "Command", item.Command);
    setText(node, "Accel", item.Accel);
    // A flag or number at its default is left out, since readItem gives that default for a missing
    // attribute. Visible defaults to true, so only false is written for it.
    if (item.WinHide) node.append_attribute("WinHide").set_value("true");
    if (item.MacHide) node.append_attribute("MacHide").set_value("true");
    if (!item.Visible) node.append_attribute("Visible").set_value("false");
    setText(node, "Target", item.Target);
    if (item.Group != 0) node.append_attribute("Group").set_value(item.Group);
    if (item.Conflict != 0) node.append_attribute("Conflict").set_value(item.Conflict);
    setText(node, "Require", item.Require);
    setText(node, "Comment", item.Comment);
    for (const auto& [name, value] : item.extraAttributes)
        node.append_attribute(name.ToUtf8().c_str()).set_value(value.ToUtf8().c_str());
}

} // namespace

UnicodeString toMOKEString(const char* text) {
    return text && *text ? UnicodeString::FromUtf8(text) : UnicodeString();
}

bool MoKeyBindings::loadXML(const UnicodeString& path) {
    std::string bytes;
    if (!MoReadWholeFile(path.ToUtf8().c_str(), bytes)) return false;
    pugi::xml_document document;
    // parse_full keeps the comments, which pugixml drops by default; without it they would be lost
    // at the next save.
    if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_full, pugi::encoding_auto)) return false;
    const pugi::xml_node root = document.child(kRoot);
    if (!root) return false;
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        if (std::strcmp(attribute.name(), "version") == 0) version = toMOKEString(attribute.value());
        else attributes[toMOKEString(attribute.name())] = toMOKEString(attribute.value());
    }
    if (version.IsEmpty()) return false;
    items.clear();
    for (const pugi::xml_node& node : root.children()) items.push_back(readItem(node));
    return true;
}

bool MoKeyBindings::saveXML(const UnicodeString& path) const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    if (!root) return false;
    if (!root.append_attribute("version").set_value(version.ToUtf8().c_str())) return false;
    for (const auto& [name, value] : attributes)
        root.append_attribute(name.ToUtf8().c_str()).set_value(value.ToUtf8().c_str());
    for (const MoKeyBindingsItem& item : items) writeItem(root, item);

    MoAtomicFile file;
    return file.open(path.ToUtf8(), MoWriteTarget::ownFile) &&
           MoSavePugiFile(document, file, "\t", pugi::format_indent, pugi::encoding_utf8);
}

// The result keeps this table's order, version and attributes. With Open on Ctrl+O here and, in
// the same group of the other table, Open on Ctrl+P and Extra on F5, the group ends up with Open
// on Ctrl+P and Extra added at its end.
bool MoKeyBindings::Merge(const MoKeyBindings& other) {
    // Group 0 takes the items before the first separator and exists even when there are none, so
    // the other table's leading items have a place to go.
    std::vector<std::vector<MoKeyBindingsItem>> groups(1);
    std::map<UnicodeString, std::size_t> groupOfSeparator;
    for (const MoKeyBindingsItem& item : items) {
        if (!item.Separator.IsEmpty()) {
            groups.emplace_back();
            groupOfSeparator[item.Separator] = groups.size() - 1;
        }
        groups.back().push_back(item);
    }

    std::size_t current = 0;
    for (const MoKeyBindingsItem& theirs : other.items) {
        if (theirs.isComment) continue;
        if (!theirs.Separator.IsEmpty()) {
            const auto known = groupOfSeparator.find(theirs.Separator);
            if (known != groupOfSeparator.end()) {
                current = known->second;
            } else {
                groups.push_back({theirs});
                current = groups.size() - 1;
                groupOfSeparator[theirs.Separator] = current;
            }
            continue;
        }
        bool matched = false;
        // There is no break on a match: each entry of the group with this command gets the
        // accelerator.
        for (MoKeyBindingsItem& ours : groups[current]) {
            if (ours.Command == theirs.Command) {
                ours.Accel = theirs.Accel;
                matched = true;
            }
        }
        if (!matched) groups[current].push_back(theirs);
    }

    items.clear();
    for (const auto& group : groups) items.insert(items.end(), group.begin(), group.end());
    return true;
}
