/*
 * Asks for one label name in a modal dialog and hands back what was confirmed. Open fills the
 * edit, runs the dialog and then copies out labelName_, which Button1Click stored on the way. The
 * edit's events all lead to validate, which enables Button1 according to the trimmed text and the
 * labels gEditOperations knows. The one instance is reused, so Open renews the text, mode and
 * modal result for each run.
 */
#include "app/dialogs/TCreateLabel.h"

#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoScopedValue.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoFormTexts.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>

MO_DEFINE_CLASS(TCreateLabel, MoDialog)

TCreateLabel* gLabelInputDialog = nullptr;

TCreateLabel::TCreateLabel(TComponent* owner) : MoDialog(owner) {
    BindField(u"Button1", Button1);
    BindField(u"Edit1", Edit1);
    BindField(u"Button2", Button2);
    BindHandler(u"FormCreate", &TCreateLabel::FormCreate);
    BindHandler(u"FormShow", &TCreateLabel::FormShow);
    BindHandler(u"FormClose", &TCreateLabel::FormClose);
    BindHandler(u"FormKeyDown", &TCreateLabel::FormKeyDown);
    BindHandler(u"Edit1Change", &TCreateLabel::Edit1Change);
    BindHandler(u"Edit1ChangeTracking", &TCreateLabel::Edit1ChangeTracking);
    BindHandler(u"Edit1KeyUp", &TCreateLabel::Edit1KeyUp);
    BindHandler(u"Edit1KeyDown", &TCreateLabel::Edit1KeyDown);
    BindHandler(u"Button1Click", &TCreateLabel::Button1Click);
    LoadResource(u"CreateLabel");
    // Checked before instance_ takes the global, as a second dialog would displace the first one
    // there.
    if (gLabelInputDialog) assertFailed(u"must be empty->%s", {UnicodeString(u"gLabelInputDialog")});
    instance_.Point(gLabelInputDialog, this);
}

TCreateLabel::~TCreateLabel() = default;

void TCreateLabel::FormCreate(TObject*) {
    if (gGxGuiShell) {
        Button1->SetText(gGxGuiShell->StringTable(u"ButtonOk"));
        Button2->SetText(gGxGuiShell->StringTable(u"ButtonCancel"));
    }
    MoArrangeDialogButtons(Button1, Button2, nullptr);
}

bool TCreateLabel::Open(UnicodeString* result, int mode, const UnicodeString& initial) {
    mode_ = mode;
    // An equal text may raise no change event, yet the labels can have changed since the last run,
    // so Button1's state is worked out directly.
    if (Edit1->Text() == initial)
        validate(true);
    else
        Edit1->SetText(initial);
    MoAdjustWindowPosAtMouseCursor(Application ? Application->MainForm() : nullptr, this);
    if (gGxGuiShell) {
        if (mode == 0) SetCaption(gGxGuiShell->StringTable(u"CreateLabelTitle"));
        else if (mode == 1) SetCaption(gGxGuiShell->StringTable(u"RenameLabelTitle"));
    }
    Edit1->SetFocus();
    // A result left from the previous run would otherwise still stand when the dialog is shown
    // again.
    SetModalResult(mrNone);
    const int modalResult = MoShowModal(this);
    if (result) *result = labelName_;
    return modalResult == mrOk;
}

void TCreateLabel::validate(bool writeBack) {
    // SetText below comes back here through the change handlers; the flag makes that nested call
    // return at once.
    if (validating_) return;
    MoScopedValue<bool> inside(&validating_, true);
    UnicodeString name = Edit1->Text().Trim();
    // SubString counts from 1. A pasted name of 40 characters is cut to its first 32 and written
    // back even while typing, when outer blanks alone would be left in place.
    if (name.Length() > kMaxLength) {
        name = name.SubString(1, kMaxLength);
        writeBack = true;
    }
    if (writeBack && Edit1->Text() != name) {
        // Trimming can leave the caret past the end: at 5 in two blanks and abc, it goes to 3, the
        // new length.
        const int caret = std::min(Edit1->CaretPosition(), name.Length());
        Edit1->SetText(name);
        Edit1->SetCaretPosition(caret);
    }
    // The cut text is checked like any other: a taken name stays refused.
    const bool allowed = !name.IsEmpty() && !(gEditOperations && gEditOperations->hasLabelName(nullptr, name));
    Button1->SetEnabled(allowed);
}

void TCreateLabel::Edit1Change(TObject*) { validate(true); }

void TCreateLabel::Edit1ChangeTracking(TObject*) { validate(false); }

void TCreateLabel::Edit1KeyUp(TObject*, Word&, char16_t&, TShiftState) { validate(false); }

// Return in the name field is OK while OK is enabled, else a beep.
void TCreateLabel::Edit1KeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (key != vkReturn) return;
    key = 0;
    keyChar = 0;
    validate(false);
    if (!Button1->Enabled()) {
        MoBeep();
        return;
    }
    // Button1Click just stores the name, so the modal result is set here, after it; Open reads
    // labelName_ once the dialog has ended.
    Button1Click(Button1);
    SetModalResult(mrOk);
}

void TCreateLabel::Button1Click(TObject*) {
    labelName_ = Edit1->Text().Trim();
    Edit1->SetText(labelName_);
}

void TCreateLabel::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    MoCloseByEscapeWhileModal(this, key, keyChar);
}
