// The progress dialog's queue: batches at most every 200 ms on an injected
// clock, bursts collapse, shadows answer worker threads, a throwing job
// still closes the dialog, and queueing from many threads is race-free.

#include "app/foundation/MoRecordingShellHost.h"
#include "app/progress/TLoadProgressDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Milliseconds moved by hand, so batch limits are exact without sleeping. The value carries over
// from test to test, and SetUp only adds to it.
std::uint32_t gNow = 1000;
std::uint32_t fakeTick() { return gNow; }

class RecordingView : public MoProgressDialogView {
public:
    void show(const UnicodeString& caption, bool) override {
        this->caption = caption;
        ++shown;
    }
    void hide() override { ++hidden; }
    void setMessagePrefix(const UnicodeString& text) override { prefix = text; }
    void setMessage(const UnicodeString& text) override { message = text; }
    void setVisible(bool shown) override { visible.push_back(shown); }
    void setProgressBarVisible(bool visible) override { barVisible.push_back(visible); }
    void setProgressRange(float min, float max) override { range = {min, max}; }
    void setProgressValue(float value) override { values.push_back(value); }
    void processMessages() override { ++pumps; }

    UnicodeString caption, prefix, message;
    std::vector<bool> visible, barVisible;
    std::pair<float, float> range{-1, -1};
    std::vector<float> values;
    int pumps = 0, shown = 0, hidden = 0;
};

void runJob(std::intptr_t argument) { (*reinterpret_cast<std::function<void()>*>(argument))(); }

// The job receives a plain integer, here the address of the std::function, so the function must
// stay alive until the call returns. An empty caption leaves the choice of caption to the dialog.
bool execute(std::function<void()>& job, bool loading = true, const UnicodeString& caption = UnicodeString()) {
    return TLoadProgressDlg::Execute(runJob, reinterpret_cast<std::intptr_t>(&job), loading, caption, true);
}

class LoadProgressQueue : public testing::Test {
protected:
    void SetUp() override {
        previousView = TLoadProgressDlg::SetView(&view);
        previousTick = TLoadProgressDlg::SetTickSource(fakeTick);
        gNow += 100000;  // far from any earlier batch
    }
    // Runs before the fixture's members are destroyed, so the dialog is not left with a pointer to
    // a dead view.
    void TearDown() override {
        TLoadProgressDlg::SetView(previousView);
        TLoadProgressDlg::SetTickSource(previousTick);
    }
    MoRecordingShellHost shell;
    RecordingView view;
    MoProgressDialogView* previousView = nullptr;
    std::uint32_t (*previousTick)() = nullptr;
};

TEST_F(LoadProgressQueue, ChangesApplyInBatchesAtMostEvery200Milliseconds) {
    std::function<void()> job = [&] {
        EXPECT_TRUE(TLoadProgressDlg::IsActive());
        // The return value is the state last applied to the view, not the one just queued, so both
        // calls answer false.
        EXPECT_FALSE(TLoadProgressDlg::ShowProgressBar(true));
        EXPECT_FALSE(TLoadProgressDlg::ShowProgressBar(true)) << "shown only once applied";
        TLoadProgressDlg::SetProgressRange(0, 10);
        TLoadProgressDlg::SetProgressValue(5);
        TLoadProgressDlg::Pump();
        EXPECT_EQ(view.range, std::make_pair(0.0f, 10.0f));
        EXPECT_EQ(view.values, std::vector<float>{5});
        EXPECT_EQ(view.pumps, 1);
        // Answers true now that the batch has been applied, and queues another true, which becomes
        // the second entry in barVisible below; the two earlier calls together made only one.
        EXPECT_TRUE(TLoadProgressDlg::ShowProgressBar(true));

        // Within 200 ms nothing is applied and no messages are processed;
        // a burst collapses into its last value.
        for (int i = 1; i <= 10; ++i) TLoadProgressDlg::SetProgressValue(static_cast<float>(i));
        gNow += 199;
        TLoadProgressDlg::Pump();
        EXPECT_EQ(view.pumps, 1);
        EXPECT_EQ(view.values.size(), 1u);
        // The limit is inclusive: 199 ms applied nothing, exactly 200 ms apply the batch, and of
        // the ten values only 10 arrives.
        gNow += 1;
        TLoadProgressDlg::Pump();
        EXPECT_EQ(view.values, (std::vector<float>{5, 10}));
        EXPECT_EQ(view.pumps, 2);

        // An empty queue processes nothing either.
        gNow += 500;
        // An empty pump does not restart the 200 ms either, as the next batch below is applied at
        // this same tick.
        TLoadProgressDlg::Pump();
        EXPECT_EQ(view.pumps, 2);

        TLoadProgressDlg::SetMessage(u"0123456789abcdefghijklmnopqrstuvwxyzABCD");
        TLoadProgressDlg::SetMessagePrefix(u"Parsing");
        // The prefix is answered from what was queued, before any pump, unlike the bar, whose
        // answer is the applied state.
        EXPECT_EQ(TLoadProgressDlg::MessagePrefix(), u"Parsing");
        EXPECT_TRUE(TLoadProgressDlg::ShowProgressBar(false));
        TLoadProgressDlg::Pump();
        // The view gets only the last 30 of the message's 40 characters; the ten digits in front
        // are cut.
        EXPECT_EQ(view.message, u"abcdefghijklmnopqrstuvwxyzABCD");
        EXPECT_EQ(view.prefix, u"Parsing");
        EXPECT_EQ(view.barVisible, (std::vector<bool>{true, true, false}));

        // The window itself hides and shows at once.
        EXPECT_TRUE(TLoadProgressDlg::SetVisibility(false));
        // Returns the state before the call, false from the line above, and needs no Pump.
        EXPECT_FALSE(TLoadProgressDlg::SetVisibility(true));
        EXPECT_EQ(view.visible, (std::vector<bool>{false, true}));
    };
    EXPECT_TRUE(execute(job));
    EXPECT_EQ(view.caption, u"ProgressDialogCaptionLoading") << "the UI text id while no table is loaded";
    EXPECT_FALSE(TLoadProgressDlg::IsActive());
    // Without a dialog the operations change nothing.
    EXPECT_FALSE(TLoadProgressDlg::ShowProgressBar(true));
    EXPECT_FALSE(TLoadProgressDlg::SetVisibility(false));
    TLoadProgressDlg::SetProgressValue(1);
    // Still the 5 and 10 of the job, as the value set after closing reached no view.
    EXPECT_EQ(view.values.size(), 2u);
    EXPECT_TRUE(TLoadProgressDlg::MessagePrefix().IsEmpty());
}

TEST_F(LoadProgressQueue, TheClockMayWrapAround) {
    std::function<void()> job = [&] {
        TLoadProgressDlg::SetProgressValue(1);
        TLoadProgressDlg::Pump();
        gNow = 0xFFFFFFF0u;
        TLoadProgressDlg::SetProgressValue(2);
        TLoadProgressDlg::Pump();
        // The tick lands on 0xF0, yet its unsigned difference to 0xFFFFFFF0 is still 256, over the
        // limit of 200, so 3 is applied.
        gNow += 0x100;  // wraps: 0xF0 later
        TLoadProgressDlg::SetProgressValue(3);
        TLoadProgressDlg::Pump();
        // Only 150 ms after the last batch, so 4 stays queued and does not reach the view even
        // when the job ends.
        gNow += 150;
        TLoadProgressDlg::SetProgressValue(4);
        TLoadProgressDlg::Pump();
    };
    execute(job);
    EXPECT_EQ(view.values, (std::vector<float>{1, 2, 3}));
}

TEST_F(LoadProgressQueue, AThrowingJobClosesTheDialogAndReachesTheCaller) {
    std::function<void()> failing = [] { throw std::runtime_error("disk gone"); };
    EXPECT_THROW(execute(failing), std::runtime_error);
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(view.hidden, 1);
    EXPECT_FALSE(TLoadProgressDlg::IsActive());
    bool ran = false;
    // A second job finds the dialog active again, so the failed one left nothing behind that
    // blocks it.
    std::function<void()> next = [&] { ran = TLoadProgressDlg::IsActive(); };
    EXPECT_TRUE(execute(next, false, u"Exporting"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(view.caption, u"Exporting");
}

// Uses no fixture, so this test installs no shell host; Execute then returns false without calling
// the job.
TEST(LoadProgressQueueWithoutShell, RefusesAndRunsNothing) {
    bool ran = false;
    std::function<void()> job = [&] { ran = true; };
    EXPECT_FALSE(execute(job));
    EXPECT_FALSE(ran);
}

// Run under ThreadSanitizer (MO_SANITIZE=thread) this shows any race
// between the queueing threads and the user-interface thread's pumps.
TEST_F(LoadProgressQueue, ManyThreadsQueueWhileTheJobPumps) {
    constexpr int kThreads = 4, kChanges = 10000;
    std::function<void()> job = [&] {
        // Each worker counts itself out after its last change, so the loop below pumps while
        // changes still arrive.
        std::atomic<int> running{kThreads};
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([t, &running] {
                for (int i = 0; i < kChanges; ++i) {
                    switch (i % 5) {
                    case 0: TLoadProgressDlg::SetProgressValue(static_cast<float>(i)); break;
                    case 1: TLoadProgressDlg::SetMessage(UnicodeString(u"file ") + UnicodeString(std::to_string(i))); break;
                    case 2: TLoadProgressDlg::SetMessagePrefix(t % 2 ? u"Loading" : u"Parsing"); break;
                    case 3: TLoadProgressDlg::ShowProgressBar(i % 2 == 0); break;
                    case 4: TLoadProgressDlg::SetProgressRange(0, static_cast<float>(i)); break;
                    }
                    (void)TLoadProgressDlg::MessagePrefix();
                }
                --running;
            });
        while (running > 0) {
            // Only this thread moves the clock, by a full interval each turn, so that no pump is
            // held back by the limit.
            gNow += 200;
            TLoadProgressDlg::Pump();
        }
        for (std::thread& worker : workers) worker.join();
        // Changes queued after the loop's last pump are still waiting once the workers have
        // joined; one more interval lets this pump apply them.
        gNow += 200;
        TLoadProgressDlg::Pump();
    };
    execute(job);
    // Which values survive the collapsing depends on thread timing, so only the presence of
    // results is checked.
    EXPECT_GT(view.pumps, 0);
    EXPECT_FALSE(view.values.empty());
}

} // namespace
