/*
 * Ties a dialog's showing and closing to the GUI shell's list of form views; without a shell,
 * joining and leaving do nothing.
 */
#include "app/shell/MoDialog.h"

#include "app/shell/GxGuiShell.h"
#include "app/shell/MoDialogKeys.h"

MO_DEFINE_CLASS(MoDialog, TForm)

MoDialog::MoDialog(TComponent* owner, EndKeys endKeys) : TForm(owner) {
    SetDialogKeysFirst(endKeys == EndKeys::dialog);
}

void MoDialog::JoinFormViews() {
    if (gGxGuiShell) gGxGuiShell->RegisterFormView(this);
}

void MoDialog::LeaveFormViews() {
    if (gGxGuiShell) gGxGuiShell->UnregisterFormView(this);
}

void MoDialog::FormShow(TObject*) { JoinFormViews(); }

void MoDialog::FormClose(TObject*, TCloseAction&) { LeaveFormViews(); }

void MoDialog::DoCreate() {
    TForm::DoCreate();
    // Handlers are filled in only where none is bound after TForm::DoCreate; a dialog with its own
    // must join and leave itself.
    if (!OnShow) OnShow = TNotifyEvent(this, &MoDialog::FormShow);
    if (!OnClose) OnClose = TCloseEvent(this, &MoDialog::FormClose);
}

void MoDialog::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    MoDialogKeyDown(this, key, keyChar, shift);
}
