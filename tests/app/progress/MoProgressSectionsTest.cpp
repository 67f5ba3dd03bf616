/*
 * Checks on the real clock that scoped changes to the progress dialog are undone. A job run
 * through TLoadProgressDlg::Execute creates two guards and throws inside their scope; the view
 * records the visibility calls, and the last recorded values must be those from before the guards.
 */
#include "app/foundation/MoRecordingShellHost.h"
#include "app/progress/TLoadProgressDlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class VisibilityView : public MoProgressDialogView {
public:
    void show(const UnicodeString&, bool) override {}
    void hide() override {}
    void setMessagePrefix(const UnicodeString&) override {}
    void setVisible(bool shown) override { visible.push_back(shown); }
    void setProgressBarVisible(bool shown) override { bar.push_back(shown); }
    void processMessages() override {}
    std::vector<bool> visible;
    std::vector<bool> bar;
};

void runGuardedJob(std::intptr_t argument) { (*reinterpret_cast<std::function<void()>*>(argument))(); }

}  // namespace

// The window's and the bar's guards restore what they changed, also when an
// exception leaves the stretch.
TEST(MoProgressGuards, RestoreWhenAnExceptionPasses) {
    MoRecordingShellHost shell;
    VisibilityView view;
    MoProgressDialogView* previous = TLoadProgressDlg::SetView(&view);
    std::function<void()> job = [&view] {
        try {
            // Both guards set the opposite of the starting state, window shown and bar hidden, so
            // a missing restore would show. They are destroyed before the handler is entered.
            MoProgressDlgShowSection window(false);
            MoProgressBarShowSection bar(true);
            throw std::runtime_error("job failed");
        } catch (const std::runtime_error&) {
        }
        // Bar changes wait for a batch, at most one every 200 ms, so after 210 ms the next Pump is
        // due.
        std::this_thread::sleep_for(std::chrono::milliseconds(210));
        TLoadProgressDlg::Pump();
        ASSERT_FALSE(view.visible.empty());
        EXPECT_TRUE(view.visible.back());
        EXPECT_FALSE(view.bar.back());
    };
    TLoadProgressDlg::Execute(runGuardedJob, reinterpret_cast<std::intptr_t>(&job), true, u"", true);
    TLoadProgressDlg::SetView(previous);
}
