#include "app/dialogs/MoMessageDialog.h"

TMoMessageDialog* gMessageDialog = nullptr;

TMoMessageDialog::TMoMessageDialog() : previous_(MoSetOwnMessageDialog(this)) { gMessageDialog = this; }

TMoMessageDialog::~TMoMessageDialog() {
    if (gMessageDialog == this) gMessageDialog = nullptr;
    if (MoGetOwnMessageDialog() == this) MoSetOwnMessageDialog(previous_);
}

int TMoMessageDialog::Open(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text,
                           MoMsgDlgBtn buttons, MoMsgDlgBtn defaultButton,
                           const std::vector<UnicodeString>* customCaptions, MoMsgDlgHandler* handler,
                           void* /*owner*/) {
    return MoPresentOwnDialogRequest(type, title, text, buttons, defaultButton, customCaptions, handler);
}
