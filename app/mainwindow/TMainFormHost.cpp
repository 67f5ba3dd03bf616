// The main window as the controller's main-window host.
#include "app/mainwindow/TMainForm.h"

#include "app/editing/MoWindowId.h"
#include "app/editors/curve/TMoPreview.h"
#include "app/editors/curve/TMoV4UserDataEditor.h"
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

namespace {

// The tool windows the Show commands toggle, by id; null for another id or
// a window not made.
TCommonCustomForm* toolWindow(MoWindowId window) {
    switch (window) {
    case MoWindowId::userDataEditor: return gV4UserDataEditor;
    case MoWindowId::preview: return gPreviewForm;
    default: return nullptr;
    }
}

}  // namespace

MoWindowId TMainForm::activeForm() const {
    if (Active()) return MoWindowId::mainForm;
    for (MoWindowId window : {MoWindowId::userDataEditor, MoWindowId::preview})
        if (const TCommonCustomForm* form = toolWindow(window); form && form->Active()) return window;
    return MoWindowId::none;
}

bool TMainForm::isToolWindowVisible(MoWindowId window) const {
    const TCommonCustomForm* form = toolWindow(window);
    return form && form->Visible();
}

void TMainForm::showToolWindow(MoWindowId window, bool show) {
    switch (window) {
    case MoWindowId::userDataEditor:
        if (gV4UserDataEditor) show ? gV4UserDataEditor->Open(true) : gV4UserDataEditor->Close();
        break;
    case MoWindowId::preview:
        if (gPreviewForm) show ? gPreviewForm->Open(true) : gPreviewForm->Close();
        break;
    default: break;
    }
}

void TMainForm::startRecentFileProcess(const UnicodeString& command) {
    RecentFileProcessTimer->SetTagString(command);
    RecentFileProcessTimer->SetEnabled(true);
}

bool TMainForm::isFullScreen() const { return MoIsFormFullScreen(this); }

void TMainForm::setFullScreen(bool fullScreen) { MoSetFormFullScreen(this, fullScreen); }

TStyleBook* TMainForm::styleBook() const { return StyleBook1; }
