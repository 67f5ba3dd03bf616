// The main window's ties to the desktop: closing it is the program's quit
// path, the application-menu commands, the menu bar, the window's scale,
// and tooltips placed over the tool-bar buttons.
#include "app/shell/GxImpl.h"
#include "platform/os/MoCoreLib.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
// Equal within a relative tolerance (single precision).
bool sameValue(float a, float b) {
    // The tolerance grows with the larger magnitude: around 800 it is 0.001, so 800 and 800.0005
    // count as equal while 800 and 800.01 do not.
    const float tolerance = std::max(std::fabs(a), std::fabs(b)) * 1.25e-6f;
    return std::fabs(a - b) <= (tolerance == 0 ? 6.25e-37f : tolerance);
}

void minimiseAll() {
    // Screen is tested on each pass, so the loop simply does nothing when there is none. Hidden
    // forms are left as they are.
    for (int i = 0; Screen && i < Screen->FormCount(); ++i)
        if (TCommonCustomForm* form = Screen->Forms(i); form->Visible())
            form->SetWindowState(TWindowState::wsMinimized);
}
}  // namespace

void GxImpl::InstallSpotlight() {
    // Does nothing until EnableOSMenu has set osMenuReady, so commands may be enabled or disabled
    // earlier without triggering an installation.
    if (osMenuReady) MoInstallSpotlight(Application);
}

// The cast cuts toward zero instead of rounding: 15 at 1.25 is 18.75 and gives 18, and -15 gives
// -18.
int GxImpl::scaled(int value, float scale) { return int(float(value) * scale); }

void GxGuiShell::HandleCloseQuery(bool& canClose) {
    GxImpl& impl = GxImpl::instance();
    // Once quitting is set the decision is final, and later queries pass without asking
    // onQuitRequest again.
    if (impl.quitting) {
        canClose = true;
        return;
    }
    // Without a handler the close is allowed; only a handler that returns false stops it, and
    // quitting then stays clear so that the next attempt asks again.
    if (impl.onQuitRequest && !impl.onQuitRequest()) {
        canClose = false;
        return;
    }
    impl.quitting = true;
    canClose = true;
    if (Application) Application->Terminate();
}

void GxGuiShell::RestoreMainWindow(bool restore) {
    TCommonCustomForm* form = GxImpl::instance().mainForm;
    if (!restore || !form) return;
    if (form->WindowState() == TWindowState::wsMinimized) form->SetWindowState(TWindowState::wsNormal);
    if (!form->Visible()) form->Show();
}

void GxGuiShell::ProcessMessages() {
    if (Application) Application->ProcessMessages();
}

void GxGuiShell::TerminateApplication() {
    GxImpl& impl = GxImpl::instance();
    if (!impl.quitting) {
        if (impl.onQuitRequest && !impl.onQuitRequest()) return;
        // Set before Close(), so that a close query raised by it finds the decision made and does
        // not ask a second time.
        impl.quitting = true;
    }
    if (impl.mainForm) impl.mainForm->Close();
    if (Application) Application->Terminate();
}

void GxGuiShell::HideApplication() { minimiseAll(); }

// Hiding and showing other programs' windows is the desktop's own business
// here; the two commands stay disabled.
void GxGuiShell::HideOtherApplications() {}

void GxGuiShell::UnhideAllApplications() {}

void GxGuiShell::MiniaturizeMainWindow() {
    if (TCommonCustomForm* form = GxImpl::instance().mainForm) form->SetWindowState(TWindowState::wsMinimized);
}

void GxGuiShell::MiniaturizeAllWindows() { minimiseAll(); }

void GxGuiShell::ZoomMainWindow() {
    TCommonCustomForm* form = GxImpl::instance().mainForm;
    if (!form) return;
    // Any state other than maximized, minimized included, becomes maximized.
    form->SetWindowState(form->WindowState() == TWindowState::wsMaximized ? TWindowState::wsNormal
                                                                            : TWindowState::wsMaximized);
}

void GxGuiShell::EnableOSMenu() {
    GxImpl& impl = GxImpl::instance();
    // Has to precede the InstallSpotlight call, which returns without effect while the flag is
    // clear.
    impl.osMenuReady = true;
    impl.InstallSpotlight();
    SetCommandEnabled(u"HideOthers", false, false);
    SetCommandEnabled(u"ShowAll", false, false);
    if (impl.mainMenu && impl.mainMenu->ItemsCount() > 0) {
        const UnicodeString title = Application && !Application->Title().IsEmpty() ? Application->Title()
                                                                                    : UnicodeString(u"Motiloom");
        // The first top-level item carries the application's title, or a fixed name when the title
        // is empty. It is set before RecreateOSMenu so that the rebuilt menu shows it.
        impl.mainMenu->Items(0)->SetText(title);
    }
    RecreateOSMenu();
}

void GxGuiShell::RecreateOSMenu() {
    if (TMainMenu* menu = GxImpl::instance().mainMenu) menu->RecreateOSMenu();
}

void GxGuiShell::EnableScaling() { GxImpl::instance().scaling = true; }

void GxGuiShell::DisableScaling() { GxImpl::instance().scaling = false; }

float GxGuiShell::GetScale() {
    GxImpl& impl = GxImpl::instance();
    // The window is asked on every call and the answer kept in lastWindowScale, even while scaling
    // is off and callers receive 1.
    impl.lastWindowScale = MoGetWindowScale(impl.mainForm);
    return impl.scaling ? impl.lastWindowScale : 1.0f;
}

int GxGuiShell::Scaled(int value) { return GxImpl::scaled(value, GetScale()); }

TRectF GxGuiShell::Scaled(const TRectF& rect) {
    const float s = GetScale();
    return {rect.Left * s, rect.Top * s, rect.Right * s, rect.Bottom * s};
}

TRect GxGuiShell::Scaled(const TRect& rect) {
    // Read once, so that all four edges use the same factor even though GetScale asks the window
    // anew each time.
    const float s = GetScale();
    // Edges are scaled, not the width, so rectangles sharing an edge still share it. The width may
    // differ from a scaled width: 1 to 4 at 1.5 becomes 1 to 6, which is 5 wide, while Scaled(3)
    // is 4.
    return {GxImpl::scaled(rect.Left, s), GxImpl::scaled(rect.Top, s), GxImpl::scaled(rect.Right, s),
            GxImpl::scaled(rect.Bottom, s)};
}

// Brings the registered tooltip areas in line with the buttons. A tag of 0 means that nothing is
// registered, and a tag is valid only together with the form in tip.form, so the two must change
// together. Call it after buttons move, change visibility or get new texts.
void GxGuiShell::UpdateOverlayLayout() {
    for (GxTooltip& tip : GxImpl::instance().tooltips) {
        TSpeedButton* button = tip.button.Get();
        TCommonCustomForm* registered = tip.form.Get();
        // With its button gone, the record stays in the list but gives up its registration.
        if (!button) {
            if (registered && tip.tag) MoRemoveToolTip(registered, tip.tag);
            tip.tag = 0;
            continue;
        }
        TCommonCustomForm* form = button->Root();
        if (form != registered) {
            // The button now sits on another form. The old area must be removed from the old form
            // before tip.form is overwritten, as the tag means nothing to the new one.
            if (registered && tip.tag) MoRemoveToolTip(registered, tip.tag);
            tip.tag = 0;
            tip.form = TComponentRef<TCommonCustomForm>(form);
        }
        const TRectF rect = button->UpdateRect();
        const bool visible =
            button->Visible() && !sameValue(rect.Left, rect.Right) && !sameValue(rect.Top, rect.Bottom);
        tip.position = button->LocalToAbsolute(TPointF(0, 0));
        // Registered afresh on each pass, because the rectangle and text are handed over at
        // registration. Hidden buttons and those with no width or height end up with tag 0.
        if (tip.tag) MoRemoveToolTip(form, tip.tag);
        tip.tag = visible && form ? MoAddToolTipRect(form, rect, tip.text) : 0;
    }
}
