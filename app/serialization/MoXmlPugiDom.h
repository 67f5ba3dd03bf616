#pragma once
// The pugixml implementation of the XML document model.

#include "app/serialization/MoXmlDom.h"
#include "app/serialization/MoXmlReadState.h"

#include <pugixml.hpp>

#include <string>

class MoXmlDocument : public MoXmlDocumentIntf {
public:
    MoXmlDocument();

    bool LoadFromFile(const UnicodeString& path, MoXmlDocumentParseResult* result) override;
    bool SaveToFile(const UnicodeString& path, MoWriteTarget target) override;
    std::string SaveToText() override;
    MoXmlRef<MoXmlNodeIntf> AddChild(const UnicodeString& name, const UnicodeString& namespaceURI) override;
    MoXmlRef<MoXmlNodeIntf> RootNode() override;
    UnicodeString GetEncoding() override { return encodingName_; }
    void SetEncoding(const UnicodeString& name) override;
    UnicodeString GetStandAlone() override { return standAlone_; }
    void SetStandAlone(const UnicodeString& text) override;
    UnicodeString GetNodeIndentStr() override { return indent_; }
    void SetNodeIndentStr(const UnicodeString& text) override;
    MoXmlRef<MoXmlNodeListIntf> GetChildNodes() override;
    std::int32_t errorCode() override { return lastError_; }
    UnicodeString errorMessage() override;
    bool leftAsFound() override { return leftAsFound_; }

    static UnicodeString encodingFrom(pugi::xml_encoding encoding);
    static pugi::xml_encoding encodingFrom(const UnicodeString& name);

    pugi::xml_document& pugiDocument() { return document_; }

private:
    pugi::xml_document document_;
    pugi::xml_encoding saveEncoding_ = pugi::encoding_utf8;
    UnicodeString encodingName_ = u"utf-8";
    UnicodeString standAlone_ = u"yes";
    UnicodeString indent_ = u"\t";
    std::int32_t lastError_ = 0;
    bool leftAsFound_ = false;
};

class MoXmlNode : public MoXmlNodeIntf {
public:
    explicit MoXmlNode(pugi::xml_node node) : node_(node) {}

    UnicodeString GetNodeName() override;
    OleVariant GetNodeValue() override;
    MoXmlRef<MoXmlNodeListIntf> GetChildNodes() override;
    bool HasAttribute(const UnicodeString& name) override;
    MoXmlRef<MoXmlNodeIntf> NextSibling() override;
    MoXmlRef<MoXmlNodeIntf> AddChild(const UnicodeString& name, std::int32_t index) override;
    MoXmlRef<MoXmlNodeIntf> AddChild(const UnicodeString& name, const UnicodeString& namespaceURI,
                                     bool generatePrefix, std::int32_t index) override;
    MoXmlRef<MoXmlNodeIntf> AddChild(MoXmlNodeType type, const UnicodeString& text,
                                     const UnicodeString& text2) override;
    void SetNodeValue(const OleVariant& value) override;
    OleVariant GetAttribute(const UnicodeString& name) override;
    void SetAttribute(const UnicodeString& name, const OleVariant& value) override;
    MoXmlRef<MoXmlNodeListIntf> GetAttributeNodes() override;
    MoXmlNodeType GetNodeType() override;
    UnicodeString GetPath() override;
    std::int32_t Offset() override;

    static pugi::xml_node_type typeFrom(MoXmlNodeType type);
    static MoXmlRef<MoXmlNodeIntf> make(pugi::xml_node node);

    pugi::xml_node pugiNode() const { return node_; }
    // Makes a handle that nothing else holds stand for another node, fresh.
    void reuseFor(pugi::xml_node node) {
        node_ = node;
        readState = MoXmlReadState();
    }

    // Left to the input archive, which reads the element through this handle.
    MoXmlReadState readState;

    // Reading makes and drops one handle per element entered; blocks of
    // dropped handles are kept per thread for the next ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

private:
    pugi::xml_node node_;
};

// The children of one node. The count is taken when the list is made; a
// cursor remembers the last position reached, so walking the list in order
// costs one step per item.
class MoXmlNodeList : public MoXmlNodeListIntf {
public:
    explicit MoXmlNodeList(pugi::xml_node parent);

    std::int32_t Add(const MoXmlRef<MoXmlNodeIntf>& node) override;
    MoXmlRef<MoXmlNodeIntf> FindNode(const UnicodeString& name) override;
    MoXmlRef<MoXmlNodeIntf> First() override;
    MoXmlRef<MoXmlNodeIntf> Get(std::int32_t index) override;
    MoXmlRef<MoXmlNodeIntf> GetNode(const OleVariant& key) override;
    std::int32_t GetCount() override { return count_; }

    pugi::xml_node nodeAt(std::int32_t index);

private:
    pugi::xml_node parent_;
    std::int32_t count_ = 0;
    std::int32_t cursorIndex_ = -1;
    pugi::xml_node cursor_;
};

// Presents no items; its count is that of the node's children.
class MoXmlAttributeList : public MoXmlNodeListIntf {
public:
    explicit MoXmlAttributeList(pugi::xml_node node);

    std::int32_t Add(const MoXmlRef<MoXmlNodeIntf>&) override { return -1; }
    MoXmlRef<MoXmlNodeIntf> FindNode(const UnicodeString&) override { return {}; }
    MoXmlRef<MoXmlNodeIntf> First() override { return {}; }
    MoXmlRef<MoXmlNodeIntf> Get(std::int32_t) override { return {}; }
    MoXmlRef<MoXmlNodeIntf> GetNode(const OleVariant&) override { return {}; }
    std::int32_t GetCount() override { return count_; }

private:
    pugi::xml_node node_;
    std::int32_t count_ = 0;
};

// A name as the tree spells it (UTF-8), for the archives' many lookups and
// additions. Names are short ASCII words: those are copied into a buffer of
// their own, anything else converted in full.
class MoXmlTreeName {
public:
    explicit MoXmlTreeName(const UnicodeString& name) {
        const std::u16string& s = name.str();
        const std::size_t size = s.size();
        if (size < sizeof ascii_) {
            const char16_t* units = s.data();
            std::size_t i = 0;
            // Units 1 to 0x7F; NUL and anything wider take the full conversion.
            for (; i < size && char16_t(units[i] - 1) < 0x7F; ++i) ascii_[i] = static_cast<char>(units[i]);
            if (i == size) {
                ascii_[i] = 0;
                return;
            }
        }
        convertInFull(name);
    }
    MoXmlTreeName(const MoXmlTreeName&) = delete;
    MoXmlTreeName& operator=(const MoXmlTreeName&) = delete;
    const char* c_str() const { return full_.empty() ? ascii_ : full_.c_str(); }

private:
    void convertInFull(const UnicodeString& name);

    char ascii_[48];
    std::string full_;
};
