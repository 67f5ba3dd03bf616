/*
 * Feeds the host's atomics from Qt events on an image widget and its window. The nested watcher
 * filters both widgets; an event that may change size or visibility makes refresh() read all the
 * mirrored values again. Form(), SetFormVisible() and ImageAbsoluteRect() go to the widgets
 * themselves, so they belong on the user-interface thread.
 */
#include "tests/app/gl/MoGLWidgetHost.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

// Watches the image widget and its form for the events that change what
// the render thread reads.
class MoGLWidgetHost::Watcher : public QObject {
public:
    Watcher(MoGLWidgetHost* host, QWidget* image) : host_(host), image_(image) {
        image->installEventFilter(this);
        watchForm();
    }

    void watchForm() {
        if (!image_)
            return;
        QWidget* form = image_->window();
        if (form == form_)
            return;
        if (form_)
            form_->removeEventFilter(this);
        form_ = form;
        if (form_ && form_ != image_)
            form_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::ParentChange:
            // Reparenting can put the image in another window, so the form is looked up again
            // before the values are read.
            watchForm();
            host_->refresh();
            break;
        case QEvent::Resize:
            host_->refresh();
            // refresh() has already run, so a handler that asks for ImageSize() gets the new size.
            if (watched == image_ && host_->onResize_)
                host_->onResize_();
            break;
        default:
            break;
        }
        return false;
    }

    MoGLWidgetHost* host_;
    // Turns null when the widget is deleted; refresh() then stores zeros and false.
    QPointer<QWidget> image_;
    QPointer<QWidget> form_;
};

// A widget already on screen may send no further event, so the first values are read here.
MoGLWidgetHost::MoGLWidgetHost(QWidget* image) : watcher_(std::make_unique<Watcher>(this, image)) { refresh(); }

MoGLWidgetHost::~MoGLWidgetHost() = default;

QWidget* MoGLWidgetHost::Image() const { return watcher_->image_; }

QWidget* MoGLWidgetHost::Form() const { return watcher_->image_ ? watcher_->image_->window() : nullptr; }

float MoGLWidgetHost::FormClientHeight() const {
    QWidget* form = Form();
    return form ? static_cast<float>(form->height()) : 0;
}

void MoGLWidgetHost::SetFormVisible(bool visible) {
    if (QWidget* form = Form())
        form->setVisible(visible);
}

TRectF MoGLWidgetHost::ImageAbsoluteRect() const {
    QWidget* image = Image();
    QWidget* form = Form();
    if (!image || !form)
        return {};
    // Relative to the form's client area, not to the screen.
    const QPoint topLeft = image->mapTo(form, QPoint(0, 0));
    return TRectF(TPointF(float(topLeft.x()), float(topLeft.y())), float(image->width()), float(image->height()));
}

void MoGLWidgetHost::refresh() {
    QWidget* image = Image();
    QWidget* form = Form();
    width_ = image ? float(image->width()) : 0.0f;
    height_ = image ? float(image->height()) : 0.0f;
    imageVisible_ = image && image->isVisible();
    formVisible_ = form && form->isVisible();
    minimized_ = form && form->isMinimized();
}
