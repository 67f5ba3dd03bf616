#pragma once
// What an undo buffer needs of the item whose stacks it keeps: whether the
// item is modified, and to set that. The project item is the owner of
// every buffer in the program.

class MoUndoBufferOwner {
public:
    virtual bool isModified() const = 0;
    // Whether the item's current state differs from the one last saved.
    virtual void setDirty(bool newModified) = 0;

protected:
    ~MoUndoBufferOwner() = default;
};
