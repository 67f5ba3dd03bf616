#pragma once
// The undo stack of one project item. It owns the commands pushed to it and
// keeps the item's modified flag in step with the state last saved.

#include <cstdint>
#include <deque>

class MoProjectItem;
class MoUndoCommand;

class MoUndoBuffer {
public:
    // A capacity of 0 means the default maximum of 100 commands.
    MoUndoBuffer(MoProjectItem* item, int capacity);
    virtual ~MoUndoBuffer();
    MoUndoBuffer(const MoUndoBuffer&) = delete;
    MoUndoBuffer& operator=(const MoUndoBuffer&) = delete;

    // Takes ownership; with performNow the command is performed at once.
    bool push(MoUndoCommand* command, bool performNow);
    // The item's modified flag: whether the current state differs from the
    // one last saved.
    void updateModifiedMark();
    // The current state becomes the saved one; the item is not modified.
    void markSaved();
    // The item is modified and no later undo or redo reaches a saved state.
    void markModified();
    void clear();

    // While off, steps leave the views alone; returns the previous setting.
    static bool setViewUpdateEnabled(bool enabled);
    static bool isViewUpdateEnabled();

    MoProjectItem* item() const { return item_; }
    int capacity() const { return capacity_; }
    const std::deque<MoUndoCommand*>& undoStack() const { return undoStack_; }

private:
    std::deque<MoUndoCommand*> undoStack_;
    MoProjectItem* item_;
    int capacity_;
    // Compared by value only; kSavedAtEmpty marks a save with an empty stack.
    const MoUndoCommand* savedMarker_ = nullptr;
    bool firstPush_ = true;
};
