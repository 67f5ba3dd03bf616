/*
 * Runs one edit command under the GL context lock and marks the item modified. With recording on,
 * the command goes to the item's own buffer through pushUndo, and gUndoBuffer lists the item if
 * that returns true; with recording off, it is performed here. The command is owned from the first
 * line on, whatever the outcome.
 */
#include "app/globalundo/MoExecuteCommand.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoModule.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/serialization/MoProjectItem.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoUndoRecording.h"

#include <memory>

bool gMoDoActionNow = true;

bool MoExecuteCommand(MoProjectItem* item, MoUndoCommand* given) {
    std::unique_ptr<MoUndoCommand> command(given);
    if (!command) return false;
    if (!item) assertFailed(u"must exist->%s", {u"target", UnicodeString()});
    MoGLContextLock lock;
    if (MoIsUndoRecording()) {
        // A change that no buffer can take back is not made at all, and the
        // user hears it refused.
        if (!item) {
            MoBeep();
            return false;
        }
        // Label and buffer state are read first, because the move below leaves the command pointer
        // empty.
        const UnicodeString label = command->name.IsEmpty() ? command->altName : command->name;
        const bool hasBuffer = item->undoBuffer() != nullptr;
        if (item->pushUndo(std::move(command), gMoDoActionNow) && gUndoBuffer) gUndoBuffer->push(item, label);
        if (!hasBuffer) {
            // pushUndo reported it and dropped the command.
            MoBeep();
            return false;
        }
    } else {
        {
            MoUndoRecordingGuard notRecorded;
            command->perform();
        }
        command.reset();
    }
    if (!item) return false;
    item->setDirty(true);
    return true;
}
