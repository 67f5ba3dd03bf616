// A tool window opened by the user takes the keyboard; one a layout brings
// back leaves it where the user works.
#include "app/settings/MoWindowSettings.h"
#include "app/shell/MoModelessToolWindow.h"
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

#include <functional>

TEST(MoModelessToolWindow, OpenedByTheUserItTakesTheKeyboardAndBroughtBackByALayoutItLeavesIt) {
    Application->Initialize();
    struct Case {
        const char* what;
        std::function<void(MoModelessToolWindow&)> show;
        bool takesTheKeyboard;
    };
    const Case cases[] = {
        {"opened at the mouse", [](MoModelessToolWindow& w) { w.Open(true); }, true},
        {"opened where it was", [](MoModelessToolWindow& w) { w.Open(false); }, true},
        {"brought back by a layout",
         [](MoModelessToolWindow& w) {
             MoWindowSettings settings;
             settings.size = MoRectOf<int>(100, 100, 300, 200);
             settings.isVisible = true;
             w.SetWindowSettings(&settings);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm main(nullptr);
        main.Show();
        main.Activate();
        MoModelessToolWindow window(nullptr, u"ShowToolWindowUnderTest");
        // Before the offscreen platform activates every window it shows.
        c.show(window);
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(Screen->ActiveForm(), c.takesTheKeyboard ? static_cast<TCommonCustomForm*>(&window) : &main);
        window.Hide();
        main.Hide();
    }
}

// A record places the window at its left and top; its width and height only
// where the window has no size of its own.
TEST(MoModelessToolWindow, ALayoutRecordSizesTheWindowUnlessItKeepsItsOwnSize) {
    Application->Initialize();
    using Window = MoModelessToolWindow;
    struct Case {
        const char* what;
        Window::Size size;
        MoRectOf<int> placed;
    };
    const Case cases[] = {
        {"the recorded size", Window::Size::recorded, MoRectOf<int>(100, 110, 300, 200)},
        {"its own size", Window::Size::ownSize, MoRectOf<int>(100, 110, 420, 260)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window window(nullptr, u"ShowToolWindowUnderTest", Window::Zoom::carried, c.size);
        window.SetBounds(0, 0, 420, 260);
        MoWindowSettings settings;
        settings.size = MoRectOf<int>(100, 110, 300, 200);
        settings.isVisible = false;
        window.SetWindowSettings(&settings);
        MoWindowSettings back;
        window.GetWindowSettings(&back);
        EXPECT_EQ(back.size, c.placed);
        EXPECT_FALSE(back.isVisible);
    }
}
