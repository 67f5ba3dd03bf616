/*
 * Gives the program's windows their modal bookkeeping, placement, levels, control lookup and line
 * drawing. MoShowModal maintains a flag and an atomic pointer to the top form, and the queries
 * about modal state and event delivery read these. Clipping is plain arithmetic on a given screen
 * and work area, with an overload that fetches the real ones. The functions that place a form at
 * the mouse or in the centre finish with MoKeepFormOnScreen, because the size may still change.
 */
#include "app/shell/MoWindowUtil.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoModule.h"
#include "app/foundation/MoShellFlags.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Platform.h"

#include <atomic>
#include <cmath>

namespace {

// Written on the user-interface thread, read by the render thread too.
std::atomic<TCommonCustomForm*> gTopModalForm{nullptr};

// Halves away from zero.
float nearest(float v) { return v >= 0 ? std::trunc(v + 0.5f) : std::trunc(v - 0.5f); }

// The class library's tolerant comparison of points with rectangles.
constexpr float kEpsilon = 1e-4f;

bool containsTolerant(const TRectF& r, TPointF p) {
    return p.X >= r.Left - kEpsilon && p.X <= r.Right + kEpsilon && p.Y >= r.Top - kEpsilon &&
           p.Y <= r.Bottom + kEpsilon;
}

}  // namespace

void MoTakeMainStyleBook(TCommonCustomForm* form) {
    if (MoMainWindowHost* main = MoGetControllerHosts().mainWindow)
        if (TStyleBook* book = main->styleBook()) form->SetStyleBook(book);
}

int MoShowModal(TCommonCustomForm* form) {
    MoScopedValue<bool> modal(&gDoesAnyDialogShowModal, true);
    // The views behind the form go on drawing, whoever opened it under the GL lock.
    MoGLContextLock::Yield drawing;
    // Restores the outer form however ShowModal is left, by return or exception. If A opens B, the
    // exchange stores B and keeps A; A is top again when B returns, and null follows when A does.
    // Locals are destroyed in reverse order, so the pointer is restored before the yield ends and
    // the flag is reset.
    struct TopModal {
        TCommonCustomForm* outer;
        ~TopModal() { gTopModalForm = outer; }
    } top{gTopModalForm.exchange(form)};
    return form->ShowModal();
}

void MoSyncFloatingBounds(TCommonCustomForm* form, MoRectOf<int>& bounds, bool floating, int minimum) {
    // A zero width or height marks bounds that were never saved; they are then filled from the
    // form instead of applied to it.
    if (floating && bounds.w != 0 && bounds.h != 0)
        form->SetBounds(bounds.x, bounds.y, bounds.w, bounds.h);
    else
        bounds = MoRectOf<int>(form->Left(), form->Top(), form->Width(), form->Height());
    // The minimum changes the form alone. Docked at 150 wide with a minimum of 200, the form grows
    // to 200 while bounds keeps 150.
    if (form->Width() < minimum) form->SetWidth(minimum);
    if (form->Height() < minimum) form->SetHeight(minimum);
}

TCommonCustomForm* MoGetTopModalForm() { return gDoesAnyDialogShowModal ? gTopModalForm.load() : nullptr; }

bool MoIsEventMessageEnable(const TCommonCustomForm* form) {
    return !gDoesAnyDialogShowModal || form == gTopModalForm.load();
}

bool MoIsFormShownAsModal(const TCommonCustomForm* form) { return form && (form->FormState() & fsModal); }

MoRectOf<int> MoClipWindowPosAndSize(const MoRectOf<int>& rect) {
    MoRectOf<int> workArea;
    MoGetScreenSize(workArea);
    return MoClipWindowPosAndSize(rect, Screen->Size(), workArea);
}

MoRectOf<int> MoClipWindowPosAndSize(const MoRectOf<int>& rect, TSizeF screen, const MoRectOf<int>& area) {
    MoRectOf<int> r = rect;
    if (r.w < 50) r.w = 50;
    // The upper limit comes after the lower one, so a work area narrower than 50 wins.
    if (r.w > area.w) r.w = area.w;
    if (r.h < 50) r.h = 50;
    if (r.h > area.h) r.h = area.h;
    // The comparisons are strict: a rectangle that merely touches the work area counts as off it
    // and is centred below.
    const bool overlaps = r.x + r.w > area.x && area.x + area.w > r.x && r.y + r.h > area.y && area.y + area.h > r.y;
    if (overlaps) {
        // With an area from 0 to 1440 and a window 400 wide, x = -380 leaves 20 points visible and
        // becomes 64 - 400 = -336; x = 1400 becomes 1440 - 64 = 1376.
        if (area.x + 64 > r.x + r.w) r.x = area.x + 64 - r.w;
        else if (area.x + area.w - 64 < r.x) r.x = area.x + area.w - 64;
        if (r.y < area.y) r.y = area.y;
        if (r.y > area.h - 24) r.y = area.h - 24;
        return r;
    }
    // Centring works from the whole screen, not the work area.
    const int width = static_cast<int>(screen.cx), height = static_cast<int>(screen.cy);
    if (width < r.w) {
        r.x = 0;
        r.w = width;
    } else {
        r.x = (width - r.w) / 2;
    }
    if (height < r.h) {
        r.y = 64;
        r.h = height - 64;
    } else {
        // 64 points are taken off the height before centring: a height of 600 on a screen of 900
        // gives y = (900 - 64 - 600) / 2 = 118.
        r.y = (height - 64 - r.h) / 2;
    }
    return r;
}

MoRectOf<int> MoClipFloatingWindowPosAndSize(const MoRectOf<int>& rect) {
    if (rect.x == 0 && rect.y == 0 && rect.w == 0 && rect.h == 0) return rect;
    return MoClipWindowPosAndSize(rect);
}

void MoClampWindowPosToScreen(const TCommonCustomForm* form, float x, float y, float width, float height,
                              float& outX, float& outY) {
    const TSizeF size = Screen->Size();
    float left = 0, top = 0, right = size.cx, bottom = size.cy;
    // Without a form or a display, the whole screen from 0, 0 is the area.
    if (form && Screen->DisplayCount() > 0) {
        const TRect visible = Screen->DisplayFromForm(form).WorkArea;
        left = float(visible.Left);
        top = float(visible.Top);
        right = left + float(visible.Width());
        bottom = top + float(visible.Height());
    }
    outX = x;
    if (x < left) outX = left;
    // Tested after the left edge, so it decides when the window is wider than the area. With the
    // right at 1000 and a width of 300, x = 900 becomes 700.
    if (x + width > right) outX = right - width;
    outY = y;
    if (y < top) outY = top;
    if (y + height > bottom) outY = bottom - height;
}

void MoAdjustWindowPosAtMouseCursor(const TCommonCustomForm* reference, TCommonCustomForm* form) {
    const TPointF mouse = MoGetMousePos();
    float x = 0, y = 0;
    MoClampWindowPosToScreen(reference, mouse.X, mouse.Y, float(form->Width()), float(form->Height()), x, y);
    form->SetLeft(static_cast<int>(x));
    form->SetTop(static_cast<int>(y));
    // A window not yet framed may still grow by its frame, or by a size its
    // opener sets next.
    MoKeepFormOnScreen(form);
}

void MoCenterFormOnScreen(TCommonCustomForm* form) {
    form->SetPosition(TFormPosition::ScreenCenter);
    // Left and Top are also set by hand, so they hold the centred place before MoKeepFormOnScreen
    // runs.
    form->SetLeft((Screen->Width() - form->Width()) / 2);
    form->SetTop((Screen->Height() - form->Height()) / 2);
    MoKeepFormOnScreen(form);
}

void MoShowWithKeyboard(TCommonCustomForm* form) {
    // Above the window it is opened from and every other, also those that
    // stay on top of the main window; its own showing may set its level.
    MoTakeTopShownLevel(form);
    form->Show();
    MoTakeTopShownLevel(form);
    form->Activate();
}

void MoSetHidesOnDeactivate(TCommonCustomForm* form) { MoSetHidesOnDeactivate(form, true); }

void MoRaiseWindowLevel(TCommonCustomForm* form, TCommonCustomForm*) {
    MoSetWindowLevel(form, TMoWindowLevel::Floating);
}

void MoSetFloatingWindowLevel(TCommonCustomForm* form, TCommonCustomForm*) {
    MoSetWindowLevel(form, TMoWindowLevel::Floating);
}

void MoSetModalDialogParent(TCommonCustomForm* dialog, TCommonCustomForm*) {
    MoSetWindowLevel(dialog, TMoWindowLevel::ModalPanel);
}

void MoSetModalDialogParentMassage(TCommonCustomForm* dialog, TCommonCustomForm*) {
    MoSetWindowLevel(dialog, TMoWindowLevel::ModalPanel);
    MoOrderFormFront(dialog);
}

// The window system's maximise is the zoom: setting the state is enough.
void MoSetFormMaximized(TCommonCustomForm* form, bool maximized) {
    form->SetWindowState(maximized ? TWindowState::wsMaximized : TWindowState::wsNormal);
}

bool MoIsFormMaximized(const TCommonCustomForm* form) {
    return form && form->WindowState() == TWindowState::wsMaximized;
}

bool MoIsFormMiniaturized(const TCommonCustomForm* form) { return MoIsFormMinimized(form); }

// An object without a parent is its own top, and null gives null.
TFmxObject* MoGetFormPointer(TFmxObject* object) {
    while (object && object->Parent()) object = object->Parent();
    return object;
}

TRectF MoGetControlScreenRect(const TControl* control) {
    const TRectF local = control->LocalRect();
    // Each corner is converted by itself; normalising puts them in order again should the
    // conversion swap them.
    return TRectF(control->LocalToScreen(local.TopLeft()), control->LocalToScreen(local.BottomRight())).Normalize();
}

// Searches depth first and skips the whole subtree of a child that is hidden, misses the point or
// is not a control. A hit inside a child returns at once, while a child hit without an inner one
// is only remembered, so a later sibling can replace it.
TControl* MoFindControlAt(TFmxObject* object, TPointF point) {
    TControl* found = nullptr;
    for (TFmxObject* child : object->ChildList()) {
        auto* control = dynamic_cast<TControl*>(child);
        if (!control || !control->Visible()) continue;
        if (!containsTolerant(MoGetControlScreenRect(control), point)) continue;
        found = control;
        if (TControl* inner = MoFindControlAt(control, point)) return inner;
    }
    return found;
}

void MoDrawHLine(TCanvas* canvas, float y, float x1, float x2, float opacity, const TBrush* brush) {
    // Both edges are rounded separately: y = 10.6 fills from 11 to 12.
    canvas->FillRect(TRectF(nearest(x1), nearest(y), nearest(x2), nearest(y + 1)), 0, 0, TCanvas::AllCorners, opacity,
                     brush);
}

void MoDrawVLine(TCanvas* canvas, float x, float y1, float y2, float opacity, const TBrush* brush) {
    canvas->FillRect(TRectF(nearest(x), nearest(y1), nearest(x + 1), nearest(y2)), 0, 0, TCanvas::AllCorners, opacity,
                     brush);
}

void MoDrawRectFrame(TCanvas* canvas, const TRectF& rect, float opacity, const TBrush* fill, const TBrush* line) {
    const TRectF r = rect.Normalize();
    canvas->FillRect(r, 0, 0, TCanvas::AllCorners, opacity, fill);
    MoDrawVLine(canvas, r.Left, r.Top, r.Bottom, opacity, line);
    // The right and bottom lines start at the rectangle's edge and lie outside it: with Right at
    // 50, the line covers 50 to 51.
    MoDrawVLine(canvas, r.Right, r.Top, r.Bottom, opacity, line);
    MoDrawHLine(canvas, r.Top, r.Left, r.Right, opacity, line);
    MoDrawHLine(canvas, r.Bottom, r.Left, r.Right, opacity, line);
}
