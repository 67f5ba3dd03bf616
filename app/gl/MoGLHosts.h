/*
 * Passes mouse events to whatever callables are set, and answers a view's questions about its form
 * and image from stored values, so that a view can work without a window. The event methods call
 * their function object unchecked, so the matching Has method has to be asked first. Setters of
 * the off-screen host write atomics that the view's queries read; of these, only a new image
 * rectangle is announced, through the resize handler.
 */
#pragma once
// Hosts of GL views other than the program's image control: the handler
// base, and a host of plain values (off screen: tests, exports).

#include "app/gl/MoGLViewHost.h"

#include <atomic>
#include <memory>

// The image control's mouse handlers as plain callables.
class MoGLHandlerHost : public MoGLViewHost {
public:
    std::function<void(MoGLMouseButton, std::uint32_t, float, float)> onMouseDown;
    std::function<void(MoGLMouseButton, std::uint32_t, float, float)> onMouseUp;
    std::function<void(std::uint32_t, float, float)> onMouseMove;
    std::function<void(std::uint32_t, int, bool&)> onMouseWheel;
    std::function<bool()> eventMessagesEnabled;   // null: always enabled

    bool EventMessagesEnabled() const override { return !eventMessagesEnabled || eventMessagesEnabled(); }
    bool HasMouseDown() const override { return static_cast<bool>(onMouseDown); }
    bool HasMouseUp() const override { return static_cast<bool>(onMouseUp); }
    bool HasMouseMove() const override { return static_cast<bool>(onMouseMove); }
    bool HasMouseWheel() const override { return static_cast<bool>(onMouseWheel); }
    // With no handler set this throws std::bad_function_call, and so do the three event methods
    // below.
    void MouseDown(MoGLMouseButton b, std::uint32_t s, float x, float y) override { onMouseDown(b, s, x, y); }
    void MouseUp(MoGLMouseButton b, std::uint32_t s, float x, float y) override { onMouseUp(b, s, x, y); }
    void MouseMove(std::uint32_t s, float x, float y) override { onMouseMove(s, x, y); }
    // The handler gets the caller's own flag by reference, so what it writes there reaches the
    // caller.
    void MouseWheel(std::uint32_t s, int delta, bool& handled) override { onMouseWheel(s, delta, handled); }
};

// Off screen: a form and an image control that exist only as values.
class MoGLOffscreenHost : public MoGLHandlerHost {
public:
    // No resize handler can be set this early, so the first rectangle is stored silently.
    MoGLOffscreenHost(float width, float height) { SetImageRect(TRectF(0, 0, width, height)); }

    void SetImageRect(const TRectF& rect) {
        left_ = rect.Left;
        top_ = rect.Top;
        right_ = rect.Right;
        bottom_ = rect.Bottom;
        // Comes after all four edges are stored, so a handler that asks for ImageSize gets the new
        // size. It runs on the thread that set the rectangle.
        if (onResize_)
            onResize_();
    }
    void SetImageVisible(bool visible) { imageVisible_ = visible; }
    void SetFormBlocksDrawing(bool blocks) { blocks_ = blocks; }
    // Independent of the image rectangle: the height stays 0 until it is set here.
    void SetFormClientHeight(float height) { clientHeight_ = height; }

    QWidget* Form() const override { return nullptr; }
    bool FormVisible() const override { return formVisible_; }
    float FormClientHeight() const override { return clientHeight_; }
    bool FormWindowBlocksDrawing() const override { return blocks_; }
    void SetFormVisible(bool visible) override { formVisible_ = visible; }
    // A rectangle from (10, 20) to (110, 70) gives 100 x 50.
    TSizeF ImageSize() const override { return TSizeF(right_ - left_, bottom_ - top_); }
    TRectF ImageAbsoluteRect() const override { return TRectF(left_, top_, right_, bottom_); }
    bool ImageVisibleWithParents() const override { return imageVisible_; }
    TRectF ImageUpdateRect() const override { return ImageAbsoluteRect(); }
    void SetOnImageResize(std::function<void()> handler) override { onResize_ = std::move(handler); }

private:
    std::atomic<float> left_{0}, top_{0}, right_{0}, bottom_{0};
    std::atomic<float> clientHeight_{0};
    std::atomic<bool> formVisible_{true};
    std::atomic<bool> imageVisible_{true};
    std::atomic<bool> blocks_{false};
    std::function<void()> onResize_;
};
