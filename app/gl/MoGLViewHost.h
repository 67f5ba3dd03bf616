#pragma once
// What a GL view needs of the image control it lies over and of that
// control's form. The view manager reads the visibility and size answers on
// the render thread, so implementations keep them safe to read there.

#include "platform/ui/Types.h"

#include <cstdint>
#include <functional>

class QMouseEvent;
class QWidget;

// Modifier and button flags handed to the image control's mouse handlers,
// bit positions as the user-interface layer's shift state items.
namespace MoGLShift {
inline constexpr std::uint32_t Shift = 1u << 0;
inline constexpr std::uint32_t Alt = 1u << 1;
inline constexpr std::uint32_t Ctrl = 1u << 2;    // the Control role: the Meta key on Linux
inline constexpr std::uint32_t Left = 1u << 3;
inline constexpr std::uint32_t Right = 1u << 4;
inline constexpr std::uint32_t Middle = 1u << 5;
inline constexpr std::uint32_t Double = 1u << 6;
inline constexpr std::uint32_t Command = 1u << 9; // the Command role: the Ctrl key on Linux
}  // namespace MoGLShift

enum class MoGLMouseButton { Left, Right, Middle };

class MoGLViewHost {
public:
    virtual ~MoGLViewHost() = default;

    // The form's widget the native view goes into; null off screen.
    virtual QWidget* Form() const = 0;
    virtual bool FormVisible() const = 0;
    virtual float FormClientHeight() const = 0;
    // True while the form's window must not be drawn (minimised).
    virtual bool FormWindowBlocksDrawing() const = 0;
    // False while a modal dialog other than the form blocks its events.
    virtual bool EventMessagesEnabled() const = 0;
    // Shows or hides the form (the particle editor's preview hides its form
    // together with its view).
    virtual void SetFormVisible(bool visible) = 0;

    // The image control: its size, its rectangle in form coordinates, whether
    // it and all its parents are visible, and the rectangle it repaints.
    virtual TSizeF ImageSize() const = 0;
    virtual TRectF ImageAbsoluteRect() const = 0;
    virtual bool ImageVisibleWithParents() const = 0;
    virtual TRectF ImageUpdateRect() const = 0;
    // The image control's resize notification (null to clear it).
    virtual void SetOnImageResize(std::function<void()> handler) = 0;

    // The image control's mouse handlers.
    virtual bool HasMouseDown() const = 0;
    virtual bool HasMouseUp() const = 0;
    virtual bool HasMouseMove() const = 0;
    virtual bool HasMouseWheel() const = 0;
    virtual void MouseDown(MoGLMouseButton button, std::uint32_t shift, float x, float y) = 0;
    virtual void MouseUp(MoGLMouseButton button, std::uint32_t shift, float x, float y) = 0;
    virtual void MouseMove(std::uint32_t shift, float x, float y) = 0;
    virtual void MouseWheel(std::uint32_t shift, int wheelDelta, bool& handled) = 0;
    // Records the window system's event as the one being handled while a
    // left or right mouse-down reaches the handler (null: none), so that a
    // context menu opens where it happened.
    virtual void SetCurrentMouseEvent(QMouseEvent*) {}
};
