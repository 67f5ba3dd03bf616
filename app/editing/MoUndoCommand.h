#pragma once
// Base of every undo record: a change that can be applied (perform) and
// taken back (revert), alternately, any number of times.

#include "platform/rtl/UnicodeString.h"

class MoUndoBuffer;

class MoUndoCommand {
public:
    MoUndoCommand() = default;
    MoUndoCommand(const MoUndoCommand&) = delete;
    MoUndoCommand& operator=(const MoUndoCommand&) = delete;
    virtual ~MoUndoCommand() { MoUndoCommand::onDestroy(); }

    virtual void onPerform() = 0;
    virtual void onRevert() = 0;
    // Runs after every perform and revert.
    virtual void onUpdate() {}
    virtual void undo() { revert(); }
    virtual void redo() { perform(); }
    virtual void onDestroy() {}

    // Each applies only from the other state, so repeated calls are harmless.
    void perform() {
        if (performed) return;
        onPerform();
        onUpdate();
        performed = true;
    }
    void revert() {
        if (!performed) return;
        onRevert();
        onUpdate();
        performed = false;
    }

    UnicodeString name;
    UnicodeString altName;
    bool performed = false;
    MoUndoBuffer* owner = nullptr;
};
