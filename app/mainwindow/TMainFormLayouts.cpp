// Workspace layouts, window events, recent files and drags (least form: the
// window events the form resource names).
#include "app/mainwindow/TMainForm.h"

#include "app/shell/GxGuiShell.h"

void TMainForm::BindLayoutHandlers() {
    BindHandler(u"FormActivate", &TMainForm::FormActivate);
    BindHandler(u"FormShow", &TMainForm::FormShow);
    BindHandler(u"FormHide", &TMainForm::FormHide);
    BindHandler(u"FormResize", &TMainForm::FormResize);
}

void TMainForm::FormActivate(TObject*) {}

void TMainForm::FormShow(TObject*) {}

void TMainForm::FormHide(TObject*) {}

void TMainForm::FormResize(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UpdateOverlayLayout();
}

void TMainForm::OnMinimize(TObject*) {}

void TMainForm::OnChangeScreen(TObject*) {}

void TMainForm::ArrangePaneToolBars() {}

void TMainForm::UpdateRecentFilesMenu(MoOptions*) {}
