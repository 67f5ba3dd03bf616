#pragma once
// Where the shown forms' controls lie on the screen, for the scripted user
// sessions. With MOTILOOM_TEST_LAYOUT naming a file, the layer writes into
// it (whole, by a rename) the screen rectangles of every shown form and of
// its named, labelled or tagged controls and list and tree rows, with their
// texts and states, a
// moment after any form was repainted whole, moved, showed or hid (a
// control's repaint of its own look, InvalidateRect, changes nothing listed
// here). Without the variable nothing is kept or written.
//
// The file is one JSON object: "serial" (counts the writes), "heap" (the
// bytes of heap blocks the program held at the write, moHeapBytesInUse of
// platform/os/MoSystem.h), "active"
// (whether the application is the active one), "beeps" (the alert sounds
// so far: refusals a session can see), "showings" (how often each form's
// window showed, by form name), "forms" (name,
// class, caption, X window, client rectangle, the flags active, framed
// and popup (a drop-down's list of rows in a form), and its menu bar's
// titles with their rectangles in the window), "popups" (the menus and
// drop-down lists shown, in the order they opened, a submenu after its
// menu: X window, title, rectangle, and the items to choose from with
// their texts, rectangles, shortcut and the flags submenu, disabled,
// checked, selected for the one marked), "controls" (id,
// form index, parent id of the nearest listed ancestor, name, owner form's
// name, class, rectangle, the part of it shown, text, tag, a tree row's
// level, a list row's index, and the flags focused, disabled, checked,
// selected), "popupMenus" (each shown pop-up menu's X window and screen
// rectangle, and its rows: text, shortcut, rectangle, and the flags
// disabled, submenu, checked) and "sections" (named lists of screen
// rectangles the program adds). Rectangles are [x, y, w, h] in
// screen pixels. What a control paints itself (rows, ruler frames) is
// listed as controls of class "item" under it.
//
// Beside it, the file of that name with ".paints" appended holds one JSON
// object of the forms' paints by form name, written a moment after a paint
// and at most once a second: "count" (the paints of the form's window so
// far) and "last" (the rectangles the last 16 of them redrew, oldest first).

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Types.h"

#include <functional>
#include <vector>

class TCommonCustomForm;
class TControl;

struct MoTestItem {
    UnicodeString name;
    // In the control's own coordinates; in screen ones for a section.
    TRectF rect;
    bool selected = false;
};
using MoTestItemsSource = std::function<std::vector<MoTestItem>()>;

// Whether the layout is written (the variable names a file).
bool MoTestLayoutOn();
// What the control paints itself, asked for at each write; it goes with the
// control. Nothing is kept when the layout is not written.
void MoSetTestItems(TControl* control, MoTestItemsSource source);
// A named list of screen rectangles of the program's own (the main
// window's panes), asked for at each write.
void MoSetTestSection(const UnicodeString& key, MoTestItemsSource source);
// Something shown changed: the layout is written again once the events
// waiting now have been handled.
void MoTestLayoutChanged();

// Layer internals: the form's window painted the rectangle of its client
// area; `asked` whether the form had been asked to repaint whole.
void MoTestLayoutPainted(TCommonCustomForm* form, const TRectF& redrawn, bool asked);
// Layer internals: the alert sounded.
void MoTestLayoutBeeped();
// Layer internals: the form's window showed (counted by form name: a window
// up for a moment is seen to have come, however short its showing).
void MoTestLayoutFormShown(const UnicodeString& name);
// Layer internals: the control is going.
void MoForgetTestItems(TControl* control);
