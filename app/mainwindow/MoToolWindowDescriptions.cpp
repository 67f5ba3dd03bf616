/*
 * Holds one fixed table of the tool windows and the small templates that fill its function
 * pointers. Each template takes the address of a window's global, of a layout record or of a
 * settings function as a compile-time argument, so a row needs no hand-written wrappers. The
 * globals are read when a row's function is called, which lets the table be constant although the
 * windows come and go. Capture and apply walk the rows as they stand, while a layout's reset takes
 * them sorted by their own place numbers.
 */
#include "app/mainwindow/MoToolWindowDescriptions.h"

#include "app/dialogs/TCellPivotEditor.h"
#include "app/dialogs/TCellReferenceForm.h"
#include "app/dialogs/TProjectOption.h"
#include "app/editors/curve/TCurveEditorForm.h"
#include "app/editors/mesh/TMeshEditor.h"
#include "app/editors/mesh/TMoManualWeight.h"
#include "app/editors/particle/TParticleEditor.h"
#include "app/editors/toolwindows/TMoPreview.h"
#include "app/editors/toolwindows/TMoSignalEditor.h"
#include "app/editors/toolwindows/TMoV4UserDataEditor.h"
#include "app/settings/MoWindowLayout.h"

#include <algorithm>

namespace {

using Id = MoWindowId;
using Layout = MoWindowLayout;

// Global is the address of the window's global pointer, not the window itself, so the row stays
// right when the window is made, freed or made again.
template <auto Global>
TCommonCustomForm* formOf() {
    // Converts to the common form class; a null global comes back as null, and callers that use
    // the result directly need the window to exist.
    return *Global;
}

// The Show command of a window that opens where it was, or at the mouse.
template <auto Global, bool NearMouse>
void openOrClose(bool show) {
    // Does nothing while the window does not exist. NearMouse goes straight to Open: true for the
    // user data editor and the preview, false for the weight and signal windows.
    if (auto* window = *Global) show ? window->Open(NearMouse) : window->Close();
}

// Record is a pointer to a member of the layout, so one template serves every record:
// recordOf<&Layout::swsPreview> yields the address of layout.swsPreview.
template <auto Record>
MoWindowSettings* recordOf(Layout& layout) {
    // Points into the caller's layout and is valid no longer than that layout.
    return &(layout.*Record);
}

// Get is a settings function called without a window, so the record is filled even when no window
// exists.
template <auto Record, auto Get>
void captureByClass(Layout& layout) {
    Get(&(layout.*Record));
}

// The counterpart of captureByClass: Set reads the same record that Get filled, so a row has to
// name both functions of one class with one record.
template <auto Record, auto Set>
void applyByClass(Layout& layout) {
    Set(&(layout.*Record));
}

// Without a window the record is left as it was, so a capture keeps whatever placement the layout
// already held.
template <auto Global, auto Record>
void captureByWindow(Layout& layout) {
    if (auto* window = *Global) window->GetWindowSettings(&(layout.*Record));
}

// Without a window the record is not applied, and nothing here remembers it for a window made
// later.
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

// The reset of windows that a layout's reset also hides: the curve, user data, weight, signal and
// preview windows use it. The other resets in the table are the classes' own functions.
template <auto Global>
void resetAndClose() {
    // A window that does not exist is skipped, placement included.
    if (auto* window = *Global) {
        window->ResetWindowSettings();
        window->Close();
    }
}

// The weight window keeps its own placement: its record is not clipped.
// The effect editor registers itself as it is made.
constexpr MoToolWindowDescription kToolWindows[] = {
    {.id = Id::none,
     .form = formOf<&CellReferenceForm>,
     .placement = byClass<&Layout::swsCellSelector, &TCellReferenceForm::CellSelector_GetSettings,
                          &TCellReferenceForm::CellSelector_SetSettings>,
     .clipped = true,
     .reset = &TCellReferenceForm::ResetWindowSettings,
     .resetPlace = 3},
    {.id = Id::curveEditor,
     .form = formOf<&CurveEditorForm>,
     .show = &TCurveEditorForm::ShowToolWindow,
     .registeredByMain = true,
     .returnsWithMain = true,
     .placement = byClass<&Layout::swsCurveEditor, &TCurveEditorForm::CurveEditor_GetSettings,
                          &TCurveEditorForm::CurveEditor_SetSettings>,
     .clipped = true,
     .reset = resetAndClose<&CurveEditorForm>,
     .resetPlace = 1},
    {.id = Id::cellPivotEditor,
     .form = formOf<&CellPivotEditor>,
     .registeredByMain = true,
     .returnsWithMain = true},
    {.id = Id::particleEditor,
     .form = formOf<&ParticleEditor>,
     .placement = byClass<&Layout::swsEffectEditor, &TParticleEditor::ParticleEditor_GetSettings,
                          &TParticleEditor::ParticleEditor_SetSettings>,
     .clipped = true,
     .reset = &TParticleEditor::ResetWindowSettings,
     .resetPlace = 0},
    {.id = Id::userDataEditor,
     .form = formOf<&gV4UserDataEditor>,
     .show = openOrClose<&gV4UserDataEditor, true>,
     .registeredByMain = true,
     .returnsWithMain = true,
     .placement = byWindow<&gV4UserDataEditor, &Layout::swsUserDataEditor>,
     .clipped = true,
     .reset = resetAndClose<&gV4UserDataEditor>,
     .resetPlace = 2},
    {.id = Id::none,
     .placement = byClass<&Layout::swsProjectOption, &TProjectOption::ProjectOption_GetSettings,
                          &TProjectOption::ProjectOption_SetSettings>,
     .clipped = true,
     .reset = &TProjectOption::ResetWindowSettings,
     .resetPlace = 4},
    {.id = Id::meshEditor,
     .form = formOf<&MeshEditor>,
     .registeredByMain = true,
     .placement = byClass<&Layout::swsMeshEditor, &TMeshEditor::MeshEditor_GetSettings,
                          &TMeshEditor::MeshEditor_SetSettings>,
     .clipped = true,
     .reset = &TMeshEditor::ResetWindowSettings,
     .resetPlace = 5},
    {.id = Id::manualWeight,
     .form = formOf<&gManualWeight>,
     .show = openOrClose<&gManualWeight, false>,
     .registeredByMain = true,
     .returnsWithMain = true,
     .placement = byWindow<&gManualWeight, &Layout::swsManualWeight>,
     .reset = resetAndClose<&gManualWeight>,
     .resetPlace = 6},
    {.id = Id::signalEditor,
     .form = formOf<&gSignalEditor>,
     .show = openOrClose<&gSignalEditor, false>,
     .registeredByMain = true,
     .returnsWithMain = true,
     .placement = byWindow<&gSignalEditor, &Layout::swsSignalEditor>,
     .clipped = true,
     .reset = resetAndClose<&gSignalEditor>,
     .resetPlace = 7},
    {.id = Id::preview,
     .form = formOf<&gPreviewForm>,
     .show = openOrClose<&gPreviewForm, true>,
     .registeredByMain = true,
     .returnsWithMain = true,
     .placement = byWindow<&gPreviewForm, &Layout::swsPreview>,
     .clipped = true,
     .reset = resetAndClose<&gPreviewForm>,
     .resetPlace = 8},
};

}  // namespace

// The span views a constant array with static lifetime, so it and pointers to its rows can be kept
// for the whole run.
std::span<const MoToolWindowDescription> MoToolWindowDescriptions() { return kToolWindows; }

// Pointers to the table's own rows, not copies. The cell pivot editor has no reset and is left
// out, which gives nine rows.
std::vector<const MoToolWindowDescription*> MoToolWindowsInResetOrder() {
    std::vector<const MoToolWindowDescription*> windows;
    for (const MoToolWindowDescription& window : kToolWindows)
        if (window.reset) windows.push_back(&window);
    // The places 0 to 8 are distinct, so the unstable sort still gives one fixed order: the
    // particle editor (0) first, then the curve editor (1), and the preview (8) last. A new row
    // with a reset needs a place of its own.
    std::sort(windows.begin(), windows.end(), [](const MoToolWindowDescription* a, const MoToolWindowDescription* b) {
        return a->resetPlace < b->resetPlace;
    });
    return windows;
}

// Two rows carry the id none, the cell reference window and the project options. Without this test
// a search for none would return the first of them.
const MoToolWindowDescription* MoFindToolWindowDescription(MoWindowId id) {
    if (id == Id::none) return nullptr;
    for (const MoToolWindowDescription& window : kToolWindows)
        if (window.id == id) return &window;
    return nullptr;
}
