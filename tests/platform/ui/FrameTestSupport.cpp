/*
 * Asks the X server over XCB where a form's window and its frame stand, so that tests can hold the
 * server's answers against what the form says. The one-off queries use the connection from
 * MoXConnection(), wait for the reply and turn a missing one into an empty rectangle or false,
 * which lets waitFor() poll them until the server catches up. FrameWatch collects events on a
 * connection of its own instead, so it has to be made before the windows it is to report on get
 * their frames.
 */
#include "tests/platform/ui/FrameTestSupport.h"

#include "platform/ui/FormImpl.h"
#include "platform/ui/XServer.h"
#include "platform/ui/UiTest.h"

#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QRect's namespace, the
// global one. A rectangle at 10, 20 prints as "(10, 20) 300 x 200".
void PrintTo(const QRect& r, std::ostream* out) {
    *out << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}

void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << " x " << s.height(); }

namespace {

xcb_window_t root(xcb_connection_t* x) { return xcb_setup_roots_iterator(xcb_get_setup(x)).data->root; }

// The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE means that the
// request failed, not that the name is new.
xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

}  // namespace

QRect serverFrame(TCommonCustomForm& form) {
    xcb_connection_t* x = MoXConnection();
    xcb_window_t window = xcb_window_t(form.impl().widget->winId());
    // Climbs from the form's window to the ancestor directly below the root, however many windows
    // the window manager nests in between. With no frame around it, the form's window is itself
    // that ancestor and gets measured.
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
        if (!tree) return {};
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root(x) || parent == XCB_WINDOW_NONE) break;
        window = parent;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    if (!g) return {};
    // X gives the outer corner but a size without the border: 100 wide with a border of 1 covers
    // 102. The ancestor's parent is the root, so x and y are screen coordinates.
    const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
    return r;
}

bool released(TCommonCustomForm& form) {
    xcb_connection_t* x = MoXConnection();
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(x, xcb_query_tree(x, xcb_window_t(form.impl().widget->winId())), nullptr);
    // A window manager frames a window by reparenting it, so a window directly below the root has
    // no frame. A failed query counts as not released, and a polling caller asks again.
    const bool free = tree && tree->parent == tree->root;
    std::free(tree);
    return free;
}

bool withdrawn(TCommonCustomForm& form) {
    if (!released(form)) return false;
    xcb_connection_t* x = MoXConnection();
    const xcb_window_t window = xcb_window_t(form.impl().widget->winId());
    for (const char* name : {"WM_STATE", "_NET_WM_STATE"}) {
        xcb_get_property_reply_t* state = xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, atom(x, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
        // A property that does not exist comes back as a reply of type none, while a failed
        // request gives no reply at all. Requiring the reply keeps a failure from passing as a
        // removed property.
        const bool gone = state && state->type == XCB_ATOM_NONE;
        std::free(state);
        if (!gone) return false;
    }
    return true;
}

bool viewable(TCommonCustomForm& form) {
    xcb_connection_t* x = MoXConnection();
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
        x, xcb_get_window_attributes(x, xcb_window_t(form.impl().widget->winId())), nullptr);
    // Viewable means that the ancestors are mapped too: a mapped window inside an unmapped frame
    // is not viewable.
    const bool shows = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return shows;
}

// The condition is tested before the clock, so one that holds at once runs no events, and one that
// comes true during the last pass still succeeds.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MoUiTest::ProcessEvents(10);
    }
    return true;
}

testing::AssertionResult settled(TCommonCustomForm& form) {
    // Read anew at each poll, since the form's own numbers may change while events run.
    const auto asSaid = [&] { return QRect(form.Left(), form.Top(), form.Width(), form.Height()); };
    if (waitFor([&] { return MoWindowFrameSettled(&form) && serverFrame(form) == asSaid(); }))
        return testing::AssertionSuccess();
    const QWidget* w = form.impl().widget.get();
    return testing::AssertionFailure() << "settled " << MoWindowFrameSettled(&form) << ", the server's frame "
                                       << testing::PrintToString(serverFrame(form)) << ", the form's "
                                       << testing::PrintToString(asSaid()) << ", Qt's frame "
                                       << testing::PrintToString(w->frameGeometry()) << " around "
                                       << testing::PrintToString(w->geometry());
}

void activateAsPager(TCommonCustomForm& form) {
    xcb_connection_t* x = MoXConnection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(form.impl().widget->winId());
    event.type = atom(x, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;  // from a pager
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root with the substructure masks, the message reaches the window manager, which
    // listens there, rather than the form's window.
    xcb_send_event(x, 0, root(x), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // No reply is awaited here, so without the flush the message could stay in the output buffer.
    // The window manager acts on it later; a caller has to wait for the effect.
    xcb_flush(x);
}

FrameWatch::FrameWatch() : x_(xcb_connect(qgetenv("DISPLAY").constData(), nullptr)) {
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The checked request waits for the server to take the selection, so windows made after the
    // constructor returns are reported. Event masks belong to a connection, so this leaves Qt's
    // own selection alone.
    xcb_void_cookie_t select = xcb_change_window_attributes_checked(x_, root(x_), XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_request_check(x_, select));
}

FrameWatch::~FrameWatch() { xcb_disconnect(x_); }

// The lists live on between calls, so a later call returns the earlier places again, followed by
// the new ones.
std::vector<QRect> FrameWatch::shownPlaces(TCommonCustomForm& form) {
    // What the server told until now: a round trip, then the queue.
    std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));
    // A window that already existed when the watch began has no create event; it is entered at its
    // first other event, unmapped and with an empty place. The reference is good until the next
    // push_back.
    auto frameOf = [&](xcb_window_t w) -> Frame& {
        auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Frame& f) { return f.frame == w; });
        if (it != windows_.end()) return *it;
        windows_.push_back({w, {}, false});
        return windows_.back();
    };
    while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
        // The top bit marks events sent by another client; masking it off treats them like the
        // server's own.
        switch (e->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
            frameOf(c->window).place = QRect(c->x, c->y, c->width + 2 * c->border_width, c->height + 2 * c->border_width);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(e);
            Frame& f = frameOf(c->window);
            f.place = QRect(c->x, c->y, c->width + 2 * c->border_width, c->height + 2 * c->border_width);
            // Moves of an unmapped window update its place without counting as shown. Created at
            // 0, 0, moved to 50, 50 and then mapped, a frame yields just the place at 50, 50.
            if (f.mapped) shown_.push_back({f.frame, f.place});
            break;
        }
        case XCB_MAP_NOTIFY: {
            Frame& f = frameOf(reinterpret_cast<xcb_map_notify_event_t*>(e)->window);
            f.mapped = true;
            shown_.push_back({f.frame, f.place});
            break;
        }
        case XCB_UNMAP_NOTIFY: frameOf(reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window).mapped = false; break;
        case XCB_REPARENT_NOTIFY: {
            auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
            reparented_.push_back({r->window, r->parent});
            break;
        }
        default: break;
        }
        std::free(e);
    }
    const unsigned client = unsigned(form.impl().widget->winId());
    std::vector<QRect> places;
    // Matching waits until the queue is drained, so a frame mapped before the form's window was
    // put into it still counts. Frames of other windows drop out here.
    for (const auto& [frame, place] : shown_)
        if (std::any_of(reparented_.begin(), reparented_.end(),
                        [&](const auto& r) { return r.first == client && r.second == frame; }))
            places.push_back(place);
    return places;
}
