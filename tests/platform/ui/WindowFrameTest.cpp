// A form's outer size and place hold however and whenever the window
// manager's frame comes: the size asked is the framed window's size, a
// window placed wholly on the screen stays on it, and a size read back and
// set again (a stored window rectangle) gives the same window.
#include "platform/ui/FormImpl.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/ui/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <functional>

namespace {

TEST(WindowFrame, AnOuterSizeSetBeforeTheFrameCameIsTheFramedWindowsSize) {
    struct Case {
        const char* when;
        std::function<void(TForm&)> setAndShow;
    };
    const auto asked = [](TForm& f) { f.SetBounds(200, 150, 600, 400); };
    const Case cases[] = {
        {"before the first showing", [&](TForm& f) { asked(f); f.Show(); }},
        {"while shown, before the frame came",
         [&](TForm& f) {
             f.SetLeft(200);
             f.SetTop(150);
             f.Show();
             f.SetWidth(600);
             f.SetHeight(400);
         }},
        {"while hidden after a showing",
         [&](TForm& f) {
             f.SetBounds(100, 100, 300, 200);
             f.Show();
             ASSERT_TRUE(settled(f));
             f.Hide();
             ASSERT_TRUE(waitFor([&] { return released(f); }));
             asked(f);
             f.Show();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        TForm form(nullptr);
        c.setAndShow(form);
        ASSERT_TRUE(settled(form));
        EXPECT_EQ(serverFrame(form), QRect(200, 150, 600, 400));
        EXPECT_EQ(form.Width(), 600);
        EXPECT_EQ(form.Height(), 400);
        // A frame was there to take off the client area.
        EXPECT_LT(form.ClientWidth(), 600);
        EXPECT_LT(form.ClientHeight(), 400);
    }
}

TEST(WindowFrame, ASizeReadBackAndSetAgainGivesTheSameWindow) {
    // A dialog made, sized from its stored rectangle, shown modally and
    // stored again at its close, as the program's dialogs are at each opening.
    int width = 717, height = 500;
    for (int opening = 1; opening <= 5; ++opening) {
        SCOPED_TRACE(opening);
        TForm dialog(nullptr);
        dialog.SetBounds(300, 200, width, height);
        QRect shown;
        MoUiTest::Later([&] {
            if (settled(dialog)) shown = serverFrame(dialog);
            width = dialog.Width();
            height = dialog.Height();
            dialog.SetModalResult(mrOk);
        });
        dialog.ShowModal();
        EXPECT_EQ(shown, QRect(300, 200, 717, 500));
        EXPECT_EQ(width, 717);
        EXPECT_EQ(height, 500);
        // Read once more when hidden and let go of by the window manager.
        ASSERT_TRUE(waitFor([&] { return released(dialog); }));
        EXPECT_EQ(dialog.Width(), 717);
        EXPECT_EQ(dialog.Height(), 500);
    }
}

TEST(WindowFrame, AWindowPlacedWhollyOnTheScreenStaysOnItOnceFramed) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* where;
        int x, y;        // asked for a window of client 385 x 301, no frame known yet
        bool inside;     // the frame is to lie within the screen
    };
    const Case cases[] = {
        {"in the bottom right corner", area.right() + 1 - 385, area.bottom() + 1 - 301, true},
        {"at the bottom edge", 400, area.bottom() + 1 - 301, true},
        {"in the middle", 400, 300, true},
        {"partly off the screen, as asked", area.right() + 1 - 100, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TForm form(nullptr);
        form.SetClientWidth(385);
        form.SetClientHeight(301);
        form.SetLeft(c.x);
        form.SetTop(c.y);
        form.Show();
        ASSERT_TRUE(settled(form));
        const QRect frame = serverFrame(form);
        EXPECT_EQ(frame.size(), QSize(form.Width(), form.Height()));
        EXPECT_EQ(form.ClientWidth(), 385);
        EXPECT_EQ(form.ClientHeight(), 301);
        if (c.inside) {
            EXPECT_TRUE(area.contains(frame)) << testing::PrintToString(frame);
            // Moved no further than the frame asks.
            EXPECT_EQ(frame.right(), std::min(c.x + frame.width() - 1, area.right()));
            EXPECT_EQ(frame.bottom(), std::min(c.y + frame.height() - 1, area.bottom()));
        } else {
            EXPECT_EQ(frame.topLeft(), QPoint(c.x, c.y));
        }
    }
}

}  // namespace
