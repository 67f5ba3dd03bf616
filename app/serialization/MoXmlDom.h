#pragma once
// The program's own XML document model: reference-counted handles on
// document, node and node-list interfaces. The one implementation keeps the
// tree in pugixml (UTF-8); every operation takes and gives UTF-16 text or
// variants. An empty handle means there is no such document, node or list.
//
// Reference counts are not atomic: a document and all its nodes and lists
// are used by one thread at a time. A node or list handle does not keep its
// document alive.

#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/Variants.h"

#include <cstdint>
#include <string>
#include <utility>

class MoXmlRefCounted {
public:
    MoXmlRefCounted() = default;
    MoXmlRefCounted(const MoXmlRefCounted&) = delete;
    MoXmlRefCounted& operator=(const MoXmlRefCounted&) = delete;
    virtual ~MoXmlRefCounted() = default;
    void AddRef() { ++refCount_; }
    void DecRef() {
        if (--refCount_ <= 0) delete this;
    }
    bool soleReference() const { return refCount_ == 1; }

private:
    std::int32_t refCount_ = 1;
};

template <typename T>
class MoXmlRef {
public:
    MoXmlRef() = default;
    // Adopts a newly created object's initial reference.
    explicit MoXmlRef(T* adopted) : p_(adopted) {}
    MoXmlRef(const MoXmlRef& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    MoXmlRef(MoXmlRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <typename U>
    MoXmlRef(MoXmlRef<U>&& other) noexcept : p_(other.release()) {}
    template <typename U>
    MoXmlRef(const MoXmlRef<U>& other) : p_(other.get()) {
        if (p_) p_->AddRef();
    }
    virtual ~MoXmlRef() {
        if (p_) p_->DecRef();
    }
    MoXmlRef& operator=(const MoXmlRef& other) {
        if (p_ != other.p_) {
            if (p_) p_->DecRef();
            p_ = other.p_;
            if (p_) p_->AddRef();
        }
        return *this;
    }
    MoXmlRef& operator=(MoXmlRef&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(p_, std::exchange(other.p_, nullptr));
            if (old) old->DecRef();
        }
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool IsEmpty() const { return p_ == nullptr; }
    T* release() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

// Node kinds exchanged with callers; 2, 5 and 6 have no counterpart.
enum class MoXmlNodeType : std::int32_t {
    None = 0, Element = 1, Text = 3, CData = 4, ProcessingInstruction = 7,
    Comment = 8, Document = 9, DocumentType = 10, Declaration = 11,
};

struct MoXmlDocumentParseResult {
    bool success = false;
    std::int32_t status = -1;       // pugixml's parse status
    std::int32_t offset = -1;       // byte offset at which parsing stopped
    UnicodeString description = u"Unknown";
};

class MoXmlNodeIntf;
class MoXmlNodeListIntf;

class MoXmlDocumentIntf : public MoXmlRefCounted {
public:
    virtual bool LoadFromFile(const UnicodeString& path, MoXmlDocumentParseResult* result) = 0;
    // Writes the file whole through the write guard (MoAtomicFile), as the
    // file of target: a failed save leaves any earlier file as it was.
    virtual bool SaveToFile(const UnicodeString& path, MoWriteTarget target) = 0;
    // The bytes SaveToFile writes, without touching the disk.
    virtual std::string SaveToText() = 0;
    virtual MoXmlRef<MoXmlNodeIntf> AddChild(const UnicodeString& name, const UnicodeString& namespaceURI) = 0;
    virtual MoXmlRef<MoXmlNodeIntf> RootNode() = 0;
    virtual UnicodeString GetEncoding() = 0;
    virtual void SetEncoding(const UnicodeString& name) = 0;
    virtual UnicodeString GetStandAlone() = 0;
    virtual void SetStandAlone(const UnicodeString& text) = 0;
    virtual UnicodeString GetNodeIndentStr() = 0;
    virtual void SetNodeIndentStr(const UnicodeString& text) = 0;
    virtual MoXmlRef<MoXmlNodeListIntf> GetChildNodes() = 0;
    // The errno value recorded by the last load or save, and its text.
    virtual std::int32_t errorCode() { return 0; }
    virtual UnicodeString errorMessage() { return UnicodeString(); }
    // The last save, of a file of the program's own, found no regular file
    // at its path and left it as found; the guard's report heard it.
    virtual bool leftAsFound() { return false; }
};

class MoXmlNodeIntf : public MoXmlRefCounted {
public:
    virtual UnicodeString GetNodeName() = 0;
    // An element's first text or CDATA child ("" when none is text);
    // unassigned for an element without children.
    virtual OleVariant GetNodeValue() = 0;
    virtual MoXmlRef<MoXmlNodeListIntf> GetChildNodes() = 0;
    virtual bool HasAttribute(const UnicodeString& name) = 0;
    virtual MoXmlRef<MoXmlNodeIntf> NextSibling() = 0;
    virtual MoXmlRef<MoXmlNodeIntf> AddChild(const UnicodeString& name, std::int32_t index) = 0;
    virtual MoXmlRef<MoXmlNodeIntf> AddChild(const UnicodeString& name, const UnicodeString& namespaceURI,
                                             bool generatePrefix, std::int32_t index) = 0;
    virtual MoXmlRef<MoXmlNodeIntf> AddChild(MoXmlNodeType type, const UnicodeString& text,
                                             const UnicodeString& text2) = 0;
    // Appends one more text child holding the value's text.
    virtual void SetNodeValue(const OleVariant& value) = 0;
    virtual OleVariant GetAttribute(const UnicodeString& name) = 0;
    virtual void SetAttribute(const UnicodeString& name, const OleVariant& value) = 0;
    virtual MoXmlRef<MoXmlNodeListIntf> GetAttributeNodes() = 0;
    virtual MoXmlNodeType GetNodeType() = 0;
    virtual UnicodeString GetPath() = 0;
    virtual std::int32_t Offset() = 0;
};

class MoXmlNodeListIntf : public MoXmlRefCounted {
public:
    // Appends a deep copy as the last child; returns the count before.
    virtual std::int32_t Add(const MoXmlRef<MoXmlNodeIntf>& node) = 0;
    virtual MoXmlRef<MoXmlNodeIntf> FindNode(const UnicodeString& name) = 0;
    virtual MoXmlRef<MoXmlNodeIntf> First() = 0;
    // Positions of 0 or below give the first child; past the last, none.
    virtual MoXmlRef<MoXmlNodeIntf> Get(std::int32_t index) = 0;
    // A text key finds by name, any other key is a position.
    virtual MoXmlRef<MoXmlNodeIntf> GetNode(const OleVariant& key) = 0;
    // The number of children of every kind, counted when the list was made.
    virtual std::int32_t GetCount() = 0;
};

// "pugixml" (or empty) and "standard" are known; "standard" only warns.
void selectXmlParser(const UnicodeString& parserName);
// False after "standard" was selected.
bool xmlParserIsPugixml();
MoXmlRef<MoXmlDocumentIntf> newXmlDocument(const UnicodeString& version);
MoXmlRef<MoXmlDocumentIntf> newPugiXmlDocument();
// Returns the document whether or not the load succeeded.
MoXmlRef<MoXmlDocumentIntf> loadXmlDocument(const UnicodeString& path, MoXmlDocumentParseResult* result);

std::string __pgstr(const UnicodeString& text);
UnicodeString fromUtf8(const char* text);
// value == 2^b for some b in [lowestBit, highestBit]; highestBit 0 means 16.
bool isPowerOfTwoInRange(std::int32_t value, std::int32_t lowestBit, std::int32_t highestBit);
