/*
 * Shows an editor window modally and keeps the GUI shell in step with it. DoCreate binds the
 * handlers, RunModal sets the parent before showing, FormShow registers the view and holds the
 * menu commands, and FormClose undoes both. The placement consists of references, so each change
 * to it lands directly in the fields its class keeps.
 */
#include "app/shell/MoModalEditor.h"

#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Platform.h"

#include <algorithm>

MO_DEFINE_CLASS(MoModalEditor, TForm)

MoModalEditor::MoModalEditor(TComponent* owner, Placement placement, Level level)
    : TForm(owner), placement_(placement), level_(level) {}

void MoModalEditor::RunModal() {
    MoSetModalDialogParent(this, (Application ? Application->MainForm() : nullptr));
    MoShowModal(this);
}

void MoModalEditor::FormShow(TObject*) {
    if (gGxGuiShell) {
        gGxGuiShell->RegisterFormView(this);
        // If the window is shown again before a close, the saved value must stay: a second save
        // would store the false set here, and the close would leave the commands off.
        if (!menuCommandsHeld_) {
            savedMenuCommandsEnabled_ = gGxGuiShell->SetMenuItemCommandEnabled(false);
            menuCommandsHeld_ = true;
        }
    }
    if (level_ == Level::floating) MoSetFloatingWindowLevel(this, (Application ? Application->MainForm() : nullptr));
    MoSetFormMaximized(this, placement_.maximized);
    // The raised size is stored even for a maximised window: a kept width of 150 becomes 200.
    placement_.width = std::max(placement_.width, kMinWindowSize);
    placement_.height = std::max(placement_.height, kMinWindowSize);
    if (!placement_.maximized)
        SetBounds(float(placement_.left), float(placement_.top), float(placement_.width), float(placement_.height));
}

void MoModalEditor::FormDeactivate(TObject*) {
    if (level_ == Level::floating) MoSetFloatingWindowLevel(this, (Application ? Application->MainForm() : nullptr));
}

void MoModalEditor::FormClose(TObject*, TCloseAction&) {
    if (!gGxGuiShell) return;
    if (menuCommandsHeld_) {
        gGxGuiShell->SetMenuItemCommandEnabled(savedMenuCommandsEnabled_);
        menuCommandsHeld_ = false;
    }
    gGxGuiShell->UnregisterFormView(this);
}

void MoModalEditor::RecordPlacement() {
    placement_.maximized = MoIsFormMaximized(this);
    // A maximised window leaves the last normal bounds in the placement untouched.
    if (placement_.maximized) return;
    placement_.left = int(Left());
    placement_.top = int(Top());
    placement_.width = int(Width());
    placement_.height = int(Height());
}

void MoModalEditor::DoCreate() {
    TForm::DoCreate();
    if (!OnShow) OnShow = TNotifyEvent(this, &MoModalEditor::FormShow);
    if (!OnDeactivate) OnDeactivate = TNotifyEvent(this, &MoModalEditor::FormDeactivate);
    if (!OnClose) OnClose = TCloseEvent(this, &MoModalEditor::FormClose);
}
