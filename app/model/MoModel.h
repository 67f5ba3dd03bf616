#pragma once
// The part structure of one animation pack: a tree of parts under one root,
// an index from part name to part, the cached part list in tree order and
// the bone numbers. Parts enter and leave the tree only through the model.

#include "app/undo/MoUndoCommand.h"
#include "app/serialization/MoProjectItem.h"
#include "app/serialization/MoTreeNode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class MoAnime;
class MoAnimePack;
class MoMeshBind;
class MoPart;
class MoPartAnime;

class MoModel : public MoProjectItem {
public:
    // The longest name getUniquePartName hands out.
    static constexpr int kMaxPartNameLength = 32;

    // A model with its root part "root" (null type, inherit type self).
    MoModel();
    MoModel(const MoModel&) = delete;
    MoModel& operator=(const MoModel&) = delete;
    // Destroys the whole part tree.
    ~MoModel() override;

    UnicodeString ToString() const override { return UnicodeString(); }
    void onDirtyChanged(bool newModified) override;
    // The content of the pack's "Model" element.
    virtual bool save(MoXmlOutputArchive& archive, unsigned int version);
    virtual bool load(MoXmlInputArchive& archive, unsigned int version);

    // Destroys the current root (it has no children then) and registers the
    // given part as the root.
    void setRootPart(MoPart* part);
    // Links the part relative to the target (the root when null; before or
    // after the root becomes last child; -1 means last child) and registers
    // the part itself, not its descendants.
    void addPart(MoPart* target, MoPart* part, int position);
    void addPart(MoPart* target, MoPart* part, MoTreeInsertPosition position) {
        addPart(target, part, static_cast<int>(position));
    }
    void movePart(MoPart* target, MoPart* part, int position);
    void movePart(MoPart* target, MoPart* part, MoTreeInsertPosition position) {
        movePart(target, part, static_cast<int>(position));
    }
    // With deleteIt the subtree is destroyed; otherwise it is unregistered
    // and unlinked with its subtree attached, its part animations taken out
    // into removedPartAnimes when removePartAnimes is set.
    void removePart(MoPart* part, bool deleteIt, std::vector<MoPartAnime*>* removedPartAnimes,
                    bool removePartAnimes);
    void unregisterPart(MoPart* part);
    // False, with a free proposal, when the name is taken (also by the part itself).
    bool renamePart(MoPart* part, const UnicodeString& newName, UnicodeString* proposal);
    // The first part of the name in the tree's walk order (the root's later
    // siblings included), or null.
    MoPart* findPart(const UnicodeString& partName) const;
    // findPart of the name stored as UTF-8 text (null: the empty name), as
    // a reader has it; under a MoPartLookupScope, without decoding it.
    MoPart* findPartByUtf8(const char* partName) const;
    bool hasPart(const MoPart* part);
    UnicodeString getUniquePartName(const UnicodeString& baseName, bool forceNumber) const;
    const std::vector<MoPart*>& getPartList();
    int partsCount() { return static_cast<int>(getPartList().size()); }
    void updatePartList();
    // Appends the animations of other packs that instance parts show; 0 at
    // the first instance whose animation is missing or in this pack.
    int getReferencedAnimes(std::vector<MoAnime*>& list);
    MoPart* getRootPart() const { return rootPart; }
    bool isRegistered(const MoPart* part) const;

    static bool isMeshBindingError(const MoModel* model);
    static MoUndoCommand* createAddPartUndo(MoModel* model, MoPart* target, MoPart* part, int position);

    MoPart* rootPart = nullptr;        // owned with its tree
    MoAnimePack* ownerPack = nullptr;  // not owned
    bool meshBindingError = false;
    std::vector<MoMeshBind*> meshList;   // only while loading
    std::map<UnicodeString, std::int32_t> boneList;
    std::vector<MoPart*> partList;
    bool partListDirty = true;
    std::map<UnicodeString, MoPart*> nameDic_;

private:
    friend class MoPartLookupScope;
    // findPart's answers while a MoPartLookupScope holds the tree still.
    struct PartIndex;
    std::unique_ptr<PartIndex> lookup_;
};

// While it lives, findPart and findPartByUtf8 answer from an index of the
// tree instead of walking it: reading a pack's animations looks up one part
// per part animation, parts × animations walks of the tree. The index
// keeps the walk's answer for repeated names; the caller guarantees that no
// part is added, removed, moved or renamed meanwhile. Scopes do not nest.
class MoPartLookupScope {
public:
    explicit MoPartLookupScope(MoModel* model);
    ~MoPartLookupScope();
    MoPartLookupScope(const MoPartLookupScope&) = delete;
    MoPartLookupScope& operator=(const MoPartLookupScope&) = delete;

private:
    MoModel* model_;
};

// Adds a part; owns it while not performed.
class MoAddPartUndo : public MoUndoCommand {
public:
    MoAddPartUndo(MoModel* model, MoPart* target, MoPart* part, int position)
        : model_(model), target_(target), part_(part), position_(position) {}
    ~MoAddPartUndo() override;
    void onPerform() override;
    void onRevert() override;
    void onUpdate() override;

private:
    MoModel* model_;
    MoPart* target_;
    MoPart* part_;
    int position_;
};
