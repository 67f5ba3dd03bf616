// On screen under X: the GL view lies over its image control as a native
// window of its own, whose presses the shell's look at the forms' events
// never sees. A right press on the view opens the image's context menu at
// the pointer, as a press on any other control does.
#include "app/foundation/MoShellFlags.h"
#include "app/gl/MoGLViewManager.h"
#include "app/shell/GxImpl.h"
#include "app/shell/MoGLImageHost.h"
#include "platform/gl/MoGLPlatform.h"
#include "platform/ui/Platform.h"
#include "platform/ui/QtInput.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/app/shell/GxShellTestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace {

// Sets up a real on-screen view: a shown form with an image, a host over that image, and the view
// manager on the Qt backend. Clicks are sent to the view's native window; the image's handler
// records the presses that reach it, and the popup chooser records the items of a menu that opens.
class GxGLViewMenuTest : public GxShellTest {
public:
    void SetUp() override {
        // Skips before anything is set up. TearDown runs after a skip as well, which is why it
        // checks what exists.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (make test runs under xvfb-run)";
        GxShellTest::SetUp();
        GxImpl::instance().InitOSXWorkaroundForMouseEvent();
        // The on-screen mode and the backend are chosen before the host and the view are created.
        MoSetGLOnScreen(MoGLQtOnScreen());
        MoGLPlatform::UseBackend(MoGLBackend::Qt);
        image = new TImage(form);
        image->SetBounds(100, 80, 300, 200);
        form->AddObject(image);
        image->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, float x, float y) {
            presses.push_back({x, y});
            if (button == mbRight) gGxGuiShell->ShowPopupMenu(u"LayoutContextMenu", {}, 0);
        };
        form->Show();
        MoWidgetOfForm(form)->activateWindow();
        form->Activate();
        // Lets the showing and activation take effect before the host is made over the image.
        MoUiTest::ProcessEvents(50);
        host = std::make_unique<MoGLImageHost>(image);
        ASSERT_TRUE(MoGLViewManager::Init(
            host.get(), [] { return false; }, [] {}, [](int, int) {}, [] {}));
        gGLViewManager->OpenView(0);
        MoUiTest::ProcessEvents(50);
        // Answers in place of the user: it notes each item's command name and returns null, so the
        // menu closes with nothing chosen.
        MoUiTest::SetPopupMenuChooser([this](const std::vector<TMenuItem*>& items) -> TMenuItem* {
            for (TMenuItem* item : items) shown.push_back(item->TagString());
            return nullptr;
        });
    }
    void TearDown() override {
        // The chooser captures this fixture, so it goes first.
        MoUiTest::SetPopupMenuChooser(nullptr);
        // The manager was given a plain pointer to the host, so it must be destroyed before the
        // host is.
        if (gGLViewManager) gGLViewManager->Destroy();
        host.reset();
        // Puts back the backend that other tests in the process expect to find.
        MoGLPlatform::UseBackend(MoGLBackend::Egl);
        if (started) GxShellTest::TearDown();
    }
    QWindow* view() const {
        // With the Qt backend the opaque view id is the QWindow itself; slot 0 has a view only
        // after OpenView(0).
        return static_cast<QWindow*>(const_cast<void*>(gGLViewManager->Slot(0).view->ViewId()));
    }
    // A press and release of the button on the view, as the window system
    // delivers them.
    void click(QPoint at, Qt::MouseButton button) {
        QWindow* window = view();
        const QPointF global = window->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
        // sendEvent delivers at once, so presses and shown are filled when click returns, and the
        // event may live on the stack.
        QCoreApplication::sendEvent(window, &press);
        // The last button argument is the state after the event: nothing is held any more.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    }

    TImage* image = nullptr;
    std::unique_ptr<MoGLImageHost> host;
    std::vector<TPointF> presses;
    std::vector<UnicodeString> shown;
};

TEST_F(GxGLViewMenuTest, ARightPressOnTheViewOpensTheMenuAtThePointer) {
    ASSERT_TRUE(MoIsApplicationActive());
    QWindow* window = view();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // View and image must share their corner for a click at (30, 40) on the view to arrive at (30,
    // 40) in the image; one pixel is allowed for rounding.
    const TPointF corner = image->LocalToScreen({0, 0});
    EXPECT_NEAR(window->mapToGlobal(QPoint(0, 0)).x(), corner.X, 1) << "the view lies over its image";
    EXPECT_NEAR(window->mapToGlobal(QPoint(0, 0)).y(), corner.Y, 1);

    click({30, 40}, Qt::RightButton);
    ASSERT_EQ(presses.size(), 1u) << "the press reached the image";
    EXPECT_FLOAT_EQ(presses[0].X, 30);
    EXPECT_FLOAT_EQ(presses[0].Y, 40);
    ASSERT_FALSE(shown.empty()) << "the menu showed";
    EXPECT_EQ(shown.front(), u"CutPart");
    const TPointF at = MoUiTest::LastPopupPoint();
    const QPoint expected = window->mapToGlobal(QPoint(30, 40));
    EXPECT_NEAR(at.X, expected.x(), 1);
    EXPECT_NEAR(at.Y, expected.y(), 1);
    // A record left behind would give a later menu the position of this press.
    EXPECT_EQ(MoCurrentMouseEvent(), nullptr) << "no event is recorded once the press was handled";
    EXPECT_EQ(MoCurrentMouseView(), nullptr);

    // The middle button is the view's own: no event recorded, no menu.
    shown.clear();
    // Unlike the first handler, this one asks for the menu whatever the button, so an empty list
    // cannot come from the test's own check for mbRight.
    image->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, float, float) {
        gGxGuiShell->ShowPopupMenu(u"LayoutContextMenu", {}, 0);
    };
    click({30, 40}, Qt::MiddleButton);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
