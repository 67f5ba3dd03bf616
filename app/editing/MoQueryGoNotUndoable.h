#pragma once
// The question asked before a command that cannot be undone.

// True to go on: unless the user switched it off, asks whether to run a
// command that empties the undo history; the box's check box is bound to
// the preference and a change of it is saved at once.
bool MoQueryGoNotUndoableCommand();
