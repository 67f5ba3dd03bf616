// Dialog launchers, the help search box and the pointer position (least
// form: the handlers the form resource names).
#include "app/mainwindow/TMainForm.h"

void TMainForm::BindLauncherHandlers() {
    BindHandler(u"Edit1KeyDown", &TMainForm::Edit1KeyDown);
    BindHandler(u"Edit1Enter", &TMainForm::Edit1Enter);
    BindHandler(u"Edit1Exit", &TMainForm::Edit1Exit);
}

void TMainForm::Edit1KeyDown(TObject*, Word&, char16_t&, TShiftState) {}

void TMainForm::Edit1Enter(TObject*) {}

void TMainForm::Edit1Exit(TObject*) {}

void TMainForm::OnLinkLabelClick(TObject*) {}
