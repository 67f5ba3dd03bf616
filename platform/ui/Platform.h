#pragma once
// Platform services the program reaches through the class library: the
// mouse (position and pointer warp), cursors, window levels, scale, the
// clipboard. The pointer warp works on X11; other window systems ignore it.
// The beep is the foundation's MoBeep, which reaches Qt through the display
// services this layer installs.

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Control.h"

#include <string>

class TCommonCustomForm;
class TBitmap;

// Mouse service.
TPointF MoGetMousePos();
void MoSetMousePos(TPointF screenPoint);
// Device pixels per point of the form's screen (1 when there is no form).
float MoGetWindowScale(const TCommonCustomForm* form);
float MoGetScreenScale();

// Cursors. A custom cursor is an image with a hot spot; the handle owns it.
// None without a GUI application.
struct TCustomCursor;
TCustomCursor* MoCreateCursor(const TBitmap* image, int hotX, int hotY);
void MoDestroyCursor(TCustomCursor* cursor);
// Shows a custom cursor over the whole application until cleared (null).
void MoSetOverrideCursor(TCustomCursor* cursor);
TCustomCursor* MoOverrideCursor();
// The standard cursor shown while no control names one (crDefault: arrow).
void MoSetApplicationCursor(TCursor cursor);

// Window levels: floating windows stay above normal windows; modal panels
// above floating ones.
enum class TMoWindowLevel { Normal, Floating, ModalPanel };
void MoSetWindowLevel(TCommonCustomForm* form, TMoWindowLevel level);
TMoWindowLevel MoGetWindowLevel(const TCommonCustomForm* form);
// Raises the form's level to the highest of the program's other shown
// windows (pop-ups aside; a form a modal run holds on top counts as
// floating) when its own is lower: shown and brought to the front then, a
// window the user opens lies above them all, the one opened from included.
void MoTakeTopShownLevel(TCommonCustomForm* form);
// The form was placed to lie wholly on its screen (at the pointer, centred):
// its window, frame included, is kept on the screen's work area once the
// window manager has framed it, also at a size set after the placing, until
// it is moved elsewhere. A window framed already was placed with its frame.
void MoKeepFormOnScreen(TCommonCustomForm* form);
// Puts the form's window in front of the others without activating it.
void MoOrderFormFront(TCommonCustomForm* form);
// The form hides while the application is inactive and comes back with it.
void MoSetHidesOnDeactivate(TCommonCustomForm* form, bool hides);
// Any thread may ask: the state is kept as the window system reports it.
bool MoIsFormMinimized(const TCommonCustomForm* form);
// A modal window (a form run modally, a message box, a file dialog) is up.
bool MoIsModalWindowShown();

// A broken connection to the X display ends the program at once with status
// 1, on whichever thread finds it out; the handler, when set, runs first (on
// that thread, while the other threads go on: it must not use the window
// system).
void MoSetDisplayLostHandler(void (*handler)());
bool MoIsApplicationActive();

// Tooltip rectangles of a form's window: while the pointer rests in one, its
// text shows (before any control's hint). Rectangles are in client
// coordinates; the tag names one registration and is never 0. Removing a
// tag that is not registered does nothing.
int MoAddToolTipRect(TCommonCustomForm* form, const TRectF& clientRect, const UnicodeString& text);
void MoRemoveToolTip(TCommonCustomForm* form, int tag);
// The text of the newest registered rectangle holding the point; false when
// none does.
bool MoToolTipAt(const TCommonCustomForm* form, TPointF clientPoint, UnicodeString& text);

// Clipboard service.
void MoClipboardSetText(const UnicodeString& text);
UnicodeString MoClipboardGetText();
bool MoClipboardHasText();
void MoClipboardSetData(const std::string& mimeType, const std::string& bytes);
bool MoClipboardGetData(const std::string& mimeType, std::string& bytes);
void MoClipboardClear();
