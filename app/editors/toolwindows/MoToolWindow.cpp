#include "app/editors/toolwindows/MoToolWindow.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoEditOperations.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/model/MoAnime.h"
#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"

#include <set>

MO_DEFINE_CLASS(MoToolWindow, TForm)

void MoPlaceToolWindowNearMouse(TCommonCustomForm* window) {
    MoAdjustWindowPosAtMouseCursor(Application ? Application->MainForm() : nullptr, window);
}

// ---- the modeless window

MoToolWindow::MoToolWindow(TComponent* owner, const UnicodeString& showCommand)
    : TForm(owner), showCommand_(showCommand) {}

void MoToolWindow::TakeMainStyleBook() {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        if (TStyleBook* book = main->styleBook()) SetStyleBook(book);
}

void MoToolWindow::RegisterBeforeChange(MoToolWindow* (*current)()) {
    // Once per window kind: the lists outlive the windows and keep growing.
    static std::set<MoToolWindow* (*)()> registered;
    if (!registered.insert(current).second) return;
    auto callback = [current](const MoBeforeChangeValue&) {
        if (MoToolWindow* window = current()) window->OnBeforeChange();
    };
    for (MoBeforeChangeList* list : {&gController.onBeforeChangeProject, &gController.onBeforeChangeAnime,
                                     &gController.onBeforeChangePart, &gController.onBeforeChangeAttribute,
                                     &gController.onBeforeChangeTime})
        list->push_back(callback);
}

void MoToolWindow::Open(bool nearMouse) {
    if (nearMouse && !Visible()) MoPlaceToolWindowNearMouse(this);
    Show();
}

void MoToolWindow::OnChangeProject(MoProject* project) {
    project_ = project;
    anime_ = nullptr;
    part_ = nullptr;
    frame_ = 0;
    projectChanged();
    update();
}

void MoToolWindow::OnChangeAnimation(MoAnime* anime) {
    const bool samePack = anime && anime_ && anime->animePack == anime_->animePack;
    if (!samePack) part_ = nullptr;
    anime_ = anime;
    frame_ = 0;
    update();
}

void MoToolWindow::OnChangePart(MoPart* part) {
    part_ = part;
    update();
}

void MoToolWindow::OnChangeTime(int frame) {
    if (frame == frame_) return;
    frame_ = frame;
    update();
}

void MoToolWindow::GetWindowSettings(MoWindowSettings* settings) const {
    if (!settings) return;
    settings->size = MoRectOf<int>(Left(), Top(), Width(), Height());
    settings->isVisible = Visible();
    settings->isFullScreen = zoomed_;
}

void MoToolWindow::SetWindowSettings(const MoWindowSettings* settings) {
    if (!settings) return;
    zoomed_ = settings->isFullScreen;
    if (!zoomed_) SetBounds(settings->size.x, settings->size.y, settings->size.w, settings->size.h);
    SetVisible(settings->isVisible);
}

void MoToolWindow::FormShow(TObject*) {
    MoSetFloatingWindowLevel(this, Application ? Application->MainForm() : nullptr);
    if (gGxGuiShell) {
        gGxGuiShell->RegisterFormView(this);
        gGxGuiShell->SetCommandChecked(showCommand_, true);
    }
    MoSetFormMaximized(this, zoomed_);
    MoSetHidesOnDeactivate(this);
}

void MoToolWindow::FormHide(TObject*) {
    zoomed_ = MoIsFormMaximized(this);
    if (gGxGuiShell) {
        gGxGuiShell->SetCommandChecked(showCommand_, false);
        gGxGuiShell->UnregisterFormView(this);
    }
}

void MoToolWindow::FormDeactivate(TObject*) {
    MoSetFloatingWindowLevel(this, Application ? Application->MainForm() : nullptr);
    // The focused input's exit handler commits what it holds.
    if (Focused()) SetFocused(nullptr);
}

void MoToolWindow::FormClose(TObject*, TCloseAction& action) { action = TCloseAction::caHide; }

void MoToolWindow::ToolWindowKeyDown(Word& key, char16_t& keyChar) {
    switch (key) {
    case vkEscape:
        Close();
        break;
    case vkUp:
    case vkDown:
    case vkLeft:
    case vkRight:
    case vkDelete: break;
    default: return;
    }
    key = 0;
    keyChar = 0;
}

void MoToolWindow::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    TForm::KeyDown(key, keyChar, shift);
    if (key == vkTab) key = 0;
}
