#pragma once
// Writes objects as the name-value XML of an editor document and saves it
// with the common envelope: the declaration (version "1.0", encoding
// "utf-8", standalone "yes"), tab indentation, and one root element with the
// attributes version, edition (for v6_2 and later) and editorVersion.
// One archive serves one document and one save.

#include "app/serialization/MoXmlDom.h"
#include "app/serialization/MoXmlNameValue.h"

#include <type_traits>

class MoXmlOutputArchive {
public:
    // Whose file the document is (MoAtomicFile.h): a document of the user's
    // unless the archive is told it is one of the program's own.
    explicit MoXmlOutputArchive(const UnicodeString& path, MoWriteTarget target = MoWriteTarget::userOutput);
    virtual ~MoXmlOutputArchive() = default;
    MoXmlOutputArchive(const MoXmlOutputArchive&) = delete;
    MoXmlOutputArchive& operator=(const MoXmlOutputArchive&) = delete;

    // The namespace identifier is accepted and not written.
    bool createRootElement(const UnicodeString& rootName, const UnicodeString& namespaceId,
                           const UnicodeString& version, const UnicodeString& edition);

    // Adds a child element and makes it current; returns the element that was
    // current before (pass it to popNode). An empty name adds nothing.
    MoXmlRef<MoXmlNodeIntf> enterElement(const UnicodeString& name);
    void popNode(const MoXmlRef<MoXmlNodeIntf>& node);
    MoXmlRef<MoXmlNodeIntf> addChildElement(const UnicodeString& name);
    bool writeValue(const UnicodeString& name, const OleVariant& value, bool asAttribute);

    // A plain value: an attribute, a text element, or with an empty name the
    // current element's own text; the text a variant of it gives.
    template <MoXmlPlainValue T>
    bool save(const MoXmlNameValue<T>& nv) {
        using V = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<V, UnicodeString>) {
            return writeText(nv.name, nv.value, nv.asAttribute);
        } else {
            char text[48];
            return writeText(nv.name, textOf(nv.value, text), nv.asAttribute);
        }
    }

    // An object: an element of the name holding its fields; with an empty
    // name its fields go straight into the current element.
    template <MoXmlSavable T>
    bool save(const MoXmlNameValue<T>& nv) {
        MoXmlRef<MoXmlNodeIntf> previous = enterElement(nv.name);
        const bool ok = nv.value.save(*this, 0);
        popNode(previous);
        return ok;
    }

    // A map from text keys: one "item" per entry in key order, the key in the
    // attribute "key" and the value as the item's text.
    template <MoXmlTextMap M>
    bool save(const MoXmlNameValue<M>& nv) {
        MoXmlRef<MoXmlNodeIntf> previous = enterElement(nv.name);
        bool ok = true;
        for (const auto& [key, value] : nv.value) {
            MoXmlRef<MoXmlNodeIntf> map = enterElement(u"item");
            ok = save(makeXmlNameValue(kKey, key, true)) && save(makeXmlNameValue(0, value, false));
            popNode(map);
            if (!ok) break;
        }
        popNode(previous);
        return ok;
    }

    // A sequence: one "value" child per item in container order.
    template <MoXmlSequence C>
    bool saveContainer(const MoXmlNameValue<C>& nv) {
        MoXmlRef<MoXmlNodeIntf> previous = enterElement(nv.name);
        bool ok = true;
        for (const auto& item : nv.value)
            if (!(ok = saveItem(item))) break;
        popNode(previous);
        return ok;
    }

    // n objects starting at the referenced one, as a sequence.
    template <typename T>
    bool saveArray(const MoXmlNameValue<T>& nv, std::int32_t n) {
        MoXmlRef<MoXmlNodeIntf> previous = enterElement(nv.name);
        bool ok = true;
        for (std::int32_t i = 0; i < n; ++i)
            if (!(ok = saveItem((&nv.value)[i]))) break;
        popNode(previous);
        return ok;
    }

    // The writing half of the serialize templates shared with the input
    // archive.
    template <typename T>
    bool operator&(const MoXmlNameValue<T>& nv) {
        if constexpr (MoXmlSequence<T>) return saveContainer(nv);
        else return save(nv);
    }

    // Writes the tree to the path (on the save thread while the progress
    // dialog is showing). On false see errorCode/errorMessage: the system
    // error number and its text, or -1 and "Unwritable path."; and
    // leftAsFound, when a file of the program's own was not written where a
    // device, a pipe, a socket or a folder stands (logged once, by the guard).
    bool saveDocument();
    bool leftAsFound() const { return leftAsFound_; }

    std::int32_t errorCode() const { return errorCode_; }
    const UnicodeString& errorMessage() const { return errorMessage_; }
    const UnicodeString& path() const { return path_; }
    const MoXmlRef<MoXmlDocumentIntf>& document() const { return document_; }

private:
    static const UnicodeString kKey;
    static const UnicodeString kValue;

    // Decimal integers, the shortest text that reads back as the same
    // float, and "1" or "0": written into the buffer, which is returned.
    static const char* textOf(int value, char* buffer);
    static const char* textOf(long value, char* buffer);
    static const char* textOf(float value, char* buffer);
    static const char* textOf(bool value, char* buffer);
    bool writeText(const UnicodeString& name, const UnicodeString& text, bool asAttribute);
    bool writeText(const UnicodeString& name, const char* utf8, bool asAttribute);

    template <typename T>
    bool saveItem(const T& item) {
        if constexpr (std::is_pointer_v<T>) {
            return saveItem(*item);
        } else if constexpr (MoXmlPlainValue<T>) {
            return save(makeXmlNameValue(kValue, item, false));
        } else {
            MoXmlRef<MoXmlNodeIntf> previous = enterElement(kValue);
            const bool ok = item.save(*this, 0);
            popNode(previous);
            return ok;
        }
    }

    bool currentExists();

    UnicodeString path_;
    MoWriteTarget target_;
    bool leftAsFound_ = false;
    MoXmlRef<MoXmlDocumentIntf> document_;
    MoXmlRef<MoXmlNodeIntf> rootNode_;
    MoXmlRef<MoXmlNodeIntf> currentNode_;
    std::int32_t errorCode_ = 0;
    UnicodeString errorMessage_;
};
