/*
 * Implements the document, node and list interfaces over a pugixml tree, and converts between
 * UnicodeString and the tree's UTF-8 at that border. A document owns the tree; nodes and lists are
 * small handles made on request that point into it, so two handles may stand for the same node.
 * Loading records the encoding found, and saving passes the tree through DocumentWriter in that
 * encoding to a file or a text. The parser choice is shared by the whole program, while the store
 * of reusable handle memory belongs to each thread.
 */
#include "app/serialization/MoXmlPugiDom.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoUnicode.h"
#include "app/serialization/MoPugiFile.h"
#include "app/serialization/MoXmlTreeMemory.h"
#include "platform/rtl/MoAtomicFile.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace {

enum class XmlParser { standard = 0, pugixml = 1 };
// A plain variable that newXmlDocument also reads on worker threads, so it has to be set while no
// such thread is running.
XmlParser gXmlParser = XmlParser::pugixml;

const std::map<pugi::xml_encoding, UnicodeString>& encodingTable() {
    // Built on first use. The language makes that first use safe to reach from several threads at
    // once, which matters because documents are also loaded on a worker.
    static const std::map<pugi::xml_encoding, UnicodeString> table = {
        {pugi::encoding_utf8, u"utf-8"},
        {pugi::encoding_utf16_le, u"utf-16le"},
        {pugi::encoding_utf16_be, u"utf-16be"},
        {pugi::encoding_utf16, u"utf-16"},
        {pugi::encoding_utf32_le, u"utf-32le"},
        {pugi::encoding_utf32_be, u"utf-32be"},
        {pugi::encoding_utf32, u"utf-32"},
        // No Shift_JIS conversion exists: a document saved under this name
        // is written in pugixml's wide-character form.
        {pugi::encoding_wchar, u"shift_jis"},
        {pugi::encoding_latin1, u"iso-8859-1"},
    };
    return table;
}

// Writes the saved text into the sink (a file or a text) with every carriage
// return as the reference "&#13;". pugixml writes a text's CR as it is, and
// reading turns CR LF into LF; a reference survives the reading. Texts are
// the only source of a raw CR (pugixml indents with LF and escapes attribute
// values itself).
template <typename Sink>
class DocumentWriter : public pugi::xml_writer {
public:
    // Works out how an ASCII character looks in the output encoding, so that write can compare and
    // insert bytes without decoding the text. In UTF-16 little-endian the carriage return becomes
    // 0D 00, in big-endian 00 0D, and the five characters of the reference take ten bytes.
    DocumentWriter(Sink& file, pugi::xml_encoding encoding) : file_(file) {
        std::size_t unit = 1;
        bool bigEndian = false;
        const bool nativeBig = std::endian::native == std::endian::big;
        switch (encoding) {
        case pugi::encoding_utf16_le: unit = 2; break;
        case pugi::encoding_utf16_be: unit = 2; bigEndian = true; break;
        case pugi::encoding_utf16: unit = 2; bigEndian = nativeBig; break;
        case pugi::encoding_utf32_le: unit = 4; break;
        case pugi::encoding_utf32_be: unit = 4; bigEndian = true; break;
        case pugi::encoding_utf32: unit = 4; bigEndian = nativeBig; break;
        case pugi::encoding_wchar: unit = sizeof(wchar_t); bigEndian = nativeBig; break;
        default: break;   // UTF-8 and Latin-1
        }
        const auto encode = [unit, bigEndian](char c) {
            std::string bytes(unit, '\0');
            bytes[bigEndian ? unit - 1 : 0] = c;
            return bytes;
        };
        carriageReturn_ = encode('\r');
        for (char c : std::string("&#13;")) reference_ += encode(c);
    }

    // Accepts pieces of any size, though units are only compared whole. With two-byte units, a
    // call of 5 bytes passes on 4 and keeps 1 in partial_; the next call adds its first byte to
    // that one, writes the pair and goes on from there.
    void write(const void* data, size_t size) override {
        const char* bytes = static_cast<const char*>(data);
        const std::size_t unit = carriageReturn_.size();
        // A unit split between two calls is completed first.
        while (!partial_.empty() && size > 0) {
            partial_.push_back(*bytes++);
            --size;
            if (partial_.size() == unit) {
                writeUnits(partial_.data(), unit);
                partial_.clear();
            }
        }
        const std::size_t whole = size - size % unit;
        writeUnits(bytes, whole);
        partial_.append(bytes + whole, size - whole);
    }
    // Whatever is left of a unit, as it came.
    void finish() {
        file_.write(partial_.data(), partial_.size());
        partial_.clear();
    }

private:
    // Copies the stretches between carriage returns unchanged. For "a", CR, "b" in UTF-8 the
    // return is found at 1: "a" goes out, then the reference, start becomes 2, and the final write
    // sends "b". Without a return the whole block goes out in one write.
    void writeUnits(const char* bytes, std::size_t size) {
        const std::size_t unit = carriageReturn_.size();
        std::size_t start = 0;
        for (std::size_t i = nextReturn(bytes, 0, size); i < size; i = nextReturn(bytes, i + unit, size)) {
            file_.write(bytes + start, i - start);
            file_.write(reference_.data(), reference_.size());
            start = i + unit;
        }
        file_.write(bytes + start, size - start);
    }

    // The position of the next carriage-return unit from a unit boundary, or
    // size; single bytes are searched for at once.
    std::size_t nextReturn(const char* bytes, std::size_t from, std::size_t size) const {
        const std::size_t unit = carriageReturn_.size();
        if (unit == 1) {
            const void* found = from < size ? std::memchr(bytes + from, '\r', size - from) : nullptr;
            return found ? std::size_t(static_cast<const char*>(found) - bytes) : size;
        }
        // Steps by whole units, because the same bytes can occur across two characters. In UTF-16
        // little-endian the bytes 41 0D 00 42 contain 0D 00 in the middle, yet hold no carriage
        // return.
        for (std::size_t i = from; i < size; i += unit)
            if (std::memcmp(bytes + i, carriageReturn_.data(), unit) == 0) return i;
        return size;
    }

    Sink& file_;
    std::string carriageReturn_, reference_;
    std::string partial_;
};

template <typename T, typename... A>
MoXmlRef<T> makeRef(A&&... args) {
    return MoXmlRef<T>(new T(std::forward<A>(args)...));
}

} // namespace

// ---- free functions ----

std::string __pgstr(const UnicodeString& text) {
    // Names and most values are ASCII: copy them without the full conversion.
    std::string ascii;
    ascii.reserve(text.str().size());
    for (char16_t c : text.str()) {
        // A zero character also leaves the short path. What was copied so far is dropped, and the
        // whole text is converted again.
        if (c >= 0x80 || c == 0) return toUtf8String(text);
        ascii.push_back(static_cast<char>(c));
    }
    return ascii;
}

// A null pointer is read as an empty text.
UnicodeString fromUtf8(const char* text) { return UnicodeString::FromUtf8(text ? text : ""); }

void MoXmlTreeName::convertInFull(const UnicodeString& name) {
    // The same bytes as __pgstr, for a long or non-ASCII name.
    ascii_[0] = 0;
    full_ = __pgstr(name);
}

// True when value is a single bit between the two positions, both included. A highestBit of 0
// stands for 16: for value 8 with bounds 0 and 0, bits 0 to 16 are tried and bit 3 matches. The
// limit below 31 keeps the shift out of the sign bit, so zero and negative values never match.
bool isPowerOfTwoInRange(std::int32_t value, std::int32_t lowestBit, std::int32_t highestBit) {
    if (highestBit == 0) highestBit = 16;
    for (std::int32_t b = lowestBit; b <= highestBit && b < 31; ++b)
        if (b >= 0 && value == (std::int32_t(1) << b)) return true;
    return false;
}

// An empty name picks pugixml silently; an unknown one picks it too, but leaves a warning.
void selectXmlParser(const UnicodeString& parserName) {
    if (parserName == u"standard") {
        gXmlParser = XmlParser::standard;
        return;
    }
    gXmlParser = XmlParser::pugixml;
    if (!parserName.IsEmpty() && parserName != u"pugixml")
        writeLog(MoLogLevel::warning, u"Unknown XML parser is specified [%s]. pugi parser will be used.",
                 {parserName});
}

bool xmlParserIsPugixml() { return gXmlParser == XmlParser::pugixml; }

// The result is a pugixml document under either setting; the standard setting only adds the
// warning, once for each document created.
MoXmlRef<MoXmlDocumentIntf> newXmlDocument(const UnicodeString&) {
    if (gXmlParser == XmlParser::standard)
        writeLog(MoLogLevel::warning, u"rtlxml is no longer available, pugixml is used instead.");
    return newPugiXmlDocument();
}

MoXmlRef<MoXmlDocumentIntf> newPugiXmlDocument() { return makeRef<MoXmlDocument>(); }

// A document comes back even when the file could not be read or parsed. Callers learn of that only
// through result, so one that passes null cannot tell a failed load from the returned handle.
MoXmlRef<MoXmlDocumentIntf> loadXmlDocument(const UnicodeString& path, MoXmlDocumentParseResult* result) {
    MoXmlRef<MoXmlDocumentIntf> document = newXmlDocument(u"1.0");
    if (!document) {
        assertFailed(u"must exist->%s", {u"impl", UnicodeString()});
        return document;
    }
    document->LoadFromFile(path, result);
    return document;
}

// ---- MoXmlDocument ----

MoXmlDocument::MoXmlDocument() {
    MoUseXmlTreeMemory();
    // Appended before anything else, the declaration stays ahead of the root element that AddChild
    // appends later.
    pugi::xml_node declaration = document_.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = __pgstr(encodingName_).c_str();
    declaration.append_attribute("standalone") = __pgstr(standAlone_).c_str();
}

// An encoding outside the table is reported as utf-8. The lookup by name below falls back to UTF-8
// in the same way, so an unknown name does not stop a save.
UnicodeString MoXmlDocument::encodingFrom(pugi::xml_encoding encoding) {
    const auto& table = encodingTable();
    auto it = table.find(encoding);
    return it != table.end() ? it->second : UnicodeString(u"utf-8");
}

pugi::xml_encoding MoXmlDocument::encodingFrom(const UnicodeString& name) {
    for (const auto& [encoding, text] : encodingTable())
        if (text == name) return encoding;
    return pugi::encoding_utf8;
}

bool MoXmlDocument::LoadFromFile(const UnicodeString& path, MoXmlDocumentParseResult* result) {
    // Cleared first, so a result object used for an earlier load carries nothing over.
    if (result) *result = MoXmlDocumentParseResult();
    // A text of blanks alone is a value too (a user-data string "   "); the
    // blanks between elements still go.
    const pugi::xml_parse_result parsed = MoLoadPugiFile(
        document_, __pgstr(path).c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    lastError_ = errno;
    if (result) {
        result->success = static_cast<bool>(parsed);
        result->status = static_cast<std::int32_t>(parsed.status);
        result->offset = static_cast<std::int32_t>(parsed.offset);
        result->description = fromUtf8(parsed.description());
    }
    // The detected encoding is kept for saving: a file read as UTF-16 little-endian is written as
    // that again unless SetEncoding changes it.
    saveEncoding_ = parsed.encoding;
    encodingName_ = encodingFrom(parsed.encoding);
    return static_cast<bool>(parsed);
}

bool MoXmlDocument::SaveToFile(const UnicodeString& path, MoWriteTarget target) {
    errno = 0;
    MoAtomicFile file;
    bool ok = file.open(__pgstr(path), target);
    if (ok) {
        DocumentWriter<MoAtomicFile> writer(file, saveEncoding_);
        document_.save(writer, __pgstr(indent_).c_str(), pugi::format_indent, saveEncoding_);
        // The last bytes have to be in the file before commit. If open failed, neither the writing
        // nor the commit is attempted, and the error is still taken from the file object below.
        writer.finish();
        ok = file.commit();
    }
    lastError_ = file.errorCode();
    leftAsFound_ = file.leftAsFound();
    return ok;
}

// Gives the same text that SaveToFile would write, with the same indentation, encoding and
// carriage-return references. In a wide encoding the string therefore holds raw bytes, zero bytes
// included.
std::string MoXmlDocument::SaveToText() {
    struct TextSink {
        std::string text;
        void write(const void* data, std::size_t size) { text.append(static_cast<const char*>(data), size); }
    } sink;
    DocumentWriter<TextSink> writer(sink, saveEncoding_);
    document_.save(writer, __pgstr(indent_).c_str(), pugi::format_indent, saveEncoding_);
    writer.finish();
    return sink.text;
}

MoXmlRef<MoXmlNodeIntf> MoXmlDocument::AddChild(const UnicodeString& name, const UnicodeString& namespaceURI) {
    pugi::xml_node node = document_.append_child(__pgstr(name).c_str());
    if (!node) return {};
    if (!namespaceURI.IsEmpty()) node.append_attribute("xmlns") = __pgstr(namespaceURI).c_str();
    return MoXmlNode::make(node);
}

// Takes the first element at the top level, so the declaration and any comments before it are
// passed over.
MoXmlRef<MoXmlNodeIntf> MoXmlDocument::RootNode() {
    pugi::xml_node root = document_.document_element();
    return root ? MoXmlNode::make(root) : MoXmlRef<MoXmlNodeIntf>();
}

void MoXmlDocument::SetEncoding(const UnicodeString& name) {
    encodingName_ = name;
    saveEncoding_ = encodingFrom(name);
}

void MoXmlDocument::SetStandAlone(const UnicodeString& text) { standAlone_ = fromUtf8(__pgstr(text).c_str()); }

void MoXmlDocument::SetNodeIndentStr(const UnicodeString& text) { indent_ = fromUtf8(__pgstr(text).c_str()); }

MoXmlRef<MoXmlNodeListIntf> MoXmlDocument::GetChildNodes() {
    if (!document_.document_element()) return {};
    // The parent of the root element is the document itself, so the list also holds the
    // declaration and top-level comments, and the root need not be at index 0.
    return makeRef<MoXmlNodeList>(document_.document_element().parent());
}

UnicodeString MoXmlDocument::errorMessage() {
    char buffer[256];
    buffer[0] = 0;
    // This form of strerror_r returns the text, which may be in the buffer or in storage of the
    // library; the returned pointer is therefore the one to read.
    const char* text = strerror_r(lastError_, buffer, sizeof buffer);
    return fromUtf8(text);
}

// ---- MoXmlNode ----

MoXmlRef<MoXmlNodeIntf> MoXmlNode::make(pugi::xml_node node) { return makeRef<MoXmlNode>(node); }

namespace {

// Handles alive at once are few (the depth of the element being read plus
// what callers hold), so a short list serves nearly every request.
class NodeBlockList {
public:
    // Handles dropped later in the thread's exit (by other thread-local or
    // static objects) go straight back to the heap.
    ~NodeBlockList() {
        for (std::size_t i = 0; i < count_; ++i) ::operator delete(blocks_[i]);
        count_ = 0;
        closed_ = true;
    }
    // Hands out the block given back last. Null means the list is empty and the caller turns to
    // the heap.
    void* take() { return count_ ? blocks_[--count_] : nullptr; }
    bool give(void* block) {
        // A refusal leaves the block with the caller, which must free it.
        if (closed_ || count_ == blocks_.size()) return false;
        blocks_[count_++] = block;
        return true;
    }

private:
    std::array<void*, 64> blocks_{};
    std::size_t count_ = 0;
    bool closed_ = false;
};

// One list for each thread, so no lock is needed. A handle made on one thread and dropped on
// another puts its block in the second thread's list, which works because the blocks all come from
// the common heap.
thread_local NodeBlockList tNodeBlocks;

} // namespace

void* MoXmlNode::operator new(std::size_t size) {
    // Only blocks of exactly this size are reused; a derived class with more fields goes to the
    // heap here and in operator delete.
    if (size == sizeof(MoXmlNode))
        if (void* block = tNodeBlocks.take()) return block;
    return ::operator new(size);
}

void MoXmlNode::operator delete(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == sizeof(MoXmlNode) && tNodeBlocks.give(block)) return;
    ::operator delete(block);
}

pugi::xml_node_type MoXmlNode::typeFrom(MoXmlNodeType type) {
    switch (type) {
    case MoXmlNodeType::Element: return pugi::node_element;
    case MoXmlNodeType::Text: return pugi::node_pcdata;
    case MoXmlNodeType::CData: return pugi::node_cdata;
    case MoXmlNodeType::ProcessingInstruction: return pugi::node_pi;
    case MoXmlNodeType::Comment: return pugi::node_comment;
    case MoXmlNodeType::Document: return pugi::node_document;
    case MoXmlNodeType::DocumentType: return pugi::node_doctype;
    case MoXmlNodeType::Declaration: return pugi::node_declaration;
    // pugixml refuses to append a null node, so AddChild with a type that ends here returns a null
    // handle.
    default: return pugi::node_null;
    }
}

MoXmlNodeType MoXmlNode::GetNodeType() {
    switch (node_.type()) {
    case pugi::node_element: return MoXmlNodeType::Element;
    case pugi::node_pcdata: return MoXmlNodeType::Text;
    case pugi::node_cdata: return MoXmlNodeType::CData;
    case pugi::node_pi: return MoXmlNodeType::ProcessingInstruction;
    case pugi::node_comment: return MoXmlNodeType::Comment;
    case pugi::node_document: return MoXmlNodeType::Document;
    case pugi::node_doctype: return MoXmlNodeType::DocumentType;
    case pugi::node_declaration: return MoXmlNodeType::Declaration;
    default: return MoXmlNodeType::None;
    }
}

UnicodeString MoXmlNode::GetNodeName() { return fromUtf8(node_.name()); }

OleVariant MoXmlNode::GetNodeValue() {
    if (node_.type() == pugi::node_element) {
        // An element with no children gives an unset variant. One that holds only other elements
        // gives an empty text instead, as child_value finds no text child to read.
        if (!node_.first_child()) return OleVariant();
        return OleVariant(fromUtf8(node_.child_value()));
    }
    return OleVariant(fromUtf8(node_.value()));
}

MoXmlRef<MoXmlNodeListIntf> MoXmlNode::GetChildNodes() {
    if (!node_) return {};
    return makeRef<MoXmlNodeList>(node_);
}

bool MoXmlNode::HasAttribute(const UnicodeString& name) {
    return static_cast<bool>(node_.attribute(__pgstr(name).c_str()));
}

MoXmlRef<MoXmlNodeIntf> MoXmlNode::NextSibling() {
    pugi::xml_node next = node_.next_sibling();
    return next ? make(next) : MoXmlRef<MoXmlNodeIntf>();
}

MoXmlRef<MoXmlNodeIntf> MoXmlNode::AddChild(const UnicodeString& name, std::int32_t) {
    pugi::xml_node child = node_.append_child(__pgstr(name).c_str());
    return child ? make(child) : MoXmlRef<MoXmlNodeIntf>();
}

MoXmlRef<MoXmlNodeIntf> MoXmlNode::AddChild(const UnicodeString& name, const UnicodeString&, bool,
                                            std::int32_t index) {
    return AddChild(name, index);
}

MoXmlRef<MoXmlNodeIntf> MoXmlNode::AddChild(MoXmlNodeType type, const UnicodeString& text,
                                            const UnicodeString&) {
    pugi::xml_node child = node_.append_child(typeFrom(type));
    // pugixml also refuses some pairs of parent and child, such as a declaration inside an
    // element; the caller then gets a null handle.
    if (!child) return {};
    if (child.type() == pugi::node_comment) child.set_value(__pgstr(text).c_str());
    else child.set_name(__pgstr(text).c_str());
    return make(child);
}

void MoXmlNode::SetNodeValue(const OleVariant& value) {
    // Adds a text child and leaves earlier ones in place, while GetNodeValue reads the first text
    // child. Call it on an element that has no text yet.
    node_.append_child(pugi::node_pcdata).set_value(__pgstr(VarToStr(value)).c_str());
}

OleVariant MoXmlNode::GetAttribute(const UnicodeString& name) {
    pugi::xml_attribute attribute = node_.attribute(__pgstr(name).c_str());
    // A missing attribute gives an unset variant and an empty one gives an empty text, so callers
    // can tell the two apart.
    if (!attribute) return OleVariant();
    return OleVariant(fromUtf8(attribute.value()));
}

void MoXmlNode::SetAttribute(const UnicodeString& name, const OleVariant& value) {
    const std::string key = __pgstr(name);
    pugi::xml_attribute attribute = node_.attribute(key.c_str());
    // Appended only when the name is not there yet, which keeps names unique within the element.
    if (!attribute) attribute = node_.append_attribute(key.c_str());
    attribute.set_value(__pgstr(VarToStr(value)).c_str());
}

MoXmlRef<MoXmlNodeListIntf> MoXmlNode::GetAttributeNodes() {
    if (!node_) return {};
    return makeRef<MoXmlAttributeList>(node_);
}

// The names from the root down, joined by slashes. Siblings with the same name share one path, so
// it suits messages better than lookups.
UnicodeString MoXmlNode::GetPath() { return fromUtf8(node_.path().c_str()); }

// The position in the parsed text, or -1 where pugixml has none, as for a node added after
// loading.
std::int32_t MoXmlNode::Offset() { return static_cast<std::int32_t>(node_.offset_debug()); }

// ---- MoXmlNodeList ----

namespace {

std::int32_t countChildren(pugi::xml_node parent) {
    std::int32_t count = 0;
    // Counts children of every kind, so texts and comments take up positions just as elements do.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) ++count;
    return count;
}

} // namespace

// The count is taken once. Afterwards only Add changes it, so children added through a node handle
// are not included.
MoXmlNodeList::MoXmlNodeList(pugi::xml_node parent) : parent_(parent), count_(countChildren(parent)) {}

std::int32_t MoXmlNodeList::Add(const MoXmlRef<MoXmlNodeIntf>& node) {
    auto* source = static_cast<MoXmlNode*>(node.get());
    // Appends a deep copy, so the given handle goes on pointing at the original and later changes
    // to it do not reach the list. The node must not be null. The result is the copy's position:
    // with 3 children it returns 3 and the count becomes 4.
    parent_.append_copy(source->pugiNode());
    return count_++;
}

MoXmlRef<MoXmlNodeIntf> MoXmlNodeList::FindNode(const UnicodeString& name) {
    pugi::xml_node found = parent_.child(__pgstr(name).c_str());
    return found ? MoXmlNode::make(found) : MoXmlRef<MoXmlNodeIntf>();
}

MoXmlRef<MoXmlNodeIntf> MoXmlNodeList::First() {
    pugi::xml_node first = parent_.first_child();
    return first ? MoXmlNode::make(first) : MoXmlRef<MoXmlNodeIntf>();
}

// Remembers the last node found, so a loop over rising indexes takes one step per call instead of
// walking from the start each time. After index 5, index 6 moves one sibling on, while index 2
// starts again from the first child. Appending children keeps the remembered position right;
// inserting or removing one before it would not.
pugi::xml_node MoXmlNodeList::nodeAt(std::int32_t index) {
    // Negative indexes give the first child as well, and the remembered position is left alone.
    if (index <= 0) return parent_.first_child();
    pugi::xml_node node;
    std::int32_t at;
    if (cursor_ && cursorIndex_ <= index) {
        node = cursor_;
        at = cursorIndex_;
    } else {
        node = parent_.first_child();
        at = 0;
    }
    while (node && at < index) {
        node = node.next_sibling();
        ++at;
    }
    // Past the end the result is null and the earlier position stays remembered.
    if (node) {
        cursor_ = node;
        cursorIndex_ = at;
    }
    return node;
}

MoXmlRef<MoXmlNodeIntf> MoXmlNodeList::Get(std::int32_t index) {
    pugi::xml_node node = nodeAt(index);
    return node ? MoXmlNode::make(node) : MoXmlRef<MoXmlNodeIntf>();
}

MoXmlRef<MoXmlNodeIntf> MoXmlNodeList::GetNode(const OleVariant& key) {
    // A text key is always taken as a name, even if it holds digits: the text "2" looks for a
    // child called 2, the number 2 for the third child.
    if (VarIsStr(key)) return FindNode(VarToStr(key));
    return Get(key.AsInteger());
}

MoXmlAttributeList::MoXmlAttributeList(pugi::xml_node node) : node_(node), count_(countChildren(node)) {}
