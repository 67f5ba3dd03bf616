#include "app/shell/MoGLImageHost.h"

#include "app/foundation/MoShellFlags.h"
#include "platform/ui/Forms.h"
#include "platform/ui/NativeForm.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiThread.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

TShiftState shiftOf(std::uint32_t bits) {
    TShiftState shift;
    for (int item = 0; item <= ssHorizontal; ++item)
        if (bits & (1u << item)) shift << TShiftStateItem(item);
    return shift;
}

TMouseButton buttonOf(MoGLMouseButton button) {
    switch (button) {
    case MoGLMouseButton::Right: return mbRight;
    case MoGLMouseButton::Middle: return mbMiddle;
    default: return mbLeft;
    }
}

} // namespace

MoGLImageHost::MoGLImageHost(TImage* image) : image_(image) {
    image_->OnResize = TNotifyEvent(this, &MoGLImageHost::imageResized);
    Refresh();
}

MoGLImageHost::~MoGLImageHost() {
    if (image_) image_->OnResize = TNotifyEvent();
}

void MoGLImageHost::imageResized(TObject*) {
    Refresh();
    if (onResize_) onResize_();
}

void MoGLImageHost::Refresh() const {
    TCommonCustomForm* form = image_->Root();
    const TRectF rect = image_->AbsoluteRect();
    const float clientTop = MoFormClientTop(form);
    left_ = rect.Left;
    top_ = rect.Top + clientTop;
    width_ = rect.Width();
    height_ = rect.Height();
    clientHeight_ = form ? float(form->ClientHeight()) + clientTop : 0.0f;
    formVisible_ = form && form->Visible();
    imageVisible_ = image_->IsVisibleOnScreen();
    minimized_ = form && MoIsFormMinimized(form);
}

QWidget* MoGLImageHost::Form() const {
    Refresh();
    return MoFormNativeWidget(image_->Root());
}

bool MoGLImageHost::FormVisible() const {
    if (MoIsUiThread()) Refresh();
    return formVisible_;
}

float MoGLImageHost::FormClientHeight() const {
    if (MoIsUiThread()) Refresh();
    return clientHeight_;
}

bool MoGLImageHost::FormWindowBlocksDrawing() const { return minimized_; }

bool MoGLImageHost::EventMessagesEnabled() const { return !MoIsModalWindowShown(); }

void MoGLImageHost::SetFormVisible(bool visible) {
    if (TCommonCustomForm* form = image_->Root()) form->SetVisible(visible);
    Refresh();
}

TSizeF MoGLImageHost::ImageSize() const {
    if (MoIsUiThread()) Refresh();
    return TSizeF(width_, height_);
}

TRectF MoGLImageHost::ImageAbsoluteRect() const {
    if (MoIsUiThread()) Refresh();
    return TRectF(TPointF(left_, top_), width_, height_);
}

bool MoGLImageHost::ImageVisibleWithParents() const {
    if (MoIsUiThread()) Refresh();
    return imageVisible_;
}

TRectF MoGLImageHost::ImageUpdateRect() const { return TRectF(0, 0, width_, height_); }

void MoGLImageHost::SetOnImageResize(std::function<void()> handler) { onResize_ = std::move(handler); }

bool MoGLImageHost::HasMouseDown() const { return static_cast<bool>(image_->OnMouseDown); }
bool MoGLImageHost::HasMouseUp() const { return static_cast<bool>(image_->OnMouseUp); }
bool MoGLImageHost::HasMouseMove() const { return static_cast<bool>(image_->OnMouseMove); }
bool MoGLImageHost::HasMouseWheel() const { return static_cast<bool>(image_->OnMouseWheel); }

// The native view lies over the image but is a window of its own: its
// pointer input reaches the image's handlers through the image's form, which
// holds the pointer for the image from a press to its release (whatever
// takes it meanwhile ends the press as its release would) and gives a drag
// in progress what is its own.
void MoGLImageHost::pointer(MoPointerEvent event, MoGLMouseButton button, std::uint32_t shift, float x, float y) {
    if (TCommonCustomForm* form = image_->Root())
        form->NativeWindowPointer(image_, event, buttonOf(button), shiftOf(shift), TPointF(x, y));
}

void MoGLImageHost::MouseDown(MoGLMouseButton button, std::uint32_t shift, float x, float y) {
    pointer(MoPointerEvent::Press, button, shift, x, y);
}

void MoGLImageHost::MouseUp(MoGLMouseButton button, std::uint32_t shift, float x, float y) {
    pointer(MoPointerEvent::Release, button, shift, x, y);
}

void MoGLImageHost::MouseMove(std::uint32_t shift, float x, float y) {
    pointer(MoPointerEvent::Move, MoGLMouseButton::Left, shift, x, y);
}

void MoGLImageHost::MouseWheel(std::uint32_t shift, int wheelDelta, bool& handled) {
    if (image_->OnMouseWheel) image_->OnMouseWheel(image_, shiftOf(shift), wheelDelta, handled);
}

// The native view is a window of its own, which the shell's look at the
// forms' events never sees: its press stands for one of the form's.
void MoGLImageHost::SetCurrentMouseEvent(QMouseEvent* event) {
    QWidget* form = event ? MoFormNativeWidget(image_->Root()) : nullptr;
    if (form)
        MoSetCurrentMouseEvent(static_cast<QObject*>(form), static_cast<QEvent*>(event));
    else
        MoSetCurrentMouseEvent(nullptr, nullptr);
}
