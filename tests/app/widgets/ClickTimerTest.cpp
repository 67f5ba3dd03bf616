// The click timer: a slow single click is reported after 250 ms; moving,
// a second press, a key or a switch-off cancels it.

#include "app/widgets/MoClickTimer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Plays mouse and key gestures straight into a click timer and counts the clicks it reports. SetUp
// hooks the counter up, and wait() pumps events until a steady clock has passed the given time,
// since the report arrives only while events are processed. The first test follows one click from
// pending to reported; the second runs cancelling gestures through one shared timer and then
// checks that it still works.
class ClickTimerTest : public testing::Test {
protected:
    void SetUp() override {
        if (!Application->Initialized())
            Application->Initialize();
        timer.SetOnClick([this](MoClickTimer*) { ++clicks; });
    }
    // Lets the timers run for a while.
    void wait(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            MoUiTest::ProcessEvents(5);
    }
    MoClickTimer timer;
    int clicks = 0;
};

TEST_F(ClickTimerTest, SlowClickIsReportedAfterTheClickInterval) {
    timer.DoMouseDown(mbLeft, {ssLeft}, 10, 10);
    // Two pixels across and one down stays a click; the table below puts the cancelling distance
    // at four.
    timer.DoMouseMove({ssLeft}, 12, 11);
    timer.DoMouseUp(mbLeft, {}, 12, 11);
    EXPECT_TRUE(timer.IsPending());
    wait(100);
    EXPECT_EQ(clicks, 0);   // not before 250 ms
    // 100 and 350 add up to 450 ms, well past the interval.
    wait(350);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(timer.IsPending());
}

TEST_F(ClickTimerTest, CancellingGestures) {
    struct Case {
        const char* name;
        std::function<void(MoClickTimer&)> gesture;
    } cases[] = {
        {"moved exactly four pixels",
         [](MoClickTimer& t) {
             t.DoMouseDown(mbLeft, {}, 0, 0);
             t.DoMouseMove({}, 4, 0);
             t.DoMouseUp(mbLeft, {}, 4, 0);
         }},
        {"double click",
         [](MoClickTimer& t) {
             t.DoMouseDown(mbLeft, {}, 0, 0);
             t.DoMouseUp(mbLeft, {}, 0, 0);
             // This press arrives before the first click's 250 ms are over, so neither press may
             // be reported.
             t.DoMouseDown(mbLeft, {ssDouble}, 0, 0);
             t.DoMouseUp(mbLeft, {}, 0, 0);
         }},
        {"key while pending",
         [](MoClickTimer& t) {
             t.DoMouseDown(mbLeft, {}, 0, 0);
             t.DoMouseUp(mbLeft, {}, 0, 0);
             t.DoKeyDown(13, 0, {});
         }},
        {"pointer left",
         [](MoClickTimer& t) {
             t.DoMouseDown(mbLeft, {}, 0, 0);
             t.DoMouseUp(mbLeft, {}, 0, 0);
             t.DoMouseLeave();
         }},
        {"switched off",
         [](MoClickTimer& t) {
             t.SetDisable();
             t.DoMouseDown(mbLeft, {}, 0, 0);
             t.DoMouseUp(mbLeft, {}, 0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The timer and counter are shared, so a count left by one case would fail the next.
        clicks = 0;
        c.gesture(timer);
        // Longer than 250 ms, so a click that survived its gesture would be counted here.
        wait(320);
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(timer.IsPending());
    }
    // The switch-off ended after 50 ms: clicks count again.
    EXPECT_FALSE(timer.IsDisabled());
    timer.DoMouseDown(mbLeft, {}, 0, 0);
    timer.DoMouseUp(mbLeft, {}, 0, 0);
    wait(320);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
