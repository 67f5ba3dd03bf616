#pragma once
// Texts of forms: "res:" references resolved to UI texts, escaped line
// breaks, and hints shown in a label while the mouse is over a control.

#include "platform/rtl/UnicodeString.h"

#include <initializer_list>

class TButton;
class TControl;
class TFmxObject;
class TText;

// Replaces text references in the object's caption (a form) and in the texts
// of its descendants (text controls and text shapes). "res:/Id" names the UI
// text Id; "res:Rest" the UI text of the section followed by Rest; other
// texts and "res:" alone stay as they are.
void MoLocalizeTexts(TFmxObject* object, const UnicodeString& section);

// Every backslash followed by "n" becomes a line feed.
UnicodeString MoConvertYenNToNewLine(const UnicodeString& text);

// While the mouse is over one of the controls the label shows the hint;
// when it leaves, the label is emptied. Replaces the controls' mouse-enter
// and mouse-leave handlers; what it attaches goes with each control.
void MoSetShowHintOnMouseEnter_(const UnicodeString& hint, TText* label, std::initializer_list<TControl*> controls);

// The order of a dialog's buttons is the window system's own here.
void MoArrangeDialogButtons(TButton* first, TButton* second, TButton* third);
