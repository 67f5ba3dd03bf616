// The main window's own window events, the handlers the pane registration
// installs, the fitting of the docked pane tool bars and the recent-projects
// menu.
#include "app/mainwindow/TMainForm.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoPath.h"
#include "app/gl/MoGLViewManager.h"
#include "app/mainwindow/TMainFormEvents.h"
#include "app/mainwindow/TMainFormPanels.h"
#include "app/settings/MoOptions.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "app/views/layout/MoLayoutCore.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

// Reacts to the main window being shown, hidden, minimised, resized or activated, fits the docked
// tool bars and fills the recent-projects menu. Minimising and showing work as a pair through the
// window state of the tool windows. Size changes lead to ArrangePaneToolBars, which hides the
// buttons that do not fit and lists them in the pane's record for the hidden-tools menu. The pane
// handlers find their pane by the sender's tag string, so a control must be tagged before it gets
// one. Tool bar fitting and activation do nothing until m_GLReady is set.
float gLastScreenScale = 0;

// The tolerance grows with the coordinates, so rounding far from the origin does not pass for
// width. From 800 to 800.0005 is empty, as the tolerance is 0.001; from 800 to 801 is not.
bool MoIsZeroExtent(float from, float to) {
    const float larger = std::max(std::fabs(from), std::fabs(to));
    const float tolerance = larger * 1.25e-6f;
    return std::fabs(to - from) <= (tolerance == 0 ? 6.25e-37f : tolerance);
}

TRectF MoVisibleRect(const TControl* control) {
    TRectF shown = control->AbsoluteRect();
    // Only parents that clip cut the rectangle; one that lets its children overflow is passed
    // over, but the walk goes on above it.
    for (const TControl* parent = control->ParentControl(); parent; parent = parent->ParentControl())
        if (parent->ClipChildren()) shown = TRectF::Intersect(shown, parent->AbsoluteRect());
    if (const TCommonCustomForm* form = control->Root())
        shown = TRectF::Intersect(shown, form->ClientRect());
    return shown;
}

// The remainder keeps the access key to one digit: index 8 gives 9 and index 9 gives 0. An index
// of 10 would give 1 again.
UnicodeString MoRecentProjectMenuText(int index, const UnicodeString& path) {
    return u"(&" + IntToStr((index + 1) % 10) + u") " + MoPath::toMessagePath(path);
}

namespace {

bool glViewManagerReady() { return gGLViewManager != nullptr; }

}  // namespace

void TMainForm::BindLayoutHandlers() {
    BindHandler(u"FormActivate", &TMainForm::FormActivate);
    BindHandler(u"FormShow", &TMainForm::FormShow);
    BindHandler(u"FormHide", &TMainForm::FormHide);
    BindHandler(u"FormResize", &TMainForm::FormResize);
}

void TMainForm::FormShow(TObject*) {
    for (const UnicodeString& name : paneNamesInRegistryOrder()) {
        MoVisitPanel(name, [&](auto* panel) {
            // A docked pane's content sits in the main window, so its own form stays hidden. The
            // call below still applies to every panel, shown or not.
            if (IsPaneFloating(name) && IsPaneVisible(name)) panel->Show();
            MoSetHidesOnDeactivate(panel);
        });
    }
    for (TCommonCustomForm* window : m_ToolWindows) {
        // Hidden and minimised together is the mark OnMinimize leaves. A tool window that was
        // merely closed lacks it and stays closed.
        if (window && !window->Visible() && window->WindowState() == TWindowState::wsMinimized) {
            window->SetWindowState(TWindowState::wsNormal);
            window->Show();
        }
    }
}

void TMainForm::FormHide(TObject*) {
    for (const UnicodeString& name : paneNamesInRegistryOrder())
        MoVisitPanel(name, [](auto* panel) { panel->Hide(); });
}

void TMainForm::OnMinimize(TObject*) {
    // The minimised state marks the windows FormShow brings back.
    for (TCommonCustomForm* window : m_ToolWindows) {
        // Windows already hidden are passed over; marking them would make FormShow open them.
        if (window && window->Visible()) {
            window->Hide();
            window->SetWindowState(TWindowState::wsMinimized);
        }
    }
}

void TMainForm::OnChangeScreen(TObject*) {
    const float scale = gGxGuiShell ? gGxGuiShell->GetScale() : 1.0f;
    // The stored scale starts at 0, so the first call with a real scale does the refresh. Later
    // calls do it only when the scale differs.
    if (scale == gLastScreenScale) return;
    if (ObjectListFloating) ObjectListFloating->UpdateListBufferAndRedraw();
    if (FrameControlFloating) FrameControlFloating->TreeResize(FrameControlFloating);
    gLastScreenScale = scale;
}

void TMainForm::FormResize(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UpdateOverlayLayout();
    // A floating layout pane has its own window, whose size does not follow this one.
    if (glViewManagerReady() && !IsPaneFloating(MoPaneName(MoWindowId::layout))) gGLViewManager->OnResize(false);
    if (LayoutFloating) LayoutFloating->updateViewVisibility();
    ArrangePaneToolBars();
    if (LayoutFloating && LayoutFloating->OpenGLDrawer && LayoutFloating->OpenGLDrawer->OnResize)
        LayoutFloating->OpenGLDrawer->OnResize(LayoutFloating->OpenGLDrawer);
    // Entering or leaving full screen resizes the window, so the command's text is switched here
    // to name the opposite action.
    if (gGxGuiShell)
        gGxGuiShell->SetCommandText(u"ToggleFullScreen",
                                    gGxGuiShell->StringTable(FullScreen() ? u"ExitFullScreenCommand"
                                                                          : u"EnterFullScreenCommand"));
}

void TMainForm::FormActivate(TObject*) {
    if (!m_GLReady) return;
    if (LayoutFloating) {
        LayoutFloating->updateViewVisibility();
        if (LayoutFloating->core) LayoutFloating->core->updateView();
    }
}

// ---- the docked pane tool bars ----

void TMainForm::ArrangePaneToolBars() {
    // The panes whose panel has a tool bar: their records hold it.
    for (const MoPaneDescription& description : MoPaneDescriptions()) {
        // The tool bar layout is passed as the sender because its tag string names the pane. Panes
        // without a tool bar have none and are skipped.
        const MoPaneInfo* pane = FindPane(description.name);
        if (pane && pane->toolBarLayout) ArrangePaneToolBar(pane->toolBarLayout);
    }
}

// Also serves as the resize handler of the dock panels, so the sender is used only for its tag.
// The bar itself comes from the pane's record.
void TMainForm::ArrangePaneToolBar(TObject* Sender) {
    if (!m_GLReady) return;
    auto* sender = dynamic_cast<TFmxObject*>(Sender);
    if (!sender) return;
    MoPaneInfo* pane = FindPane(sender->TagString());
    if (!pane || !pane->toolBarLayout) return;
    TControl* bar = pane->toolBarLayout;
    // Every resize of a pane comes here: the buttons are listed once, not
    // counted and looked up by index for each of them.
    std::vector<TControl*> buttons;
    for (TFmxObject* object : bar->ChildList())
        if (auto* control = dynamic_cast<TControl*>(object)) buttons.push_back(control);
    if (pane->floating) {
        // A floating pane has no docked header to share, so all buttons are shown.
        for (TControl* child : buttons) child->SetVisible(true);
        return;
    }
    const TRectF barRect = bar->AbsoluteRect();
    std::deque<TControl*> hidden;
    for (TControl* child : buttons) {
        const TRectF rect = child->AbsoluteRect();
        const TRectF shown = MoVisibleRect(child);
        // A button fits when clipping leaves it some width and height and it ends short of the
        // bar's right edge. With the bar ending at 300, a button ending at 299 fits and one ending
        // at 300 does not.
        const bool fits = !MoIsZeroExtent(shown.Left, shown.Right) && !MoIsZeroExtent(shown.Top, shown.Bottom) &&
                          barRect.Right > rect.Right;
        if (fits) {
            child->SetVisible(true);
            continue;
        }
        child->SetVisible(false);
        // Separators and other children without a click handler are hidden too, but a menu item
        // for them would have nothing to run.
        if (child->OnClick) hidden.push_back(child);
    }
    // The list is replaced as a whole, so it becomes empty once everything fits, and the line
    // below then hides the menu button.
    pane->hiddenToolButtons = std::move(hidden);
    if (pane->showHiddenToolsButton) pane->showHiddenToolsButton->SetVisible(!pane->hiddenToolButtons.empty());
}

// ---- handlers the pane registration installs ----

void TMainForm::PaneMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float, float) {
    // With no project open, a left double-click on a pane opens one instead of activating the
    // pane.
    if (Button == mbLeft && Shift.Contains(ssDouble) && !gController.getProject()) {
        if (gGxGuiShell) gGxGuiShell->ExecuteCommand(u"OpenProject");
        return;
    }
    activateSenderPane(Sender);
}

void TMainForm::PaneControlClick(TObject* Sender) { activateSenderPane(Sender); }

void TMainForm::PaneFormActivate(TObject* Sender) { activateSenderPane(Sender); }

void TMainForm::PaneFormResize(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UpdateOverlayLayout();
    ArrangePaneToolBars();
}

void TMainForm::PaneControlResize(TObject*) {
    if (gGxGuiShell) gGxGuiShell->UpdateOverlayLayout();
    if (LayoutFloating) LayoutFloating->updateViewVisibility();
    ArrangePaneToolBars();
}

// Goes from the sender to its parent and then to that parent's owner, whose tag string names the
// pane. A missing link or an empty tag leaves the active target unchanged.
void TMainForm::ActivateOwnerPane(TObject* Sender) {
    auto* sender = dynamic_cast<TFmxObject*>(Sender);
    TFmxObject* parent = sender ? sender->Parent() : nullptr;
    TComponent* owner = parent ? parent->Owner() : nullptr;
    auto* form = dynamic_cast<TFmxObject*>(owner);
    if (form && !form->TagString().IsEmpty()) SetActiveTarget(form->TagString());
}

void TMainForm::activateSenderPane(TObject* Sender) {
    if (auto* sender = dynamic_cast<TFmxObject*>(Sender)) SetActiveTarget(sender->TagString());
}

// ---- recent projects ----

void TMainForm::UpdateRecentFilesMenu(MoOptions* options) {
    TMenuItem* recent = gGxGuiShell ? gGxGuiShell->FindMenuItem(u"RecentFiles") : nullptr;
    if (!recent || !options) return;
    int count = options->getRecentProjectCount();
    if (count == 0) {
        // The old entries stay; the item cannot be opened.
        recent->SetEnabled(false);
        return;
    }
    recent->SetEnabled(true);
    count = std::min(count, MoOptions::kMaxRecentProjects);
    while (recent->ItemsCount() > 0) recent->Items(0)->Free();
    for (int i = 0; i < count; ++i) recent->AddObject(gGxGuiShell->CreateCommandMenuItem(recent));
    for (int i = 0; i < count; ++i) {
        // The menu was emptied above, so item i is the i-th one just created.
        TMenuItem* item = recent->Items(i);
        item->SetText(MoRecentProjectMenuText(i, options->getRecentProject(i)));
        // The tag counts from 0 while the text counts from 1: the entry shown as "(&1)" is tagged
        // RecentProject0.
        item->SetTagString(u"RecentProject" + IntToStr(i));
    }
    gGxGuiShell->RecreateOSMenu();
}

void TMainForm::GetRecentProjects(std::vector<UnicodeString>& list) {
    if (!gOptions || gOptions->getRecentProjectCount() == 0) {
        list.clear();
        return;
    }
    for (int i = 0; i < gOptions->getRecentProjectCount(); ++i) list.push_back(gOptions->getRecentProject(i));
}
