#include "app/serialization/MoXmlInputArchive.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/serialization/MoXmlThreads.h"

#include <charconv>

const UnicodeString MoXmlInputArchive::kKey(u"key");

namespace {

constexpr std::size_t kCachedLists = 8;
const OleVariant kEmptyText{UnicodeString()};

} // namespace

float MoXmlInputArchive::toFloat(const OleVariant& raw) {
    if (VarIsStr(raw)) {
        // [-]digits[.digits][(e|E)[+|-]digits], read to the nearest double as
        // the runtime does and then narrowed; anything else goes the runtime's
        // way, so both roads give the same value.
        const UnicodeString text = VarToStr(raw);
        const std::u16string& s = text.str();
        char plain[40];
        std::size_t n = 0;
        bool ok = !s.empty() && s.size() < sizeof plain;
        auto digits = [&](std::size_t& i) {
            const std::size_t start = i;
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
            return i > start;
        };
        std::size_t i = 0;
        if (ok && s[i] == u'-') ++i;
        ok = ok && digits(i);
        if (ok && i < s.size() && s[i] == u'.') ok = digits(++i);
        if (ok && i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
            ++i;
            if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
            ok = digits(i);
        }
        if (ok && i == s.size()) {
            for (char16_t c : s) plain[n++] = static_cast<char>(c);
            double value;
            const auto result = std::from_chars(plain, plain + n, value);
            if (result.ec == std::errc() && result.ptr == plain + n) return static_cast<float>(value);
        }
    }
    return raw.AsSingle();
}

bool MoXmlInputArchive::loadDocument(const UnicodeString& path) {
    path_ = path;
    lists_.clear();
    return MoParseXmlForReading(path, document_, true);
}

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

bool MoXmlInputArchive::currentExists() {
    if (currentNode_) return true;
    assertFailed(u"must exist->%s", {u"impl", UnicodeString()});
    return false;
}

MoXmlNodeListIntf* MoXmlInputArchive::children() {
    if (!currentExists()) return nullptr;
    ++useClock_;
    // The list of the element read last is the one most often asked again.
    if (!lists_.empty() && lists_.back().node.get() == currentNode_.get()) {
        lists_.back().lastUse = useClock_;
        return lists_.back().list.get();
    }
    for (CachedList& entry : lists_)
        if (entry.node.get() == currentNode_.get()) {
            entry.lastUse = useClock_;
            return entry.list.get();
        }
    MoXmlRef<MoXmlNodeListIntf> list = currentNode_->GetChildNodes();
    if (!list) return nullptr;
    // The cache holds the node, so its address cannot be reused while cached.
    if (lists_.size() == kCachedLists) {
        lists_.erase(std::min_element(lists_.begin(), lists_.end(), [](const CachedList& a, const CachedList& b) {
            return a.lastUse < b.lastUse;
        }));
    }
    lists_.push_back({currentNode_, list, useClock_});
    return list.get();
}

MoXmlRef<MoXmlNodeIntf> MoXmlInputArchive::childAt(std::int32_t index) {
    MoXmlNodeListIntf* list = children();
    return list ? list->Get(index) : MoXmlRef<MoXmlNodeIntf>();
}

MoXmlRef<MoXmlNodeIntf> MoXmlInputArchive::enterElement(const UnicodeString& name) {
    MoXmlRef<MoXmlNodeIntf> previous = currentNode_;
    if (name.IsEmpty()) return previous;
    MoXmlNodeListIntf* list = children();
    MoXmlRef<MoXmlNodeIntf> child = list ? list->FindNode(name) : MoXmlRef<MoXmlNodeIntf>();
    if (!child) return {};
    currentNode_ = std::move(child);
    return previous;
}

MoXmlRef<MoXmlNodeIntf> MoXmlInputArchive::enterElement(std::int32_t index) {
    if (index < 0) throw std::out_of_range("negative child position");
    MoXmlRef<MoXmlNodeIntf> previous = currentNode_;
    MoXmlRef<MoXmlNodeIntf> child = childAt(index);
    if (!child) return {};
    currentNode_ = std::move(child);
    return previous;
}

void MoXmlInputArchive::popNode(const MoXmlRef<MoXmlNodeIntf>& node) { currentNode_ = node; }

bool MoXmlInputArchive::chooseElement(const UnicodeString& name, std::int32_t index,
                                      MoXmlRef<MoXmlNodeIntf>& previous) {
    if (!name.IsEmpty()) previous = enterElement(name);
    else if (index >= 0) previous = enterElement(index);
    else previous = currentNode_;
    return static_cast<bool>(previous);
}

void MoXmlInputArchive::warnMissing(const UnicodeString& name, std::int32_t index, bool byIndex,
                                    bool asAttribute) {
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

bool MoXmlInputArchive::readValue(const UnicodeString& name, std::int32_t index, OleVariant& out,
                                  bool asAttribute) {
    if (!currentExists()) {
        warnMissing(name, index, false, asAttribute);
        return false;
    }
    if (asAttribute) {
        // A missing attribute is unassigned; a present one is a text, maybe empty.
        OleVariant value = currentNode_->GetAttribute(name);
        if (VarIsEmpty(value)) return false;
        out = std::move(value);
        return true;
    }
    MoXmlRef<MoXmlNodeIntf> child;
    if (name.IsEmpty()) {
        child = childAt(index);
        if (!child) {
            warnMissing(name, index, true, asAttribute);
            return false;
        }
    } else {
        MoXmlNodeListIntf* list = children();
        child = list ? list->FindNode(name) : MoXmlRef<MoXmlNodeIntf>();
        if (!child) {
            warnMissing(name, index, false, asAttribute);
            return false;
        }
    }
    OleVariant value = child->GetNodeValue();
    if (value == kEmptyText) {
        warnMissing(name, index, false, asAttribute);
        return false;
    }
    out = std::move(value);
    return true;
}

std::int32_t MoXmlInputArchive::childCount() {
    MoXmlNodeListIntf* list = children();
    return list ? list->GetCount() : 0;
}

bool MoXmlInputArchive::existsNode(const UnicodeString& name) {
    MoXmlNodeListIntf* list = children();
    return list && list->FindNode(name);
}

namespace {

MoXmlRef<MoXmlNodeIntf> existingChild(MoXmlRef<MoXmlNodeIntf> child) {
    if (!child) assertFailed(u"must exist->%s", {u"impl", UnicodeString()});
    return child;
}

} // namespace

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
