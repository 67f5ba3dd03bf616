#pragma once

#include "app/editing/hosts/MoHostOperations.h"
#include "platform/rtl/UnicodeString.h"

#include <vector>

class MoAnime;
class MoCellMap;
class MoProject;
class MoProjectItem;
class MoSequence;

// The operations of MoSourceListHost, a row each (MoHostOperations.h).
#define MO_SOURCE_LIST_HOST_OPERATIONS(OP)                                                                            \
    OP(void, rebuild, (MoProject* project, bool flag), {})                                                            \
    OP(void, setCurrentAnime, (MoAnime* anime), {})                                                                   \
    OP(void, setCurrentCellMap, (MoCellMap* cellMap), {})                                                             \
    OP(void, setCurrentSequence, (MoSequence* sequence), {})                                                          \
    OP(void, setCurrentItem, (MoProjectItem* item), {})                                                               \
    OP(void, addObject, (MoProjectItem* item, bool flag), {})                                                         \
    OP(void, removeObject, (MoProjectItem* item), {})                                                                 \
    OP(void, updateObjectItem, (MoProjectItem* item), {})                                                             \
    OP(void, updateAllItemStates, (), {})                                                                             \
    OP(void, updatePaneCaption, (bool modified), {})                                                                  \
    /* The selected entry: its object (null when none), kind name and text. */                                        \
    OP(MoProjectItem*, selectedObject, () const, { return nullptr; })                                                 \
    OP(UnicodeString, selectedKindName, () const, { return UnicodeString(); })                                        \
    OP(UnicodeString, selectedText, () const, { return UnicodeString(); })                                            \
    /* Replace the list by the texts of the collapsed animation-pack */                                               \
    /* (sequence-pack) nodes; without a tree the list stays as it is. */                                              \
    OP(void, getCloseMoaeName, (std::vector<UnicodeString>& names) const, {})                                         \
    OP(void, getCloseMoseName, (std::vector<UnicodeString>& names) const, {})                                         \
    /* The full path of the selected entry's file or folder (absolute when */                                         \
    /* asked), empty when none. */                                                                                    \
    OP(UnicodeString, fullPathOfSelection, (bool absolute) const, { return UnicodeString(); })                        \
    /* Shows the renamed item under its new text (a document: its new path). */                                       \
    OP(void, renameObject, (MoProjectItem* item, const UnicodeString& text), {})                                      \
    OP(void, suppressPendingClick, (), {})                                                                            \
    /* Selects the entry offset rows from the item's entry among its siblings */                                      \
    /* (the parent's entry before the first, the last after the end) and */                                           \
    /* answers the document it shows: an animation or sequence pack, a cell */                                        \
    /* map or an effect; null for any other entry or without the item. */                                             \
    OP(MoProjectItem*, selectItem, (MoProjectItem* item, int offset), { return nullptr; })

// The source tree of the project's documents.
class MoSourceListHost {
public:
    virtual ~MoSourceListHost() = default;

    MO_SOURCE_LIST_HOST_OPERATIONS(MO_HOST_DECLARE_OPERATION)
};

MO_HOST_OPERATIONS(MoSourceListHost, MO_SOURCE_LIST_HOST_OPERATIONS);
