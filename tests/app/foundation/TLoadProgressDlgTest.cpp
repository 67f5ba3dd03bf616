/*
 * Tests that the progress dialog queues changes and hands them to its view in batches. A recording
 * view takes the place of the real one, and the checks run inside the job, since the dialog
 * accepts changes only while Execute is running. Each step queues changes, waits out the throttle,
 * pumps and then looks at what reached the view.
 */
#include "app/foundation/TLoadProgressDlg.h"
#include "app/foundation/MoRecordingShellHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Flags and values are kept as histories, so a test sees how often the view was called and not
// just the last state. The count of processMessages calls shows how many batches went through.
class RecordingView : public MoProgressDialogView {
public:
    void show(const UnicodeString&, bool) override {}
    void hide() override {}
    void setMessagePrefix(const UnicodeString& text) override { prefix = text; }
    void setMessage(const UnicodeString& text) override { message = text; }
    void setProgressBarVisible(bool visible) override { barVisible.push_back(visible); }
    void setProgressRange(float min, float max) override { range = {min, max}; }
    void setProgressValue(float value) override { values.push_back(value); }
    void processMessages() override { ++pumps; }

    UnicodeString prefix;
    UnicodeString message;
    std::vector<bool> barVisible;
    // Starts at a pair that the test never sets, so an update that did not arrive shows up.
    std::pair<float, float> range{-1, -1};
    std::vector<float> values;
    int pumps = 0;
};

// The integer argument carries the address of a std::function, which must stay alive until Execute
// returns.
void runJob(std::intptr_t argument) { (*reinterpret_cast<std::function<void()>*>(argument))(); }

// Waits slightly longer than the 200 ms throttle, so that the next Pump is due.
void afterThrottle() { std::this_thread::sleep_for(std::chrono::milliseconds(210)); }

TEST(TLoadProgressDlgTest, ChangesApplyInBatchesAtMostEvery200Milliseconds) {
    MoRecordingShellHost shell;
    RecordingView view;
    MoProgressDialogView* previous = TLoadProgressDlg::SetView(&view);
    std::function<void()> job = [&] {
        EXPECT_EQ(view.barVisible, std::vector<bool>{false});   // hidden at the start of a run
        // Returns the visibility before the call: false here, and true when the bar is hidden
        // again further down.
        EXPECT_FALSE(TLoadProgressDlg::ShowProgressBar(true));
        TLoadProgressDlg::SetProgressRange(0, 10);
        TLoadProgressDlg::SetProgressValue(5);
        afterThrottle();
        TLoadProgressDlg::Pump();
        EXPECT_EQ(view.range, std::make_pair(0.0f, 10.0f));
        EXPECT_EQ(view.values, std::vector<float>{5});
        EXPECT_EQ(view.pumps, 1);

        // Within 200 ms nothing is applied and no messages are processed;
        // a burst collapses into its last value.
        for (int i = 1; i <= 10; ++i) TLoadProgressDlg::SetProgressValue(static_cast<float>(i));
        TLoadProgressDlg::Pump();
        EXPECT_EQ(view.pumps, 1);
        afterThrottle();
        TLoadProgressDlg::Pump();
        // Ten values were queued, but just the last one arrives after the earlier 5.
        EXPECT_EQ(view.values, (std::vector<float>{5, 10}));

        // An empty queue processes nothing either.
        afterThrottle();
        TLoadProgressDlg::Pump();
        EXPECT_EQ(view.pumps, 2);

        // The text has 40 characters and the view receives the last 30, so the ten digits at the
        // front are cut.
        TLoadProgressDlg::SetMessage(u"0123456789abcdefghijklmnopqrstuvwxyzABCD");
        TLoadProgressDlg::SetMessagePrefix(u"Parsing");
        EXPECT_TRUE(TLoadProgressDlg::ShowProgressBar(false));
        afterThrottle();
        TLoadProgressDlg::Pump();
        EXPECT_EQ(view.message, u"abcdefghijklmnopqrstuvwxyzABCD");
        EXPECT_EQ(view.prefix, u"Parsing");
        EXPECT_EQ(view.barVisible, (std::vector<bool>{false, true, false}));
    };
    EXPECT_TRUE(TLoadProgressDlg::Execute(runJob, reinterpret_cast<std::intptr_t>(&job), true, u"", true));
    // Without a dialog the queueing operations change nothing.
    EXPECT_FALSE(TLoadProgressDlg::ShowProgressBar(true));
    TLoadProgressDlg::SetProgressValue(1);
    // Still the two values from the run: the 1 set after it never reached the view.
    EXPECT_EQ(view.values.size(), 2u);
    // The view is a local object, so the earlier one has to be back before the test ends.
    TLoadProgressDlg::SetView(previous);
}

} // namespace
