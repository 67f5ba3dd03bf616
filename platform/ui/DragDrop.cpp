#include "platform/ui/DragDrop.h"

#include "platform/ui/FormImpl.h"

#include <QApplication>

namespace {
struct DragState {
    bool active = false;
    TControl* source = nullptr;
    TDragObject data;
    TCommonCustomForm* over = nullptr;
};

DragState& drag() {
    static DragState state;
    return state;
}

// The visible form of the program under a screen point, topmost first.
TCommonCustomForm* formAt(TPointF p) {
    if (QWidget* w = QApplication::topLevelAt(QPoint(int(p.X), int(p.Y))))
        if (TCommonCustomForm* f = MoFormOfWidget(w))
            return f;
    // Without a window manager's stacking, take the last form containing the point.
    TCommonCustomForm* found = nullptr;
    for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
        TCommonCustomForm* f = Screen->Forms(i);
        TPointF c = f->ScreenToClient(p);
        if (f->Visible() && c.X >= 0 && c.Y >= 0 && c.X < f->ClientWidth() && c.Y < f->ClientHeight())
            found = f;
    }
    return found;
}
}  // namespace

void MoBeginDrag(TControl* source, const TDragObject& data) {
    DragState& d = drag();
    d = DragState();
    d.active = true;
    d.source = source;
    d.data = data;
    if (!d.data.Source)
        d.data.Source = source;
}

bool MoDragActive() { return drag().active; }

const TDragObject* MoCurrentDrag() { return drag().active ? &drag().data : nullptr; }

void MoDragMouseMove(TPointF p) {
    DragState& d = drag();
    if (!d.active)
        return;
    TCommonCustomForm* form = formAt(p);
    if (form != d.over) {
        if (d.over)
            d.over->DragLeave();
        d.over = form;
        if (form)
            form->DragEnter(d.data, form->ScreenToClient(p));
    }
    if (form) {
        TDragOperation op = TDragOperation::None;
        form->DragOver(d.data, form->ScreenToClient(p), op);
    }
}

void MoDragDrop(TPointF p) {
    DragState& d = drag();
    if (!d.active)
        return;
    MoDragMouseMove(p);
    TDragObject data = d.data;
    TControl* source = d.source;
    TCommonCustomForm* form = d.over;
    d = DragState();
    if (form)
        form->DragDrop(data, form->ScreenToClient(p));
    if (source)
        source->DragEnd();
}

void MoDragCancel() {
    DragState& d = drag();
    if (!d.active)
        return;
    if (d.over)
        d.over->DragLeave();
    TControl* source = d.source;
    d = DragState();
    if (source)
        source->DragEnd();
}

void MoDragControlGone(TControl* control) {
    DragState& d = drag();
    if (!d.active)
        return;
    for (TFmxObject* o = d.source; o; o = o->Parent())
        if (o == control) {
            if (d.data.Source == d.source)
                d.data.Source = nullptr;
            d.source = nullptr;
            return;
        }
}
