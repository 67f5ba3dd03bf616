// The pane registry and the floating frames (least form: the registration
// step and the header handler the form resource names).
#include "app/mainwindow/TMainForm.h"

void TMainForm::BindPaneHandlers() { BindHandler(u"PaneHeaderMouseDown", &TMainForm::PaneHeaderMouseDown); }

void TMainForm::PaneHeaderMouseDown(TObject*, TMouseButton, TShiftState, float, float) {}

void TMainForm::RegisterPanes() {}

void TMainForm::UpdateToolBarLogos() {}
