#include "app/model/MoModel.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoUnicode.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoMeshBind.h"
#include "app/model/MoPart.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoUniqueName.h"
#include "app/serialization/MoXmlDom.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace {

// A map from text to integer: one "item" per entry in key order, the key
// in a child "key" and the number as the item's own text.
void saveIntMap(MoXmlOutputArchive& archive, const UnicodeString& name,
                const std::map<UnicodeString, std::int32_t>& map) {
    const auto previous = archive.enterElement(name);
    for (const auto& [key, value] : map) {
        const auto item = archive.enterElement(u"item");
        UnicodeString k = key;
        std::int32_t v = value;
        archive & makeXmlNameValue(u"key", k);
        archive.save(makeXmlNameValue(gMoEmptyString, v));
        archive.popNode(item);
    }
    archive.popNode(previous);
}

void loadIntMap(MoXmlInputArchive& archive, const UnicodeString& name, std::map<UnicodeString, std::int32_t>& map) {
    const auto previous = archive.enterElement(name);
    if (!previous) return;
    const std::int32_t n = archive.childCount();
    for (std::int32_t i = 0; i < n; ++i) {
        const auto item = archive.enterElement(i);
        if (!item) continue;
        // The key as a child (or, as preference files write it, an
        // attribute); the number as the item's own text.
        UnicodeString key;
        bool hasKey = archive.load(makeXmlNameValue(u"key", key, true));
        UnicodeString number;
        for (std::int32_t c = 0; c < archive.childCount(); ++c) {
            const UnicodeString childName = archive.childName(c);
            if (childName == u"key") {
                key = VarToStr(archive.childValue(c));
                hasKey = true;
            } else if (childName.IsEmpty()) {
                number = VarToStr(archive.childValue(c));
            }
        }
        std::int32_t value = 0;
        if (hasKey && TryStrToInt(number.Trim(), value)) map[key] = value;
        archive.popNode(item);
    }
    archive.popNode(previous);
}

// Parts or bindings by position: each through its own load; the first that
// fails is dropped and ends the reading.
template <typename T>
bool loadObjects(MoXmlInputArchive& archive, const UnicodeString& name, std::vector<T*>& out) {
    const auto previous = archive.enterElement(name);
    if (!previous) return false;
    bool ok = true;
    for (std::int32_t i = 0; ok; ++i) {
        const auto child = archive.enterElement(i);
        if (!child) break;
        auto object = std::make_unique<T>();
        if ((ok = object->load(archive, 0))) out.push_back(object.release());
        archive.popNode(child);
    }
    archive.popNode(previous);
    return ok;
}

template <typename T>
void saveObjects(MoXmlOutputArchive& archive, const UnicodeString& name, const std::vector<T*>& objects) {
    const auto previous = archive.enterElement(name);
    for (const T* object : objects) {
        const auto child = archive.enterElement(u"value");
        object->save(archive, 0);
        archive.popNode(child);
    }
    archive.popNode(previous);
}

} // namespace

MoModel::MoModel() {
    classId = MoClassId::model;
    auto* root = new MoPart();
    root->name = u"root";
    root->inheritType = MoInheritType::self;
    setRootPart(root);
}

MoModel::~MoModel() {
    for (MoMeshBind* bind : meshList) delete bind;
    if (rootPart) rootPart->del();
}

void MoModel::onDirtyChanged(bool newModified) {
    if (newModified == modified) return;
    modified = newModified;
    if (newModified && ownerPack) ownerPack->setDirty(true);
}

void MoModel::setRootPart(MoPart* part) {
    if (rootPart) {
        rootPart->del();
        rootPart = nullptr;
    }
    rootPart = part;
    partListDirty = true;
    if (!part) return;
    part->ownerModel = this;
    MO_ASSERT(nameDic_.find(part->name) == nameDic_.end(), u"nameDic_.find(part->name) == nameDic_.end()");
    nameDic_[part->name] = part;
}

void MoModel::addPart(MoPart* target, MoPart* part, int position) {
    if (position == -1) position = static_cast<int>(MoTreeInsertPosition::LastChild);
    part->ownerModel = this;
    if (!target) {
        target = rootPart;
        if (position == static_cast<int>(MoTreeInsertPosition::Before) ||
            position == static_cast<int>(MoTreeInsertPosition::After))
            position = static_cast<int>(MoTreeInsertPosition::LastChild);
    }
    part->insert(target, static_cast<MoTreeInsertPosition>(position));
    part->removed = false;
    partListDirty = true;
    MO_ASSERT(nameDic_.find(part->name) == nameDic_.end(), u"nameDic_.find(partAdded->name) == nameDic_.end()");
    nameDic_[part->name] = part;
}

void MoModel::movePart(MoPart* target, MoPart* part, int position) {
    if (target == part) return;
    if (position == -1) position = static_cast<int>(MoTreeInsertPosition::LastChild);
    if (!target) {
        target = rootPart;
        position = static_cast<int>(MoTreeInsertPosition::LastChild);
    }
    part->moveTo(target, static_cast<MoTreeInsertPosition>(position));
    partListDirty = true;
}

void MoModel::removePart(MoPart* part, bool deleteIt, std::vector<MoPartAnime*>* removedPartAnimes,
                         bool removePartAnimes) {
    part->removed = true;
    if (deleteIt) {
        part->del();
    } else {
        MoPartDetachOptions options;
        options.deletePartAnimes = false;
        options.removePartAnimes = removePartAnimes;
        options.removedPartAnimes = removedPartAnimes;
        std::vector<MoTreeNode*> subtree;
        part->collectNodes(&subtree);
        for (MoTreeNode* node : subtree) static_cast<MoPart*>(node)->detachFromModel(options);
        part->remove();
    }
    partListDirty = true;
}

void MoModel::unregisterPart(MoPart* part) {
    const auto it = nameDic_.find(part->name);
    MO_ASSERT(it != nameDic_.end(), u"it != nameDic_.end()");
    // A duplicate name from a document maps to the part read later: the
    // entry leaves only with the part it names.
    if (it != nameDic_.end() && it->second == part) nameDic_.erase(it);
    part->ownerModel = nullptr;
}

bool MoModel::renamePart(MoPart* part, const UnicodeString& newName, UnicodeString* proposal) {
    if (nameDic_.count(newName)) {
        if (proposal) *proposal = getUniquePartName(newName, false);
        return false;
    }
    const auto it = nameDic_.find(part->name);
    MO_ASSERT(it != nameDic_.end(), u"it != nameDic_.end()");
    if (it != nameDic_.end() && it->second == part) nameDic_.erase(it);
    nameDic_[newName] = part;
    part->name = newName;
    return true;
}

// The names of the tree twice: as they are, and as the UTF-8 a document
// stores them in, so that a reader looks a name up by its bytes. A name
// whose UTF-8 does not decode back to it (a lone surrogate) is left out of
// the bytes index, and a text that misses there is decoded and looked up
// as it is: the answers are findPart's either way. Part animations are
// stored in the order of their parts, so the part after the last one found
// is tried before the hash.
struct MoModel::PartIndex {
    struct Stored {
        std::string bytes;
        MoPart* part;
    };
    std::unordered_map<UnicodeString, MoPart*> byName;
    std::vector<Stored> inOrder;   // the first part of each name, in the walk's order
    std::unordered_map<std::string_view, std::size_t> byUtf8;   // into inOrder
    std::size_t next = 0;
};

MoPart* MoModel::findPart(const UnicodeString& partName) const {
    if (lookup_) {
        const auto it = lookup_->byName.find(partName);
        return it == lookup_->byName.end() ? nullptr : it->second;
    }
    return rootPart ? static_cast<MoPart*>(rootPart->find(partName)) : nullptr;
}

MoPart* MoModel::findPartByUtf8(const char* partName) const {
    const std::string_view bytes = partName ? std::string_view(partName) : std::string_view();
    if (lookup_) {
        PartIndex& index = *lookup_;
        if (index.next < index.inOrder.size() && index.inOrder[index.next].bytes == bytes)
            return index.inOrder[index.next++].part;
        const auto it = index.byUtf8.find(bytes);
        if (it != index.byUtf8.end()) {
            index.next = it->second + 1;
            return index.inOrder[it->second].part;
        }
    }
    return findPart(fromUtf8(partName));
}

MoPartLookupScope::MoPartLookupScope(MoModel* model) : model_(model && !model->lookup_ ? model : nullptr) {
    if (!model_) return;
    auto index = std::make_unique<MoModel::PartIndex>();
    // find's walk: pre-order, siblings after the subtree; the first part of
    // a name is the one it finds.
    std::vector<MoTreeNode*> pending;
    if (model_->rootPart) pending.push_back(model_->rootPart);
    while (!pending.empty()) {
        MoTreeNode* node = pending.back();
        pending.pop_back();
        auto* part = static_cast<MoPart*>(node);
        if (index->byName.emplace(node->name, part).second) {
            std::string bytes = toUtf8String(node->name);
            if (fromUtf8(bytes.c_str()) == node->name) index->inOrder.push_back({std::move(bytes), part});
        }
        if (node->next) pending.push_back(node->next);
        if (node->firstChild) pending.push_back(node->firstChild);
    }
    // The views are made once the names no longer move.
    for (std::size_t i = 0; i < index->inOrder.size(); ++i) index->byUtf8.emplace(index->inOrder[i].bytes, i);
    model_->lookup_ = std::move(index);
}

MoPartLookupScope::~MoPartLookupScope() {
    if (model_) model_->lookup_.reset();
}

bool MoModel::hasPart(const MoPart* part) {
    const auto& list = getPartList();
    return std::find(list.begin(), list.end(), part) != list.end();
}

bool MoModel::isRegistered(const MoPart* part) const {
    const auto it = nameDic_.find(part->name);
    return it != nameDic_.end() && it->second == part;
}

UnicodeString MoModel::getUniquePartName(const UnicodeString& baseName, bool forceNumber) const {
    return makeUniqueName(nameDic_, baseName, forceNumber, kMaxPartNameLength, true);
}

const std::vector<MoPart*>& MoModel::getPartList() {
    updatePartList();
    return partList;
}

void MoModel::updatePartList() {
    if (!partListDirty) return;
    partList.clear();
    partListDirty = false;
    if (!rootPart) return;
    std::vector<MoTreeNode*> nodes;
    rootPart->collectNodes(&nodes);
    partList.reserve(nodes.size());
    for (MoTreeNode* node : nodes) partList.push_back(static_cast<MoPart*>(node));
}

int MoModel::getReferencedAnimes(std::vector<MoAnime*>& list) {
    for (MoPart* part : getPartList()) {
        if (part->type != MoPartType::instance) continue;
        MoAnime* anime = part->getRefAnime_();
        if (!anime) anime = MoFindAnime(part->refAnimePack, part->refAnime);
        if (!anime || (anime->animePack && anime->animePack == ownerPack)) return 0;
        list.push_back(anime);
    }
    return static_cast<int>(list.size());
}

bool MoModel::isMeshBindingError(const MoModel* model) {
    for (const auto& [boneName, number] : model->boneList)
        if (!model->findPart(boneName)) return true;
    return false;
}

MoUndoCommand* MoModel::createAddPartUndo(MoModel* model, MoPart* target, MoPart* part, int position) {
    return new MoAddPartUndo(model, target, part, position);
}

bool MoModel::save(MoXmlOutputArchive& archive, unsigned int) {
    updatePartList();
    std::vector<MoMeshBind*> binds;
    for (std::size_t i = 0; i < partList.size(); ++i) {
        MoPart* part = partList[i];
        part->arrayIndex = static_cast<std::int32_t>(i);
        const MoPart* up = part->parentPart();
        part->parentIndex = up ? up->arrayIndex : -1;
        if (part->type == MoPartType::mesh) binds.push_back(&part->meshBind);
    }
    saveObjects(archive, u"partList", partList);
    if (MoGetEditorVersionToSave() >= MoEditorVersionId::v6_0) {
        saveIntMap(archive, u"boneList", boneList);
        saveObjects(archive, u"meshList", binds);
    }
    return true;
}

bool MoModel::load(MoXmlInputArchive& archive, unsigned int) {
    // A token that is not a number raises out of the reading: the parts read
    // so far are freed until the model takes them over.
    struct ReadParts {
        std::vector<MoPart*> parts;
        ~ReadParts() {
            for (MoPart* part : parts) delete part;
        }
    } owned;
    std::vector<MoPart*>& read = owned.parts;
    const bool partsRead = loadObjects(archive, u"partList", read);
    if (!partsRead) {
        writeLog(MoLogLevel::error, u"Failed to read part structure.");
        return false;
    }
    if (read.empty()) return true;

    setRootPart(read.front());
    if (rootPart->type != MoPartType::null)
        writeLog(MoLogLevel::warning, u"The type of root part must be null part. name: " + rootPart->name);

    std::vector<MoPart*> meshParts;
    std::map<UnicodeString, MoPart*> byName;
    for (std::size_t i = 1; i < read.size(); ++i) {
        MoPart* part = read[i];
        // A parent must be read before its child: anything else (negative,
        // out of range, the part itself or a later part) goes under the root.
        const std::int32_t p = part->parentIndex;
        MoPart* parentPart = nullptr;
        if (p >= 0 && static_cast<std::size_t>(p) < i) {
            parentPart = read[static_cast<std::size_t>(p)];
        } else {
            writeLog(MoLogLevel::warning, u"The part %s has an invalid parent index %d; it is placed under the root.",
                     {part->name, p});
            parentPart = rootPart;
        }
        addPart(parentPart, part, MoTreeInsertPosition::LastChild);
        if (part->type == MoPartType::mesh) meshParts.push_back(part);
        byName[part->name] = part;
    }
    read.clear();   // the model owns them now

    // A token that is not a number raises out of here: the bindings read so
    // far must not leak.
    struct MeshListGuard {
        std::vector<MoMeshBind*>& list;
        ~MeshListGuard() {
            for (MoMeshBind* bind : list) delete bind;
            list.clear();
        }
    } guard{meshList};
    {
        MoScopedValue<bool> quiet(&archive.logMissingValues, false);
        loadIntMap(archive, u"boneList", boneList);
        loadObjects(archive, u"meshList", meshList);
    }
    for (std::size_t k = 0; k < meshList.size() && k < meshParts.size(); ++k) meshParts[k]->meshBind = *meshList[k];

    for (const auto& [boneName, number] : boneList)
        if (const auto it = byName.find(boneName); it != byName.end()) it->second->boneIndex = number;
    meshBindingError = isMeshBindingError(this);
    return true;
}

MoAddPartUndo::~MoAddPartUndo() {
    if (!performed) delete part_;
}

void MoAddPartUndo::onPerform() { model_->addPart(target_, part_, position_); }

void MoAddPartUndo::onRevert() { model_->removePart(part_, false, nullptr, false); }

void MoAddPartUndo::onUpdate() { requestUpdateModel(nullptr, 1); }
