#include "platform/ui/DragDrop.h"

#include "platform/ui/BitmapImpl.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include <optional>


namespace {

// Key presses while a drag runs: Escape ends it, and no other key acts (a
// command must not run in the middle of a drag). Installed on the
// application for the drag's run, so that it comes before every filter the
// program installed itself.
class DragKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

struct DragState {
    bool active = false;
    // The button that started the drag is still held: the drag keeps the
    // pointer until its release, also after Escape ended the drag itself.
    bool holdsPointer = false;
    TControl* source = nullptr;
    TDragObject data;
    TCommonCustomForm* over = nullptr;
    // The picture that follows the pointer (owned; a raw pointer, so that a
    // drag open at the end of the program does not outlive the window
    // system), and its offset from it.
    QLabel* image = nullptr;
    TPointF offset;
    // Where the drag last saw the pointer (screen coordinates), if it has.
    std::optional<TPointF> last;
    // The window that grabbed the pointer for the drag, if any.
    QPointer<QWidget> grabber;
    QPointer<DragKeyFilter> keys;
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

// Every move and the release go to the source's window, wherever the
// pointer is: native views over a form would take them otherwise. The
// offscreen platform has no pointer to grab.
void grabPointer(TControl* source) {
    DragState& d = drag();
    d.holdsPointer = true;
    // The control that captured the press gives the pointer to the drag:
    // its press goes on as the drag, which ends it.
    if (TCommonCustomForm* form = source ? source->Root() : nullptr)
        form->EndCapture();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (!d.keys)
        d.keys = new DragKeyFilter(app);
    app->installEventFilter(d.keys);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !source)
        return;
    QWidget* window = MoWidgetOfForm(source->Root());
    if (!window || !window->isVisible())
        return;
    window->grabMouse();
    d.grabber = window;
}

void releasePointer() {
    DragState& d = drag();
    d.holdsPointer = false;
    if (d.grabber && QWidget::mouseGrabber() == d.grabber)
        d.grabber->releaseMouse();
    d.grabber = nullptr;
}

// The drag is over: no picture, no target; the pointer stays with the drag
// while its button is held unless `releasing`.
void endDrag(bool releasing) {
    DragState& d = drag();
    d.active = false;
    d.source = nullptr;
    d.data = TDragObject();
    d.over = nullptr;
    d.last.reset();
    delete d.image;
    d.image = nullptr;
    if (d.keys && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(d.keys);
    if (releasing)
        releasePointer();
}

// Ends the drag without a drop; `releasing` gives the pointer back at once.
void cancelDrag(bool releasing) {
    DragState& d = drag();
    if (!d.active) {
        if (releasing)
            releasePointer();
        return;
    }
    if (d.over)
        d.over->DragLeave();
    TControl* source = d.source;
    endDrag(releasing);
    if (source)
        source->DragEnd();
}

bool DragKeyFilter::eventFilter(QObject*, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !drag().active)
        return false;
    // The rest of the press, up to the release, still belongs to the drag.
    if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        cancelDrag(false);
    return true;
}

}  // namespace

bool MoDragGrabs(const QWidget* window) {
    const DragState& d = drag();
    return d.holdsPointer && window && d.grabber == window;
}

void MoBeginDrag(TControl* source, const TDragObject& data) {
    DragState& d = drag();
    cancelDrag(true);
    d.active = true;
    d.source = source;
    d.data = data;
    if (!d.data.Source)
        d.data.Source = source;
    grabPointer(source);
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

void MoDragCancel() { cancelDrag(true); }

void MoDragCutOff() {
    DragState& d = drag();
    if (d.active && d.last)
        MoDragDrop(*d.last);
    else
        cancelDrag(true);
}

bool MoDragHoldsPointer() { return drag().active || drag().holdsPointer; }

bool MoDragTakesPointer(MoPointerEvent event, TPointF p, bool buttonHeld) {
    DragState& d = drag();
    if (!MoDragHoldsPointer())
        return false;
    switch (event) {
    case MoPointerEvent::Press:
        if (buttonHeld && d.active)
            MoDragDrop(p);
        else
            cancelDrag(true);
        return false;
    case MoPointerEvent::Move:
        if (!buttonHeld) {
            cancelDrag(true);
            return false;
        }
        if (d.active)
            MoDragMouseMove(p);
        return true;
    case MoPointerEvent::Release:
        if (d.active)
            MoDragDrop(p);
        else
            releasePointer();
        return true;
    }
    return false;
}

void MoDragMouseMove(TPointF p) {
    DragState& d = drag();
    if (!d.active)
        return;
    placeImage(p);
    d.last = p;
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
    endDrag(true);
    if (form)
        form->DragDrop(data, form->ScreenToClient(p));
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
