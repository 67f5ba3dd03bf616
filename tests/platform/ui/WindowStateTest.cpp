// A window minimised by the program comes back as it was, maximised, full
// screen or at its size and place, whether the window manager or the
// program brings it back; and so does one hidden and shown again.
#include "platform/ui/FormImpl.h"
#include "platform/ui/Platform.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/ui/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <chrono>
#include <functional>

namespace {

struct Shown {
    QRect frame;
    TWindowState state;
    bool fullScreen;
};

Shown shown(TCommonCustomForm& form) { return {serverFrame(form), form.WindowState(), form.FullScreen()}; }

bool operator==(const Shown& a, const Shown& b) {
    return a.frame == b.frame && a.state == b.state && a.fullScreen == b.fullScreen;
}

void PrintTo(const Shown& s, std::ostream* out) {
    *out << testing::PrintToString(s.frame) << " state " << int(s.state) << (s.fullScreen ? " full screen" : "");
}

TEST(WindowState, AWindowMinimisedByTheProgramComesBackAsItWas) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct State {
        const char* what;
        std::function<void(TForm&)> enter;
        std::function<bool(const QRect&)> reached;  // the server's frame once entered
    };
    const State states[] = {
        {"maximised", [](TForm& f) { f.SetWindowState(TWindowState::wsMaximized); },
         [&](const QRect& r) { return r == area; }},
        {"full screen", [](TForm& f) { f.SetFullScreen(true); }, [&](const QRect& r) { return r == screen; }},
        {"at its size", [](TForm&) {}, [](const QRect& r) { return r == QRect(200, 150, 600, 400); }},
    };
    struct Return {
        const char* how;
        std::function<void(TForm&)> away, back;
    };
    const Return returns[] = {
        {"minimised, restored by the window manager",
         [](TForm& f) { f.SetWindowState(TWindowState::wsMinimized); },
         [](TForm& f) {
             // Asked again as a user clicks again: a busy window manager
             // still iconifying it may let the first request go.
             for (int ask = 0; ask < 10 && !viewable(f); ++ask) {
                 activateAsPager(f);
                 waitFor([&, until = std::chrono::steady_clock::now() + std::chrono::seconds(2)] {
                     return viewable(f) || std::chrono::steady_clock::now() > until;
                 });
             }
         }},
        {"minimised, restored by the program", [](TForm& f) { f.SetWindowState(TWindowState::wsMinimized); },
         [](TForm& f) { f.SetWindowState(TWindowState::wsNormal); }},
        {"hidden and shown again", [](TForm& f) { f.Hide(); }, [](TForm& f) { f.Show(); }},
    };
    for (const State& state : states) {
        for (const Return& r : returns) {
            SCOPED_TRACE(std::string(state.what) + ", " + r.how);
            TForm form(nullptr);
            form.SetBounds(200, 150, 600, 400);
            form.Show();
            ASSERT_TRUE(settled(form));
            // Framed is not yet mapped: a window manager still managing the
            // window acts on a state asked before it maps it, and then
            // activates the new window, which brings it back.
            ASSERT_TRUE(waitFor([&] { return viewable(form) && form.impl().widget->windowHandle()->isExposed(); }));
            state.enter(form);
            ASSERT_TRUE(waitFor([&] { return state.reached(serverFrame(form)); }))
                << testing::PrintToString(serverFrame(form));
            const Shown before = shown(form);
            r.away(form);
            // Brought back once the window manager has taken it away (a
            // hidden window once it has let go of it and said so) and the
            // program has heard it go, as a user's hand comes later.
            ASSERT_TRUE(waitFor([&] {
                return !viewable(form) && (MoIsFormMinimized(&form) || withdrawn(form)) &&
                       !form.impl().widget->windowHandle()->isExposed();
            }));
            r.back(form);
            EXPECT_TRUE(waitFor([&] { return viewable(form) && !MoIsFormMinimized(&form) && shown(form) == before; }))
                << "back as " << testing::PrintToString(shown(form)) << ", not as "
                << testing::PrintToString(before) << " viewable " << viewable(form) << " minimised "
                << MoIsFormMinimized(&form) << " qwindow " << int(form.impl().widget->windowHandle()->windowStates())
                << " widget " << int(form.impl().widget->windowState());
        }
    }
}

}  // namespace
