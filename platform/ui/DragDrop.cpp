#include "platform/ui/DragDrop.h"

#include "platform/ui/BitmapImpl.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/Platform.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>


namespace {
struct DragState {
    bool active = false;
    TControl* source = nullptr;
    TDragObject data;
    TCommonCustomForm* over = nullptr;
    // The picture that follows the pointer (owned; a raw pointer, so that a
    // drag open at the end of the program does not outlive the window
    // system), and its offset from it.
    QLabel* image = nullptr;
    TPointF offset;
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

void placeImage(TPointF pointer) {
    if (QLabel* image = drag().image) {
        image->move(int(pointer.X - drag().offset.X), int(pointer.Y - drag().offset.Y));
        image->show();
    }
}

void endDrag() {
    DragState& d = drag();
    d.active = false;
    d.source = nullptr;
    d.data = TDragObject();
    d.over = nullptr;
    delete d.image;
    d.image = nullptr;
}
}  // namespace

void MoBeginDrag(TControl* source, const TDragObject& data) {
    DragState& d = drag();
    endDrag();
    d.active = true;
    d.source = source;
    d.data = data;
    if (!d.data.Source)
        d.data.Source = source;
}

void MoSetDragImage(const TBitmap* image, TPointF offset) {
    DragState& d = drag();
    if (!d.active || !image || image->IsEmpty() || !QCoreApplication::instance())
        return;
    delete d.image;
    d.image = new QLabel;
    d.image->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    d.image->setAttribute(Qt::WA_TranslucentBackground);
    d.image->setAttribute(Qt::WA_ShowWithoutActivating);
    d.image->setPixmap(QPixmap::fromImage(MoBitmapImage(*image)));
    d.image->setWindowOpacity(0.7);
    d.image->resize(image->Width(), image->Height());
    d.offset = offset;
    placeImage(MoGetMousePos());
}

TRectF MoDragImageRect() {
    const QLabel* image = drag().image;
    if (!image || !image->isVisible())
        return {};
    const QPoint p = image->pos();
    return {float(p.x()), float(p.y()), float(p.x() + image->width()), float(p.y() + image->height())};
}

bool MoDragActive() { return drag().active; }

const TDragObject* MoCurrentDrag() { return drag().active ? &drag().data : nullptr; }

void MoDragMouseMove(TPointF p) {
    DragState& d = drag();
    if (!d.active)
        return;
    placeImage(p);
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
    endDrag();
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
    endDrag();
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
