// The pane registry and the floating frames (least form: the registration
// step and the header handler the form resource names).
#include "app/mainwindow/TMainForm.h"

#include "app/mainwindow/TMainFormPanels.h"
#include "app/shell/GxGuiShell.h"

void TMainForm::BindPaneHandlers() { BindHandler(u"PaneHeaderMouseDown", &TMainForm::PaneHeaderMouseDown); }

void TMainForm::PaneHeaderMouseDown(TObject*, TMouseButton, TShiftState, float, float) {}

void TMainForm::RegisterPanes() {
    // Least form: the registry's records, the panels left where they are.
    for (const char16_t* name :
         {u"SourceList", u"ObjectList", u"SourceObject", u"Layout", u"FrameControl", u"LayoutInfo", u"Attribute"}) {
        MoVisitPanel(name, [&](auto* panel) {
            MoPaneInfo& pane = m_Panes[name];
            pane.name = name;
            pane.form = panel;
        });
    }
    if (ObjectListFloating) m_Panes[u"ObjectList"].toolBarLayout = ObjectListFloating->ToolBarLayout;
    if (SourceObjectFloating) m_Panes[u"SourceObject"].toolBarLayout = SourceObjectFloating->ToolBarLayout;
    if (LayoutFloating) m_Panes[u"Layout"].toolBarLayout = LayoutFloating->ToolBarLayout;
}

void TMainForm::UpdateToolBarLogos() {}

// ---- least registry until the pane registry lands ----

namespace {
MoPaneInfo* registered(std::map<UnicodeString, MoPaneInfo>& panes, const UnicodeString& name) {
    MoPaneInfo& pane = panes[name];
    return pane.name == name ? &pane : nullptr;
}
}  // namespace

bool TMainForm::IsPaneVisible(const UnicodeString& name) {
    const MoPaneInfo* pane = registered(m_Panes, name);
    return pane && pane->visible;
}

bool TMainForm::IsPaneDockedVisible(const UnicodeString& name) {
    const MoPaneInfo* pane = registered(m_Panes, name);
    return pane && pane->dockedVisible;
}

bool TMainForm::IsPaneFloating(const UnicodeString& name) {
    const MoPaneInfo* pane = registered(m_Panes, name);
    return pane && pane->floating;
}

void TMainForm::ShowPane(const UnicodeString& name, bool show, bool dockedSlotOnly) {
    MoPaneInfo* pane = registered(m_Panes, name);
    if (!pane) return;
    if (!dockedSlotOnly && pane->floating) {
        if (show) pane->form->Show();
        else pane->form->Hide();
        pane->visible = show;
        pane->dockedVisible = false;
    } else {
        if (!dockedSlotOnly || show) pane->visible = show;
        pane->dockedVisible = show;
        if (show && pane->onShowOnPane) pane->onShowOnPane(*pane);
    }
    if (gGxGuiShell) gGxGuiShell->SetCommandChecked(u"Show" + name, pane->visible);
}

void TMainForm::SetPaneFloating(const UnicodeString& name, bool floating) {
    MoPaneInfo* pane = registered(m_Panes, name);
    if (!pane) return;
    if (floating) {
        if (Visible()) pane->form->Show();
        ShowPane(name, false, true);
    } else {
        pane->form->Hide();
        ShowPane(name, true, true);
    }
    pane->floating = floating;
    MoVisitPanel(name, [&](auto* panel) { panel->onFloatingChanged(floating); });
    ArrangePaneToolBars();
}

MoPaneInfo* TMainForm::FindPane(const UnicodeString& name) {
    auto it = m_Panes.find(name);
    return it != m_Panes.end() && it->second.name == name ? &it->second : nullptr;
}

void TMainForm::SetActiveTarget(const UnicodeString& name) {
    auto it = m_Panes.find(name);
    if (it == m_Panes.end() || it->second.name != name) return;
    m_ActiveTarget = name;
}
