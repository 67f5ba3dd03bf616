#pragma once
// What the tests on a window manager's screen read of the X server: where
// a form's window stands with its frame, and waits on the event loop.
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QSize>

#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

struct xcb_connection_t;

// Failures print rectangles and sizes as such.
void PrintTo(const QRect& r, std::ostream* out);
void PrintTo(const QSize& s, std::ostream* out);

// The window manager's frame window around the form's window, as the X
// server has it: what the user sees of the window.
QRect serverFrame(TCommonCustomForm& form);
// Whether the window manager has let go of the form's hidden window.
bool released(TCommonCustomForm& form);
// Whether the window manager has let go of the form's hidden window and
// taken back what it said of its state (a window shown again before then
// may lose its state to that).
bool withdrawn(TCommonCustomForm& form);
// Whether the form's window shows on the server (not minimised nor hidden).
bool viewable(TCommonCustomForm& form);
// Runs the event loop until the condition holds (or the time passed).
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30));
// Until the form has had its frame and the server shows it as the form says;
// else a failure that says how far it came.
testing::AssertionResult settled(TCommonCustomForm& form);
// Asks the window manager to bring the form's window forward, as a task bar
// or pager does (it restores a minimised window).
void activateAsPager(TCommonCustomForm& form);

// Every place the window manager gives the frames of windows while they
// show, as the X server tells the root window from the watch's making on:
// a window that stood elsewhere for a moment shows there too.
class FrameWatch {
public:
    FrameWatch();
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;
    // The rectangles the frames of the form's window had while shown, in
    // the order the server told them.
    std::vector<QRect> shownPlaces(TCommonCustomForm& form);

private:
    xcb_connection_t* x_;
    struct Frame {
        unsigned frame = 0;
        QRect place;
        bool mapped = false;
    };
    std::vector<Frame> windows_;
    std::vector<std::pair<unsigned, unsigned>> reparented_;  // client, frame
    std::vector<std::pair<unsigned, QRect>> shown_;          // frame, place
};
