#pragma once
// Event handlers as assignable values. A handler is a closure: an object and
// a method of it (or any callable). Handlers can be read, kept, replaced and
// put back, and two handlers bound to the same method of the same object
// compare equal, so code can check whose handler is installed.

#include "platform/rtl/Classes.h"
#include "platform/rtl/Object.h"
#include "platform/ui/Types.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

template <class Signature>
class TEvent;

template <class R, class... Args>
class TEvent<R(Args...)> {
public:
    TEvent() = default;
    TEvent(std::nullptr_t) {}

    // Bound to a method of an object (the closure of the class library).
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    TEvent(T* object, R (C::*method)(Args...))
        : fn_(object ? std::function<R(Args...)>([object, method](Args... args) -> R {
                  return (object->*method)(std::forward<Args>(args)...);
              })
                     : std::function<R(Args...)>()),
          object_(object) {
        static_assert(sizeof(method) <= sizeof(methodId_));
        std::memcpy(methodId_, &method, sizeof(method));
    }

    // Any other callable (a lambda, a free function).
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, TEvent> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_invocable_r_v<R, F&, Args...>)
    TEvent(F f) : fn_(std::move(f)) {}

    explicit operator bool() const { return static_cast<bool>(fn_); }
    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }

    // The object a method handler is bound to; null for other callables.
    void* Data() const { return object_; }

    friend bool operator==(const TEvent& a, const TEvent& b) {
        if (!a.fn_ || !b.fn_)
            return !a.fn_ && !b.fn_;
        return a.object_ && a.object_ == b.object_ && std::memcmp(a.methodId_, b.methodId_, sizeof a.methodId_) == 0;
    }

private:
    std::function<R(Args...)> fn_;
    void* object_ = nullptr;
    alignas(void*) unsigned char methodId_[2 * sizeof(void*)] = {};
};

using Word = std::uint16_t;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
// A press, move or release of the pointer.
enum class MoPointerEvent { Press, Move, Release };

// Results of modal forms and message boxes.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                              mrYes = 6, mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11,
                              mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

enum class TDragOperation { None, Move, Copy, Link };

class TCanvas;
class TFmxObject;

// What is being dragged: a control of the program or files from outside.
struct TDragObject {
    TObject* Source = nullptr;
    UnicodeString Data;  // text payload, free for the program's own use
    std::vector<UnicodeString> Files;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;
using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, float X, float Y)>;
using TMouseWheelEvent = TEvent<void(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled)>;
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key, char16_t& KeyChar, TShiftState Shift)>;
using TOnPaintEvent = TEvent<void(TObject* Sender, TCanvas* Canvas, const TRectF& ARect)>;
using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;
using TDragEnterEvent = TEvent<void(TObject* Sender, const TDragObject& Data, const TPointF& Point)>;
using TDragOverEvent =
    TEvent<void(TObject* Sender, const TDragObject& Data, const TPointF& Point, TDragOperation& Operation)>;
using TDragDropEvent = TEvent<void(TObject* Sender, const TDragObject& Data, const TPointF& Point)>;
using TCanResizeEvent = TEvent<void(TObject* Sender, float& NewWidth, float& NewHeight, bool& Resize)>;
using TExceptionEvent = TEvent<void(TObject* Sender, const std::exception& E)>;
