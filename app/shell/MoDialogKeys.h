#pragma once
// The keys of dialogs and tool windows: their KeyDown lets the form's own
// handling run first (Tab and Shift+Tab move the focus there), then
// consumes a Tab that is left so that it travels no further
// (MoDialog, MoModelessToolWindow). Some end by Escape and Enter.

#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"

// A window's KeyDown override: the form's standard key handling, then a
// Tab left over is cleared.
inline void MoDialogKeyDown(TForm* form, Word& key, char16_t& keyChar, TShiftState shift) {
    form->TForm::KeyDown(key, keyChar, shift);
    if (key != vkTab) return;
    key = 0;
    keyChar = 0;
}

// While the form is shown modally, Escape closes it the way its close box
// does (its close handlers run); the key is cleared.
inline void MoCloseByEscapeWhileModal(TCommonCustomForm* form, Word& key, char16_t& keyChar) {
    if (key != vkEscape || !(form->FormState() & fsModal)) return;
    key = 0;
    keyChar = 0;
    form->Close();
}

// While the form is shown modally: Escape ends it with Cancel, Return runs
// accept; either key is cleared. Other keys pass.
template <class Accept>
void MoCancelOrAcceptByKey(TCommonCustomForm* form, Word& key, char16_t& keyChar, Accept accept) {
    if (key != vkEscape && key != vkReturn) return;
    if (!(form->FormState() & fsModal)) return;
    if (key == vkEscape) form->SetModalResult(mrCancel);
    else accept();
    key = 0;
    keyChar = 0;
}
