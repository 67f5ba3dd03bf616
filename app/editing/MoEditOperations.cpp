#include "app/editing/MoEditOperations.h"

#include "app/editing/MoUndoBuffer.h"
#include "app/editing/MoUndoCommand.h"
#include "app/foundation/MoAssert.h"
#include "app/serialization/MoProjectItem.h"

namespace {

bool gUndoRecording = false;

} // namespace

MoEditOperations* gEditOperations = nullptr;

bool MoEditOperations::setUndoRecording(bool on) {
    const bool previous = gUndoRecording;
    gUndoRecording = on;
    return previous;
}

bool MoEditOperations::isUndoRecording() { return gUndoRecording; }

void MoEditOperations::executeCommand(MoProjectItem* item, MoUndoCommand* command) {
    if (!command) return;
    if (!item || !item->undoBuffer()) {
        assertFailed(u"must exist->%s", {u"undoBuf_", UnicodeString()});
        const bool recording = setUndoRecording(false);
        command->perform();
        delete command;
        setUndoRecording(recording);
        return;
    }
    item->pushUndo(command, true);
}
