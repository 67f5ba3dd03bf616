// Drags onto the main window and the panels that forward theirs: an internal
// drag goes to the one control that takes drags from its source, wherever
// its panel is docked or floating; files from outside are kept for the drop
// timer, which imports them.
#include "app/mainwindow/TMainForm.h"

#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellUtil.h"
#include "app/mainwindow/TMainFormPanels.h"
#include "app/shell/GxGuiShell.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Timer.h"

#include <algorithm>

std::vector<TFmxObject*> TMainForm::DragCandidates(const TObject* source) {
    if (!source) return {};
    if (FrameControlFloating && source == FrameControlFloating->Tree) return {FrameControlFloating->Tree};
    if (FrameControlFloating && source == FrameControlFloating->Chart) return {FrameControlFloating->Chart};
    if (ObjectListFloating && source == ObjectListFloating->ListBox) {
        std::vector<TFmxObject*> targets;
        if (LayoutFloating) targets.push_back(LayoutFloating->ContentLayout);
        if (FrameControlFloating) targets.push_back(FrameControlFloating->Tree);
        targets.push_back(ObjectListFloating->ListBox);
        return targets;
    }
    return {};
}

void TMainForm::FormDragEnter(TCommonCustomForm* form, const TDragObject& data, TPointF point) {
    if (!data.Files.empty() || !form) return;
    const std::vector<TFmxObject*> candidates = DragCandidates(data.Source);
    TControl* target = nullptr;
    if (!candidates.empty()) {
        for (TFmxObject* object = form->ObjectAtPoint(point); object; object = object->Parent()) {
            if (std::find(candidates.begin(), candidates.end(), object) != candidates.end()) {
                target = dynamic_cast<TControl*>(object);
                break;
            }
        }
    }
    TControl* current = m_DragTarget.Get();
    if (target == current) return;
    if (current) current->DragLeave();
    // The new target gets no drag-enter: its drag-over does the work.
    m_DragTarget = TComponentRef<TControl>(target);
}

void TMainForm::FormDragOver(TCommonCustomForm* form, const TDragObject& data, TPointF point,
                             TDragOperation& operation) {
    if (!data.Files.empty() && !MoAppHasWindow()) {
        operation = TDragOperation::Copy;
        return;
    }
    FormDragEnter(form, data, point);
    if (gGxGuiShell) gGxGuiShell->ClearCursor();
    if (TControl* target = m_DragTarget.Get())
        target->DragOver(data, target->ScreenToLocal(form->ClientToScreen(point)), operation);
    if (!gGxGuiShell || !gGxGuiShell->GetCurrentCursor())
        MoSetApplicationCursor(operation == TDragOperation::None ? crNoDrop : crArrow);
}

void TMainForm::FormDragDrop(TCommonCustomForm* form, const TDragObject& data, TPointF point) {
    if (!data.Files.empty()) {
        // Only the paths now: the import runs on the timer, outside the
        // window system's drop.
        m_DroppedFiles = data.Files;
        if (OnDropFilesTimer) OnDropFilesTimer->SetEnabled(true);
        return;
    }
    // The drag is over: the cursor the drag-over chose goes.
    MoSetApplicationCursor(crDefault);
    if (TControl* target = m_DragTarget.Get()) {
        target->DragDrop(data, target->ScreenToLocal(form->ClientToScreen(point)));
        SetCaptured(nullptr);
    }
}

void TMainForm::FormDragLeave(TCommonCustomForm*) {
    if (TControl* target = m_DragTarget.Get()) target->DragLeave();
    m_DragTarget = TComponentRef<TControl>();
    MoSetApplicationCursor(crDefault);
    if (!getModifierKeys().Contains(ssLeft)) SetCaptured(nullptr);
}

// ---- the main window's own drag events and the panels' forwarded ones ----

void TMainForm::DragEnter(const TDragObject& data, TPointF point) { FormDragEnter(this, data, point); }

void TMainForm::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation) {
    FormDragOver(this, data, point, operation);
}

void TMainForm::DragDrop(const TDragObject& data, TPointF point) { FormDragDrop(this, data, point); }

void TMainForm::DragLeave() { FormDragLeave(this); }

void TMainForm::formDragEnter(TCommonCustomForm* form, const TDragObject& data, float x, float y) {
    FormDragEnter(form, data, TPointF(x, y));
}

void TMainForm::formDragOver(TCommonCustomForm* form, const TDragObject& data, float x, float y,
                             TDragOperation& operation) {
    FormDragOver(form, data, TPointF(x, y), operation);
}

void TMainForm::formDragDrop(TCommonCustomForm* form, const TDragObject& data, float x, float y) {
    FormDragDrop(form, data, TPointF(x, y));
}

void TMainForm::formDragLeave(TCommonCustomForm* form) { FormDragLeave(form); }
