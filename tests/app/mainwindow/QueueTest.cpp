// The deferred-call queue: order, intervals, retries, re-entry, and posts
// from other threads; and the one-shot timers' requests.
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/foundation/MoShellFlags.h"
#include "platform/rtl/Thread.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using MoUiTest::ProcessEventsUntil;

} // namespace

// Each test builds a main window in run and posts callbacks that the window's DialogTimer serves
// from the event loop, so a posted item waits until the test turns that loop. Tests therefore wait
// with ProcessEventsUntil on a condition, such as TimerProcCount() reaching zero, before they
// check results. Many callbacks capture the test's locals by reference, so the queue has to be
// drained before those locals go. The last two tests drive the window's one-shot request timers
// instead of the queue.
class MainFormQueue : public ::testing::Test {
protected:
    MoMainFormRun run;
};

TEST_F(MainFormQueue, RunsInOrderAtTheHeadsInterval) {
    std::vector<std::pair<int, Clock::time_point>> calls;
    MainForm->PostTimerProc(nullptr, [&](void*) { calls.emplace_back(1, Clock::now()); return true; }, 1, false);
    MainForm->PostTimerProc(nullptr, [&](void*) { calls.emplace_back(2, Clock::now()); return true; }, 1000, false);
    EXPECT_EQ(MainForm->DialogTimer->Interval(), 1u) << "the head's interval, not the newest item's";
    EXPECT_TRUE(MainForm->DialogTimer->Enabled());
    ASSERT_TRUE(ProcessEventsUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[1].first, 2);
    // The second item's 1000 ms count only from the moment it becomes the head. With the first
    // call at about 1 ms the second comes at about 1001 ms; had it inherited the first item's
    // interval, the gap would be near 1 ms. The bounds leave room for timer tolerance and a busy
    // machine.
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(calls[1].second - calls[0].second).count();
    EXPECT_GE(gap, 900);
    EXPECT_LT(gap, 2500);
}

// An idle window does not tick a thousand times a second for nothing: the
// timer stops once the queue is empty, and a post from this thread or
// another starts it again.
TEST_F(MainFormQueue, TheTimerStopsOnceTheQueueIsEmptyAndAPostStartsIt) {
    int calls = 0;
    // The callback returns true on its first call (1 > 0), so it is done at once and a second call
    // would show in the count.
    MainForm->PostTimerProc(nullptr, [&](void*) { return ++calls > 0; }, 1, false);
    ASSERT_TRUE(ProcessEventsUntil([] { return !MainForm->DialogTimer->Enabled(); }))
        << "still ticking for an empty queue";
    EXPECT_EQ(calls, 1);
    MainForm->PostTimerProc(nullptr, [&](void*) { return ++calls > 0; }, 30, false);
    EXPECT_TRUE(MainForm->DialogTimer->Enabled());
    EXPECT_EQ(MainForm->DialogTimer->Interval(), 30u);
    ASSERT_TRUE(ProcessEventsUntil([&] { return calls == 2 && !MainForm->DialogTimer->Enabled(); }));
    // The resting timer kept the last head's interval; the post from another
    // thread wakes it at its own.
    unsigned servedAt = 0;
    // The interval is read inside the callback because it matters at the moment of serving: a
    // timer woken at its old setting would give 30 here, not 1.
    std::thread poster([&] {
        MoPostTimerProc([&] { servedAt = MainForm->DialogTimer->Interval(); return ++calls > 0; }, false, 1);
    });
    // No events are processed before this join, so the post has to return without waiting for its
    // callback to be served.
    poster.join();
    ASSERT_TRUE(ProcessEventsUntil([&] { return calls == 3; })) << "a post from another thread is served";
    EXPECT_EQ(servedAt, 1u);
}

// Posted to the form or through MoPostTimerProc, as the panels post (the
// cell list's poll of its thumbnail pass says "not yet" until the pass ends).
TEST_F(MainFormQueue, RetriesTheHeadAndDropsWhatIsDoneOrRunOnce) {
    struct Case {
        const char* what;
        bool throughHosts;   // MoPostTimerProc
        bool runOnce;
        bool hasProc;
        int doneAfter;    // the call that returns true (0: never)
        // How many calls the item under test has had when the item queued behind it runs.
        int callsBeforeNext;
    };
    const Case cases[] = {
        {"a blocking head holds the rest until it is done", false, false, true, 3, 3},
        {"run once goes after its first call though it says not done", false, true, true, 0, 1},
        {"an empty item goes without a call", false, false, false, 0, 0},
        {"posted by a panel, the head is called again until it is done", true, false, true, 3, 3},
        {"posted by a panel to run once, it goes after its first call", true, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // The start value -1 tells a follower that never ran from one that ran after 0 calls,
        // which the empty item's row expects.
        int callsWhenNextRan = -1;
        // The row without a proc posts this std::function empty; invoking it would throw
        // std::bad_function_call.
        std::function<bool(void*)> proc;
        // With doneAfter 3 the calls return false, false, true. With 0 the comparison never holds,
        // so only runOnce can end the item.
        if (c.hasProc) proc = [&](void*) { return ++calls == c.doneAfter; };
        // The lambda around proc is never empty itself, so a row that goes through the hosts needs
        // hasProc set.
        if (c.throughHosts)
            MoPostTimerProc([&] { return proc(nullptr); }, c.runOnce, 1);
        else
            MainForm->PostTimerProc(nullptr, proc, 1, c.runOnce);
        MainForm->PostTimerProc(nullptr, [&](void*) { callsWhenNextRan = calls; return true; }, 1, false);
        // An empty queue also means that no callback still refers to this round's locals when the
        // next case starts.
        ASSERT_TRUE(ProcessEventsUntil([&] { return MainForm->TimerProcCount() == 0; })) << c.what;
        EXPECT_EQ(callsWhenNextRan, c.callsBeforeNext) << c.what;
    }
}

// The callback turns the event loop before it has returned, while it is still the head of a queue
// with a 1 ms interval. A second entry would raise depth to 2, and maxDepth keeps that peak after
// depth has gone down again.
TEST_F(MainFormQueue, ACallbackInANestedLoopIsNotEnteredAgain) {
    int entered = 0;
    int maxDepth = 0;
    int depth = 0;
    bool posted = false;
    MainForm->PostTimerProc(nullptr, [&](void*) {
        ++entered;
        maxDepth = std::max(maxDepth, ++depth);
        // A modal dialog turns the event loop while the callback runs;
        // ticks meanwhile return at once, also for items it posts.
        if (!posted) {
            posted = true;
            MainForm->PostTimerProc(nullptr, [&](void*) { return true; }, 1, true);
        }
        MoUiTest::ProcessEvents(50);
        --depth;
        return true;
    }, 1, false);
    ASSERT_TRUE(ProcessEventsUntil([&] { return MainForm->TimerProcCount() == 0; }));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(MainFormQueue, PostsFromFourThreadsEachRunOnceInTheirThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 1000;
    // Sized before the threads start, so the inner vectors stay in place while callbacks append to
    // them.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen, &total] {
            for (int i = 0; i < kPosts; ++i)
                MoPostTimerProc([t, i, &seen, &total] {
                    seen[t].push_back(i);
                    ++total;
                    return true;
                }, false, 1);
        });
    for (std::thread& thread : threads) thread.join();
    // All 4 × 1000 = 4000 items pass through one queue, hence the longer time limit.
    ASSERT_TRUE(ProcessEventsUntil([&] { return total == kThreads * kPosts; }, 60000)) << total;
    // A few more turns give a callback served twice the chance to show as an extra entry.
    MoUiTest::ProcessEvents(20);
    // Order is checked within each thread only; how the four threads interleave is left open.
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), std::size_t(kPosts)) << "thread " << t;
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(MainFormQueue, TheTimeSetFromAnotherThreadRunsOnTheWindowsThread) {
    std::thread player([] { gController.SetCurrentTime(7); });
    player.join();
    // The loop has not turned since the join, so the item is still waiting; the wait below serves
    // it from this thread.
    EXPECT_EQ(MainForm->TimerProcCount(), 1u) << "posted, not run on the player's thread";
    ASSERT_TRUE(ProcessEventsUntil([] { return MainForm->TimerProcCount() == 0; }));
}

TEST_F(MainFormQueue, AnOpenRequestWhileAFileDialogIsOpenOpensNothing) {
    gDoesAnyDialogShowModal = true;
    MainForm->DelegateFileOpen(u"/nowhere/hero.mopj");
    EXPECT_TRUE(MainForm->FileOpenDelegateTimer->Enabled());
    // The flag stays set until the timer has stopped, so it covers the whole request, and is
    // cleared afterwards because it is global.
    ASSERT_TRUE(ProcessEventsUntil([] { return !MainForm->FileOpenDelegateTimer->Enabled(); }));
    gDoesAnyDialogShowModal = false;
    EXPECT_EQ(gController.getProject(), nullptr);
}

TEST_F(MainFormQueue, ARecentEntryOutOfRangeOpensNothing) {
    gOptions->recentProjects = {u"/nowhere/a.mopj", u"/nowhere/b.mopj"};
    // The list has two entries, so 3 lies past its end whether counting starts at 0 or 1.
    MainForm->startRecentFileProcess(u"RecentProject3");
    ASSERT_TRUE(ProcessEventsUntil([] { return !MainForm->RecentFileProcessTimer->Enabled(); }));
    EXPECT_EQ(gController.getProject(), nullptr);
    EXPECT_EQ(gOptions->getRecentProjectCount(), 2) << "the list stays";
}
