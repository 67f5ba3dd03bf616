#pragma once
// What every window of the program uses: the bookkeeping of modal dialogs,
// keeping windows on the screen, window levels and states, finding
// controls, and one-pixel lines on a canvas.

#include "app/model/MoRect.h"
#include "platform/ui/Types.h"

class TBrush;
class TCanvas;
class TCommonCustomForm;
class TControl;
class TFmxObject;

// ---- Modal dialogs ----
// Runs the form modally; gDoesAnyDialogShowModal is set and the form is the
// top modal form until it returns (nested runs restore the outer one).
int MoShowModal(TCommonCustomForm* form);
// The form of the innermost MoShowModal while a modal dialog is shown; null
// otherwise.
TCommonCustomForm* MoGetTopModalForm();
// False only while a modal dialog is shown and the form is not the top
// modal form. The render thread asks too: it reads kept state only.
bool MoIsEventMessageEnable(const TCommonCustomForm* form);
bool MoIsFormShownAsModal(const TCommonCustomForm* form);

// ---- Placement (rectangles: left, top, width, height in screen points) ----
// Keeps a saved window rectangle usable: at least 50 × 50 and at most the
// work area, at least 64 points inside it horizontally and its top on it;
// a rectangle entirely off the work area is centred on the screen.
MoRectOf<int> MoClipWindowPosAndSize(const MoRectOf<int>& rect);
// The same against a given screen size and work area.
MoRectOf<int> MoClipWindowPosAndSize(const MoRectOf<int>& rect, TSizeF screen, const MoRectOf<int>& workArea);
// The all-zero rectangle (a floating state never saved) stays as it is.
MoRectOf<int> MoClipFloatingWindowPosAndSize(const MoRectOf<int>& rect);
// Moves a window's top-left corner so that a window of that size lies in the
// work area of the form's screen.
void MoClampWindowPosToScreen(const TCommonCustomForm* form, float x, float y, float width, float height,
                              float& outX, float& outY);
// Puts the form's top-left corner at the mouse, kept on the reference
// form's screen, or centres it on the screen. Either way the window, frame
// included, stays wholly on the screen when it shows, also at a size set
// after the placing (MoKeepFormOnScreen).
void MoAdjustWindowPosAtMouseCursor(const TCommonCustomForm* reference, TCommonCustomForm* form);
void MoCenterFormOnScreen(TCommonCustomForm* form);
// A pane's window between floating and docked: floating, it takes the saved
// bounds (or, none saved yet, saves its current ones); docked, it saves its
// current ones. Either way it is at least minimum × minimum afterwards.
void MoSyncFloatingBounds(TCommonCustomForm* form, MoRectOf<int>& bounds, bool floating, int minimum);

// ---- A window the user opens without modality ----
// Shows the form in front with the keyboard, as a window the user opens:
// shown alone, it would stay behind the window the window manager has
// active, and it comes up above the program's shown windows, at the level
// of the highest when its own is lower (MoTakeTopShownLevel). Hidden, it
// leaves the keyboard to the window manager, which gives it back to the
// window that had it.
void MoShowWithKeyboard(TCommonCustomForm* form);

// The main window's style book for the form, when there is one.
void MoTakeMainStyleBook(TCommonCustomForm* form);

// ---- Window level and state ----
void MoSetHidesOnDeactivate(TCommonCustomForm* form);
// The floating level: above the main window. The second form is unused.
void MoRaiseWindowLevel(TCommonCustomForm* form, TCommonCustomForm* unused = nullptr);
void MoSetFloatingWindowLevel(TCommonCustomForm* form, TCommonCustomForm* unused = nullptr);
// The modal-panel level: above floating windows and modal dialogs.
void MoSetModalDialogParent(TCommonCustomForm* dialog, TCommonCustomForm* unused = nullptr);
// The modal-panel level, and the window ordered in front.
void MoSetModalDialogParentMassage(TCommonCustomForm* dialog, TCommonCustomForm* unused = nullptr);
void MoSetFormMaximized(TCommonCustomForm* form, bool maximized);
bool MoIsFormMaximized(const TCommonCustomForm* form);
// Any thread may ask (the render thread skips views of such forms).
bool MoIsFormMiniaturized(const TCommonCustomForm* form);

// ---- Controls ----
// The top of the object's parent chain (for a control on a form: the form).
TFmxObject* MoGetFormPointer(TFmxObject* object);
// The control's rectangle in screen coordinates, normalised.
TRectF MoGetControlScreenRect(const TControl* control);
// The innermost visible control among the object's descendants whose screen
// rectangle holds the point (edges included); the last in child order wins
// among siblings. Null when none does.
TControl* MoFindControlAt(TFmxObject* object, TPointF screenPoint);

// ---- One-pixel lines: filled rectangles with corners rounded half away
// from zero ----
void MoDrawHLine(TCanvas* canvas, float y, float x1, float x2, float opacity, const TBrush* brush);
void MoDrawVLine(TCanvas* canvas, float x, float y1, float y2, float opacity, const TBrush* brush);
// Fills the normalised rectangle, then draws its four edges.
void MoDrawRectFrame(TCanvas* canvas, const TRectF& rect, float opacity, const TBrush* fill, const TBrush* line);
