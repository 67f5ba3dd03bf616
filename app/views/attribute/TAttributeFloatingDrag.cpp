// Dragging on a row's background changes its number one traits step per
// point of travel (right and up increase); every step is committed at once
// so the views follow, and the whole drag is one undo step.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoShellFlags.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/views/attribute/AttributePanelState.h"
#include "app/views/attribute/NumberSpin.h"
#include "app/views/attribute/TAttributeFloating.h"
#include "app/shell/MoNumberBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"

#include <cmath>

using namespace attribute_panel;

void TAttributeFloating::onBackgroundMouseDown(TObject* sender, TMouseButton button, TShiftState, float, float) {
    if (button != mbLeft) return;
    if (sDragSource) BgRectangle_FixDrag_(sDragSource);
    gIsMouseDragging = true;
    if (sUpdating) return;
    sDragRecordingOff = false;
    stopPlayingAnime();
    SelectRow(rowIndexOf(sender));
    if (!sCurrentRow) return;
    if (!(sCurrentRow->keyCheckBox->IsChecked() || sCreateKeyAtSetValue) || !sCurrentRow->valueSpin->panel->Visible())
        return;
    auto* background = dynamic_cast<TRectangle*>(sender);
    if (!background) return;
    const TPointF mouse = gAttributeMousePos();
    sDragState = {mouse.X, mouse.Y, static_cast<float>(sCurrentRow->valueSpin->box->Value()), 0, 0,
                  static_cast<float>(sCurrentRow->valueSpin->box->Value())};
    background->SetCursor(crSizeAll);
    MoEditOperations::beginUndoGroup();
    MoUndoBuffer::setViewUpdateEnabled(false);
    gIsMouseDragging = true;
    sDragStartBoxValue = static_cast<float>(sCurrentRow->valueSpin->box->Value());
    sDragActive = true;
    background->Capture();
    sDragSource = background;
}

void TAttributeFloating::onBackgroundMouseMove(TObject* sender, TShiftState, float, float) {
    if (!sDragSource || sUpdating) return;
    WritingValueGuard writing;
    SelectRow(rowIndexOf(sender));
    if (!sCurrentRow) return;
    const TPointF mouse = gAttributeMousePos();
    sDragState[3] = mouse.X - sDragState[0];
    sDragState[4] = -(mouse.Y - sDragState[1]);
    const float steps = std::trunc(sDragState[3] + sDragState[4]);
    const float value = sDragState[2] + steps * GetAttributeTraits(sCurrentRow->kind).step;
    MoNumberBox* box = sCurrentRow->valueSpin->box;
    if (value == static_cast<float>(box->Value())) return;
    box->SetValue(value);
    sDragState[5] = value;
    const bool ok = CommitValue(static_cast<float>(box->Value()));
    sDragCommitted = ok;
    if (!ok) return;
    if (!sDragRecordingOff) {
        MoEditOperations::setUndoRecording(false);
        sDragRecordingOff = true;
    }
    MoUndoBuffer::updateView();
}

void TAttributeFloating::onBackgroundMouseUp(TObject* sender, TMouseButton button, TShiftState, float, float) {
    if (button != mbLeft || sUpdating || !sDragSource) return;
    TRectangle* background = sDragSource;
    gAttributeSetMousePos(TPointF(std::trunc(sDragState[0]), std::trunc(sDragState[1])));
    BgRectangle_FixDrag_(sender);
    background->SetFocus();
}

void TAttributeFloating::BgRectangle_FixDrag_(TObject*) {
    if (!sDragSource) return;
    WritingValueGuard writing;
    gIsMouseDragging = false;
    TRectangle* background = sDragSource;
    background->ReleaseCapture();
    SelectRow(static_cast<int>(background->Tag()));
    MoNumberBox* box = sCurrentRow ? sCurrentRow->valueSpin->box : nullptr;
    if (box) box->SetValue(sDragState[5]);
    if (!sUpdating) {
        sDragActive = false;
        if (sDragCommitted) {
            sDragCommitted = false;
            MoEditOperations::setUndoRecording(true);
            if (box) CommitValue(static_cast<float>(box->Value()));
        }
    }
    // Recording comes back on however the drag ended, so no later edit
    // escapes undo.
    if (sDragRecordingOff) {
        MoEditOperations::setUndoRecording(true);
        sDragRecordingOff = false;
    }
    MoUndoBuffer::setViewUpdateEnabled(true);
    MoEditOperations::endUndoGroup();
    gController.SetDirtyObject(gController.getProject(), nullptr, true);
    sDragSource = nullptr;
    sDragState = {-1, -1, -1, -1, -1, -1};
    background->SetCursor(crDefault);
}
