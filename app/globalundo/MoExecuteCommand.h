#pragma once
// One change of a project item, as every model edit makes it (the edit
// operations facade and the model's own edits alike).

class MoProjectItem;
class MoUndoCommand;

// With undo recording on, the item's undo buffer takes the command, performs
// it (unless gMoDoActionNow is off) and the global undo order records the
// item; otherwise the command is performed and destroyed. The item is then
// modified. False without an item, or when recording is on and the item has
// no undo buffer: the command is then destroyed unperformed (with recording
// off it is still performed).
bool MoExecuteCommand(MoProjectItem* item, MoUndoCommand* command);

// Off: recorded commands wait in their buffer until performPending.
extern bool gMoDoActionNow;
