#pragma once
// The order of undo entries across project items, so that Undo and Redo walk
// back through the documents in the order the user worked.

#include "platform/rtl/UnicodeString.h"

#include <deque>
#include <set>
#include <vector>

class MoProjectItem;

// One step: the items that received a new undo entry in it, in push order.
class MoGlobalUndoObject {
public:
    virtual ~MoGlobalUndoObject() = default;
    void undo();
    void redo();

    UnicodeString name;
    std::vector<MoProjectItem*> items;   // not owned
};

class MoGlobalUndoHandler {
public:
    virtual void onBeginGrouping() {}
    virtual void onEndGrouping() {}
    virtual void onRegistered() = 0;

protected:
    ~MoGlobalUndoHandler() = default;
};

class MoGlobalUndoBuffer {
public:
    // A capacity of 0 takes the preference undoBufferMax; below 1 becomes 1.
    // The new buffer becomes gUndoBuffer.
    explicit MoGlobalUndoBuffer(int capacity);
    virtual ~MoGlobalUndoBuffer();
    MoGlobalUndoBuffer(const MoGlobalUndoBuffer&) = delete;
    MoGlobalUndoBuffer& operator=(const MoGlobalUndoBuffer&) = delete;

    void push(MoProjectItem* item, const UnicodeString& name);
    void push_(const UnicodeString& name);
    // Groups do not nest: opening one closes the open one.
    void beginGrouping();
    void endGrouping();
    bool undo();
    bool redo();
    // Drops every entry and the items pushed inside an open group.
    void clear();
    bool isUndoable() const { return !undoStack.empty(); }
    bool isRedoable() const { return !redoStack.empty(); }
    bool isGrouping() const { return grouping; }

    std::set<MoGlobalUndoHandler*> handlers;   // not owned
    std::deque<MoGlobalUndoObject*> undoStack;
    std::deque<MoGlobalUndoObject*> redoStack;
    std::vector<MoProjectItem*> pendingItems;
    int capacity;
    bool grouping = false;
};

// Holds a global group for its scope.
class MoGlobalUndoGroupSection {
public:
    MoGlobalUndoGroupSection();
    ~MoGlobalUndoGroupSection();
    MoGlobalUndoGroupSection(const MoGlobalUndoGroupSection&) = delete;
    MoGlobalUndoGroupSection& operator=(const MoGlobalUndoGroupSection&) = delete;
};

extern MoGlobalUndoBuffer* gUndoBuffer;
// Set while the attribute panel takes back a temporary value edit: the undo
// refreshes the views but leaves the selection and the caption alone.
extern bool gIgnoreUpdateByTemporalUndo;
