#include "app/editing/MoEditOperations.h"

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
