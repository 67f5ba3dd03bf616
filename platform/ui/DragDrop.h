#pragma once
// Dragging controls of the program between controls and forms. A drag
// starts from a control (BeginAutoDrag or MoBeginDrag), follows the mouse
// over every form of the program with DragEnter/DragOver/DragLeave, ends
// with DragDrop on the control under the release and DragEnd on the source.
//
// A drag owns the pointer from its start to the release of the button that
// started it (a grab on the source's window, so that the native views laid
// over forms do not take the moves), and Escape ends it. It always ends:
// a release anywhere, Escape, a press (of another button while its own is
// held: the drag drops there first; of its own: the release went unseen) or
// a move with no button held (the grab was lost) all take the picture away
// and give the pointer back. What takes the pointer from it (a modal run, a
// pop-up) drops it where it last saw the pointer, as its release would.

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
// Ends the drag in progress without a drop: the form under the pointer
// gets its DragLeave, the source its DragEnd.
void MoDragCancel();
// The pointer is taken from the drag in progress: it drops where it last
// saw the pointer, as its release would (without a place seen, it ends as
// MoDragCancel does).
void MoDragCutOff();

// Pointer input that reaches a window of the program, in screen
// coordinates: true when the drag took it. From the start of a drag to the
// release of its button (also after Escape ended the drag early) the drag
// takes every move and the release, which drops. A press while the drag's
// button is still held (`buttonHeld`: another button's) drops it there; a
// press of its own button, or a move with no button held, tells that the
// release went unseen and cancels it. Either way the event is the window's
// again (false).
bool MoDragTakesPointer(MoPointerEvent event, TPointF screenPoint, bool buttonHeld);
// From the start of a drag to the release of its button.
bool MoDragHoldsPointer();

// Layer internals: the mouse of a drag, in screen coordinates.
void MoDragMouseMove(TPointF screenPoint);
void MoDragDrop(TPointF screenPoint);
void MoDragControlGone(TControl* control);
