#pragma once
// How the layer reads the window system's input events, for code that looks
// at them before the forms do (an application-wide event filter of the GUI
// shell) and for the headless test driver. Qt's own headers: include it
// from source files only.

#include "platform/ui/Forms.h"

#include <QWidget>

class QKeyEvent;

// The shift state of the modifiers and buttons (Ctrl is the Command role,
// Meta the Control role).
TShiftState MoShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The virtual key and character of a key event (character 0 when none).
void MoKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, Word& key, char16_t& keyChar);
// Whether the key event is Tab or Shift+Tab (which Qt names Backtab): the
// form's, to move the focus by.
bool MoIsTabKey(const QKeyEvent* event);
// The form shown by a top-level widget, or null.
TCommonCustomForm* MoFormOfWidget(QWidget* widget);
// The top-level widget that shows a form.
QWidget* MoWidgetOfForm(TCommonCustomForm* form);
// The height of the form's menu bar above its client area (0 without one).
int MoMenuHeightOfForm(TCommonCustomForm* form);
