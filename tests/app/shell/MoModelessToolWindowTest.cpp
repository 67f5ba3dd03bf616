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
