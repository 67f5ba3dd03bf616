// Where a form's window lies and how large it is. Left, Top, Width and
// Height are the window's with the window manager's frame (the stored window
// rectangles keep them so); the client area has neither frame nor menu bar.
// The frame comes from the window manager some time after the window shows,
// sooner or later as the machine is busy, and Qt forgets it at every
// hiding: an outer size or a place on the screen asked before it came is
// kept and honoured once it has come. Before its first showing a window is
// taken to get the frame other windows of its type got.

#include "platform/ui/FormImpl.h"
#include "platform/ui/XServer.h"

#include "platform/ui/MoTestLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

// Whether a window manager frames the windows: on a bare X server a frame
// never comes. Asked again at every showing.
bool gFramesCome = true;

bool windowManagerRuns() {
    xcb_connection_t* x = MoXConnection();
    if (!x)
        return true;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, sizeof name - 1, name), nullptr);
    bool runs = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(x, xcb_get_property(x, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        runs = reply && xcb_get_property_value_length(reply) == sizeof(xcb_window_t) &&
               *static_cast<xcb_window_t*>(xcb_get_property_value(reply)) != XCB_WINDOW_NONE;
        std::free(reply);
    }
    std::free(atom);
    return runs;
}

// What the frame adds to the window as Qt knows it now: nothing until the
// window manager has framed the shown window.
QSize qtFrame(const QWidget* w) {
    const QSize frame = w->frameGeometry().size() - w->geometry().size();
    return frame.width() < 0 || frame.height() < 0 ? QSize(0, 0) : frame;
}

bool decorated(const QWidget* w) {
    return gFramesCome && w->windowType() != Qt::Popup && !(w->windowFlags() & Qt::FramelessWindowHint) &&
           !(w->windowState() & Qt::WindowFullScreen);
}

// Whether the window shows with the frame it will keep.
bool framed(const TCommonCustomForm::Impl& impl) {
    const QWidget* w = impl.widget.get();
    return w->isVisible() && (!decorated(w) || !qtFrame(w).isNull());
}

// The frames the window manager gave framed windows, by type of window, and
// the last one it gave any: a window not yet framed is taken to get the
// frame of its type, else that one, so that its size read before its first
// showing, and a place on the screen worked out from it, are the framed
// window's.
struct SeenFrames {
    std::map<Qt::WindowType, QSize> byType;
    QSize last{0, 0};
};

SeenFrames& seenFrames() {
    static SeenFrames seen;
    return seen;
}

void noteFrame(const QWidget* w, QSize frame) {
    // A maximised or full-screen window may go without borders a normal one has.
    if (frame.isNull() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    SeenFrames& seen = seenFrames();
    seen.byType[w->windowType()] = frame;
    seen.last = frame;
}

// The frame the window is taken to have while Qt has none of it: the one it
// last had, else the one windows of its type get.
QSize assumedFrame(const TCommonCustomForm::Impl& impl) {
    if (impl.frameSeen)
        return impl.frame;
    const SeenFrames& seen = seenFrames();
    const auto type = seen.byType.find(impl.widget->windowType());
    return type != seen.byType.end() ? type->second : seen.last;
}

// The frame as Qt has it, else as it is taken to be.
QSize knownFrame(const TCommonCustomForm::Impl& impl) {
    const QWidget* w = impl.widget.get();
    if (!decorated(w))
        return QSize(0, 0);
    const QSize seen = qtFrame(w);
    return w->isVisible() && !seen.isNull() ? seen : assumedFrame(impl);
}

// Notes the maximised and full-screen states the window has now, as it
// shows or as the program's request left them (Qt drops them from a window
// given a place or size).
void noteShownStates(TCommonCustomForm::Impl& impl) {
    const Qt::WindowStates state = impl.widget->windowState();
    if (!(state & Qt::WindowMinimized))
        impl.shownStates = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

// The frame's place on the screen's free area nearest to where it is: the
// window was placed to lie there whole before its frame came (a window
// larger than the area keeps its top left corner on it).
QPoint onScreen(const QWidget* w, QPoint at, QSize size) {
    const QScreen* screen = w->screen();
    if (!screen)
        return at;
    const QRect area = screen->availableGeometry();
    return {std::max(area.left(), std::min(at.x(), area.left() + area.width() - size.width())),
            std::max(area.top(), std::min(at.y(), area.top() + area.height() - size.height()))};
}

bool wholeOnScreen(const QWidget* w, const QRect& r) {
    const QScreen* screen = w->screen();
    return screen && screen->availableGeometry().contains(r);
}

// The framed window as the form has it now: Qt takes a place or size asked
// for as the window's at once, before the server has it.
QRect outerNow(const TCommonCustomForm::Impl& impl) {
    const QWidget* w = impl.widget.get();
    return {w->pos(), w->size() + knownFrame(impl)};
}

// The window with its frame as the X server has it (the top-level window
// that holds it), none when that cannot be read.
std::optional<QRect> outerOnServer(const QWidget* w) {
    xcb_connection_t* x = MoXConnection();
    if (!x)
        return std::nullopt;
    xcb_window_t window = xcb_window_t(w->winId());
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
        if (!tree)
            return std::nullopt;
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        window = parent;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    if (!g)
        return std::nullopt;
    const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
    return r;
}

}  // namespace

int TCommonCustomForm::Left() const { return impl_->askedPlace ? impl_->askedPlace->x() : impl_->widget->pos().x(); }
int TCommonCustomForm::Top() const { return impl_->askedPlace ? impl_->askedPlace->y() : impl_->widget->pos().y(); }
void TCommonCustomForm::SetLeft(int left) { MoMoveFrame(*impl_, QPoint(left, Top())); }
void TCommonCustomForm::SetTop(int top) { MoMoveFrame(*impl_, QPoint(Left(), top)); }

// The window manager may place a window shown a moment ago by its inside
// rather than its frame: the place is asked again once the frame is there.
void MoMoveFrame(TCommonCustomForm::Impl& impl, QPoint at) {
    impl.settleTo.reset();
    const bool known = framed(impl);
    if (known || at != impl.askedPlace.value_or(impl.widget->pos()))
        impl.keepOnScreen = false;
    impl.askedPlace = known ? std::nullopt : std::optional<QPoint>(at);
    impl.widget->move(at);
    noteShownStates(impl);
}

void MoKeepFormOnScreen(TCommonCustomForm* form) {
    if (form && !framed(form->impl()))
        form->impl().keepOnScreen = true;
}

int TCommonCustomForm::Width() const {
    return impl_->askedWidth >= 0 ? impl_->askedWidth : impl_->widget->width() + knownFrame(*impl_).width();
}

int TCommonCustomForm::Height() const {
    return impl_->askedHeight >= 0 ? impl_->askedHeight : impl_->widget->height() + knownFrame(*impl_).height();
}

void TCommonCustomForm::SetWidth(int width) {
    const bool known = framed(*impl_);
    SetClientWidth(width - knownFrame(*impl_).width());
    impl_->askedWidth = known ? -1 : width;
}

void TCommonCustomForm::SetHeight(int height) {
    const bool known = framed(*impl_);
    SetClientHeight(height - knownFrame(*impl_).height() - impl_->widget->menuHeight());
    impl_->askedHeight = known ? -1 : height;
}

void TCommonCustomForm::SetBounds(int left, int top, int width, int height) {
    MoMoveFrame(*impl_, QPoint(left, top));
    SetWidth(width);
    SetHeight(height);
}

void TCommonCustomForm::SetClientWidth(int width) {
    width = std::max(width, 0);
    impl_->askedWidth = -1;
    impl_->settleTo.reset();
    impl_->widget->resize(width, impl_->widget->height());
    noteShownStates(*impl_);
    ClientResized(width, clientHeight_);
}

void TCommonCustomForm::SetClientHeight(int height) {
    height = std::max(height, 0);
    impl_->askedHeight = -1;
    impl_->settleTo.reset();
    impl_->widget->resize(impl_->widget->width(), height + impl_->widget->menuHeight());
    noteShownStates(*impl_);
    ClientResized(clientWidth_, height);
}

void MoNoteWindowManager() { gFramesCome = windowManagerRuns(); }

bool MoFrameExtentsGiven(const QWidget* w) {
    xcb_connection_t* x = MoXConnection();
    if (!x)
        return false;
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, sizeof name - 1, name), nullptr);
    bool given = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            x, xcb_get_property(x, 0, xcb_window_t(w->winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        given = reply && xcb_get_property_value_length(reply) == 4 * sizeof(std::uint32_t);
        std::free(reply);
    }
    std::free(atom);
    return given;
}

void MoFollowWindowFrame(TCommonCustomForm* form) {
    TCommonCustomForm::Impl& impl = form->impl();
    QWidget* w = impl.widget.get();
    QWindow* window = w->windowHandle();
    // Showing, its window not yet mapped.
    const bool mapping = w->isVisible() && window && !window->isVisible();
    const Qt::WindowStates state = w->windowState();
    if (w->isVisible() && !mapping)
        noteShownStates(impl);
    // Shown again with the state it had: the window manager withdrawing the
    // hidden window may have told Qt of none.
    const Qt::WindowStates dropped = impl.shownStates & ~state;
    if (mapping && dropped && !(state & Qt::WindowMinimized))
        w->setWindowState(state | dropped);
    if (!framed(impl)) {
        // A maximised, minimised or full-screen window has the place and
        // size the window manager gives.
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
            return;
        // An outer size asked before the frame of the window's type was
        // known shows as that size from the start.
        const QSize frame = knownFrame(impl);
        const int menu = impl.widget->menuHeight();
        if (impl.askedWidth >= 0 && w->width() != std::max(impl.askedWidth - frame.width(), 0))
            form->SetWidth(impl.askedWidth);
        if (impl.askedHeight >= 0 && w->height() != std::max(impl.askedHeight - frame.height() - menu, 0) + menu)
            form->SetHeight(impl.askedHeight);
        // About to be mapped at a place asked before the frame came: a
        // window kept on the screen is brought there with the frame it is
        // taken to get, and the window is placed by its frame (Qt places one
        // whose native window was resized or made after the move by its
        // inside, and the frame would first stand above and left of it).
        if (!mapping || !impl.askedPlace)
            return;
        const QPoint at = impl.keepOnScreen ? onScreen(w, *impl.askedPlace, QSize(form->Width(), form->Height()))
                                            : *impl.askedPlace;
        if (at != *impl.askedPlace) {
            impl.askedPlace = at;
            w->move(at);
        }
        window->resize(w->size());
        window->setFramePosition(at);
        return;
    }
    const QSize seen = knownFrame(impl), assumed = assumedFrame(impl);
    const int askedWidth = impl.askedWidth, askedHeight = impl.askedHeight;
    const std::optional<QPoint> askedPlace = impl.askedPlace;
    if (askedWidth < 0 && askedHeight < 0 && !askedPlace && seen == assumed && !impl.awaitingFrame)
        return;
    // The window as it was asked, before the frame came.
    const QRect before(askedPlace.value_or(w->pos()),
                       QSize(askedWidth >= 0 ? askedWidth : w->width() + assumed.width(),
                             askedHeight >= 0 ? askedHeight : w->height() + assumed.height()));
    const bool placing = impl.awaitingFrame;
    const bool keep = placing && (impl.keepOnScreen || wholeOnScreen(w, before));
    if (decorated(w))
        noteFrame(w, seen);
    impl.frame = seen;
    impl.frameSeen = true;
    impl.askedWidth = impl.askedHeight = -1;
    impl.askedPlace.reset();
    impl.awaitingFrame = false;
    if (placing)
        impl.keepOnScreen = false;
    MoTestLayoutChanged();
    // A maximised or minimised window has the place the window manager gives.
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    if (askedWidth >= 0)
        form->SetWidth(askedWidth);
    if (askedHeight >= 0)
        form->SetHeight(askedHeight);
    const QSize size(form->Width(), form->Height());
    QPoint at = before.topLeft();
    if (keep)
        at = onScreen(w, at, size);
    if (at != w->pos())
        w->move(at);
    // What was asked before the frame came is looked for on the server while
    // the frame is watched for after a showing.
    const bool asked = askedWidth >= 0 || askedHeight >= 0 || askedPlace || placing;
    if (asked && impl.frameWatch && impl.frameWatch->isActive()) {
        impl.settleTo = QRect(at, size);
        impl.settleAsks = impl.settleLooks = 0;
    }
}

void MoCheckWindowFrameOnServer(TCommonCustomForm* form) {
    TCommonCustomForm::Impl& impl = form->impl();
    if (!impl.settleTo || !framed(impl))
        return;
    const QRect want = *impl.settleTo;
    QWidget* w = impl.widget.get();
    const std::optional<QRect> server = outerOnServer(w);
    // Asked a few times at most: a window manager that keeps the window
    // elsewhere has the last word.
    constexpr int kAsks = 8;
    const bool ownPlace = w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
    if (!server || *server == want || impl.settleAsks >= kAsks || ownPlace) {
        impl.settleTo.reset();
        MoTestLayoutChanged();
        return;
    }
    // Until Qt has heard where the window went, the request may still be
    // on its way; and a busy window manager is given a few looks' time.
    if (outerNow(impl) == want || ++impl.settleLooks % 10 != 0)
        return;
    ++impl.settleAsks;
    w->resize(want.size() - knownFrame(impl));
    w->move(want.topLeft());
}

bool MoWindowFrameSettled(TCommonCustomForm* form) {
    const TCommonCustomForm::Impl& impl = form->impl();
    return framed(impl) && !impl.awaitingFrame && impl.askedWidth < 0 && impl.askedHeight < 0 && !impl.settleTo;
}
