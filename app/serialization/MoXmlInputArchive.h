#pragma once
// Reads an editor document back into objects, leniently: a value that is
// missing leaves the variable as it was and reports false, so readers set
// their defaults first and older files load with them. Positional reads of a
// container walk its children once (O(n) for n items).

#include "app/foundation/MoScopedValue.h"
#include "app/serialization/MoXmlDom.h"
#include "app/serialization/MoXmlNameValue.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

// A child node a reader found on its own walk over an element; empty when
// there was none of the name.
struct MoXmlFoundChild {
    pugi::xml_node_struct* node = nullptr;
    explicit operator bool() const { return node != nullptr; }
};

class MoXmlInputArchive {
public:
    MoXmlInputArchive() = default;
    virtual ~MoXmlInputArchive() = default;
    MoXmlInputArchive(const MoXmlInputArchive&) = delete;
    MoXmlInputArchive& operator=(const MoXmlInputArchive&) = delete;

    // Parses the file (on the load thread while the progress dialog is
    // showing). Logs and returns false when it cannot be read or parsed.
    bool loadDocument(const UnicodeString& path);
    // Makes the root element current and hands out its name and its version
    // and edition attributes (empty when missing); each pointer may be null.
    bool readRootElement(UnicodeString* rootName, UnicodeString* namespaceId, UnicodeString* version,
                         UnicodeString* edition);

    // Makes the first child element of the name current and returns the
    // element that was current before; an empty handle, changing nothing,
    // when there is none. An empty name returns the current element.
    MoXmlRef<MoXmlNodeIntf> enterElement(const UnicodeString& name);
    // The same for the child node at a position; a negative one throws.
    MoXmlRef<MoXmlNodeIntf> enterElement(std::int32_t index);
    void popNode(const MoXmlRef<MoXmlNodeIntf>& node);

    bool readValue(const UnicodeString& name, std::int32_t index, OleVariant& out, bool asAttribute);
    // The named value's text as it stands in the tree (UTF-8; null for an
    // element without content, which reads as an empty text), for readers
    // that match it without making a string. Missing values return false and
    // are reported as load reports them. Valid until the document goes.
    bool readTreeText(const UnicodeString& name, bool asAttribute, const char*& text) {
        return readText(name, -1, asAttribute, text);
    }
    // The same for the child node at a position.
    bool readTreeText(std::int32_t index, const char*& text) { return readText(gMoEmptyString, index, false, text); }

    // One walk over the current element's attributes (children), for readers
    // that take several by name: for each plain ASCII name the text of the
    // first attribute of it (null: none), or the first child of it, as the
    // reads by name find them; none without a current element (reported as
    // any read reports it).
    // The results are cleared here, where their count is known: cleared in a
    // loop of unknown length they are one call to memset, whose short
    // masked stores the walk's first read of them waits for.
    template <std::size_t N>
    void findAttributes(const char* const (&names)[N], const char* (&texts)[N]) {
        for (const char*& text : texts) text = nullptr;
        findClearedAttributes(names, N, texts);
    }
    template <std::size_t N>
    void findChildren(const char* const (&names)[N], MoXmlFoundChild (&children)[N]) {
        for (MoXmlFoundChild& child : children) child = MoXmlFoundChild();
        findClearedChildren(names, N, children);
    }
    // The child a read by name takes (none without a current element).
    MoXmlFoundChild findChild(const UnicodeString& name);
    // The child nodes of every kind in order, as enterElement(0), (1), ...
    // reach them, for a reader that enters each once.
    MoXmlFoundChild firstChildNode();
    static MoXmlFoundChild nextChildNode(MoXmlFoundChild child);
    // Its name as the tree stores it (UTF-8; "" for a node without one).
    static const char* foundName(MoXmlFoundChild child);
    // The reads by name of a child found so: the same values, results and
    // warnings (name: the child's, for those).
    bool readFoundText(MoXmlFoundChild child, const UnicodeString& name, const char*& text);
    template <MoXmlPlainValue T>
    bool loadFound(MoXmlFoundChild child, const UnicodeString& name, T& value) {
        const char* text = nullptr;
        if (!readFoundText(child, name, text)) return false;
        convertText(text, value);
        return true;
    }
    // The same for an attribute's text found so (null: none).
    template <MoXmlPlainValue T>
    static bool loadFoundAttribute(const char* text, T& value) {
        if (!text) return false;
        convertText(text, value);
        return true;
    }
    template <typename T>
    bool loadFoundObject(MoXmlFoundChild child, T& value) {
        MoXmlRef<MoXmlNodeIntf> previous = enterFound(child);
        if (!previous) return false;
        const bool ok = value.load(*this, 0);
        popNode(previous);
        return ok;
    }
    template <MoXmlSequence C>
    bool loadFoundContainer(MoXmlFoundChild child, C& container) {
        return loadItems(enterFound(child), container);
    }
    // enterElement for a child found so.
    MoXmlRef<MoXmlNodeIntf> enterFound(MoXmlFoundChild child);

    // A plain value. Text that does not convert to the number type raises the
    // runtime's conversion error, which ends the whole document read.
    template <MoXmlPlainValue T>
    bool load(const MoXmlNameValue<T>& nv) {
        const char* text = nullptr;
        if (!readText(nv.name, nv.index, nv.asAttribute, text)) return false;
        convertText(text, nv.value);
        return true;
    }

    // A map from text keys: true when every item was read; no element leaves
    // the map as it was and counts as success.
    template <MoXmlTextMap M>
    bool load(const MoXmlNameValue<M>& nv) {
        MoXmlRef<MoXmlNodeIntf> previous;
        if (!chooseElement(nv.name, nv.index, previous)) return true;
        bool ok = true;
        const std::int32_t n = childCount();
        for (std::int32_t i = 0; i < n; ++i) {
            MoXmlRef<MoXmlNodeIntf> container = enterElement(i);
            if (!container) continue;
            UnicodeString key;
            typename std::remove_cv_t<M>::mapped_type value{};
            if (load(makeXmlNameValue(kKey, key, true)) && load(makeXmlNameValue(0, value, false)))
                nv.value[key] = value;
            else
                ok = false;
            popNode(container);
        }
        popNode(previous);
        return ok;
    }

    template <typename T>
    bool operator&(const MoXmlNameValue<T>& nv) {
        if constexpr (MoXmlSequence<T>) {
            return loadContainer(nv);
        } else if constexpr (MoXmlPlainValue<T> || MoXmlTextMap<T>) {
            return load(nv);
        } else {
            MoXmlRef<MoXmlNodeIntf> previous;
            if (!chooseElement(nv.name, nv.index, previous)) return false;
            const bool ok = nv.value.load(*this, 0);
            popNode(previous);
            return ok;
        }
    }

    // A value that only some files hold (the place older files keep it, or
    // an optional part): read as operator& reads it, with no warning when it
    // is absent.
    template <typename T>
    bool loadIfPresent(const MoXmlNameValue<T>& nv) {
        MoScopedValue<bool> quiet(&logMissingValues, false);
        return *this & nv;
    }

    // Appends the items of the element to the container (inserts, for a
    // set); stops at the first item that cannot be read.
    template <MoXmlSequence C>
    bool loadContainer(const MoXmlNameValue<C>& nv) {
        MoXmlRef<MoXmlNodeIntf> previous;
        chooseElement(nv.name, nv.index, previous);
        return loadItems(previous, nv.value);
    }

    // Reads up to n objects into the array; returns how many positions it
    // covered (the smaller of n and the child count), or 0 without element.
    template <typename T>
    std::int32_t loadArray(const MoXmlNameValue<T>& nv, std::int32_t n) {
        MoXmlRef<MoXmlNodeIntf> previous;
        chooseElement(nv.name, nv.index, previous);
        return loadArrayItems(previous, &nv.value, n);
    }
    // The same for a child found so.
    template <typename T>
    std::int32_t loadFoundArray(MoXmlFoundChild child, T* items, std::int32_t n) {
        return loadArrayItems(enterFound(child), items, n);
    }

    // Child nodes of the current element, of every kind.
    std::int32_t childCount();
    bool existsNode(const UnicodeString& name);
    UnicodeString childName(std::int32_t index);
    OleVariant childValue(std::int32_t index);
    OleVariant childAttribute(std::int32_t index, const UnicodeString& attributeName);

    // While true a value element that cannot be read is logged as a warning.
    bool logMissingValues = true;

    const UnicodeString& path() const { return path_; }
    const MoXmlRef<MoXmlDocumentIntf>& document() const { return document_; }
    const MoXmlRef<MoXmlNodeIntf>& currentNode() const { return currentNode_; }

private:
    static const UnicodeString kKey;

    void findClearedAttributes(const char* const* names, std::size_t n, const char** texts);
    void findClearedChildren(const char* const* names, std::size_t n, MoXmlFoundChild* children);

    // readValue's search and checks, giving the value's text as it stands in
    // the tree (UTF-8), or null for an element without any content.
    bool readText(const UnicodeString& name, std::int32_t index, bool asAttribute, const char*& text);
    // The text as a variant would convert it (null: an unassigned one), with
    // quicker roads for the plain decimal texts the output archive writes.
    static void convertText(const char* text, int& out);
    static void convertText(const char* text, long& out);
    static void convertText(const char* text, float& out);
    static void convertText(const char* text, bool& out);
    static void convertText(const char* text, UnicodeString& out);

    // The items of the element chosen (previous: the element current before;
    // none, reading nothing), and back to previous.
    template <MoXmlSequence C>
    bool loadItems(const MoXmlRef<MoXmlNodeIntf>& previous, C& container) {
        if (!previous) return false;
        bool ok = true;
        const std::int32_t n = childCount();
        for (std::int32_t i = 0; i < n && ok; ++i) {
            using Item = typename C::value_type;
            if constexpr (std::is_pointer_v<Item>) {
                auto item = std::make_unique<std::remove_pointer_t<Item>>();
                if ((ok = loadItem(i, *item))) append(container, item.release());
            } else {
                Item item{};
                if ((ok = loadItem(i, item))) append(container, std::move(item));
            }
        }
        popNode(previous);
        return ok;
    }

    template <typename T>
    std::int32_t loadArrayItems(const MoXmlRef<MoXmlNodeIntf>& previous, T* items, std::int32_t n) {
        if (!previous) return 0;
        const std::int32_t m = std::min(n, childCount());
        for (std::int32_t i = 0; i < m; ++i)
            if (!loadItem(i, items[i])) break;
        popNode(previous);
        return m;
    }

    template <typename T>
    bool loadItem(std::int32_t i, T& item) {
        if constexpr (MoXmlPlainValue<T>) {
            return load(makeXmlNameValue(i, item, false));
        } else {
            MoXmlRef<MoXmlNodeIntf> previous = enterElement(i);
            if (!previous) return false;
            const bool ok = item.load(*this, 0);
            popNode(previous);
            return ok;
        }
    }

    template <typename C, typename Item>
    static void append(C& container, Item&& item) {
        if constexpr (requires { container.push_back(std::forward<Item>(item)); })
            container.push_back(std::forward<Item>(item));
        else
            container.insert(std::forward<Item>(item));
    }

    // Element of a named value: by name, by position, or with neither the
    // current element. False when there is none.
    bool chooseElement(const UnicodeString& name, std::int32_t index, MoXmlRef<MoXmlNodeIntf>& previous);
    bool currentExists();
    // Positional reads walk on from where the last one got to, so reading the
    // children in order costs one step per child.
    MoXmlRef<MoXmlNodeIntf> childAt(std::int32_t index);
    void warnMissing(const UnicodeString& name, std::int32_t index, bool byIndex, bool asAttribute);

    UnicodeString path_;
    MoXmlRef<MoXmlDocumentIntf> document_;
    MoXmlRef<MoXmlNodeIntf> rootNode_;
    MoXmlRef<MoXmlNodeIntf> currentNode_;
    // The handle of the element popNode left last, when nothing else held it:
    // the next element entered takes it instead of a new one.
    MoXmlRef<MoXmlNodeIntf> spare_;
};
