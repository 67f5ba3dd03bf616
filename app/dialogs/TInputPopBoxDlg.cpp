/*
 * Runs an input pop-up as a call that waits for its answer without a modal loop. Execute resets
 * the box, shows it and handles messages while showing_ is true. The buttons, Escape and a lost
 * focus all lead to finish, which stores the first decision as the modal result and closes.
 * FormClose then calls the callback and clears showing_, which lets Execute return.
 */
#include "app/dialogs/TInputPopBoxDlg.h"

#include "app/foundation/MoAssert.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"

#include <chrono>
#include <thread>

MO_DEFINE_CLASS(TInputPopBoxDlg, TInputBoxBase)

TInputPopBoxDlg* InputPopBoxDlg = nullptr;

TInputPopBoxDlg::TInputPopBoxDlg(TComponent* owner) : TInputBoxBase(owner) {
    BindHandler(u"FormShow", &TInputPopBoxDlg::FormShow);
    BindHandler(u"FormClose", &TInputPopBoxDlg::FormClose);
    BindHandler(u"FormDeactivate", &TInputPopBoxDlg::FormDeactivate);
    BindHandler(u"FormKeyDown", &TInputPopBoxDlg::FormKeyDown);
    BindHandler(u"Button1Click", &TInputPopBoxDlg::Button1Click);
    BindHandler(u"Button2Click", &TInputPopBoxDlg::Button2Click);
    LoadResource(u"InputPopBoxDlg");
    // Both lines add to the size the resource gave, so they must follow LoadResource.
    SetClientWidth(ClientWidth() + 20);
    SetClientHeight(ClientHeight() + 20);
    instance_.Point(InputPopBoxDlg, this);
}

TInputPopBoxDlg::~TInputPopBoxDlg() = default;

void TInputPopBoxDlg::init() {
    firstShowing_ = true;
    onClose_ = TNotifyEvent();
    showing_ = false;
    decided_ = false;
}

bool TInputPopBoxDlg::Execute(TForm*, const UnicodeString& caption, const UnicodeString& prompt,
                              const UnicodeString& text, UnicodeString& result, const UnicodeString* allowed,
                              unsigned maxLength, const TNotifyEvent& onClose) {
    TInputPopBoxDlg* box = InputPopBoxDlg;
    if (!box) {
        assertFailed(u"must exist->%s", {UnicodeString(u"InputPopBoxDlg")});
        return false;
    }
    box->init();
    box->onClose_ = onClose;
    // The window is reused: an mrOk left from an earlier use would make a box closed without a
    // decision count as accepted.
    box->SetModalResult(mrNone);
    box->prepare(caption, prompt, text, allowed, maxLength);
    box->placeAtMouse();
    MoShowWithKeyboard(box);
    while (box->showing_) {
        // Other handlers of the program run inside this call, so what the caller holds may have
        // changed when Execute returns.
        Application->ProcessMessages();
        // Checked again so that a close handled in this turn is not followed by one more sleep.
        if (!box->showing_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(box->waitInterval_));
    }
    if (box->ModalResult() != mrOk) return false;
    result = box->Edit1->Text();
    return true;
}

void TInputPopBoxDlg::FormShow(TObject* sender) {
    showing_ = true;
    TInputBoxBase::FormShow(sender);
}

void TInputPopBoxDlg::FormClose(TObject* sender, TCloseAction& action) {
    MoDialog::FormClose(sender, action);
    // The callback runs while showing_ is still true, and so before Execute returns the result.
    if (onClose_) onClose_(this);
    showing_ = false;
}

void TInputPopBoxDlg::finish(TModalResult result) {
    // The first decision holds: the deactivation that follows a cancel
    // (the window losing the focus as it closes) is no accept.
    if (decided_ || !showing_) return;
    // Set before Close, since closing can deactivate the window and lead back here with mrOk.
    decided_ = true;
    SetModalResult(result);
    Close();
}

void TInputPopBoxDlg::Button1Click(TObject*) { finish(mrOk); }

void TInputPopBoxDlg::Button2Click(TObject*) { finish(mrCancel); }

void TInputPopBoxDlg::FormDeactivate(TObject*) { finish(mrOk); }

// The pop-up runs without a modal loop: Escape cancels it here (Return
// takes the default button).
void TInputPopBoxDlg::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (key != vkEscape) return;
    key = 0;
    keyChar = 0;
    finish(mrCancel);
}
