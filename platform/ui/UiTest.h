#pragma once
// Headless driving of forms for tests and benchmarks: find controls by name,
// click, press keys, type, move, drag and wheel the mouse over them through
// the same window events a user makes, run code inside modal loops, and
// grab a form to a PNG file and probe what it shows. Works on Qt's
// offscreen platform.

#include "platform/ui/Forms.h"

#include <functional>
#include <memory>
#include <optional>

class TBitmap;
class TMenuItem;

namespace MoUiTest {

// The control of that name inside the form (any depth); raises
// EArgumentException when there is none.
TControl* Find(TCommonCustomForm* form, const UnicodeString& name);
template <class T>
T* Find(TCommonCustomForm* form, const UnicodeString& name) {
    return dynamic_cast<T*>(Find(form, name));
}

// Mouse, at a point in the control's local coordinates (its centre by default).
void MouseDown(TControl* control, TPointF local, TMouseButton button = mbLeft, TShiftState shift = {});
void MouseMove(TControl* control, TPointF local, TShiftState shift = {});
void MouseUp(TControl* control, TPointF local, TMouseButton button = mbLeft, TShiftState shift = {});
// Moves the mouse to a point of the form's client area.
void MouseMoveTo(TCommonCustomForm* form, TPointF client, TShiftState shift = {});
void Click(TControl* control, TMouseButton button = mbLeft, TShiftState shift = {});
void Click(TControl* control, TPointF local, TMouseButton button = mbLeft, TShiftState shift = {});
void DoubleClick(TControl* control, TMouseButton button = mbLeft);
void DoubleClick(TControl* control, TPointF local, TMouseButton button = mbLeft);
// Press at `from`, move in steps, release at `to` (both in the form's client area).
void Drag(TCommonCustomForm* form, TPointF from, TPointF to, int steps = 4);
void Wheel(TControl* control, int delta, TShiftState shift = {});

// What takes the pointer from a press held before its release, as the
// program's windows take it: a modal run, or a pop-up shown (and hidden).
// Whenever the window system's pointer is taken, by these or by the
// program's own, the buttons pressed and never released count as released
// (their release went to what took it) for the events sent after.
enum class PointerTaker { ModalRun, Popup };
inline constexpr PointerTaker PointerTakers[] = {PointerTaker::ModalRun, PointerTaker::Popup};
const char* Name(PointerTaker taker);
void TakePointer(PointerTaker taker);

// Keys, as the window system sends them to the form's window: to the menu
// or drop-down list Qt shows while one is open, else to the window's
// native child that has the focus (a grid's table), else to the window.
// KeyPress maps virtual keys.
void KeyPress(TCommonCustomForm* form, Word virtualKey, TShiftState shift = {});
void Type(TCommonCustomForm* form, const UnicodeString& text);

// Makes the form's window the active one, as the window manager does when
// the user clicks it (the form's own Activate does not reach the window
// system on the offscreen platform). True when the window became active.
bool ActivateWindow(TCommonCustomForm* form);

// Handles pending window events (and timers due within `ms`).
void ProcessEvents(int ms = 0);
// Handles events until `done` holds (true) or `ms` have passed (false).
bool ProcessEventsUntil(const std::function<bool()>& done, int ms = 5000);
// Runs `fn` from the event loop as soon as it turns (inside a modal run
// that starts next, for example).
void Later(std::function<void()> fn, int ms = 0);

// Grabs the form's client area (controls and native children) to a PNG,
// its folder made; false when it cannot be written.
bool GrabToPng(TCommonCustomForm* form, const UnicodeString& path);

// What the form shows, for a test to assert on: the grab of its client area.
// With a path the picture is written there too, as a PNG for review (its
// folder made); raises when it cannot be written.
std::unique_ptr<TBitmap> Grab(TCommonCustomForm* form, const UnicodeString& path = {});
// The colour the grab of a control's form shows at a point of the control
// (local coordinates, its centre by default).
TAlphaColor ShownAt(const TBitmap& picture, const TControl* control, std::optional<TPointF> local = std::nullopt);

// Grabs the form's whole window, its menu bar included, to a PNG.
bool GrabWindowToPng(TCommonCustomForm* form, const UnicodeString& path);
// Chooses an item of a form's menu bar as the user does: the item runs once
// the menu has closed (after the next ProcessEvents). False when the item
// is not shown in the menu bar or is disabled there.
bool ChooseMenuBarItem(TCommonCustomForm* form, TMenuItem* item);
// Grabs the form's window with its menu bar and the index-th menu opened
// below its title to a PNG.
bool GrabMenuToPng(TCommonCustomForm* form, int index, const UnicodeString& path);

// The screen point at which the last popup menu was shown (or answered by
// the chooser below).
TPointF LastPopupPoint();

// Answers the next synchronous popup menus: `choose` gets each shown menu's
// items and returns the one to choose (null dismisses). Empty: real menus.
void SetPopupMenuChooser(std::function<TMenuItem*(const std::vector<TMenuItem*>& items)> choose);

}  // namespace MoUiTest
