// What the player reports reaches the editor through the controller's
// player host: the controller's time, the timeline, the curve editor and the
// main window's queue when they are registered, the preview window's flags
// while it exists.
#include "MoFakePreviewWindow.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/playback/MoPlayerHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Logs the calls it receives as text in one vector, so a single comparison checks which calls
// arrived, with which arguments and in what order.
class Timeline final : public MoTimelineHost {
public:
    void onPlayStart() override { calls.push_back("onPlayStart"); }
    void onPlayStop(bool showFrame, int frame) override {
        calls.push_back(std::string("onPlayStop(") + (showFrame ? "true," : "false,") + std::to_string(frame) + ")");
    }
    void setPlayingFrame(int frame) override { calls.push_back("setPlayingFrame(" + std::to_string(frame) + ")"); }
    int lastFrame() const override { return 100; }
    void setCurrentFrame(int frame, bool, bool) override {
        calls.push_back("setCurrentFrame(" + std::to_string(frame) + ")");
    }
    std::vector<std::string> calls;
};

// Keeps the frame it was last given and the last callback posted to it. It never runs that
// callback, so the test can only check that one was stored.
class CurveEditor final : public MoCurveEditorHost {
public:
    int currentFrame() const override { return frame; }
    void setCurrentFrame(int f) override { frame = f; }
    bool postTimerProc(std::function<bool()> callback) override {
        timer = std::move(callback);
        return true;
    }
    int frame = 0;
    std::function<bool()> timer;
};

// Queues callbacks without running them. The three vectors grow together in postTimerProc, so one
// index in each describes the same posted callback.
class MainWindow final : public MoMainWindowHost {
public:
    void postTimerProc(std::function<bool()> callback, bool runOnce, int interval) override {
        queue.push_back(std::move(callback));
        runsOnce.push_back(runOnce);
        intervals.push_back(interval);
    }
    std::vector<std::function<bool()>> queue;
    std::vector<bool> runsOnce;
    std::vector<int> intervals;
};

TEST(MoControllerPlayerHost, TheControllerInstallsItAndItTellsTheRegisteredWindows) {
    MoPlayerHost& host = MoGetPlayerHost();
    MoControllerHosts& hosts = MoGetControllerHosts();
    // Nothing registered: nothing told, nothing dropped on the floor.
    host.OnPlayStart();
    // These calls come before the fakes exist, so the exact call list checked later starts with
    // the second OnPlayStart and holds no frame 3.
    host.SetPlayingFrame(3);
    EXPECT_FALSE(host.CurveEditor_PostTimerProc([] { return true; })) << "no curve editor";
    EXPECT_FALSE(host.previewRendering());

    Timeline timeline;
    CurveEditor curves;
    MainWindow mainWindow;
    // The hosts structure holds plain pointers to these stack objects. Each exchange keeps the
    // former pointer so that the end of the test can put it back before the fakes go out of scope.
    auto* const savedTimeline = std::exchange(hosts.timeline, &timeline);
    auto* const savedCurves = std::exchange(hosts.curveEditor, &curves);
    auto* const savedMainWindow = std::exchange(hosts.mainWindow, &mainWindow);
    host.OnPlayStart();
    host.SetPlayingFrame(4);
    host.OnPlayStop(true, 4);
    // The controller's time, which moves the timeline to the frame.
    host.SetCurrentTime(6);
    EXPECT_EQ(timeline.calls, (std::vector<std::string>{"onPlayStart", "setPlayingFrame(4)", "onPlayStop(true,4)",
                                                       "setCurrentFrame(6)"}));
    EXPECT_TRUE(host.CurveEditor_PostTimerProc([] { return true; }));
    EXPECT_TRUE(curves.timer);
    host.CurveEditor_SetCurrent(7);
    EXPECT_EQ(host.CurveEditor_GetCurrent(), 7);
    bool ran = false;
    // The assignment is also the return value, so one run of the lambda both sets ran and answers
    // true.
    host.PostTimerProc([&ran] { return ran = true; });
    // An ASSERT rather than an EXPECT, because front() on an empty queue further down would be
    // undefined.
    ASSERT_EQ(mainWindow.queue.size(), 1u);
    EXPECT_EQ(mainWindow.runsOnce, std::vector<bool>{false}) << "runs until it returns true";
    EXPECT_EQ(mainWindow.intervals, std::vector<int>{1});
    EXPECT_TRUE(mainWindow.queue.front()());
    EXPECT_TRUE(ran);

    // The object is constructed but not yet shown, and for the host that counts as no preview
    // window: the redraw request must leave needsRedraw false until show() has been called.
    MoFakePreviewWindow preview;
    host.requestPreviewRedraw();
    EXPECT_FALSE(preview.needsRedraw) << "a preview window that does not exist is not told";
    preview.show();
    preview.rendering = true;
    preview.playing = true;
    EXPECT_TRUE(host.previewRendering());
    EXPECT_TRUE(host.previewPlaying());
    host.requestPreviewRedraw();
    EXPECT_TRUE(preview.needsRedraw);
    preview.hide();
    // The test does not clear the rendering flag itself; hiding the window is enough for the host
    // to answer false again.
    EXPECT_FALSE(host.previewRendering());

    hosts.mainWindow = savedMainWindow;
    hosts.curveEditor = savedCurves;
    hosts.timeline = savedTimeline;
}

} // namespace
