#pragma once
// The program's dialogs move no focus by Tab: their KeyDown overrides eat
// the key before the form's own handling. Some end by Escape and Enter.

#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"

// True (and the key cleared) for a Tab key.
inline bool MoSwallowTabKey(Word& key, char16_t& keyChar) {
    if (key != vkTab) return false;
    key = 0;
    keyChar = 0;
    return true;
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
