#pragma once
// Dragging controls of the program between controls and forms. A drag
// starts from a control (BeginAutoDrag or MoBeginDrag), follows the mouse
// over every form of the program with DragEnter/DragOver/DragLeave, ends
// with DragDrop on the control under the release and DragEnd on the source.

#include "platform/ui/Events.h"

class TControl;

void MoBeginDrag(TControl* source, const TDragObject& data);
bool MoDragActive();
// The drag in progress, or null.
const TDragObject* MoCurrentDrag();
// Layer internals: the mouse of a drag, in screen coordinates.
void MoDragMouseMove(TPointF screenPoint);
void MoDragDrop(TPointF screenPoint);
void MoDragCancel();
void MoDragControlGone(TControl* control);
