#include "app/dialogs/MoMessageDialog.h"

TMoMessageDialog* gMessageDialog = nullptr;

TMoMessageDialog::TMoMessageDialog() { gMessageDialog = this; }

TMoMessageDialog::~TMoMessageDialog() {
    if (gMessageDialog == this) gMessageDialog = nullptr;
}

int TMoMessageDialog::Open(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text,
                           MoMsgDlgBtn buttons, MoMsgDlgBtn defaultButton,
                           const std::vector<UnicodeString>* customCaptions, MoMsgDlgHandler* handler,
                           void* /*owner*/) {
    MoMessageRequest request;
    request.route = MoMessageRoute::OwnDialog;
    request.type = type;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    if (customCaptions) request.customCaptions = *customCaptions;
    return MoPresentMessage(std::move(request), handler);
}
