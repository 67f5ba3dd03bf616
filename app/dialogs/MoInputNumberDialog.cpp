/*
 * Hands the integer entry to the shared input box with both limits set, or returns false while
 * that box does not exist.
 */
#include "app/dialogs/MoInputNumberDialog.h"

#include "app/dialogs/TInputBoxDlg.h"

bool MoInputNumberDialog(TForm* owner, const UnicodeString& caption, const UnicodeString& prompt, int value,
                         int& result, int minimum, int maximum) {
    if (!InputBoxDlg) return false;
    return TInputBoxDlg::Execute(owner, caption, prompt, value, result, &minimum, &maximum);
}
