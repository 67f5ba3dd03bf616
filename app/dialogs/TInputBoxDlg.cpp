/*
 * Asks for a line of text or a whole number in one modal window that is used again and again. Each
 * Execute resets the state with init, fills the field, shows the window and reads the field only
 * after mrOk. For a number with a range, Button1Click checks the input on OK and sets state_ to 10
 * to refuse it; Execute then shows the box again.
 */
#include "app/dialogs/TInputBoxDlg.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoCommandHelpers.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellUtil.h"
#include "app/foundation/MoStringTable.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Edit.h"

MO_DEFINE_CLASS(TInputBoxDlg, TInputBoxBase)

TInputBoxDlg* InputBoxDlg = nullptr;

TInputBoxDlg::TInputBoxDlg(TComponent* owner) : TInputBoxBase(owner) {
    BindHandler(u"FormShow", &TInputBoxDlg::FormShow);
    BindHandler(u"FormClose", &TInputBoxDlg::FormClose);
    BindHandler(u"Button1Click", &TInputBoxDlg::Button1Click);
    LoadResource(u"InputBoxDlg");
    instance_.Point(InputBoxDlg, this);
}

TInputBoxDlg::~TInputBoxDlg() = default;

TInputBoxDlg* TInputBoxDlg::instance() {
    if (!InputBoxDlg) assertFailed(u"must exist->%s", {UnicodeString(u"InputBoxDlg")});
    return InputBoxDlg;
}

void TInputBoxDlg::init() {
    firstShowing_ = true;
    // With the limits cleared, Button1Click returns at once, so a text use after a ranged one is
    // not checked as a number.
    lower_ = upper_ = nullptr;
    state_ = 1;
}

bool TInputBoxDlg::Execute(TForm*, const UnicodeString& caption, const UnicodeString& prompt,
                           const UnicodeString& text, UnicodeString& result, const UnicodeString* allowed,
                           unsigned maxLength) {
    TInputBoxDlg* box = instance();
    if (!box) return false;
    box->init();
    box->prepare(caption, prompt, text, allowed, maxLength);
    box->placeAtMouse();
    if (MoShowModal(box) != mrOk) return false;
    result = box->Edit1->Text();
    return true;
}

bool TInputBoxDlg::Execute(TForm*, const UnicodeString& caption, const UnicodeString& prompt, int value, int& result,
                           const int* lower, const int* upper) {
    TInputBoxDlg* box = instance();
    if (!box) return false;
    box->init();
    if (lower && upper) {
        box->lower_ = lower;
        box->upper_ = upper;
    }
    const UnicodeString allowed = lower && *lower < 0 ? u"-0123456789" : u"0123456789";
    // Eleven characters hold the longest int, -2147483648.
    box->prepare(caption, prompt, IntToStr(value), &allowed, 11);
    box->placeAtMouse();
    for (;;) {
        if (MoShowModal(box) != mrOk) return false;
        // A refused input also ends the showing with mrOk; state_ tells it from an accepted one
        // and goes back to 1 before the next try.
        if (box->state_ == 10) {
            box->state_ = 1;
            continue;
        }
        result = MoStringToInt(box->Edit1->Text());
        return true;
    }
}


void TInputBoxDlg::Button1Click(TObject*) {
    if (!lower_ || !upper_) return;
    if (Edit1->Text().IsEmpty()) {
        MoBeep();
        state_ = 10;
        return;
    }
    const int value = MoStringToInt(Edit1->Text());
    // With limits 1 and 100, an input of 250 becomes 100 and the box opens again; a second OK
    // finds nothing to correct and is accepted.
    const int corrected = value < *lower_ ? *lower_ : value > *upper_ ? *upper_ : value;
    if (corrected == value) return;
    Edit1->SetText(IntToStr(corrected));
    MoMessageDlg(formatStringTableText(u"NumberInputBoxValueAlert", {*lower_, *upper_}), MoMsgDlgType::Custom,
                 MoMsgDlgBtn::OK, 0, MoMsgDlgBtn::OK);
    // FormShow selects only at the first showing, so the corrected number is selected here.
    Edit1->SelectAll();
    state_ = 10;
}
