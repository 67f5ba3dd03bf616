#pragma once
// A small read-only reader for settings files walked by hand: a document
// that loads one XML file, and cursors on a node and on a node list with
// lookups by child name and fallbacks for missing children. Cursors are
// valid while their document exists and holds the document they came from.

#include "app/serialization/MoXmlDom.h"

class MoXmlCursorDocument;
class MoXmlCursorNodeList;

class MoXmlCursorNode {
public:
    MoXmlCursorNode() = default;
    MoXmlCursorNode(const MoXmlRef<MoXmlNodeIntf>& node_, MoXmlCursorDocument* document_)
        : node(node_), document(document_) {}

    bool isValid() const { return static_cast<bool>(node); }
    // The node's text; "" when it has none.
    UnicodeString text() const;
    // The node's text as an integer: fallback for an element without text or
    // a text that is not an integer.
    int intValue(int fallback = 0) const;
    MoXmlCursorNode child(const UnicodeString& name) const;
    int intChild(const UnicodeString& name, int fallback) const;
    UnicodeString childText(const UnicodeString& name, const UnicodeString& fallback) const;
    MoXmlCursorNodeList children() const;
    // The next sibling of any kind.
    MoXmlCursorNode next() const;

    MoXmlRef<MoXmlNodeIntf> node;
    MoXmlCursorDocument* document = nullptr;

private:
    bool exists() const;
};

class MoXmlCursorNodeList {
public:
    MoXmlCursorNodeList() = default;
    MoXmlCursorNodeList(const MoXmlRef<MoXmlNodeListIntf>& list_, MoXmlCursorDocument* document_)
        : list(list_), document(document_) {}

    bool isValid() const { return static_cast<bool>(list); }
    MoXmlCursorNode first() const;
    MoXmlCursorNode find(const UnicodeString& name) const;

    MoXmlRef<MoXmlNodeListIntf> list;
    MoXmlCursorDocument* document = nullptr;

private:
    bool exists() const;
};

class MoXmlCursorDocument {
public:
    // Shares the document, or with an empty handle makes a new one.
    MoXmlCursorDocument(const MoXmlRef<MoXmlDocumentIntf>& document, const UnicodeString& path);
    virtual ~MoXmlCursorDocument() = default;
    MoXmlCursorDocument(const MoXmlCursorDocument&) = delete;
    MoXmlCursorDocument& operator=(const MoXmlCursorDocument&) = delete;

    void init_() { path_ = UnicodeString(); }
    // Loads the file (on the load thread while the progress dialog is
    // showing); logs and returns false when it cannot be read or parsed.
    bool load(const UnicodeString& path);
    // The top-level nodes; an empty list while the document has no element.
    MoXmlCursorNodeList children();

    const UnicodeString& path() const { return path_; }

private:
    UnicodeString path_;
    MoXmlRef<MoXmlDocumentIntf> document_;
};
