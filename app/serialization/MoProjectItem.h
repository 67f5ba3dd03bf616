#pragma once
// The base of everything that belongs to a project and can be named, tagged,
// modified and undone (MoProjectItem).

#include "app/foundation/MoDataObject.h"
#include "app/foundation/MoEnums.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "app/undo/MoUndoBufferOwner.h"
#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

class MoUndoBuffer;
class MoUndoCommand;

using MoTagSet = std::set<UnicodeString>;

class MoProjectItem : public MoDataObject, public MoUndoBufferOwner {
public:
    using OnUpdate = void (*)(MoProjectItem* item);

    MoProjectItem();
    // Copies the name and the tags only: the copy is modified and has no
    // undo buffer.
    MoProjectItem(const MoProjectItem& other);
    MoProjectItem& operator=(const MoProjectItem&) = delete;
    ~MoProjectItem() override;

    // Kinds that refuse a name write the reason to errorText and return false.
    virtual bool setName(const UnicodeString& newName, UnicodeString* errorText);
    virtual UnicodeString ToString() const { return UnicodeString(); }
    virtual operator UnicodeString() const { return ToString(); }
    // Valid while the text made by ToString for this call lives.
    virtual operator const char16_t*() const;
    virtual UnicodeString locationString(void* context) const { return UnicodeString(); }
    virtual void emptyHook() const {}
    // Called before the flag changes (modified still holds the old value).
    virtual void onDirtyChanged(bool newModified) {}

    // Writes or reads "name" and, when there are tags, "tags" in the current
    // element.
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);
    // load, given the "name" and "tags" children a reader found (or not).
    bool loadFound(MoXmlInputArchive& archive, MoXmlFoundChild nameElement, MoXmlFoundChild tagsElement);

    void setDirty(bool newModified) override;
    bool isModified() const override { return modified; }
    MoUndoBuffer* undoBuffer() const { return undoBuf; }
    // Hands the command to the item's undo buffer; true when it became a
    // new undo entry. Without a buffer the command is dropped.
    bool pushUndo(std::unique_ptr<MoUndoCommand> command, bool performNow);
    bool hasTag(const UnicodeString& tag) const { return tags.count(tag) != 0; }

    // For a step of another item's history that changes this one too:
    // performed or reverted, the item is modified unless it stands where it
    // was last saved (its undo buffer keeps that). An item without a buffer
    // is modified when performed and gets back the mark it had when this
    // was built when reverted.
    static MoUndoCommand* createSetDirtyUndo(MoProjectItem* item);
    // Always a command: tags after = before minus removed plus added.
    static MoUndoCommand* createChangeTagsUndo(MoProjectItem* item, OnUpdate onUpdate, const MoTagSet* added,
                                               const MoTagSet* removed);
    // Null when nothing would change; renames map an old tag to a new one.
    static MoUndoCommand* createChangeTagsUndoEx(MoProjectItem* item, OnUpdate onUpdate, const MoTagSet* added,
                                                 const MoTagSet* removed,
                                                 const std::map<UnicodeString, UnicodeString>* renames);
    // Null when the item has no tags.
    static MoUndoCommand* createClearTags(MoProjectItem* item, OnUpdate onUpdate);

    // Tick of the last setDirty of any item.
    static std::uint32_t lastModifiedTime;

    UnicodeString name;
    MoTagSet tags;
    bool removed = false;
    bool modified = true;
    MoUndoBuffer* undoBuf = nullptr;   // owned
    // Never deletes the item; weak pointers taken from it expire with it.
    std::shared_ptr<MoProjectItem> self;
    std::int32_t useCount = 0;

private:
    mutable UnicodeString charsBuffer_;
};
