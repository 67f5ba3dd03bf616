// Platform services of the layer: the clipboard, window levels and states,
// and what the operating-system layer asks of the window system.
#include "platform/os/MoCoreLib.h"
#include "platform/ui/FormImpl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Platform.h"
#include "platform/ui/UiTest.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

TEST(Platform, ClipboardKeepsTextAndTypedData) {
    MoClipboardSetText(u"Ebene \u00fc 1");
    EXPECT_TRUE(MoClipboardHasText());
    EXPECT_EQ(MoClipboardGetText(), u"Ebene \u00fc 1");
    const std::string bytes("\0\x01part\xff", 7);
    MoClipboardSetData("application/x-motiloom-test", bytes);
    std::string back;
    ASSERT_TRUE(MoClipboardGetData("application/x-motiloom-test", back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(MoClipboardGetData("application/x-other", back));
    MoClipboardClear();
    EXPECT_FALSE(MoClipboardHasText());
}

TEST(Platform, AWindowLevelBelongsToItsFormAlone) {
    auto form = std::make_unique<TForm>(nullptr);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Normal);
    MoSetWindowLevel(form.get(), TMoWindowLevel::Floating);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Floating);
    TForm other(nullptr);
    EXPECT_EQ(MoGetWindowLevel(&other), TMoWindowLevel::Normal);
    // A form made where a floating one was starts at the normal level.
    form.reset();
    form = std::make_unique<TForm>(nullptr);
    EXPECT_EQ(MoGetWindowLevel(form.get()), TMoWindowLevel::Normal);
    EXPECT_EQ(MoGetWindowLevel(nullptr), TMoWindowLevel::Normal);
}

TEST(Platform, MinimisedStateIsReadableFromAnotherThread) {
    TForm form(nullptr);
    form.Show();
    auto minimisedSeenElsewhere = [&] {
        bool seen = false;
        std::thread([&] { seen = MoIsFormMinimized(&form); }).join();
        return seen;
    };
    EXPECT_FALSE(minimisedSeenElsewhere());
    form.SetWindowState(TWindowState::wsMinimized);
    MoUiTest::ProcessEvents();
    EXPECT_TRUE(minimisedSeenElsewhere());
    form.SetWindowState(TWindowState::wsNormal);
    MoUiTest::ProcessEvents();
    EXPECT_FALSE(minimisedSeenElsewhere());
}

// The position of a mouse event in the widget it goes to, y down.
TEST(Platform, EventLocationInViewIsTheEventsPlaceInTheWidget) {
    TForm form(nullptr);
    form.SetBounds(200, 100, 400, 300);
    form.Show();
    MoUiTest::ProcessEvents();
    QWidget* view = form.impl().widget.get();
    const QPointF global = view->mapToGlobal(QPointF(30, 40));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    const MoEventPoint at = MoEventLocationInView(&press, view);
    EXPECT_FLOAT_EQ(at.x, 30);
    EXPECT_FLOAT_EQ(at.y, 40);
    QEvent notMouse(QEvent::Show);
    const MoEventPoint none = MoEventLocationInView(&notMouse, view);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

}  // namespace
