#pragma once
// The editor's own message dialog; it installs itself as the program's own
// message dialog while it lives. Until its form exists, Open hands the box
// to the message presenter, which shows it.

#include "app/foundation/MoMessage.h"
#include "platform/rtl/UnicodeString.h"

#include <vector>

class TMoMessageDialog : public MoOwnMessageDialog {
public:
    TMoMessageDialog();
    virtual ~TMoMessageDialog();
    TMoMessageDialog(const TMoMessageDialog&) = delete;
    TMoMessageDialog& operator=(const TMoMessageDialog&) = delete;

    // Shows the dialog modally; returns the result number of the pressed
    // button, 2 when it was closed without one. An empty title takes the
    // caption of the type. The owner is unused for now.
    int Open(MoMsgDlgType type, const UnicodeString& title, const UnicodeString& text, MoMsgDlgBtn buttons,
             MoMsgDlgBtn defaultButton, const std::vector<UnicodeString>* customCaptions = nullptr,
             MoMsgDlgHandler* handler = nullptr, void* owner = nullptr) override;

private:
    MoOwnMessageDialog* previous_;
};

// The one instance, or null.
extern TMoMessageDialog* gMessageDialog;
