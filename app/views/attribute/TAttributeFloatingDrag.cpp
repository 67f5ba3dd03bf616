// Dragging on a row's background changes its number one traits step per
// point of travel (right and up increase); every step is committed at once
// so the views follow, and the whole drag is one undo step.

#include "app/editing/MoController.h"
#include "app/foundation/MoShellFlags.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/NumberSpin.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/widgets/MoNumberBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

using namespace attribute_panel;

void TAttributeFloating::onBackgroundMouseDown(TObject* sender, TMouseButton button, TShiftState, float, float) {
    if (button != mbLeft) return;
    if (state_->dragSource) BgRectangle_FixDrag_(state_->dragSource);
    gIsMouseDragging = true;
    if (state_->updating) return;
    stopPlayingAnime();
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    if (!(state_->currentRow->keyCheckBox->IsChecked() || sCreateKeyAtSetValue) || !state_->currentRow->valueSpin->panel->Visible())
        return;
    auto* background = dynamic_cast<TRectangle*>(sender);
    if (!background) return;
    const TPointF mouse = state_->mousePos();
    state_->dragState = {mouse.X, mouse.Y, static_cast<float>(state_->currentRow->valueSpin->box->Value()), 0, 0,
                  static_cast<float>(state_->currentRow->valueSpin->box->Value())};
    background->SetCursor(crSizeAll);
    // The drag's values are one step: its group spans the drag and ends
    // with it (BgRectangle_FixDrag_, or the panel going).
    state_->dragStep.begin();
    gIsMouseDragging = true;
    state_->dragStartBoxValue = static_cast<float>(state_->currentRow->valueSpin->box->Value());
    state_->dragActive = true;
    background->Capture();
    state_->dragSource = background;
}

void TAttributeFloating::onBackgroundMouseMove(TObject* sender, TShiftState, float, float) {
    if (!state_->dragSource || state_->updating) return;
    WritingValueGuard writing(*state_);
    SelectRow(rowIndexOf(sender));
    if (!state_->currentRow) return;
    const TPointF mouse = state_->mousePos();
    state_->dragState[3] = mouse.X - state_->dragState[0];
    state_->dragState[4] = -(mouse.Y - state_->dragState[1]);
    const float steps = std::trunc(state_->dragState[3] + state_->dragState[4]);
    const float value = state_->dragState[2] + steps * GetAttributeTraits(state_->currentRow->kind).step;
    MoNumberBox* box = state_->currentRow->valueSpin->box;
    if (value == static_cast<float>(box->Value())) return;
    box->SetValue(value);
    state_->dragState[5] = value;
    const bool ok = CommitValue(static_cast<float>(box->Value()));
    // A message the commit showed took the capture: the drag is over.
    if (!state_->dragSource) return;
    state_->dragCommitted = ok;
    if (!ok) return;
    state_->dragStep.pauseRecording();
    MoUndoBuffer::updateView();
}

void TAttributeFloating::onBackgroundMouseUp(TObject* sender, TMouseButton button, TShiftState, float, float) {
    if (button != mbLeft || state_->updating || !state_->dragSource) return;
    TRectangle* background = state_->dragSource;
    state_->setMousePos(TPointF(std::trunc(state_->dragState[0]), std::trunc(state_->dragState[1])));
    BgRectangle_FixDrag_(sender);
    background->SetFocus();
}

void TAttributeFloating::BgRectangle_FixDrag_(TObject*) {
    if (!state_->dragSource) return;
    WritingValueGuard writing(*state_);
    gIsMouseDragging = false;
    TRectangle* background = state_->dragSource;
    background->ReleaseCapture();
    SelectRow(static_cast<int>(background->Tag()));
    MoNumberBox* box = state_->currentRow ? state_->currentRow->valueSpin->box : nullptr;
    if (box) box->SetValue(state_->dragState[5]);
    if (!state_->updating) {
        state_->dragActive = false;
        if (state_->dragCommitted) {
            state_->dragCommitted = false;
            state_->dragStep.resumeRecording();
            if (box) CommitValue(static_cast<float>(box->Value()));
        }
    }
    // Recording and the views come back and the group closes however the
    // drag ended, so no later edit escapes undo.
    state_->dragStep.end();
    gController.SetDirtyObject(gController.getProject(), nullptr, true);
    state_->dragSource = nullptr;
    state_->dragState = {-1, -1, -1, -1, -1, -1};
    background->SetCursor(crDefault);
}
