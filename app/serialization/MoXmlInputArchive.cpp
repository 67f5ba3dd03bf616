/*
 * Walks a parsed pugixml tree with one current element as its cursor and turns the texts found
 * there into typed values. A document is parsed first, then readRootElement sets the cursor;
 * entering a child moves it and hands back the element to give to popNode later. Reads by name or
 * position meet in readText, which points into the tree without copying, and convertText makes the
 * value from that pointer. Each element's handle remembers how far its positional reads got, so
 * returning to the same handle lets a loop go on from there. popNode keeps a handle nobody else
 * holds as a spare for the next element entered.
 */
#include "app/serialization/MoXmlInputArchive.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "platform/rtl/MoDecimalText.h"
#include "app/serialization/MoXmlPugiDom.h"
#include "app/serialization/MoXmlThreads.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// The attribute that holds a map item's key. The item's value is its first child node, so an item
// reads as <item key="a"><v>1</v></item>.
const UnicodeString MoXmlInputArchive::kKey(u"key");

namespace {

// The tree behind the handles: every node of a document read here is a
// node of the pugixml implementation.
pugi::xml_node treeNode(const MoXmlRef<MoXmlNodeIntf>& node) {
    return node ? static_cast<MoXmlNode*>(node.get())->pugiNode() : pugi::xml_node();
}

// The handle must not be empty, as it is dereferenced unchecked; callers run currentExists first.
MoXmlNode& handleOf(const MoXmlRef<MoXmlNodeIntf>& node) { return *static_cast<MoXmlNode*>(node.get()); }

// The first child of the name below an element that exists.
pugi::xml_node namedChild(const MoXmlRef<MoXmlNodeIntf>& node, const UnicodeString& name) {
    return MoFindXmlChild(treeNode(node), MoXmlLookupName(name));
}

// [-]digits[.digits][(e|E)[+|-]digits]
bool isPlainDecimal(std::string_view s) {
    // "-1.5e+3" passes. "1.", ".5" and "+1" do not, because digits are required at the start and
    // after a point.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > start;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (!digits()) return false;
    // The comma steps over the point before digits() runs, so the point itself is not taken for a
    // missing digit.
    if (i < s.size() && s[i] == '.' && !(++i, digits())) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    // Anything left over, such as the "x" of "12x", makes the text not plain.
    return i == s.size();
}

// Null becomes an unassigned variant, which keeps an element without content apart from one with
// an empty text.
OleVariant variantOf(const char* text) { return text ? OleVariant(fromUtf8(text)) : OleVariant(); }

} // namespace

void MoXmlInputArchive::convertText(const char* text, int& out) {
    if (text) {
        int value;
        const char* end = MoReadShortInteger(text, value);
        // The quick result counts only when the whole text was consumed; "12x" goes to the variant
        // conversion, which decides whether it is an error.
        if (end && *end == 0) {
            out = value;
            return;
        }
    }
    out = variantOf(text).AsInteger();
}

void MoXmlInputArchive::convertText(const char* text, long& out) { out = static_cast<long>(variantOf(text).AsInt64()); }

void MoXmlInputArchive::convertText(const char* text, float& out) {
    // Plain decimal texts are read to the nearest double, as the runtime
    // reads them, and then narrowed; anything else goes the runtime's way.
    if (text) {
        double value;
        if (MoReadShortDecimal(text, value)) {
            out = static_cast<float>(value);
            return;
        }
        const std::string_view s(text);
        // The shape is checked before MoReadDecimal sees the text, so other spellings and texts of
        // 40 bytes or more are left to the variant conversion.
        if (s.size() < 40 && isPlainDecimal(s) && MoReadDecimal(s, value)) {
            out = static_cast<float>(value);
            return;
        }
    }
    out = variantOf(text).AsSingle();
}

void MoXmlInputArchive::convertText(const char* text, bool& out) {
    // Only the exact texts "1" and "0" are decided here; "true" or "01" goes through the variant.
    if (text && (std::strcmp(text, "1") == 0 || std::strcmp(text, "0") == 0)) {
        out = text[0] == '1';
        return;
    }
    out = variantOf(text).AsBoolean();
}

void MoXmlInputArchive::convertText(const char* text, UnicodeString& out) { out = text ? fromUtf8(text) : UnicodeString(); }

bool MoXmlInputArchive::loadDocument(const UnicodeString& path) {
    // Stored before parsing, so the path is known even after a failed load. No element is made
    // current here: readRootElement has to follow before anything is read.
    path_ = path;
    return MoParseXmlForReading(path, document_, true);
}

// The unnamed second pointer is never written. On failure the outputs and the current element stay
// as they were.
bool MoXmlInputArchive::readRootElement(UnicodeString* rootName, UnicodeString*, UnicodeString* version,
                                        UnicodeString* edition) {
    MoXmlRef<MoXmlNodeIntf> root = document_ ? document_->RootNode() : MoXmlRef<MoXmlNodeIntf>();
    if (!root) {
        writeLog(MoLogLevel::error, u"Failed to get root tag. file:%s", {path_});
        return false;
    }
    currentNode_ = root;
    rootNode_ = root;
    if (rootName) *rootName = root->GetNodeName();
    if (version) *version = VarToStr(root->GetAttribute(u"version"));
    if (edition) *edition = VarToStr(root->GetAttribute(u"edition"));
    return true;
}

// Guards the reads that need a current element. When the assertion returns, callers go on with an
// empty result instead of dereferencing an empty handle.
bool MoXmlInputArchive::currentExists() {
    if (currentNode_) return true;
    assertFailed(u"must exist->%s", {u"impl", UnicodeString()});
    return false;
}

namespace {

// The child node at a position (0 or below: the first; past the last, none),
// walking on from where the element's last positional read got to.
pugi::xml_node childNodeAt(MoXmlNode& parent, std::int32_t index) {
    // The position is kept in the parent's handle, not in the archive, so entering and leaving an
    // item does not lose the place in its container.
    MoXmlReadState& state = parent.readState;
    pugi::xml_node node;
    std::int32_t at = 0;
    // With the cursor at 4, reading 6 takes two steps. Reading 2 cannot go backwards and takes two
    // steps from the first child.
    if (state.cursor && state.cursorIndex <= index) {
        node = state.cursor;
        at = state.cursorIndex;
    } else {
        node = parent.pugiNode().first_child();
    }
    while (node && at < index) {
        node = node.next_sibling();
        ++at;
    }
    // A read past the last child leaves the cursor alone, so a later read within range can still
    // walk on from it.
    if (node) {
        state.cursor = node;
        state.cursorIndex = at;
    }
    return node;
}

// Points the spare handle at the node when there is one, and leaves the spare empty because the
// caller now owns it. The node must exist.
MoXmlRef<MoXmlNodeIntf> handleFor(pugi::xml_node node, MoXmlRef<MoXmlNodeIntf>& spare) {
    if (!spare) return MoXmlNode::make(node);
    static_cast<MoXmlNode*>(spare.get())->reuseFor(node);
    return std::move(spare);
}

} // namespace

MoXmlRef<MoXmlNodeIntf> MoXmlInputArchive::childAt(std::int32_t index) {
    if (!currentExists()) return {};
    const pugi::xml_node node = childNodeAt(handleOf(currentNode_), index);
    return node ? handleFor(node, spare_) : MoXmlRef<MoXmlNodeIntf>();
}

MoXmlRef<MoXmlNodeIntf> MoXmlInputArchive::enterElement(const UnicodeString& name) {
    // This copy holds a reference to the old element's handle, and with it the positional read
    // state, while the child is current.
    MoXmlRef<MoXmlNodeIntf> previous = currentNode_;
    if (name.IsEmpty()) return previous;
    if (!currentExists()) return {};
    const pugi::xml_node child = namedChild(currentNode_, name);
    if (!child) return {};
    currentNode_ = handleFor(child, spare_);
    return previous;
}

MoXmlRef<MoXmlNodeIntf> MoXmlInputArchive::enterElement(std::int32_t index) {
    // Checked here because childAt would take a negative position for the first child.
    if (index < 0) throw std::out_of_range("negative child position");
    MoXmlRef<MoXmlNodeIntf> previous = currentNode_;
    MoXmlRef<MoXmlNodeIntf> child = childAt(index);
    if (!child) return {};
    currentNode_ = std::move(child);
    return previous;
}

MoXmlRef<MoXmlNodeIntf> MoXmlInputArchive::enterFound(MoXmlFoundChild child) {
    if (!child) return {};
    MoXmlRef<MoXmlNodeIntf> previous = currentNode_;
    currentNode_ = handleFor(pugi::xml_node(child.node), spare_);
    return previous;
}

void MoXmlInputArchive::popNode(const MoXmlRef<MoXmlNodeIntf>& node) {
    // A handle with another holder must not become the spare, since reusing it would make that
    // holder's handle point at a different node. After an empty name entered nothing, node is the
    // current handle itself, which has to stay current.
    if (currentNode_ && currentNode_.get() != node.get() && currentNode_->soleReference())
        spare_ = std::move(currentNode_);
    currentNode_ = node;
}

// A name wins over a position. With neither, previous is the current element itself, so the
// caller's later popNode changes nothing.
bool MoXmlInputArchive::chooseElement(const UnicodeString& name, std::int32_t index,
                                      MoXmlRef<MoXmlNodeIntf>& previous) {
    if (!name.IsEmpty()) previous = enterElement(name);
    else if (index >= 0) previous = enterElement(index);
    else previous = currentNode_;
    return static_cast<bool>(previous);
}

void MoXmlInputArchive::warnMissing(const UnicodeString& name, std::int32_t index, bool byIndex,
                                    bool asAttribute) {
    // Returning first also spares building the path for a message nobody wants. The path and
    // offset logged are those of the current element, in which the value was looked for, not of
    // the missing child.
    if (!logMissingValues) return;
    const UnicodeString tagPath = currentNode_ ? currentNode_->GetPath() : UnicodeString();
    const std::int32_t offset = currentNode_ ? currentNode_->Offset() : -1;
    if (byIndex)
        writeLog(MoLogLevel::warning, u"Failed to read xml node. file:%s tagpath:%s, offset:%d index:%d asAttr:%d",
                 {path_, tagPath, offset, index, asAttribute ? 1 : 0});
    else
        writeLog(MoLogLevel::warning, u"Failed to read xml node. file:%s tagpath:%s offset:%d name:%s asAttr:%d",
                 {path_, tagPath, offset, name, asAttribute ? 1 : 0});
}

// There are three outcomes: false for a missing value, true with null for an element without
// children, and true with a text. Callers must therefore allow for null after success.
bool MoXmlInputArchive::readText(const UnicodeString& name, std::int32_t index, bool asAttribute,
                                 const char*& text) {
    text = nullptr;
    if (!currentExists()) {
        warnMissing(name, index, false, asAttribute);
        return false;
    }
    if (asAttribute) {
        // A missing attribute is unassigned; a present one is a text, maybe empty.
        const pugi::xml_attribute attribute = MoFindXmlAttribute(treeNode(currentNode_), MoXmlLookupName(name));
        // No warning is given for a missing attribute, unlike a missing child.
        if (!attribute) return false;
        text = attribute.value();
        return true;
    }
    if (!name.IsEmpty())
        return readFoundText(MoXmlFoundChild{namedChild(currentNode_, name).internal_object()}, name, text);
    const pugi::xml_node child = childNodeAt(handleOf(currentNode_), index);
    if (!child) {
        warnMissing(name, index, true, asAttribute);
        return false;
    }
    // An element's first text child ("" when none is text), nothing for an
    // element without children; another node's own value.
    if (child.type() == pugi::node_element) {
        text = child.child_value();
        // <a/> has no child and succeeds with null, while <a><b/></a> has a child but no text and
        // falls through to the warning below.
        if (*text == 0 && !child.first_child()) {
            text = nullptr;
            return true;
        }
    } else {
        text = child.value();
    }
    if (*text == 0) {
        warnMissing(name, index, false, asAttribute);
        return false;
    }
    return true;
}

// A child found by name is an element: documents are read without
// processing instructions, the only other named nodes below the root.
bool MoXmlInputArchive::readFoundText(MoXmlFoundChild found, const UnicodeString& name, const char*& text) {
    text = nullptr;
    if (!found) {
        warnMissing(name, -1, false, false);
        return false;
    }
    const pugi::xml_node node(found.node);
    text = node.child_value();
    if (*text != 0) return true;
    if (!node.first_child()) {
        text = nullptr;
        return true;
    }
    warnMissing(name, -1, false, false);
    return false;
}

namespace {

// The index of the name not found yet that the tree name is, or -1, looked
// for from the name at start on: children mostly stand in the order their
// reader names them. Most tree names differ from the others in their first
// byte.
template <typename Found>
std::size_t nameIndex(const char* const* names, std::size_t n, const Found* found, const char* treeName,
                      std::size_t start) {
    const char first = treeName[0];
    // The search wraps round: with n 3 and start 2 it tries 2, 0, 1. A name already found is
    // skipped, so a repeated tree name leaves the first match in place.
    for (std::size_t k = 0, i = start; k < n; ++k, i = i + 1 == n ? 0 : i + 1) {
        const char* name = names[i];
        if (name[0] == first && !found[i]) {
            const char* a = treeName;
            const char* b = name;
            // The first bytes are known to be equal, so comparing begins at the second. Names must
            // not be empty; a text node, whose name is "", then fails on its first byte.
            do ++a, ++b;
            while (*b && *a == *b);
            // Both strings must end together: "key" against "keys" stops with one at its end and
            // the other at "s".
            if (*a == *b) return i;
        }
    }
    // One past the last index tells the callers that nothing matched.
    return n;
}

} // namespace

// The texts must be null on entry, because a non-null entry counts as found. The walk stops as
// soon as every name has its text.
void MoXmlInputArchive::findClearedAttributes(const char* const* names, std::size_t n, const char** texts) {
    if (!currentExists()) return;
    std::size_t left = n;
    for (pugi::xml_attribute attribute = treeNode(currentNode_).first_attribute(); left && attribute;
         attribute = attribute.next_attribute()) {
        const std::size_t i = nameIndex(names, n, texts, attribute.name(), 0);
        if (i == n) continue;
        texts[i] = attribute.value();
        --left;
    }
}

void MoXmlInputArchive::findClearedChildren(const char* const* names, std::size_t n, MoXmlFoundChild* children) {
    if (!currentExists()) return;
    std::size_t left = n;
    std::size_t next = 0;
    for (pugi::xml_node node = treeNode(currentNode_).first_child(); left && node; node = node.next_sibling()) {
        const std::size_t i = nameIndex(names, n, children, node.name(), next);
        if (i == n) continue;
        children[i].node = node.internal_object();
        // The next search starts after the name just matched. For names a, b, c and children in
        // that order, each is found at the first try; an unknown child between them does not move
        // the start.
        next = i + 1 == n ? 0 : i + 1;
        --left;
    }
}

MoXmlFoundChild MoXmlInputArchive::firstChildNode() {
    return currentExists() ? MoXmlFoundChild{treeNode(currentNode_).first_child().internal_object()}
                           : MoXmlFoundChild();
}

// After the last sibling the result is empty, which ends a reader's loop.
MoXmlFoundChild MoXmlInputArchive::nextChildNode(MoXmlFoundChild child) {
    return MoXmlFoundChild{pugi::xml_node(child.node).next_sibling().internal_object()};
}

const char* MoXmlInputArchive::foundName(MoXmlFoundChild child) { return pugi::xml_node(child.node).name(); }

// A missing child gives no warning here; it is reported when the empty result is passed to
// readFoundText.
MoXmlFoundChild MoXmlInputArchive::findChild(const UnicodeString& name) {
    return currentExists() ? MoXmlFoundChild{namedChild(currentNode_, name).internal_object()} : MoXmlFoundChild();
}

// A failed read leaves out untouched, while an element without content succeeds and makes it
// unassigned.
bool MoXmlInputArchive::readValue(const UnicodeString& name, std::int32_t index, OleVariant& out,
                                  bool asAttribute) {
    const char* text = nullptr;
    if (!readText(name, index, asAttribute, text)) return false;
    out = variantOf(text);
    return true;
}

std::int32_t MoXmlInputArchive::childCount() {
    if (!currentExists()) return 0;
    MoXmlNode& parent = handleOf(currentNode_);
    std::int32_t& count = parent.readState.childCount;
    // A negative count means not counted yet. The result is kept in the element's handle, so loops
    // that ask again do not walk the children again.
    if (count < 0) {
        count = 0;
        for (pugi::xml_node child = parent.pugiNode().first_child(); child; child = child.next_sibling()) ++count;
    }
    return count;
}

bool MoXmlInputArchive::existsNode(const UnicodeString& name) {
    return currentExists() && namedChild(currentNode_, name);
}

namespace {

// Turns an absent child into an assertion; the caller then returns an empty result.
MoXmlRef<MoXmlNodeIntf> existingChild(MoXmlRef<MoXmlNodeIntf> child) {
    if (!child) assertFailed(u"must exist->%s", {u"impl", UnicodeString()});
    return child;
}

} // namespace

// A negative index passes the count check and gives the first child, as childAt reads it.
UnicodeString MoXmlInputArchive::childName(std::int32_t index) {
    MoXmlRef<MoXmlNodeIntf> child = existingChild(index < childCount() ? childAt(index) : MoXmlRef<MoXmlNodeIntf>());
    return child ? child->GetNodeName() : UnicodeString();
}

OleVariant MoXmlInputArchive::childValue(std::int32_t index) {
    MoXmlRef<MoXmlNodeIntf> child = existingChild(index < childCount() ? childAt(index) : MoXmlRef<MoXmlNodeIntf>());
    return child ? child->GetNodeValue() : OleVariant();
}

OleVariant MoXmlInputArchive::childAttribute(std::int32_t index, const UnicodeString& attributeName) {
    MoXmlRef<MoXmlNodeIntf> child = existingChild(index < childCount() ? childAt(index) : MoXmlRef<MoXmlNodeIntf>());
    return child ? child->GetAttribute(attributeName) : OleVariant();
}
