/*
 * Wraps XML nodes, node lists and documents so that code can step through a file without testing
 * each pointer. A step from a missing node or list reports a failed assertion and yields an empty
 * cursor or a fallback. Each cursor passes its document pointer on to the cursors made from it.
 */
#include "app/serialization/MoXmlCursor.h"

#include "app/foundation/MoAssert.h"
#include "app/serialization/MoXmlThreads.h"

namespace {

// Returns false so that exists can report and answer in one expression.
bool reportMissing() {
    assertFailed(u"must exist->%s", {u"impl", UnicodeString()});
    return false;
}

} // namespace

bool MoXmlCursorNode::exists() const { return node ? true : reportMissing(); }

UnicodeString MoXmlCursorNode::text() const {
    if (!exists()) return UnicodeString();
    return VarToStr(node->GetNodeValue());
}

// A missing node or an unconvertible value gives the fallback, but a node with an empty value
// gives 0.
int MoXmlCursorNode::intValue(int fallback) const {
    if (!exists()) return fallback;
    const OleVariant value = node->GetNodeValue();
    if (VarIsEmpty(value)) return 0;
    // A malformed number in a settings file is no reason to stop the program.
    try {
        return value.AsInteger();
    } catch (const Exception&) {
        return fallback;
    }
}

// Looking up an absent child reports nothing here; the report comes when the empty cursor returned
// is used.
MoXmlCursorNode MoXmlCursorNode::child(const UnicodeString& name) const {
    if (!exists()) return MoXmlCursorNode(MoXmlRef<MoXmlNodeIntf>(), document);
    MoXmlRef<MoXmlNodeListIntf> list = node->GetChildNodes();
    return MoXmlCursorNode(list ? list->FindNode(name) : MoXmlRef<MoXmlNodeIntf>(), document);
}

// Testing isValid first keeps an absent child from reaching exists, so optional settings raise no
// assertion.
int MoXmlCursorNode::intChild(const UnicodeString& name, int fallback) const {
    MoXmlCursorNode found = child(name);
    return found.isValid() ? found.intValue(fallback) : fallback;
}

UnicodeString MoXmlCursorNode::childText(const UnicodeString& name, const UnicodeString& fallback) const {
    MoXmlCursorNode found = child(name);
    // The fallback stands in for an absent child only; one that is present gives its own text,
    // even if blank.
    return found.isValid() ? found.text() : fallback;
}

MoXmlCursorNodeList MoXmlCursorNode::children() const {
    if (!exists()) return MoXmlCursorNodeList(MoXmlRef<MoXmlNodeListIntf>(), document);
    return MoXmlCursorNodeList(node->GetChildNodes(), document);
}

MoXmlCursorNode MoXmlCursorNode::next() const {
    if (!exists()) return MoXmlCursorNode(MoXmlRef<MoXmlNodeIntf>(), document);
    return MoXmlCursorNode(node->NextSibling(), document);
}

bool MoXmlCursorNodeList::exists() const { return list ? true : reportMissing(); }

MoXmlCursorNode MoXmlCursorNodeList::first() const {
    return MoXmlCursorNode(exists() ? list->First() : MoXmlRef<MoXmlNodeIntf>(), document);
}

MoXmlCursorNode MoXmlCursorNodeList::find(const UnicodeString& name) const {
    return MoXmlCursorNode(exists() ? list->FindNode(name) : MoXmlRef<MoXmlNodeIntf>(), document);
}

// A document passed in is adopted with its settings untouched; encoding, standalone flag and
// indentation are set only on a newly created one. The path is just stored, and nothing is read
// from it.
MoXmlCursorDocument::MoXmlCursorDocument(const MoXmlRef<MoXmlDocumentIntf>& document, const UnicodeString& path) {
    init_();
    path_ = path;
    if (document) {
        document_ = document;
        return;
    }
    document_ = newXmlDocument(u"1.0");
    if (!document_) {
        reportMissing();
        return;
    }
    document_->SetEncoding(u"utf-8");
    document_->SetStandAlone(u"yes");
    document_->SetNodeIndentStr(u"\t");
}

// The path is replaced before parsing, so it names the requested file even when loading fails.
bool MoXmlCursorDocument::load(const UnicodeString& path) {
    path_ = path;
    return MoParseXmlForReading(path, document_, false);
}

// The list receives a pointer to this object, which its nodes are given in turn.
MoXmlCursorNodeList MoXmlCursorDocument::children() {
    if (!document_) {
        reportMissing();
        return MoXmlCursorNodeList(MoXmlRef<MoXmlNodeListIntf>(), this);
    }
    return MoXmlCursorNodeList(document_->GetChildNodes(), this);
}
