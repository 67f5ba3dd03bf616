// The program is active in the window the X server gives the focus, also
// when a window Qt took for focused went before the window manager acted on
// it: the invisible host of a file panel shows after the panel closed and
// goes 10 ms later, while the window manager has already given the focus
// back to the main window, and gives it no new FocusIn. Keys held down
// repeat as presses.
#include "platform/ui/FormImpl.h"
#include "platform/ui/XServer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/ui/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>

#include <poll.h>

namespace {

xcb_window_t serverFocus() {
    xcb_connection_t* x = MoXConnection();
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return focus;
}

xcb_window_t windowOf(TCommonCustomForm& form) { return xcb_window_t(form.impl().widget->winId()); }

// Whether the program is active in the form, as Qt and the form's screen say.
bool activeIn(TCommonCustomForm& form) {
    QWindow* focus = QGuiApplication::focusWindow();
    return focus && focus == form.impl().widget->windowHandle() && Screen->ActiveForm() == &form &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// Whether the X server answers a request of a connection of its own within
// the time: a client holding the server grabbed keeps every other waiting.
bool serverAnswers(xcb_connection_t* x, std::chrono::milliseconds within) {
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(x);
    xcb_flush(x);
    const auto deadline = std::chrono::steady_clock::now() + within;
    do {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(x, cookie.sequence, &reply, &error)) {
            std::free(reply);
            std::free(error);
            return true;
        }
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&fd, 1, 10);
    } while (std::chrono::steady_clock::now() < deadline);
    xcb_discard_reply(x, cookie.sequence);
    return false;
}

// Holds the window manager still while it lives: the X server's focus stays
// where it is, whatever the program asks of the window manager. Stopped
// while it held the server grabbed (it does while it manages a window), it
// would stop the program too: it is let go and stopped again until the
// server answers with it stopped, once what it had sent has been served.
class WindowManagerHeld {
public:
    WindowManagerHeld() : pid_(std::atoi(std::getenv("MO_TEST_WM_PID") ? std::getenv("MO_TEST_WM_PID") : "0")) {
        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        for (int attempt = 0; pid_ > 0 && !held_ && attempt < 20; ++attempt) {
            kill(pid_, SIGSTOP);
            held_ = serverAnswers(x, std::chrono::milliseconds(200)) &&
                    (MoUiTest::ProcessEvents(100), serverAnswers(x, std::chrono::milliseconds(500)));
            if (!held_) {
                kill(pid_, SIGCONT);
                serverAnswers(x, std::chrono::seconds(5));
            }
        }
        xcb_disconnect(x);
    }
    ~WindowManagerHeld() {
        if (held_) kill(pid_, SIGCONT);
    }
    bool held() const { return held_; }

private:
    pid_t pid_;
    bool held_ = false;
};

// Counts the key releases the X server sends the program.
class ServerKeyReleases : public QAbstractNativeEventFilter {
public:
    ServerKeyReleases() { qGuiApp->installNativeEventFilter(this); }
    ~ServerKeyReleases() override { qGuiApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t" && (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7F) ==
                                                 XCB_KEY_RELEASE)
            ++count;
        return false;
    }
    int count = 0;
};

}  // namespace

TEST(WindowFocus, TheWindowWithTheServersFocusIsActiveAfterAWindowQtTookForFocusedWent) {
    struct Case {
        const char* what;
        std::function<void(TForm& main, std::unique_ptr<TForm>& other)> leave;
    };
    const Case cases[] = {
        {"freed at once, the main window activated before",
         [](TForm& main, std::unique_ptr<TForm>& other) {
             main.Activate();
             other.reset();
         }},
        {"hidden, nothing activated after it", [](TForm&, std::unique_ptr<TForm>& other) { other->Hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm main(nullptr);
        main.SetBounds(100, 100, 500, 400);
        auto other = std::make_unique<TForm>(nullptr);
        other->SetBounds(700, 200, 300, 200);
        other->Show();
        ASSERT_TRUE(waitFor([&] { return MoWindowFrameSettled(other.get()); }));
        main.Show();
        ASSERT_TRUE(waitFor([&] { return MoWindowFrameSettled(&main); }));
        main.Activate();
        ASSERT_TRUE(waitFor([&] { return serverFocus() == windowOf(main) && activeIn(main); }));
        {
            WindowManagerHeld held;
            ASSERT_TRUE(held.held());
            // Qt takes the other window for focused at its own request; the
            // server keeps the focus on the main window.
            other->Activate();
            ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == other->impl().widget->windowHandle(); }));
            c.leave(main, other);
            // Past Qt's wait for a FocusIn that does not come.
            MoUiTest::ProcessEvents(400);
            EXPECT_TRUE(waitFor([&] { return activeIn(main); }, std::chrono::seconds(5)));
            MoUiTest::ProcessEvents(400);
            EXPECT_TRUE(activeIn(main));
            EXPECT_EQ(serverFocus(), windowOf(main));
        }
        main.Hide();
        if (other) other->Hide();
        MoUiTest::ProcessEvents(100);
    }
}

// A key held down repeats as presses, and is let go once: a form that shows
// something while a key is held keeps it up until the key is let go. Qt
// tells a repeat's release from a real one only when it has read the press
// behind it already, which a busy program seldom has: the server is asked to
// send no release for a repeat.
TEST(WindowKeys, AHeldKeyRepeatsAsPressesAndIsLetGoOnce) {
    TForm form(nullptr);
    form.SetBounds(200, 200, 400, 300);
    int presses = 0, releases = 0;
    form.OnKeyDown = [&](TObject*, Word& key, char16_t&, TShiftState) { presses += key == vkSpace; };
    form.OnKeyUp = [&](TObject*, Word& key, char16_t&, TShiftState) { releases += key == vkSpace; };
    form.Show();
    ASSERT_TRUE(waitFor([&] { return MoWindowFrameSettled(&form); }));
    form.Activate();
    ASSERT_TRUE(waitFor([&] { return serverFocus() == windowOf(form) && activeIn(form); }));
    // Held past the server's repeat delay, as a user holds Space for the
    // canvas's tool pop-up.
    ServerKeyReleases fromServer;
    ASSERT_EQ(std::system("xdotool keydown space sleep 1.5 keyup space"), 0);
    ASSERT_TRUE(waitFor([&] { return releases > 0; }, std::chrono::seconds(10)));
    MoUiTest::ProcessEvents(300);
    EXPECT_GT(presses, 2) << "the key did not repeat";
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(fromServer.count, 1);
    form.Hide();
}
