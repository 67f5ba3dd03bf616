// The main window as the controller's main-window host.
#include "app/mainwindow/TMainForm.h"

#include "app/editing/MoWindowId.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "platform/ui/NativeForm.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

bool TMainForm::isVisible() const { return Visible(); }

void TMainForm::updateCommandStates(bool visible) { UpdateCommandStates(visible); }

UnicodeString TMainForm::caption() const { return Caption(); }

void TMainForm::setCaption(const UnicodeString& caption) { SetCaption(caption); }

void TMainForm::setVer4IndicatorVisible(bool visible) {
    if (Text_ver4disp) Text_ver4disp->SetVisible(visible);
}

bool TMainForm::closeSubForms() { return CloseSubForms(); }

void TMainForm::postTimerProc(std::function<bool()> callback, bool keep, int interval) {
    // keep: the call runs again until it returns true.
    PostTimerProc(nullptr, [callback = std::move(callback)](void*) { return callback(); }, interval, !keep);
}

MoWindowId TMainForm::activeForm() const {
    // The mesh editor runs modally over the main window: its keys are its own.
    if (MeshEditor && MeshEditor->Visible() && MeshEditor->Active()) return MoWindowId::meshEditor;
    return Active() ? MoWindowId::mainForm : MoWindowId::none;
}

void TMainForm::startRecentFileProcess(const UnicodeString& command) {
    RecentFileProcessTimer->SetTagString(command);
    RecentFileProcessTimer->SetEnabled(true);
}

bool TMainForm::isFullScreen() const { return MoIsFormFullScreen(this); }

void TMainForm::setFullScreen(bool fullScreen) { MoSetFormFullScreen(this, fullScreen); }

TStyleBook* TMainForm::styleBook() const { return StyleBook1; }
