// The pane registry: queries, showing and hiding a pane in its docked slot
// or its own window, the header texts and the active pane.
#include "app/mainwindow/TMainForm.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoWindowDescriptions.h"
#include "app/editing/hosts/MoCellListHost.h"
#include "app/editing/hosts/MoSourceListHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/foundation/MoLog.h"
#include "app/gl/MoGLViewManager.h"
#include "app/imaging/MoBitmapResource.h"
#include "app/shell/GxGuiShell.h"
#include "app/shell/MoWindowUtil.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/views/layout/TLayoutFloating.h"
#include "app/views/layout/TLayoutInfoFloating.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/MoTestLayout.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Far enough outside any window that a column placed there sorts first
// along its edge when its parent aligns it.
constexpr float kFarEdge = 1.0e6f;

// The splitter of a pair or column goes right beside the layout it sizes.
void placeBeside(TControl* sized, TSplitter* splitter) {
    const TPointF p = sized->Position()->Point();
    // A left-aligned layout at 0 that is 260 wide puts its splitter at 260; a right-aligned one at
    // 1000 puts a splitter 5 wide at 995. The splitter's own alignment picks the edge, and other
    // alignments leave it where it is.
    switch (splitter->Align()) {
    case TAlignLayout::Left:
        splitter->Position()->SetX(p.X + sized->Width());
        break;
    case TAlignLayout::Right:
        splitter->Position()->SetX(p.X - splitter->Width());
        break;
    case TAlignLayout::Top:
        splitter->Position()->SetY(p.Y + sized->Height());
        break;
    case TAlignLayout::Bottom:
        splitter->Position()->SetY(p.Y - splitter->Height());
        break;
    default:
        break;
    }
}

// Where each shown pane lies, docked or in its own window, for the
// scripted user sessions.
std::vector<MoTestItem> paneRects(std::map<UnicodeString, MoPaneInfo>& panes) {
    std::vector<MoTestItem> rects;
    for (const auto& [name, pane] : panes) {
        // Entries with an empty name are blanks that lookupPane added for names no pane has.
        if (pane.name.IsEmpty() || !pane.visible) continue;
        TControl* area = pane.floating ? pane.entireLayout : pane.dockPanel;
        if (!area || !area->IsVisibleOnScreen() || (pane.floating && !pane.form->Visible())) continue;
        const TPointF a = area->LocalToScreen({0, 0}), b = area->LocalToScreen({area->Width(), area->Height()});
        rects.push_back({name, TRectF(a.X, a.Y, b.X, b.Y), pane.floating});
    }
    return rects;
}

void remeasure(TText* text, const UnicodeString& value) {
    if (!text) return;
    // The text changes while automatic sizing is off, so turning it on again sizes the control for
    // the new text. Panes registered without a status text come here with null and are passed
    // over.
    text->SetAutoSize(false);
    text->SetText(value);
    text->SetAutoSize(true);
    text->Repaint();
}

}  // namespace

void TMainForm::BindPaneHandlers() { BindHandler(u"PaneHeaderMouseDown", &TMainForm::PaneHeaderMouseDown); }

// Six panes form three pairs that share a column: source list with object list, source object with
// layout, layout info with attribute. Frame control has no partner, so it passes null for the
// partner and the splitter between them, and the code that shows and hides panes must allow for
// that.
void TMainForm::RegisterPanes() {
    // Each panel's tag, set when it was made, names its pane.
    RegisterPane(SourceListFloating, true, MOSourceListTitle, nullptr, MOSourceListLayout, LeftPaneSplitter,
                 MOSourceListPanel, ObjectListFloating, MOSourceListLayout, MOObjectListLayout, LeftLayout,
                 LeftSplitter, CenterLayout, LeftLayout, u"SourceListFloating");
    RegisterPane(ObjectListFloating, true, MOObjectListTitle, nullptr, MOObjectListLayout, LeftPaneSplitter,
                 MOObjectListPanel, SourceListFloating, MOSourceListLayout, MOSourceListLayout, LeftLayout,
                 LeftSplitter, CenterLayout, LeftLayout, u"CellListFloating");
    RegisterPane(SourceObjectFloating, false, MOSourceObjectTitle, MOSourceObjectSubStatus, MOSourceObjectLayout,
                 CenterTopPaneSplitter, MOSourceObjectPanel, LayoutFloating, MOSourceObjectLayout, MOLayoutLayout,
                 CenterTopLayout, CenterPaneSplitter, MOFrameControlLayout, CenterTopLayout, u"CellMapFloating");
    RegisterPane(LayoutFloating, false, MOLayoutTitle, MOLayoutSubStatus, MOLayoutLayout, CenterTopPaneSplitter,
                 MOLayoutPanel, SourceObjectFloating, MOSourceObjectLayout, MOSourceObjectLayout, CenterTopLayout,
                 CenterPaneSplitter, MOFrameControlLayout, CenterTopLayout, u"LayoutFloating");
    RegisterPane(FrameControlFloating, false, MOFrameControlTitle, nullptr, MOFrameControlLayout, nullptr,
                 MOFrameControlPanel, nullptr, MOFrameControlLayout, nullptr, MOFrameControlLayout,
                 CenterPaneSplitter, CenterTopLayout, CenterTopLayout, u"FrameControlFloating");
    RegisterPane(LayoutInfoFloating, true, MOLayoutInfoTitle, nullptr, MOLayoutInfoLayout, RightPaneSplitter,
                 MOLayoutInfoPanel, AttributeFloating, MOLayoutInfoLayout, MOAttributeLayout, RightLayout,
                 RightSplitter, CenterLayout, RightLayout, u"LayoutInfoFloating");
    RegisterPane(AttributeFloating, true, MOAttributeTitle, nullptr, MOAttributeLayout, RightPaneSplitter,
                 MOAttributePanel, LayoutInfoFloating, MOLayoutInfoLayout, MOLayoutInfoLayout, RightLayout,
                 RightSplitter, CenterLayout, RightLayout, u"AttributeFloating");
    // The status parts of the two titles start empty.
    SetPaneTitle(SourceObjectFloating, UnicodeString());
    SetPaneTitle(LayoutFloating, UnicodeString());
    // The section is computed from the registry when it is asked for, and the lambda holds this
    // form's pointer, so the form has to outlive its use.
    MoSetTestSection(u"panes", [this] { return paneRects(m_Panes); });
    // The pane that is the active target: a click on a list's selected row
    // renames it only there.
    MoSetTestSection(u"activePane", [this] {
        std::vector<MoTestItem> active;
        if (!m_ActiveTarget.IsEmpty()) active.push_back({m_ActiveTarget, TRectF(), true});
        return active;
    });
}

MoPaneInfo* TMainForm::lookupPane(const UnicodeString& name) {
    // The index operator adds a blank entry for an unknown name. A blank has an empty name and
    // counts as no pane, which is why loops over the map must skip such entries. FindPane answers
    // the same question without adding anything.
    MoPaneInfo& pane = m_Panes[name];
    return pane.name.IsEmpty() || pane.name != name ? nullptr : &pane;
}

const MoPaneInfo* TMainForm::FindPane(const UnicodeString& name) const {
    const auto it = m_Panes.find(name);
    if (it == m_Panes.end() || it->second.name.IsEmpty() || it->second.name != name) return nullptr;
    return &it->second;
}

MoPaneInfo* TMainForm::FindPane(const UnicodeString& name) {
    // Casting const away is allowed here because this overload runs on a form that is not const.
    return const_cast<MoPaneInfo*>(std::as_const(*this).FindPane(name));
}

bool TMainForm::IsPaneVisible(const UnicodeString& name) {
    const MoPaneInfo* pane = lookupPane(name);
    // Visible means shown in either place, while dockedVisible means the slot in the main window
    // is filled. A pane shown in its own window normally has the first set and the second clear.
    return pane && pane->visible;
}

bool TMainForm::IsPaneDockedVisible(const UnicodeString& name) {
    const MoPaneInfo* pane = lookupPane(name);
    return pane && pane->dockedVisible;
}

bool TMainForm::IsPaneFloating(const UnicodeString& name) {
    const MoPaneInfo* pane = lookupPane(name);
    return pane && pane->floating;
}

TCommonCustomForm* TMainForm::GetPaneFloatingWindow(const UnicodeString& name) {
    const MoPaneInfo* pane = lookupPane(name);
    if (!pane) return nullptr;
    // A docked pane lives in the main window, so that window is the answer even while the pane is
    // hidden.
    return pane->floating ? static_cast<TCommonCustomForm*>(pane->form) : this;
}

void TMainForm::ShowPane(const UnicodeString& name, bool show, bool dockedSlotOnly) {
    MoPaneInfo* pane = lookupPane(name);
    if (!pane) return;
    // A floating pane is shown or hidden through its own window unless the caller asks for the
    // docked slot alone. That request changes the slot and leaves the floating flag as it is.
    if (!dockedSlotOnly && pane->floating) {
        if (show) {
            // While the main window is minimized the pane's window stays unshown, yet the pane is
            // still recorded as visible below.
            if (!MoIsFormMinimized(this)) pane->form->Show();
        } else {
            pane->form->Hide();
        }
        pane->visible = show;
        pane->dockedVisible = false;
    } else if (show) {
        showDockedPane(*pane);
    } else {
        hideDockedPane(*pane, dockedSlotOnly);
    }
    MoSetHidesOnDeactivate(pane->form);
    if (gGxGuiShell) gGxGuiShell->SetCommandChecked(u"Show" + name, pane->visible);
}

bool TMainForm::partnerDockedVisible(const MoPaneInfo& pane) const {
    if (!pane.partnerLayout) return false;
    const MoPaneInfo* partner = FindPane(pane.partnerName);
    return partner && partner->dockedVisible;
}

void TMainForm::showDockedPane(MoPaneInfo& pane) {
    // Decides between two ways of showing: beside a partner already in the column, or alone, in
    // which case the whole column has to come back as well.
    const bool partnerShown = partnerDockedVisible(pane);
    pane.paneLayout->SetVisible(true);
    if (partnerShown) {
        // Alone, the partner filled the column as Client. Both get their pair alignment back
        // before the size is restored, or the remembered extent would have no edge to count from.
        pane.partnerLayout->SetAlign(pane.partnerAlign);
        pane.paneLayout->SetAlign(pane.paneAlign);
        // The first number kept for a column is the split between its two panes, the second the
        // size of the column itself. A column with nothing remembered gives 0, which keeps the
        // present size. Fractions are cut, so 253.7 comes back as 253.
        const int extent = int(m_ColumnExtents[pane.columnLayout].first);
        if (extent != 0) pane.sizedLayout->SetSize(float(extent), float(extent));
        if (pane.paneSplitter) {
            pane.paneSplitter->SetVisible(true);
            placeBeside(pane.sizedLayout, pane.paneSplitter);
        }
        pane.partnerLayout->Realign();
        const float width = pane.partnerLayout->Width();
        // Going to 1 and back makes the width really change, so the partner is resized even though
        // it ends as wide as before.
        pane.partnerLayout->SetWidth(1);
        pane.partnerLayout->SetWidth(width);
        if (pane.name == MoPaneName(MoWindowId::layoutInfo) && AttributeFloating) AttributeFloating->dockingUpdate();
    } else {
        pane.paneLayout->SetAlign(TAlignLayout::Client);
        pane.columnLayout->SetVisible(true);
        pane.columnLayout->SetAlign(pane.columnAlign);
        if (pane.neighbourLayout) {
            pane.neighbourLayout->SetAlign(pane.neighbourAlign);
            // With a visible neighbour the column goes back to its edge and the splitter between
            // them returns. With none it takes all the room, and a splitter would have nothing to
            // divide.
            if (pane.neighbourLayout->Visible()) {
                pane.columnLayout->SetAlign(pane.columnAlign);
                pane.columnSplitter->SetVisible(true);
            } else {
                pane.columnLayout->SetAlign(TAlignLayout::Client);
                pane.columnSplitter->SetVisible(false);
            }
        }
        const int extent = int(m_ColumnExtents[pane.columnLayout].second);
        if (extent != 0) pane.outerLayout->SetSize(float(extent), float(extent));
        reinsertColumn(pane);
    }
    if (pane.name == MoPaneName(MoWindowId::layout) && gGLViewManager) gGLViewManager->ShowView(true, 0);
    if (TControl* neighbour = pane.neighbourLayout) {
        // A column that came back with no extent gets room from its neighbour: a neighbour 600
        // high drops to 500. Side columns are measured by width, the others by height.
        if (!pane.sideColumn && pane.columnLayout->Height() == 0)
            neighbour->SetHeight(neighbour->Height() - 100);
        else if (pane.sideColumn && pane.columnLayout->Width() == 0)
            neighbour->SetWidth(neighbour->Width() - 100);
    }
    // Both flags are set before the callback, so code it runs already finds the pane shown.
    pane.visible = true;
    pane.dockedVisible = true;
    if (pane.onShowOnPane) pane.onShowOnPane(pane);
    if (pane.name == MoPaneName(MoWindowId::layout)) ArrangePaneToolBars();
}

void TMainForm::hideDockedPane(MoPaneInfo& pane, bool dockedSlotOnly) {
    const bool partnerShown = partnerDockedVisible(pane);
    // The split is saved only while both panes are shown and before any alignment changes. Once
    // one pane fills the column, the sized layout no longer holds the user's split.
    if (partnerShown)
        m_ColumnExtents[pane.columnLayout].first =
            pane.sideColumn ? pane.sizedLayout->Height() : pane.sizedLayout->Width();
    // The hidden pane gives up Client, so the partner can take it and fill the column.
    pane.paneLayout->SetAlign(pane.sideColumn ? TAlignLayout::Bottom : TAlignLayout::Right);
    pane.paneLayout->SetVisible(false);
    if (pane.partnerLayout) pane.partnerLayout->SetAlign(TAlignLayout::Client);
    if (pane.paneSplitter) pane.paneSplitter->SetVisible(false);
    // No partner is left in the column, so the column goes too. Its size is saved before the
    // neighbour spreads out, and showDockedPane reads it back when the next pane returns.
    if (!pane.partnerLayout || !partnerShown) {
        m_ColumnExtents[pane.columnLayout].second =
            pane.sideColumn ? pane.outerLayout->Width() : pane.outerLayout->Height();
        if (pane.neighbourLayout) pane.neighbourLayout->SetAlign(TAlignLayout::Client);
        pane.columnLayout->SetVisible(false);
        pane.columnSplitter->SetVisible(false);
    }
    // Emptying just the slot does not hide the pane, which may go on in its own window, so its
    // visible flag is kept.
    if (!dockedSlotOnly) pane.visible = false;
    pane.dockedVisible = false;
    if (pane.name == MoPaneName(MoWindowId::layout) && gGLViewManager) gGLViewManager->ShowView(false, 0);
}

// Our alignment orders the controls of one edge by position, not by child
// order: the column goes to its edge and its splitter right beside it.
void TMainForm::reinsertColumn(MoPaneInfo& pane) {
    TSplitter* splitter = pane.columnSplitter;
    TControl* outer = pane.outerLayout;
    // A hidden splitter means the column fills the room as Client, and then there is no order
    // along an edge to restore.
    if (!splitter || !splitter->Visible() || !outer) return;
    auto* parent = dynamic_cast<TControl*>(outer->Parent());
    // Column and splitter move as one update, so the parent does not align them between the two
    // moves.
    if (parent) parent->BeginUpdate();
    switch (splitter->Align()) {
    case TAlignLayout::Left:
        outer->Position()->SetX(-kFarEdge);
        break;
    case TAlignLayout::Right:
        outer->Position()->SetX(kFarEdge);
        break;
    case TAlignLayout::Top:
        outer->Position()->SetY(-kFarEdge);
        break;
    case TAlignLayout::Bottom:
        outer->Position()->SetY(kFarEdge);
        break;
    default:
        break;
    }
    // The splitter follows the column to its far position. A left column 260 wide at -1000000 puts
    // the splitter at -999740, so the column sorts first and the splitter next.
    placeBeside(outer, splitter);
    if (parent) parent->EndUpdate();
}

void TMainForm::SetPaneCaption(const UnicodeString& name, const UnicodeString& text) {
    MoPaneInfo* pane = lookupPane(name);
    if (!pane) return;
    // The caption is kept because setPaneStatus later builds the floating title from it.
    pane->caption = text;
    remeasure(pane->dockedCaption, text);
    if (pane->floatingCaption) {
        pane->floatingCaption->SetText(text);
        pane->floatingCaption->Repaint();
    }
}

template <class T>
void TMainForm::SetPaneTitle(T* panelForm, const UnicodeString& status) {
    if (!panelForm) return;
    setPaneStatus(panelForm->TagString(), status);
}
// The template's body is in this file, so other files can use it only for the types instantiated
// here; a further panel type needs a line of its own.
template void TMainForm::SetPaneTitle<TSourceObjectFloating>(TSourceObjectFloating*, const UnicodeString&);
template void TMainForm::SetPaneTitle<TLayoutFloating>(TLayoutFloating*, const UnicodeString&);

void TMainForm::setPaneStatus(const UnicodeString& name, const UnicodeString& status) {
    MoPaneInfo* pane = lookupPane(name);
    if (!pane) return;
    // Two spaces always follow the status, so an empty status still leaves a text of two spaces.
    remeasure(pane->statusText, status + u"  ");
    // The status takes its room from the tool bar beside it, whose buttons
    // would otherwise stay where nothing shows them, nor the hidden-tools menu.
    if (pane->toolBarLayout) ArrangePaneToolBar(pane->toolBarLayout);
    if (pane->floatingCaption) {
        // The floating window has one text for both parts: the caption Layout with the status 50%
        // reads Layout - 50%, and an empty status leaves out the dash.
        pane->floatingCaption->SetText(status.IsEmpty() ? pane->caption : pane->caption + u" - " + status);
        pane->floatingCaption->Repaint();
    }
}

void TMainForm::SetActiveTarget(const UnicodeString& name) {
    if (!FindPane(name)) return;
    // This comes before the test for an unchanged target, so the preview is raised even when the
    // pane is already active.
    if (gPreviewForm && gPreviewForm->Visible()) MoOrderFormFront(gPreviewForm);
    const UnicodeString layoutPane = MoPaneName(MoWindowId::layout);
    // Leaving the layout pane ends its mouse or key operation while it is still the active target.
    if (m_ActiveTarget == layoutPane && name != layoutPane && LayoutFloating) LayoutFloating->cancelMouseAndKeyOperation();
    if (name == m_ActiveTarget) return;
    MoControllerHosts& hosts = MoGetControllerHosts();
    // Clicks still waiting in the lists are dropped before the target changes, so they are not
    // carried out against the new one.
    if (hosts.sourceList) hosts.sourceList->suppressPendingClick();
    if (hosts.cellList) hosts.cellList->suppressPendingClick();
    if (hosts.timeline) hosts.timeline->suppressPendingClick();
    m_ActiveTarget = name;
    MoTestLayoutChanged();
    for (auto& [key, pane] : m_Panes) {
        if (pane.name.IsEmpty() || pane.name != key) continue;
        const TAlphaColor colour = key == name ? m_FloatingTitleBarActiveCaptionColor
                                               : m_FloatingTitleBarInactiveCaptionColor;
        for (TText* caption : {pane.floatingCaption, pane.dockedCaption})
            if (caption) caption->SetColor(colour);
    }
    // Without a project or an animation the target and the title colours have already changed, but
    // neither the current animation nor the focus is touched.
    MoAnime* anime = gController.getProject() ? gController.getAnimation_() : nullptr;
    if (!anime) return;
    if (const MoPaneDescription* pane = MoFindPaneDescription(name); pane && pane->ofTheAnimation && hosts.sourceList)
        hosts.sourceList->setCurrentAnime(anime);
    if (name == layoutPane && LayoutFloating && LayoutFloating->OpenGLDrawer) {
        // When floating, the drawer takes the focus itself. When docked, GetPaneFloatingWindow
        // gives the main window, which is told that the drawer is its focused control.
        if (IsPaneFloating(name))
            LayoutFloating->OpenGLDrawer->SetFocus();
        else if (TCommonCustomForm* window = GetPaneFloatingWindow(name))
            window->SetFocused(LayoutFloating->OpenGLDrawer);
    }
}

void TMainForm::ActivatePane(const UnicodeString& name) {
    if (MainForm) MainForm->SetActiveTarget(name);
}

void TMainForm::UpdateToolBarLogos() {
    const float scale = MoGetWindowScale(this);
    const UnicodeString suffix = scale > 1.0f ? u"2x" : u"";
    auto* edition = dynamic_cast<TImage*>(FindChild(u"Image2_Edition"));
    auto* logoArea = dynamic_cast<TControl*>(FindChild(u"Layout4"));
    auto* rainbow = dynamic_cast<TImage*>(FindChild(u"RainbowImage"));
    // A missing picture is logged and gives null, so the image keeps what it had. The caller owns
    // the bitmap, which is freed at the end of its block.
    auto load = [](const UnicodeString& name) -> std::unique_ptr<TBitmap> {
        try {
            return std::unique_ptr<TBitmap>(MoLoadBitmapResource(name));
        } catch (const std::exception& e) {
            writeLog(MoLogLevel::warning, u"  tool-bar logo missing: " + name);
            return nullptr;
        }
    };
    if (edition) {
        if (auto bitmap = load(u"edition_logo_pro" + suffix)) {
            edition->SetBitmap(bitmap.get());
            // Pixels are divided by the window scale to get layout units: a picture 300 pixels
            // wide at scale 2 takes 150 units.
            edition->SetWidth(float(bitmap->Width()) / scale);
        }
        if (logoArea) {
            // The edition image's current width is used, so the area is sized even when no new
            // picture was loaded.
            logoArea->SetWidth((LogoImage ? LogoImage->Width() : 0.0f) + edition->Width());
        }
    }
    if (rainbow)
        if (auto bitmap = load(u"corner_rainbow" + suffix)) rainbow->SetBitmap(bitmap.get());
}

// ---- the pane part of the main-window host ----

bool TMainForm::isPaneVisible(const UnicodeString& pane) const {
    const MoPaneInfo* info = FindPane(pane);
    return info && info->visible;
}

bool TMainForm::isPaneDockedVisible(const UnicodeString& pane) const {
    const MoPaneInfo* info = FindPane(pane);
    return info && info->dockedVisible;
}

bool TMainForm::isPaneFloating(const UnicodeString& pane) const {
    const MoPaneInfo* info = FindPane(pane);
    return info && info->floating;
}

void TMainForm::showPane(const UnicodeString& pane, bool show) { ShowPane(pane, show, false); }

void TMainForm::activatePane(const UnicodeString& pane) {
    // A floating pane's window comes forward only if it is already visible; activating does not
    // show a hidden pane. A docked pane needs just the change of target.
    if (const MoPaneInfo* info = FindPane(pane); info && info->floating && info->form->Visible()) info->form->Activate();
    SetActiveTarget(pane);
}

void TMainForm::setActiveTarget(const UnicodeString& pane) { SetActiveTarget(pane); }

UnicodeString TMainForm::activePaneName() const { return m_ActiveTarget; }

MoWindowId TMainForm::focusedControlOwner() const {
    // A floating pane's controls have the focus in its own window.
    TControl* focused = Focused();
    // Another active window counts only if it belongs to a floating pane. For any other window the
    // answer still comes from the main window's own focused control.
    if (const TCommonCustomForm* active = Screen ? Screen->ActiveForm() : nullptr; active && active != this)
        for (const auto& [name, pane] : m_Panes)
            if (pane.form == active && pane.floating) focused = active->Focused();
    if (!focused) return MoWindowId::none;
    // Docked panes lend their controls to this window; they stay owned by
    // the pane's form. A control made without an owner answers through the
    // nearest parent that has one.
    bool ownedHere = false;
    // Goes outward through the parents and, for each one, up its chain of owners. The first pane
    // form met is the answer, so the nearest pane wins.
    for (const TFmxObject* control = focused; control; control = control->Parent())
        for (const TComponent* owner = control->Owner(); owner; owner = owner->Owner()) {
            // Ownership by the main window is only noted, because a parent farther out may still
            // lead to a pane, and a pane takes precedence.
            ownedHere = ownedHere || owner == this;
            for (const MoPaneDescription& description : MoPaneDescriptions())
                if (const MoPaneInfo* pane = FindPane(description.name); pane && pane->form == owner)
                    return description.id;
        }
    return ownedHere ? MoWindowId::mainForm : MoWindowId::other;
}

void TMainForm::setPaneText(const UnicodeString& pane, const UnicodeString& text) { SetPaneCaption(pane, text); }

void TMainForm::setPaneTitle(const UnicodeString& pane, const UnicodeString& title) { setPaneStatus(pane, title); }

TCommonCustomForm* TMainForm::paneWindow(const UnicodeString& pane) const {
    const MoPaneInfo* info = FindPane(pane);
    if (!info) return nullptr;
    // The const_cast lets a const query hand out the main window in the same form as a pane's
    // window, which callers may change.
    return info->floating ? static_cast<TCommonCustomForm*>(info->form) : const_cast<TMainForm*>(this);
}

float TMainForm::paneContainerHeight(const UnicodeString& pane) const {
    const MoPaneInfo* info = FindPane(pane);
    // An unknown pane gives 0, just as a container without height does, so callers cannot tell the
    // two apart.
    return info && info->paneLayout ? info->paneLayout->Height() : 0;
}

void TMainForm::setPaneContainerHeight(const UnicodeString& pane, float height) {
    if (MoPaneInfo* info = FindPane(pane); info && info->paneLayout) info->paneLayout->SetHeight(height);
}
