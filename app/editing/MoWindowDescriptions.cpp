/*
 * Two constant tables, one row per window and one per pane, answer every query here by a linear
 * scan. The pointers and spans handed out refer to the tables themselves, so they stay valid for
 * the whole run and callers own nothing. The functions returning text build on the id lookups and
 * turn a missing row into an empty string.
 */
#include "app/editing/MoWindowDescriptions.h"

#include "app/settings/MoWindowLayout.h"

#include <algorithm>

namespace {

using Id = MoWindowId;

// The weight window's keys are the layout panel's: it paints on the canvas.
constexpr MoWindowDescription kWindows[] = {
    {Id::userDataEditor, u"UserDataEditor", false},
    {Id::manualWeight, u"Layout", false},
    {Id::signalEditor, u"SignalEditor", false},
    {Id::preview, u"Preview", false},
    {Id::curveEditor, u"CurveEditor", false},
    {Id::cellPivotEditor, u"CellEditor", false},
    {Id::meshEditor, u"MeshEditor", true},
    {Id::particleEditor, u"EffectEditor", true},
    {Id::sourceList, u"Project", false},
    {Id::sourceObject, u"CellMap", false},
    {Id::objectList, u"CellList", false},
    {Id::layout, u"Layout", false},
    {Id::layoutInfo, u"LayoutInfo", false},
    {Id::frameControl, u"FrameControl", false},
    {Id::attribute, u"Attribute", false},
};

// A workspace layout takes the timeline before the layout canvas.
constexpr MoPaneDescription kPanes[] = {
    {Id::sourceList, u"SourceList", &MoWindowLayout::swsSourceList, 0, true, false},
    {Id::objectList, u"ObjectList", &MoWindowLayout::swsObjectList, 1, true, false},
    {Id::sourceObject, u"SourceObject", &MoWindowLayout::swsSourceObject, 2, true, false},
    {Id::layout, u"Layout", &MoWindowLayout::swsLayout, 4, true, true},
    {Id::frameControl, u"FrameControl", &MoWindowLayout::swsFrameControl, 3, true, true},
    {Id::layoutInfo, u"LayoutInfo", &MoWindowLayout::swsLayoutInfo, 5, false, true},
    {Id::attribute, u"Attribute", &MoWindowLayout::swsAttribute, 6, true, true},
};

}  // namespace

std::span<const MoWindowDescription> MoWindowDescriptions() { return kWindows; }

// Null for none, mainForm and other, which have no row, so callers must test the result.
const MoWindowDescription* MoFindWindowDescription(MoWindowId id) {
    for (const MoWindowDescription& window : kWindows)
        if (window.id == id) return &window;
    return nullptr;
}

// Targets need not be unique: "Layout" matches both manualWeight and layout. The scan therefore
// goes on past a matching row without the flag, and one flagged row is enough.
bool MoKeyTargetHasOwnUndo(const UnicodeString& keyTarget) {
    for (const MoWindowDescription& window : kWindows)
        if (window.ownUndoKeys && keyTarget == window.keyTarget) return true;
    return false;
}

UnicodeString MoWindowKeyTarget(MoWindowId id) {
    const MoWindowDescription* window = MoFindWindowDescription(id);
    return window ? UnicodeString(window->keyTarget) : UnicodeString();
}

std::span<const MoPaneDescription> MoPaneDescriptions() { return kPanes; }

std::vector<const MoPaneDescription*> MoPanesInLayoutOrder() {
    std::vector<const MoPaneDescription*> panes;
    // Binding by reference matters: the stored addresses must be those of the table rows, not of a
    // loop copy.
    for (const MoPaneDescription& pane : kPanes) panes.push_back(&pane);
    // frameControl (3) thus comes before layout (4), the reverse of their table order. The places
    // must stay distinct, since std::sort leaves the order of equal ones unspecified.
    std::sort(panes.begin(), panes.end(),
              [](const MoPaneDescription* a, const MoPaneDescription* b) { return a->layoutPlace < b->layoutPlace; });
    return panes;
}

const MoPaneDescription* MoFindPaneDescription(MoWindowId id) {
    for (const MoPaneDescription& pane : kPanes)
        if (pane.id == id) return &pane;
    return nullptr;
}

// Takes the pane's name, not its key target: "SourceList" finds a row, "Project" gives null.
const MoPaneDescription* MoFindPaneDescription(const UnicodeString& name) {
    for (const MoPaneDescription& pane : kPanes)
        if (name == pane.name) return &pane;
    return nullptr;
}

UnicodeString MoPaneName(MoWindowId id) {
    const MoPaneDescription* pane = MoFindPaneDescription(id);
    return pane ? UnicodeString(pane->name) : UnicodeString();
}
