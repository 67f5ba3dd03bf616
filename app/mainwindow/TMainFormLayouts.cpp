// Workspace layouts: capturing, applying and resetting the arrangement of
// the main window, its seven panes, the docked extents and the tool windows.
#include "app/mainwindow/TMainForm.h"

#include "app/mainwindow/MoToolWindowDescriptions.h"
#include "app/mainwindow/TMainFormPanels.h"
#include "app/settings/MoWindowLayout.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// Extents are float; a layout keeps whole units, cut toward zero.
std::int32_t truncated(float extent) { return static_cast<std::int32_t>(extent); }

// The reset's computed extents.
float roundedHalfAwayFromZero(double extent) {
    // The cast cuts toward zero, so the half is added on the number's own side: 450.5 becomes 451
    // and -2.5 becomes -3.
    return static_cast<float>(static_cast<std::int32_t>(extent >= 0 ? extent + 0.5 : extent - 0.5));
}

}  // namespace

void TMainForm::CaptureLayout(MoWorkspaceLayout& layout) {
    MoWindowSettings& main = layout.swsMainForm;
    // ApplyLayout reads this flag first and resets the workspace when it is false, so a captured
    // layout has to set it.
    main.isDataSaved = true;
    main.size = MoRectOf<int>(Left(), Top(), Width(), Height());
    main.isMaximized = MoIsFormMaximized(this);
    main.isFullScreen = FullScreen();

    for (const MoPaneDescription* slot : MoPanesInLayoutOrder()) {
        MoWindowSettings& pane = layout.*slot->layoutRecord;
        // A panel that does not exist leaves both rectangles as the layout had them, while the two
        // flags below are still written from the registry.
        MoVisitPanel(slot->id, [&](auto* panel) {
            pane.size = MoRectOf<int>(panel->Left(), panel->Top(), panel->Width(), panel->Height());
            pane.sizeFloating = panel->getFloatingBounds();
        });
        pane.isFloating = IsPaneFloating(slot->name);
        pane.isVisible = IsPaneVisible(slot->name);
    }

    captureToolWindows(layout);

    layout.LeftPanelSplitter = truncated(MOSourceListLayout->Height());
    layout.CenterTopPanelSplitter = truncated(MOSourceObjectLayout->Width());
    layout.RightPanelSplitter = truncated(MOLayoutInfoLayout->Height());
    layout.CenterTopLayoutSplitter = truncated(CenterTopLayout->Height());
    layout.LeftLayoutSplitter = truncated(LeftLayout->Width());
    layout.RightLayoutSplitter = truncated(RightLayout->Width());
    if (FrameControlFloating) layout.FrameControlSplitter = truncated(FrameControlFloating->LeftPane->Width());
}

void TMainForm::ApplyLayout(MoWorkspaceLayout& layout) {
    MoWindowSettings& main = layout.swsMainForm;
    // With no saved data nothing else in the layout is read, the tool windows' records included.
    if (!main.isDataSaved) {
        ResetLayoutSettings();
        return;
    }

    // Every pane docked in its slot and shown first, in registry order.
    for (const UnicodeString& name : paneNamesInRegistryOrder()) {
        // The slot-only call fills the docked slot without ending the floating state, and it marks
        // the pane visible. The second call therefore acts just on docked panes that were hidden.
        if (IsPaneFloating(name)) ShowPane(name, true, true);
        if (!IsPaneVisible(name)) ShowPane(name, true, false);
    }

    // Clipped in place: the record keeps what was applied.
    main.size = MoClipWindowPosAndSize(main.size);
    for (const MoToolWindowDescription& window : MoToolWindowDescriptions()) {
        // A row marked as clipped must also supply placement.record with a record behind it, since
        // both are used untested.
        if (!window.clipped) continue;
        MoWindowSettings& record = *window.placement.record(layout);
        record.size = MoClipWindowPosAndSize(record.size);
    }
    for (const MoPaneDescription* slot : MoPanesInLayoutOrder()) {
        MoWindowSettings& pane = layout.*slot->layoutRecord;
        pane.sizeFloating = MoClipFloatingWindowPosAndSize(pane.sizeFloating);
    }

    // Full screen outranks maximized: with both flags set the window is not maximized. The saved
    // bounds are applied only when neither flag is set.
    SetFullScreen(main.isFullScreen);
    if (main.isMaximized && !main.isFullScreen) {
        MoSetFormMaximized(this, true);
    } else {
        SetPosition(TFormPosition::Designed);
        MoSetFormMaximized(this, false);
        if (!main.isFullScreen) SetBounds(main.size.x, main.size.y, main.size.w, main.size.h);
    }

    for (const MoPaneDescription* slot : MoPanesInLayoutOrder()) {
        const UnicodeString name = slot->name;
        MoWindowSettings& pane = layout.*slot->layoutRecord;
        pane.size = MoClipWindowPosAndSize(pane.size);
        // Five cases lead from the all-shown start to the saved state. The floating state is set
        // before ShowPane, because ShowPane picks the pane's own window or the docked slot by that
        // state; in the other order hiding would act on the wrong one.
        if (pane.isFloating && pane.isVisible) {
            SetPaneFloating(name, true);
            MoVisitPanel(slot->id, [](auto* panel) { panel->Show(); });
            // The panel was shown directly, not through ShowPane, so the registry's flag has to be
            // set by hand.
            setPaneVisibleFlag(name, true);
        } else if (pane.isFloating) {
            SetPaneFloating(name, true);
            ShowPane(name, false, false);
        } else if (!pane.isVisible) {
            SetPaneFloating(name, false);
            ShowPane(name, false, false);
        } else if (IsPaneFloating(name)) {
            SetPaneFloating(name, false);
        } else {
            ShowPane(name, true, false);
        }
        MoVisitPanel(slot->id, [&](auto* panel) {
            panel->SetLeft(pane.size.x);
            panel->SetTop(pane.size.y);
            panel->SetWidth(pane.size.w);
            panel->SetHeight(pane.size.h);
            panel->setFloatingBounds(pane.sizeFloating);
        });
        if (gGxGuiShell) gGxGuiShell->SetCommandChecked(u"Show" + name, pane.isVisible);
    }

    // Only now, after the panes were shown: a first apply must not run them.
    installShowOnPaneCallbacks();

    // Showing a docked pane can bring back an extent remembered from an earlier hide, so the
    // layout's extents are set after the panes and have the last word.
    MOSourceListLayout->SetHeight(float(layout.LeftPanelSplitter));
    MOSourceObjectLayout->SetWidth(float(layout.CenterTopPanelSplitter));
    MOLayoutInfoLayout->SetHeight(float(layout.RightPanelSplitter));
    CenterTopLayout->SetHeight(float(layout.CenterTopLayoutSplitter));
    LeftLayout->SetWidth(float(layout.LeftLayoutSplitter));
    RightLayout->SetWidth(float(layout.RightLayoutSplitter));
    if (FrameControlFloating) FrameControlFloating->LeftPane->SetWidth(float(layout.FrameControlSplitter));

    applyToolWindows(layout);

    ArrangePaneToolBars();
    if (OpenGLUpdateTimer) OpenGLUpdateTimer->SetEnabled(true);
    Activate();
}

// Docks and shows the panes before any extent is computed, because the halves and thirds below are
// taken from the panels' current sizes.
void TMainForm::ResetLayoutSettings() {
    for (const UnicodeString& name : paneNamesInRegistryOrder()) {
        if (IsPaneFloating(name)) SetPaneFloating(name, false);
        if (!IsPaneVisible(name)) ShowPane(name, true, false);
    }

    for (const MoPaneDescription& pane : MoPaneDescriptions())
        MoVisitPanel(pane.id, [](auto* panel) { panel->ResetWindowSettings(); });

    LeftLayout->SetWidth(260);
    RightLayout->SetWidth(326);
    MOSourceListLayout->SetHeight(roundedHalfAwayFromZero(LeftPanel->Height() / 2.0));
    MOSourceObjectLayout->SetWidth(roundedHalfAwayFromZero(CenterLayout->Width() / 2.0));
    MOLayoutInfoLayout->SetHeight(253);
    // Two thirds of the centre go to the upper part: a height of 700 gives 466.67, rounded to 467.
    CenterTopLayout->SetHeight(roundedHalfAwayFromZero(CenterPanel->Height() * 2 * (1.0 / 3.0)));
    if (FrameControlFloating) FrameControlFloating->LeftPane->SetWidth(230);

    resetToolWindows();

    ArrangePaneToolBars();
    if (OpenGLUpdateTimer) OpenGLUpdateTimer->SetEnabled(true);
    Activate();
}

void TMainForm::fitFirstStartBounds() {
    if (!Screen || Screen->DisplayCount() == 0) return;
    const TRect area = Screen->DisplayFromForm(this).WorkArea;
    if (area.Width() <= 0 || area.Height() <= 0) return;
    // At least nine tenths of the work area, but never more than all of it. With 1366 available, a
    // designed 1200 grows to 1229 and a designed 1500 shrinks to 1366.
    const auto fit = [](float designed, int available) {
        return std::min(std::max(designed, std::floor(available * 0.9f)), float(available));
    };
    const float width = fit(Width(), area.Width());
    const float height = fit(Height(), area.Height());
    // Centring counts from the work area's own corner, which need not be at zero. A width of 1229
    // in 1366 leaves 68.5 on the left, which lround makes 69 when the area starts at 0.
    SetBounds(int(std::lround(area.Left + (area.Width() - width) / 2)),
              int(std::lround(area.Top + (area.Height() - height) / 2)), int(width), int(height));
    Realign();
}

std::vector<UnicodeString> TMainForm::paneNamesInRegistryOrder() const {
    std::vector<UnicodeString> names;
    for (const MoPaneDescription& pane : MoPaneDescriptions()) names.emplace_back(pane.name);
    // Sorted by name, the order in which the pane map itself is walked, whatever order the
    // descriptions have.
    std::sort(names.begin(), names.end());
    return names;
}

void TMainForm::setPaneVisibleFlag(const UnicodeString& name, bool visible) {
    if (MoPaneInfo* pane = FindPane(name)) pane->visible = visible;
}

void TMainForm::installShowOnPaneCallbacks() {
    // The callbacks look up the global panel when they run, so a panel that is gone by then is
    // passed over. Installing them again just replaces them.
    if (MoPaneInfo* pane = FindPane(MoPaneName(MoWindowId::sourceList)))
        pane->onShowOnPane = [](auto&&...) {
            if (SourceListFloating) SourceListFloating->onShowOnPane();
        };
    if (MoPaneInfo* pane = FindPane(MoPaneName(MoWindowId::attribute)))
        pane->onShowOnPane = [](auto&&...) {
            if (AttributeFloating) AttributeFloating->onShowOnPane();
        };
}

// ---- the tool windows keep their own placement; the main window passes the record ----

void TMainForm::captureToolWindows(MoWorkspaceLayout& layout) {
    for (const MoToolWindowDescription& window : MoToolWindowDescriptions())
        if (window.placement.capture) window.placement.capture(layout);
}

void TMainForm::applyToolWindows(MoWorkspaceLayout& layout) {
    for (const MoToolWindowDescription& window : MoToolWindowDescriptions())
        if (window.placement.apply) window.placement.apply(layout);
}

void TMainForm::resetToolWindows() {
    // Here reset is called untested, unlike capture and apply above, so a row in the reset order
    // must have one.
    for (const MoToolWindowDescription* window : MoToolWindowsInResetOrder()) window->reset();
}
