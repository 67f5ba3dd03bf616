#pragma once
// The rename of the current cell, the current part or the source-list item
// through a name-input box. With a parameter other than 0 the pop-up box
// opens at once near the mouse; with 0 the modal box opens from the main
// window's deferred-call queue, after the command has returned.

#include "platform/rtl/UnicodeString.h"

class MoProject;
class MoProjectItem;

// command: "RenameFile", "RenameAnimation", "RenameObject", "RenamePart"
// or "RenameCell".
void MoStartRename(MoProject* project, const UnicodeString& command, int parameter);

// Whether the item is still one of the project's: its documents, images,
// animations, parts, cells and sequences. The item is only compared, never
// read, so it may be one that has been freed.
bool MoProjectHoldsItem(const MoProject* project, const MoProjectItem* item);
