// The main window as the controller's main-window host.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TMoSignalEditor.h"
#include "app/editing/MoWindowId.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"
#include "platform/ui/NativeForm.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

namespace {

// The windows that commands aim at by id, besides the panes: each names its
// form (null while it does not exist) and, for the tool windows the Show
// commands toggle, how it shows or hides itself. One line per window.
struct MoIdentifiedWindow {
    MoWindowId id;
    TCommonCustomForm* (*form)();
    void (*show)(bool show);   // null: no Show command toggles it
};
const MoIdentifiedWindow kIdentifiedWindows[] = {
    {MoWindowId::curveEditor, []() -> TCommonCustomForm* { return CurveEditorForm; }, TCurveEditorForm::ShowToolWindow},
    {MoWindowId::userDataEditor, []() -> TCommonCustomForm* { return gV4UserDataEditor; },
     [](bool show) {
         if (gV4UserDataEditor) show ? gV4UserDataEditor->Open(true) : gV4UserDataEditor->Close();
     }},
    {MoWindowId::preview, []() -> TCommonCustomForm* { return gPreviewForm; },
     [](bool show) {
         if (gPreviewForm) show ? gPreviewForm->Open(true) : gPreviewForm->Close();
     }},
    {MoWindowId::meshEditor, []() -> TCommonCustomForm* { return MeshEditor; }, nullptr},
    {MoWindowId::manualWeight, []() -> TCommonCustomForm* { return gManualWeight; },
     [](bool show) {
         if (gManualWeight) show ? gManualWeight->Open(false) : gManualWeight->Close();
     }},
    {MoWindowId::cellPivotEditor, []() -> TCommonCustomForm* { return CellPivotEditor; }, nullptr},
    {MoWindowId::particleEditor, []() -> TCommonCustomForm* { return ParticleEditor; }, nullptr},
    {MoWindowId::signalEditor, []() -> TCommonCustomForm* { return gSignalEditor; },
     [](bool show) {
         if (gSignalEditor) show ? gSignalEditor->Open(false) : gSignalEditor->Close();
     }},
};

const MoIdentifiedWindow* findIdentifiedWindow(MoWindowId id) {
    for (const MoIdentifiedWindow& window : kIdentifiedWindows)
        if (window.id == id) return &window;
    return nullptr;
}

}  // namespace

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
    if (Active()) return MoWindowId::mainForm;
    for (const MoIdentifiedWindow& window : kIdentifiedWindows)
        if (const TCommonCustomForm* form = window.form(); form && form->Active()) return window.id;
    return MoWindowId::none;
}

bool TMainForm::isToolWindowVisible(MoWindowId id) const {
    const MoIdentifiedWindow* window = findIdentifiedWindow(id);
    const TCommonCustomForm* form = window && window->show ? window->form() : nullptr;
    return form && form->Visible();
}

void TMainForm::showToolWindow(MoWindowId id, bool show) {
    if (const MoIdentifiedWindow* window = findIdentifiedWindow(id); window && window->show) window->show(show);
}

void TMainForm::startRecentFileProcess(const UnicodeString& command) {
    RecentFileProcessTimer->SetTagString(command);
    RecentFileProcessTimer->SetEnabled(true);
}

bool TMainForm::isFullScreen() const { return MoIsFormFullScreen(this); }

void TMainForm::setFullScreen(bool fullScreen) { MoSetFormFullScreen(this, fullScreen); }

TStyleBook* TMainForm::styleBook() const { return StyleBook1; }
