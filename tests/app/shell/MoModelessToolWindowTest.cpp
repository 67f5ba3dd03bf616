// A tool window opened by the user takes the keyboard; one a layout brings
// back leaves it where the user works. The protocol's handlers serve every
// window whose resource names none, and a step of a window's own joins them.
#include "app/settings/MoWindowSettings.h"
#include "app/shell/MoModelessToolWindow.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Platform.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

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

namespace {

// A window with an input, whose resource names the handlers given; its own
// show step counts its runs and then runs the protocol's.
class ProtocolWindow : public MoModelessToolWindow {
public:
    explicit ProtocolWindow(const UnicodeString& handlers) : MoModelessToolWindow(nullptr, u"ShowSignalEditor") {
        BindField(u"Field", field);
        BindHandler(u"FormShow", &ProtocolWindow::FormShow);
        LoadResourceText(u"MoModelessToolWindow W { ClientWidth = 300 ClientHeight = 200 " + handlers +
                             u" TEdit Field { Position = (10 10) Width = 100 } }",
                         u"W");
    }
    void FormShow(TObject* sender) {
        ++ownShows;
        MoModelessToolWindow::FormShow(sender);
    }
    TEdit* field = nullptr;
    int ownShows = 0;
};

using ToolWindowProtocol = GxShellTest;

}  // namespace

TEST_F(ToolWindowProtocol, AResourceThatNamesNoHandlerGetsTheProtocolsAndAStepOfItsOwnJoinsThem) {
    const struct {
        const char* what;
        const char16_t* handlers;
        int ownShows;
    } cases[] = {
        {"names none", u"", 0},
        {"names its own show step", u"OnShow = FormShow", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProtocolWindow window(c.handlers);
        window.Open(false);
        MoUiTest::ProcessEvents();
        EXPECT_EQ(window.ownShows, c.ownShows);
        EXPECT_TRUE(gGxGuiShell->IsCommandChecked(u"ShowSignalEditor")) << "shown without its check mark";
        EXPECT_EQ(MoGetWindowLevel(&window), TMoWindowLevel::Floating) << "not above the main window";
        // The activation lost (as the window system tells it): the input
        // gives up the focus, which commits what it holds.
        window.SetFocused(window.field);
        window.Deactivated();
        EXPECT_EQ(window.Focused(), nullptr) << "the input kept the focus";
        MoUiTest::KeyPress(&window, vkEscape);
        EXPECT_FALSE(window.Visible()) << "not hidden by Escape";
        EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"ShowSignalEditor")) << "hidden with its check mark";
    }
}
