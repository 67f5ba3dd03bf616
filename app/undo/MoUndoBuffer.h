#pragma once
// The undo and redo stacks of one project item. It owns the commands pushed
// to it, keeps the item's modified flag in step with the state last saved
// (through the item's owner interface) and runs the view passes after each
// step. Undo grouping is process-wide.
//
// The item is unmodified only while it stands where it stood when it was
// last saved: its own history at the saved command, and the changes that
// steps of other items' histories made to it (cells that an animation
// pack's step adds to a cell map) at their saved outside state. A mark set
// outside every history puts the saved state out of reach.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class MoUndoBufferOwner;
class MoUndoCommand;
class MoUndoGroupCommand;

class MoUndoBuffer {
public:
    // A capacity of 0 takes the preference undoBufferMax; anything below 1
    // becomes 1, since trimming needs a stack that holds a command.
    MoUndoBuffer(MoUndoBufferOwner* item, int capacity);
    virtual ~MoUndoBuffer();
    MoUndoBuffer(const MoUndoBuffer&) = delete;
    MoUndoBuffer& operator=(const MoUndoBuffer&) = delete;

    // True when a new undo entry was added, false when the command joined
    // the open group. Without performNow the command waits for
    // performPending.
    bool push(std::unique_ptr<MoUndoCommand> command, bool performNow);
    void performPending();
    // One step back or forward; a beep and false when there is none.
    bool undo();
    bool redo();
    // The item's modified flag: whether the current state differs from the
    // one last saved; then the view passes, when enabled.
    void updateModifiedMark();
    // The current state becomes the saved one; the item is not modified.
    void markSaved();
    // The item is modified and no later undo or redo reaches a saved state.
    void markModified();
    void clear();

    // For a step of another item's history that changes this item too: the
    // outside state the step starts from, taken when the step is built.
    std::uint64_t outsideStepStart();
    // The step moves the item to the state (the step's own serial when it
    // is performed, its start when it is reverted); the modified flag
    // follows.
    void moveOutsideState(std::uint64_t state);
    void resetPerformedFlag() { performedSinceLast_ = false; }
    bool isPerformedSinceLast() const { return performedSinceLast_; }

    // Opens or closes one level of grouping; closing the last level runs
    // the postponed modified-mark update and view passes once.
    static void setGroupOpen(bool open);
    static void resetGroup();
    static bool isGrouping();

    // The view pass and the selection pass over the queued requests.
    static void updateView();
    static void respondChangeRequests();
    // While off, steps leave the views alone; returns the previous setting.
    static bool setViewUpdateEnabled(bool enabled);
    static bool isViewUpdateEnabled();

    MoUndoBufferOwner* item() const { return item_; }
    int capacity() const { return capacity_; }
    using Stack = std::deque<std::unique_ptr<MoUndoCommand>>;
    const Stack& undoStack() const { return undoStack_; }
    const Stack& redoStack() const { return redoStack_; }

private:
    void trimAndDropRedo();
    bool atSavedState() const;
    // A modified item at the saved state was changed outside every history.
    void settleSavedState();

    Stack undoStack_;
    Stack redoStack_;
    std::vector<MoUndoCommand*> pending_;   // not owned
    MoUndoBufferOwner* item_;
    int capacity_;
    // Serial of the command at the top when last saved; kNoSavedState when
    // the saved state cannot be reached, kSavedAtEmpty when it was saved
    // with an empty stack.
    std::uint64_t savedMarker_;
    std::uint64_t outsideState_ = 0;
    std::uint64_t savedOutsideState_ = 0;
    bool performedSinceLast_ = false;
};

// Drops the queued requests without carrying them out.
void MoUndoBuffer_clearAllRequests();
