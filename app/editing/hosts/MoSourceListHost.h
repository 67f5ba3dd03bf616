#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "platform/rtl/UnicodeString.h"

#include <vector>

class MoAnime;
class MoCellMap;
class MoProject;
class MoProjectItem;
class MoSequence;

// The source tree of the project's documents.
class MoSourceListHost {
public:
    virtual ~MoSourceListHost() = default;

    virtual void rebuild(MoProject* project, bool flag) {}
    virtual void setCurrentAnime(MoAnime* anime) {}
    virtual void setCurrentCellMap(MoCellMap* cellMap) {}
    virtual void setCurrentSequence(MoSequence* sequence) {}
    virtual void setCurrentItem(MoProjectItem* item) {}
    virtual void addObject(MoProjectItem* item, bool flag) {}
    virtual void removeObject(MoProjectItem* item) {}
    virtual void updateObjectItem(MoProjectItem* item) {}
    virtual void updateAllItemStates() {}
    virtual void updatePaneCaption(bool modified) {}
    // The selected entry: its object (null when none), kind name and text.
    virtual MoProjectItem* selectedObject() const { return nullptr; }
    virtual UnicodeString selectedKindName() const { return UnicodeString(); }
    virtual UnicodeString selectedText() const { return UnicodeString(); }
    // Replace the list by the texts of the collapsed animation-pack
    // (sequence-pack) nodes; without a tree the list stays as it is.
    virtual void getCloseMoaeName(std::vector<UnicodeString>& names) const {}
    virtual void getCloseMoseName(std::vector<UnicodeString>& names) const {}
    // The full path of the selected entry's file or folder (absolute when
    // asked), empty when none.
    virtual UnicodeString fullPathOfSelection(bool absolute) const { return UnicodeString(); }
    // Shows the renamed item under its new text (a document: its new path).
    virtual void renameObject(MoProjectItem* item, const UnicodeString& text) {}
    virtual void suppressPendingClick() {}
    // Selects the entry offset rows from the item's entry among its siblings
    // (the parent's entry before the first, the last after the end) and
    // answers the document it shows: an animation or sequence pack, a cell
    // map or an effect; null for any other entry or without the item.
    virtual MoProjectItem* selectItem(MoProjectItem* item, int offset) { return nullptr; }
};

// The operations above, for MoHostOperations.
#define MO_SOURCE_LIST_HOST_OPERATIONS(X)                                                                   \
    X(rebuild) X(setCurrentAnime) X(setCurrentCellMap) X(setCurrentSequence) X(setCurrentItem) X(addObject) \
    X(removeObject) X(updateObjectItem) X(updateAllItemStates) X(updatePaneCaption) X(selectedObject)       \
    X(selectedKindName) X(selectedText) X(getCloseMoaeName) X(getCloseMoseName) X(fullPathOfSelection)      \
    X(renameObject) X(suppressPendingClick) X(selectItem)
MO_HOST_OPERATIONS(MoSourceListHost, MO_SOURCE_LIST_HOST_OPERATIONS);
