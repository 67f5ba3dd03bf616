/*
 * Keeps undo and redo stacks whose entries list items, not changes: the changes sit in each item's
 * own undo buffer. Pushed items gather in pendingItems, and push_ makes one entry of them, at once
 * or when a group closes. Undo and redo move an entry to the other stack and step the buffer of
 * each item in it. An item pushed twice in a group is listed twice and stepped twice.
 */
#include "app/globalundo/MoGlobalUndoBuffer.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoPreferences.h"
#include "app/serialization/MoProjectItem.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoGroupSection.h"

#include <algorithm>

MoGlobalUndoBuffer* gUndoBuffer = nullptr;
bool gIgnoreUpdateByTemporalUndo = false;

namespace {

void deleteAll(std::deque<MoGlobalUndoObject*>& stack) {
    for (MoGlobalUndoObject* entry : stack) delete entry;
    stack.clear();
}

} // namespace

void MoGlobalUndoObject::undo() {
    {
        MoViewUpdatesHeld views;
        // Backwards through the push order: items A, B are undone as B, A. An item without a
        // buffer is skipped.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if ((*it)->undoBuffer()) (*it)->undoBuffer()->undo();
    }
    // A temporary undo leaves the modified marks as they are shown.
    if (!gIgnoreUpdateByTemporalUndo) MoUndoCommand::requestUpdateProjectModified();
    MoUndoBuffer::updateView();
    if (gIgnoreUpdateByTemporalUndo)
        MoUndoBuffer_clearAllRequests();
    else
        MoUndoBuffer::respondChangeRequests();
}

void MoGlobalUndoObject::redo() {
    {
        MoViewUpdatesHeld views;
        for (MoProjectItem* item : items)
            if (item->undoBuffer()) item->undoBuffer()->redo();
    }
    MoUndoCommand::requestUpdateProjectModified();
    MoUndoBuffer::updateView();
    MoUndoBuffer::respondChangeRequests();
}

MoGlobalUndoBuffer::MoGlobalUndoBuffer(int capacity) {
    if (capacity == 0) capacity = MoUndoBufferMax();
    this->capacity = std::max(capacity, 1);
    gUndoBuffer = this;
}

MoGlobalUndoBuffer::~MoGlobalUndoBuffer() {
    clear();
    // A buffer created later may have taken the global over; it must not be cleared then.
    if (gUndoBuffer == this) gUndoBuffer = nullptr;
}

void MoGlobalUndoBuffer::push(MoProjectItem* item, const UnicodeString& name) {
    if (!item) {
        assertFailed(u"must exist->%s", {u"obj", UnicodeString()});
        return;
    }
    if (!item->undoBuffer()) assertFailed(u"must exist->%s", {u"obj->undoBuffer()", UnicodeString()});
    pendingItems.push_back(item);
    if (!grouping) push_(name);
}

void MoGlobalUndoBuffer::push_(const UnicodeString& name) {
    // Drops the oldest step to make room: with a capacity of 3, the fourth push removes the first
    // entry.
    if (static_cast<int>(undoStack.size()) >= capacity) {
        delete undoStack.front();
        undoStack.pop_front();
    }
    // A new step makes the undone ones unreachable. Entries are deleted, the items they point to
    // are not.
    deleteAll(redoStack);
    if (pendingItems.empty()) return;
    auto* entry = new MoGlobalUndoObject;
    entry->name = name;
    entry->items = pendingItems;
    undoStack.push_back(entry);
    pendingItems.clear();
    for (MoGlobalUndoHandler* handler : handlers) handler->onRegistered();
}

void MoGlobalUndoBuffer::beginGrouping() {
    if (grouping) endGrouping();
    grouping = true;
    for (MoGlobalUndoHandler* handler : handlers) handler->onBeginGrouping();
}

void MoGlobalUndoBuffer::endGrouping() {
    // A group's entry has an empty name. The flag is still set here, so handlers told of the entry
    // see isGrouping as true.
    if (grouping) push_(UnicodeString());
    grouping = false;
    for (MoGlobalUndoHandler* handler : handlers) handler->onEndGrouping();
}

bool MoGlobalUndoBuffer::undo() {
    if (grouping) endGrouping();
    if (undoStack.empty()) {
        MoBeep();
        return false;
    }
    MoGlobalUndoObject* entry = undoStack.back();
    undoStack.pop_back();
    // The entry changes stacks before it runs, so code called during the view refresh already sees
    // the new isUndoable and isRedoable.
    redoStack.push_back(entry);
    entry->undo();
    return true;
}

bool MoGlobalUndoBuffer::redo() {
    // Closing a group goes through push_, which empties redoStack, so a redo called inside an open
    // group ends in the beep.
    if (grouping) endGrouping();
    if (redoStack.empty()) {
        MoBeep();
        return false;
    }
    MoGlobalUndoObject* entry = redoStack.back();
    redoStack.pop_back();
    undoStack.push_back(entry);
    entry->redo();
    return true;
}

void MoGlobalUndoBuffer::clear() {
    grouping = false;
    deleteAll(undoStack);
    deleteAll(redoStack);
    // Items pushed inside a group that was open belong to no entry now.
    pendingItems.clear();
}

MoGlobalUndoGroupSection::MoGlobalUndoGroupSection() {
    if (gUndoBuffer) gUndoBuffer->beginGrouping();
}

// When sections nest, the inner one closes the outer group, and the outer destructor then finds no
// open group: it adds no entry but still notifies the handlers.
MoGlobalUndoGroupSection::~MoGlobalUndoGroupSection() {
    if (gUndoBuffer) gUndoBuffer->endGrouping();
}
