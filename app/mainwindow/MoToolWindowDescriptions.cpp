#include "app/mainwindow/MoToolWindowDescriptions.h"

#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/dialogs/TMoSignalEditor.h"
#include "app/dialogs/TProjectOption.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"
#include "app/settings/MoWindowLayout.h"

#include <algorithm>

namespace {

using Id = MoWindowId;
using Layout = MoWindowLayout;

template <auto Global>
TCommonCustomForm* formOf() {
    return *Global;
}

// The Show command of a window that opens where it was, or at the mouse.
template <auto Global, bool NearMouse>
void openOrClose(bool show) {
    if (auto* window = *Global) show ? window->Open(NearMouse) : window->Close();
}

template <auto Record>
MoWindowSettings* recordOf(Layout& layout) {
    return &(layout.*Record);
}

template <auto Record, auto Get>
void captureByClass(Layout& layout) {
    Get(&(layout.*Record));
}

template <auto Record, auto Set>
void applyByClass(Layout& layout) {
    Set(&(layout.*Record));
}

template <auto Global, auto Record>
void captureByWindow(Layout& layout) {
    if (auto* window = *Global) window->GetWindowSettings(&(layout.*Record));
}

template <auto Global, auto Record>
void applyByWindow(Layout& layout) {
    if (auto* window = *Global) window->SetWindowSettings(&(layout.*Record));
}

// A placement the window's class keeps, whether the window exists or not.
template <auto Record, auto Get, auto Set>
constexpr MoToolWindowPlacement byClass{recordOf<Record>, captureByClass<Record, Get>, applyByClass<Record, Set>};

// A placement the window keeps while it exists.
template <auto Global, auto Record>
constexpr MoToolWindowPlacement byWindow{recordOf<Record>, captureByWindow<Global, Record>,
                                         applyByWindow<Global, Record>};

template <auto Global>
void resetAndClose() {
    if (auto* window = *Global) {
        window->ResetWindowSettings();
        window->Close();
    }
}

// The weight window keeps its own placement: its record is not clipped.
// The effect editor registers itself as it is made.
constexpr MoToolWindowDescription kToolWindows[] = {
    {Id::none, formOf<&CellReferenceForm>, nullptr, false, false,
     byClass<&Layout::swsCellSelector, &TCellReferenceForm::CellSelector_GetSettings,
             &TCellReferenceForm::CellSelector_SetSettings>,
     true, &TCellReferenceForm::ResetWindowSettings, 3},
    {Id::curveEditor, formOf<&CurveEditorForm>, &TCurveEditorForm::ShowToolWindow, true, true,
     byClass<&Layout::swsCurveEditor, &TCurveEditorForm::CurveEditor_GetSettings,
             &TCurveEditorForm::CurveEditor_SetSettings>,
     true, resetAndClose<&CurveEditorForm>, 1},
    {Id::cellPivotEditor, formOf<&CellPivotEditor>, nullptr, true, true, {}, false, nullptr, -1},
    {Id::particleEditor, formOf<&ParticleEditor>, nullptr, false, false,
     byClass<&Layout::swsEffectEditor, &TParticleEditor::ParticleEditor_GetSettings,
             &TParticleEditor::ParticleEditor_SetSettings>,
     true, &TParticleEditor::ResetWindowSettings, 0},
    {Id::userDataEditor, formOf<&gV4UserDataEditor>, openOrClose<&gV4UserDataEditor, true>, true, true,
     byWindow<&gV4UserDataEditor, &Layout::swsUserDataEditor>, true, resetAndClose<&gV4UserDataEditor>, 2},
    {Id::none, nullptr, nullptr, false, false,
     byClass<&Layout::swsProjectOption, &TProjectOption::ProjectOption_GetSettings,
             &TProjectOption::ProjectOption_SetSettings>,
     true, &TProjectOption::ResetWindowSettings, 4},
    {Id::meshEditor, formOf<&MeshEditor>, nullptr, true, false,
     byClass<&Layout::swsMeshEditor, &TMeshEditor::MeshEditor_GetSettings, &TMeshEditor::MeshEditor_SetSettings>,
     true, &TMeshEditor::ResetWindowSettings, 5},
    {Id::manualWeight, formOf<&gManualWeight>, openOrClose<&gManualWeight, false>, true, true,
     byWindow<&gManualWeight, &Layout::swsManualWeight>, false, resetAndClose<&gManualWeight>, 6},
    {Id::signalEditor, formOf<&gSignalEditor>, openOrClose<&gSignalEditor, false>, true, true,
     byWindow<&gSignalEditor, &Layout::swsSignalEditor>, true, resetAndClose<&gSignalEditor>, 7},
    {Id::preview, formOf<&gPreviewForm>, openOrClose<&gPreviewForm, true>, true, true,
     byWindow<&gPreviewForm, &Layout::swsPreview>, true, resetAndClose<&gPreviewForm>, 8},
};

}  // namespace

std::span<const MoToolWindowDescription> MoToolWindowDescriptions() { return kToolWindows; }

std::vector<const MoToolWindowDescription*> MoToolWindowsInResetOrder() {
    std::vector<const MoToolWindowDescription*> windows;
    for (const MoToolWindowDescription& window : kToolWindows)
        if (window.reset) windows.push_back(&window);
    std::sort(windows.begin(), windows.end(), [](const MoToolWindowDescription* a, const MoToolWindowDescription* b) {
        return a->resetPlace < b->resetPlace;
    });
    return windows;
}

const MoToolWindowDescription* MoFindToolWindowDescription(MoWindowId id) {
    if (id == Id::none) return nullptr;
    for (const MoToolWindowDescription& window : kToolWindows)
        if (window.id == id) return &window;
    return nullptr;
}
