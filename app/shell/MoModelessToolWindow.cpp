/*
 * Implements the shared behaviour of modeless tool windows through form handlers that DoCreate
 * binds where none is set. Showing and hiding register the window with the GUI shell and move its
 * command's check mark, while the settings functions carry place, visibility and zoom to and from
 * a layout record. The member zoomed_ links the two: a record or a hide sets it, and the next show
 * applies it.
 */
#include "app/shell/MoModelessToolWindow.h"

#include "app/settings/MoWindowSettings.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoDialogKeys.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"

MO_DEFINE_CLASS(MoModelessToolWindow, TForm)

namespace {

TCommonCustomForm* mainForm() { return Application ? Application->MainForm() : nullptr; }

}  // namespace

void MoPlaceToolWindowNearMouse(TCommonCustomForm* window) { MoAdjustWindowPosAtMouseCursor(mainForm(), window); }

MoModelessToolWindow::MoModelessToolWindow(TComponent* owner, const UnicodeString& showCommand, Zoom zoom, Size size)
    : TForm(owner), showCommand_(showCommand), zoom_(zoom), size_(size) {}

void MoModelessToolWindow::TakeMainStyleBook() { MoTakeMainStyleBook(this); }

void MoModelessToolWindow::Open(bool nearMouse) {
    // Only a hidden window is moved, so opening one already on screen does not make it jump.
    if (nearMouse && !Visible()) MoPlaceToolWindowNearMouse(this);
    MoShowWithKeyboard(this);
}

void MoModelessToolWindow::GetWindowSettings(MoWindowSettings* settings) const {
    if (!settings) return;
    settings->size = MoRectOf<int>(Left(), Top(), Width(), Height());
    settings->isVisible = Visible();
    // For Zoom::kept this is the flag last taken from a record or at the last hide.
    settings->isFullScreen = zoomed_;
}

void MoModelessToolWindow::SetWindowSettings(const MoWindowSettings* settings) {
    if (!settings) return;
    // Stored before ShowAsRecorded, because FormShow reads it when the window appears.
    zoomed_ = settings->isFullScreen;
    const MoRectOf<int>& place = settings->size;
    // A kept window with the flag set skips the place and is maximised on show; a carried one is
    // placed whatever the flag says.
    if (!zoomed_ || zoom_ == Zoom::carried) {
        if (size_ == Size::ownSize) {
            SetLeft(place.x);
            SetTop(place.y);
        } else {
            SetBounds(place.x, place.y, place.w, place.h);
        }
    }
    ShowAsRecorded(settings->isVisible);
}

void MoModelessToolWindow::FormShow(TObject*) {
    MoSetFloatingWindowLevel(this, mainForm());
    if (gGxGuiShell) {
        gGxGuiShell->RegisterFormView(this);
        gGxGuiShell->SetCommandChecked(showCommand_, true);
    }
    // Own asks the subclass, kept uses the stored flag, and carried leaves the window's state
    // alone.
    if (zoom_ != Zoom::carried) MoSetFormMaximized(this, zoom_ == Zoom::own ? ShowsZoomed() : zoomed_);
    MoSetHidesOnDeactivate(this);
}

void MoModelessToolWindow::FormHide(TObject*) {
    // Only kept reads the live state; for carried this would overwrite the flag that has to pass
    // through unchanged.
    if (zoom_ == Zoom::kept) zoomed_ = MoIsFormMaximized(this);
    if (gGxGuiShell) {
        gGxGuiShell->SetCommandChecked(showCommand_, false);
        gGxGuiShell->UnregisterFormView(this);
    }
}

void MoModelessToolWindow::FormDeactivate(TObject*) {
    MoSetFloatingWindowLevel(this, mainForm());
    // The focused input's exit handler commits what it holds.
    if (const TControl* focused = Focused(); focused && !KeepsFocus(focused)) SetFocused(nullptr);
}

// Hiding keeps the object and its zoomed_ for the next Open.
void MoModelessToolWindow::FormClose(TObject*, TCloseAction& action) { action = TCloseAction::caHide; }

void MoModelessToolWindow::FormKeyDown(TObject*, Word& key, char16_t& keyChar, TShiftState) {
    if (!Visible()) return;
    switch (key) {
    case vkEscape:
        Close();
        break;
    case vkUp:
    case vkDown:
    case vkLeft:
    case vkRight:
    case vkDelete: break;
    // Other keys return before the clearing below and travel on; Escape, the arrows and Delete
    // leave the switch and are cleared.
    default: return;
    }
    key = 0;
    keyChar = 0;
}

void MoModelessToolWindow::DoCreate() {
    TForm::DoCreate();
    if (!OnShow) OnShow = TNotifyEvent(this, &MoModelessToolWindow::FormShow);
    if (!OnHide) OnHide = TNotifyEvent(this, &MoModelessToolWindow::FormHide);
    if (!OnDeactivate) OnDeactivate = TNotifyEvent(this, &MoModelessToolWindow::FormDeactivate);
    if (!OnClose) OnClose = TCloseEvent(this, &MoModelessToolWindow::FormClose);
    if (!OnKeyDown) OnKeyDown = TKeyEvent(this, &MoModelessToolWindow::FormKeyDown);
}

void MoModelessToolWindow::KeyDown(Word& key, char16_t& keyChar, TShiftState shift) {
    MoDialogKeyDown(this, key, keyChar, shift);
}
