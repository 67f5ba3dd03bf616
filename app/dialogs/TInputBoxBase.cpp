/*
 * Fills and focuses the controls that the modal and the pop-up input box have in common. A derived
 * constructor runs this one, binds its own handlers and then loads its form resource. Each use
 * calls prepare, then placeAtMouse, then shows the window. firstShowing_ lasts from prepare to the
 * first FormActivate and decides whether FormShow touches the focus and the selection.
 */
#include "app/dialogs/TInputBoxBase.h"

#include "app/shell/GxGuiShell.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StyleBook.h"

MO_DEFINE_CLASS(TInputBoxBase, MoDialog)

TInputBoxBase::TInputBoxBase(TComponent* owner) : MoDialog(owner) {
    BindField(u"StyleBook1", StyleBook1);
    BindField(u"Text1", Text1);
    BindField(u"Edit1", Edit1);
    BindField(u"Button1", Button1);
    BindField(u"Button2", Button2);
    BindField(u"Edit2", Edit2);
    BindHandler(u"FormCreate", &TInputBoxBase::FormCreate);
    BindHandler(u"FormActivate", &TInputBoxBase::FormActivate);
}

void TInputBoxBase::FormCreate(TObject*) {
    MoLocalizeTexts(this, UnicodeString());
    MoArrangeDialogButtons(Button1, Button2, nullptr);
}

// Activation ends the first showing, so FormShow has to run before it; a box shown again within
// the same use keeps its selection.
void TInputBoxBase::FormActivate(TObject*) { firstShowing_ = false; }

void TInputBoxBase::prepare(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& text,
                            const UnicodeString* allowed, unsigned maxLength) {
    firstShowing_ = true;
    Edit1->SetFocus();
    SetCaption(caption);
    Text1->SetText(prompt);
    Edit1->SetFilterChar(allowed ? *allowed : UnicodeString());
    // 0 means no limit (not "whatever the last use left").
    Edit1->SetMaxLength(static_cast<int>(maxLength));
    Edit1->SetText(text);
}

void TInputBoxBase::placeAtMouse() {
    TCommonCustomForm* main = Application ? Application->MainForm() : nullptr;
    MoAdjustWindowPosAtMouseCursor(main && main != this ? main : this, this);
}

void TInputBoxBase::FormShow(TObject* sender) {
    MoDialog::FormShow(sender);
    if (!firstShowing_) return;
    Edit1->SelectAll();
    Edit1->SetFocus();
    // prepare has already focused Edit1, so the detour over Edit2 makes the last call a real
    // change of focus.
    Edit2->SetFocus();
    Edit1->SetFocus();
}
