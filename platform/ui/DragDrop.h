#pragma once
// Dragging controls of the program between controls and forms. A drag
// starts from a control (BeginAutoDrag or MoBeginDrag), follows the mouse
// over every form of the program with DragEnter/DragOver/DragLeave, ends
// with DragDrop on the control under the release and DragEnd on the source.

#include "platform/ui/Events.h"

class TBitmap;
class TControl;

void MoBeginDrag(TControl* source, const TDragObject& data);
// The picture that follows the pointer during the drag in progress (copied),
// its top-left corner `offset` up and left of the pointer.
void MoSetDragImage(const TBitmap* image, TPointF offset);
// Where the drag picture shows now, in screen coordinates; empty when none.
TRectF MoDragImageRect();
bool MoDragActive();
// The drag in progress, or null.
const TDragObject* MoCurrentDrag();
// Layer internals: the mouse of a drag, in screen coordinates.
void MoDragMouseMove(TPointF screenPoint);
void MoDragDrop(TPointF screenPoint);
void MoDragCancel();
void MoDragControlGone(TControl* control);
