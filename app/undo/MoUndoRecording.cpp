/*
 * Keeps one flag for the whole process, shared by all threads without locking.
 */
#include "app/undo/MoUndoRecording.h"

#include <utility>

namespace {

bool gUndoRecording = true;

} // namespace

bool MoSetUndoRecording(bool on) { return std::exchange(gUndoRecording, on); }

bool MoIsUndoRecording() { return gUndoRecording; }
