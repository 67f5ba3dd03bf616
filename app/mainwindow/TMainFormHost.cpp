// The main window as the controller's main-window host.
#include "app/mainwindow/TMainForm.h"

#include "app/editing/MoWindowId.h"
#include "app/mainwindow/MoToolWindowDescriptions.h"
#include "platform/ui/NativeForm.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

// Passes the controller's calls on to the form's own methods and controls, with little logic of
// its own. Tool windows are reached through their description table, so a window's id leads to its
// row and the row's functions lead to the window. Rows may lack a function and an id may have no
// row, so such cases answer none, false or do nothing.
bool TMainForm::isVisible() const { return Visible(); }

void TMainForm::updateCommandStates(bool visible) { UpdateCommandStates(visible); }

UnicodeString TMainForm::caption() const { return Caption(); }

void TMainForm::setCaption(const UnicodeString& caption) { SetCaption(caption); }

void TMainForm::setVer4IndicatorVisible(bool visible) {
    if (Text_ver4disp) Text_ver4disp->SetVisible(visible);
}

bool TMainForm::closeSubForms() { return CloseSubForms(); }

void TMainForm::postTimerProc(std::function<bool()> callback, bool runOnce, int interval) {
    // The timer's pointer argument is unused, so the lambda drops it, hands back the callback's
    // own result and owns the callback. The last two arguments change places here.
    PostTimerProc(nullptr, [callback = std::move(callback)](void*) { return callback(); }, interval, runOnce);
}

MoWindowId TMainForm::activeForm() const {
    if (Active()) return MoWindowId::mainForm;
    for (const MoToolWindowDescription& window : MoToolWindowDescriptions()) {
        if (window.id == MoWindowId::none || !window.form) continue;
        if (const TCommonCustomForm* form = window.form(); form && form->Active()) return window.id;
    }
    return MoWindowId::none;
}

bool TMainForm::isToolWindowVisible(MoWindowId id) const {
    const MoToolWindowDescription* window = MoFindToolWindowDescription(id);
    // Testing show alone guards the call of form, so a row that has show must have form too.
    const TCommonCustomForm* form = window && window->show ? window->form() : nullptr;
    return form && form->Visible();
}

void TMainForm::showToolWindow(MoWindowId id, bool show) {
    if (const MoToolWindowDescription* window = MoFindToolWindowDescription(id); window && window->show)
        window->show(show);
}

void TMainForm::startRecentFileProcess(const UnicodeString& command) {
    RecentFileProcessTimer->SetTagString(command);
    RecentFileProcessTimer->SetEnabled(true);
}

bool TMainForm::isFullScreen() const { return MoIsFormFullScreen(this); }

void TMainForm::setFullScreen(bool fullScreen) { MoSetFormFullScreen(this, fullScreen); }

TStyleBook* TMainForm::styleBook() const { return StyleBook1; }
