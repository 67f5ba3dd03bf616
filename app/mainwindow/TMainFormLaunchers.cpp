// The main window's dialog launchers, the help search box, the notice link
// handler and the pointer position relative to a pane's window.
#include "app/mainwindow/TMainForm.h"

#include "app/dialogs/MoDialogLaunchers.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoHelpSearch.h"
#include "app/mainwindow/MoMainFormDialogs.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"

namespace {

// Docked panes are measured from this far below the main window's top edge.
constexpr float kDockedPaneTop = 44;

// Nothing reads the shell's shortcut flag; the field keeps it up to date.
void setShortCutKeyEnable(bool enable) {
    if (gGxGuiShell) gGxGuiShell->SetShortCutKeyEneble(enable);
}

}  // namespace

void TMainForm::DialogHostDeleter::operator()(MoMainFormDialogs* dialogs) const { delete dialogs; }

void TMainForm::BindLauncherHandlers() {
    BindHandler(u"Edit1KeyDown", &TMainForm::Edit1KeyDown);
    BindHandler(u"Edit1Enter", &TMainForm::Edit1Enter);
    BindHandler(u"Edit1Exit", &TMainForm::Edit1Exit);
    if (!m_Dialogs) m_Dialogs.reset(new MoMainFormDialogs());
}

// Return opens the help site's search for the field's text; the key and
// the text stay as they are.
void TMainForm::Edit1KeyDown(TObject*, Word& key, char16_t&, TShiftState) {
    if (key == vkReturn && Edit1) {
        const std::string address = MoHelpSearchAddress(Edit1->Text());
        openUrl(address.c_str());
    }
    setShortCutKeyEnable(false);
}

void TMainForm::Edit1Enter(TObject*) { setShortCutKeyEnable(false); }

void TMainForm::Edit1Exit(TObject*) { setShortCutKeyEnable(true); }

void TMainForm::OnLinkLabelClick(TObject*) {}

MoInterpolationType TMainForm::showInterpolationSelector(const std::vector<MoInterpolationType>& types,
                                                         MoInterpolationType current) {
    return MoShowInterpolationSelector(this, types, current);
}

TPointF TMainForm::GetMousePos(const UnicodeString& paneName) {
    if (!FindPane(paneName)) assertFailed(u"m_Panes.find(paneName) != m_Panes.end()", {UnicodeString()});
    const MoPaneInfo& pane = m_Panes[paneName];
    const TPointF mouse = MoGetMousePos();
    TMainForm* main = MainForm ? MainForm : this;
    if (main->IsPaneFloating(paneName) && pane.form)
        return TPointF(mouse.X - static_cast<float>(pane.form->Left()), mouse.Y - static_cast<float>(pane.form->Top()));
    return TPointF(mouse.X - static_cast<float>(main->Left()),
                   mouse.Y - static_cast<float>(main->Top()) - kDockedPaneTop);
}
