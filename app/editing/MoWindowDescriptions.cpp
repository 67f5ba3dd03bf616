#include "app/editing/MoWindowDescriptions.h"

namespace {

using Id = MoWindowId;

// The weight window's keys are the layout panel's: it paints on the canvas.
constexpr MoWindowDescription kWindows[] = {
    {Id::userDataEditor, u"UserDataEditor", nullptr, false},
    {Id::manualWeight, u"Layout", nullptr, false},
    {Id::signalEditor, u"SignalEditor", nullptr, false},
    {Id::preview, u"Preview", nullptr, false},
    {Id::curveEditor, u"CurveEditor", nullptr, false},
    {Id::cellPivotEditor, u"CellEditor", nullptr, false},
    {Id::meshEditor, u"MeshEditor", nullptr, true},
    {Id::particleEditor, u"EffectEditor", nullptr, true},
    {Id::sourceList, u"Project", u"SourceList", false},
    {Id::sourceObject, u"CellMap", u"SourceObject", false},
    {Id::objectList, u"CellList", u"ObjectList", false},
    {Id::layout, u"Layout", u"Layout", false},
    {Id::layoutInfo, u"LayoutInfo", u"LayoutInfo", false},
    {Id::frameControl, u"FrameControl", u"FrameControl", false},
    {Id::attribute, u"Attribute", u"Attribute", false},
};

}  // namespace

std::span<const MoWindowDescription> MoWindowDescriptions() { return kWindows; }

const MoWindowDescription* MoFindWindowDescription(MoWindowId id) {
    for (const MoWindowDescription& window : kWindows)
        if (window.id == id) return &window;
    return nullptr;
}

bool MoKeyTargetHasOwnUndo(const UnicodeString& keyTarget) {
    for (const MoWindowDescription& window : kWindows)
        if (window.ownUndoKeys && keyTarget == window.keyTarget) return true;
    return false;
}

UnicodeString MoWindowKeyTarget(MoWindowId id) {
    const MoWindowDescription* window = MoFindWindowDescription(id);
    return window ? UnicodeString(window->keyTarget) : UnicodeString();
}
