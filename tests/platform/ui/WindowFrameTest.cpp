// A form's outer size and place hold however and whenever the window
// manager's frame comes: the size asked is the framed window's size, a
// window placed wholly on the screen stays on it, and a size read back and
// set again (a stored window rectangle) gives the same window.
#include "platform/ui/FormImpl.h"
#include "platform/ui/Platform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/UiTest.h"
#include "tests/platform/ui/FrameTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <vector>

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
        // Where a window of client 385 x 301 is asked to stand, by the size
        // it reads before its showing (in the first case no frame is known
        // yet: the client's).
        std::function<QPoint(QSize)> place;
        bool inside;  // the frame is to lie within the screen
    };
    const auto corner = [&](QSize s) { return QPoint(area.right() + 1 - s.width(), area.bottom() + 1 - s.height()); };
    const Case cases[] = {
        {"in the bottom right corner", corner, true},
        {"at the bottom edge", [&](QSize s) { return QPoint(400, area.bottom() + 1 - s.height()); }, true},
        {"in the middle", [](QSize) { return QPoint(400, 300); }, true},
        {"partly off the screen, as asked", [&](QSize) { return QPoint(area.right() + 1 - 100, 300); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TForm form(nullptr);
        form.SetClientWidth(385);
        form.SetClientHeight(301);
        const QPoint asked = c.place(QSize(form.Width(), form.Height()));
        form.SetLeft(asked.x());
        form.SetTop(asked.y());
        form.Show();
        ASSERT_TRUE(settled(form));
        const QRect frame = serverFrame(form);
        EXPECT_EQ(frame.size(), QSize(form.Width(), form.Height()));
        EXPECT_EQ(form.ClientWidth(), 385);
        EXPECT_EQ(form.ClientHeight(), 301);
        if (c.inside) {
            EXPECT_TRUE(area.contains(frame)) << testing::PrintToString(frame);
            // Moved no further than the frame asks.
            EXPECT_EQ(frame.right(), std::min(asked.x() + frame.width() - 1, area.right()));
            EXPECT_EQ(frame.bottom(), std::min(asked.y() + frame.height() - 1, area.bottom()));
        } else {
            EXPECT_EQ(frame.topLeft(), asked);
        }
    }
}

// Shows the form and waits until it has settled; the places the window
// manager gave its frame while it showed.
std::vector<QRect> shownPlaces(TForm& form) {
    FrameWatch watch;
    form.Show();
    EXPECT_TRUE(settled(form));
    return watch.shownPlaces(form);
}

TEST(WindowFrame, AWindowNotYetShownHasTheFrameWindowsOfItsTypeGot) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize asked(600, 400);
    const QPoint corner(area.right() + 1 - asked.width(), area.bottom() + 1 - asked.height());
    // Sized and placed while no window had been framed, shown after one was.
    TForm early(nullptr);
    early.SetBounds(corner.x(), corner.y(), asked.width(), asked.height());
    TForm framed(nullptr);
    framed.SetBounds(100, 100, 300, 200);
    framed.Show();
    ASSERT_TRUE(settled(framed));
    EXPECT_THAT(shownPlaces(early), testing::Each(QRect(corner, asked))) << "sized before a frame was known";
    EXPECT_EQ(serverFrame(early), QRect(corner, asked));

    struct Case {
        const char* what;
        TFmxFormBorderStyle style;
    };
    const Case cases[] = {
        {"a window of the type framed", TFmxFormBorderStyle::Sizeable},
        {"a tool window, none framed yet", TFmxFormBorderStyle::ToolWindow},
        {"a tool window, one framed", TFmxFormBorderStyle::ToolWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetBorderStyle(c.style);
        form.SetClientWidth(385);
        form.SetClientHeight(301);
        // Placed by the size it reads in the bottom right corner, as a window
        // is placed at the pointer there.
        const QSize read(form.Width(), form.Height());
        const QPoint at(area.right() + 1 - read.width(), area.bottom() + 1 - read.height());
        form.SetLeft(at.x());
        form.SetTop(at.y());
        const std::vector<QRect> places = shownPlaces(form);
        EXPECT_EQ(read, serverFrame(form).size());
        EXPECT_EQ(serverFrame(form), QRect(at, read));
        // Nowhere else, not even for a moment.
        EXPECT_THAT(places, testing::Each(QRect(at, read)));
        EXPECT_EQ(form.ClientWidth(), 385);
        EXPECT_EQ(form.ClientHeight(), 301);
    }
}

TEST(WindowFrame, AWindowKeptOnTheScreenLiesOnItOnceFramed) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto corner = [&](TForm& f) {
        f.SetLeft(area.right() + 1 - f.Width());
        f.SetTop(area.bottom() + 1 - f.Height());
        MoKeepFormOnScreen(&f);
    };
    struct Case {
        const char* what;
        std::function<void(TForm&)> place;
        // Where the frame ends, for a window of client 385 x 301 or the size
        // set (none: in the bottom right corner), and whether it showed
        // nowhere else.
        std::function<QRect(TForm&)> want;
        bool only;
    };
    const QSize larger(600, 450);
    const auto inCorner = [&](TForm& f) {
        return QRect(area.right() + 1 - f.Width(), area.bottom() + 1 - f.Height(), f.Width(), f.Height());
    };
    const Case cases[] = {
        // First, while no window has been framed: it shows past the edge
        // until its frame comes.
        {"in the corner, no frame known yet", corner, inCorner, false},
        // As Project Settings is placed, then given its stored size.
        {"in the corner, then made larger",
         [&](TForm& f) {
             corner(f);
             f.SetBounds(f.Left(), f.Top(), larger.width(), larger.height());
         },
         inCorner, true},
        {"moved elsewhere after the placing, as moved",
         [&](TForm& f) {
             corner(f);
             f.SetLeft(area.right() + 1 - 100);
         },
         [&](TForm& f) { return QRect(QPoint(area.right() + 1 - 100, inCorner(f).y()), inCorner(f).size()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetClientWidth(385);
        form.SetClientHeight(301);
        c.place(form);
        const std::vector<QRect> places = shownPlaces(form);
        const QRect want = c.want(form);
        EXPECT_EQ(serverFrame(form), want);
        if (c.only) {
            EXPECT_THAT(places, testing::Each(want));
        }
    }
}

// A window the window manager maps a while after Show is drawn once the
// wait returns, before the events run again; a hidden one is not waited for.
TEST(WindowFrame, AWindowWaitedForHasBeenDrawnWhenTheWaitReturns) {
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 300, 200);
    int paints = 0;
    box->OnPaint = [&paints](TObject*, TCanvas*, const TRectF&) { ++paints; };
    EXPECT_FALSE(form.WaitUntilDrawn(10000)) << "hidden";
    form.Show();
    EXPECT_TRUE(form.WaitUntilDrawn(10000));
    EXPECT_GT(paints, 0);
    form.Hide();
}

}  // namespace
