// The view manager: start-up, render passes, the render loop's choices and
// timing, the lock across EndThread, and mouse input to the image control.

#include "GLTestSupport.h"

#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoShellUtil.h"
#include "app/gl/MoGLStartup.h"
#include "app/gl/MoGLTask.h"

#include <GL/glew.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Counts the render passes that reach the task runner.
class PassCounter : public MoGLTask {
public:
    // The counter is atomic because the render thread raises it while the test thread reads and
    // resets it.
    explicit PassCounter(std::atomic<int>& passes) : passes_(passes) {}
    // It does not call setDone, so one counter stays in the runner and serves all later passes.
    void Execute() override { ++passes_; }

private:
    std::atomic<int>& passes_;
};

class ViewManagerTest : public GLViewFixture {
protected:
    void addPassCounter() {
        // The runner is normally made by the first render pass, and a test may add its counter
        // before that.
        if (!MoGLTaskRunner::myInst)
            MoGLTaskRunner::myInst = new MoGLTaskRunner;
        MoGLTaskRunner::myInst->Add(new PassCounter(passes));
    }
    // Waits at most about 10 s (1000 sleeps of 10 ms) and returns either way. A timeout is not
    // reported here; the caller's own checks have to notice it.
    void waitForDraws(int count) {
        for (int i = 0; i < 1000 && draws < count; ++i)
            std::this_thread::sleep_for(10ms);
    }
    std::atomic<int> passes{0};
};

TEST_F(ViewManagerTest, InitIsRefusedOnceAManagerExists) {
    MoGLOffscreenHost other(10, 10);
    auto yes = [] { return true; };
    auto none = [] {};
    auto size = [](int, int) {};
    EXPECT_FALSE(MoGLViewManager::Init(&other, yes, none, size, none));
    MoGLViewManager* first = gGLViewManager;
    // The first manager is set aside, not destroyed, so that the refusal below can come only from
    // the null callback and not from an existing manager.
    gGLViewManager = nullptr;   // as if none existed: a null callback is refused too
    EXPECT_FALSE(MoGLViewManager::Init(&other, nullptr, none, size, none));
    gGLViewManager = first;
}

TEST_F(ViewManagerTest, RenderViewDrawsOnceWithAContextCurrentAfterTheStartUpChecks) {
    bool currentInDraw = false;
    std::string version;
    inPass([&] {
        currentInDraw = MoGLPlatform::IsContextCurrent();
        // glGetString needs a current context, so the text is copied during the pass and checked
        // after it.
        version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    });
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(currentInDraw);
    EXPECT_FALSE(MoGLPlatform::IsContextCurrent());
    // rfind with position 0 is a test for the beginning of the text; what the driver adds after
    // the profile name may differ.
    EXPECT_EQ(version.rfind("4.5 (Compatibility Profile)", 0), 0u) << version;
    EXPECT_TRUE(gGLViewManager->IsGLEWInitSuccess());
    EXPECT_TRUE(MoGL_isShaderReady());
    EXPECT_TRUE(MoGL_isGlewInitialized());
    EXPECT_TRUE(MoGL_UnavailableExtensionMessage().IsEmpty());

    EXPECT_EQ(log.count("OpenGL VERSION: 4.5 (Compatibility Profile)"), 1);
    EXPECT_EQ(log.count("GLSL ready ... version 4.50 OK."), 1);
    EXPECT_EQ(log.count("GlewInit Start"), 1);
    // The view was sized to its image once it was opened.
    ASSERT_FALSE(resizes.empty());
    EXPECT_EQ(resizes.back(), std::make_pair(320, 240));
    EXPECT_EQ(resizedCount, 1);

    // With true as the second argument the pass leaves out the draw callback, so the count stays
    // at 1. The start-up work is not repeated either.
    gGLViewManager->RenderView(0, true);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(log.count("GlewInit Start"), 1);
}

// The cases fit a 16 ms cycle. An interval below 16 decides alone: 12 gives 16 - 12 = 4, even
// after 100 ms of work. From 16 upwards the work is subtracted instead: 2 ms gives 14, and the
// result does not fall below 1, as with 40 ms of work.
TEST(RenderThreadSleepTest, SleepFollowsTheCycleStartsAndTheWork) {
    struct Case {
        std::uint32_t interval, work, sleep;
    } cases[] = {
        {16, 5, 11},   // a 5 ms cycle 16 ms after the previous start
        {16, 40, 1},   // a slow cycle still sleeps 1 ms
        {12, 100, 4},  // a short interval decides, whatever the work
        {0, 0, 16},
        {15, 3, 1},
        {40, 16, 1},
        {40, 2, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoRenderThread::SleepTime(c.interval, c.work), c.sleep) << c.interval << " " << c.work;
}

// The second value is the right edge, not a width: 100 and 101 span one unit, while 100 and
// 100.0001 are close enough to count as empty.
TEST(RenderThreadSleepTest, ZeroExtentIsRelativeToTheLeftEdge) {
    EXPECT_TRUE(MoRenderThread::IsZeroExtent(0, 0));
    EXPECT_TRUE(MoRenderThread::IsZeroExtent(100, 100.0001f));
    EXPECT_FALSE(MoRenderThread::IsZeroExtent(0, 1));
    EXPECT_FALSE(MoRenderThread::IsZeroExtent(100, 101));
}

TEST_F(ViewManagerTest, RenderLoopFlushesHiddenViewsAndDrawsOnlyWhatNeedsIt) {
    struct Case {
        const char* name;
        float imageWidth;
        bool alwaysRendering;
        bool needsRender;
        // The two expectations differ for a hidden view: its pass reaches the task runner, so
        // queued GL work goes on, but the draw callback is not called.
        bool draws;
        bool passes;
    } cases[] = {
        {"visible, needs render", 320, false, true, true, true},
        {"visible, nothing to draw", 320, false, false, false, false},
        {"zero width: flushed, never drawn", 0, false, true, false, true},
        {"always rendering, nothing to draw", 320, true, false, false, false},
        {"always rendering overrides zero width", 0, true, true, true, true},
    };
    addPassCounter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->SetImageRect(TRectF(0, 0, c.imageWidth, 240));
        // Always rendering lifts the zero-width rule only. With needsRender false there is still
        // neither a draw nor a pass.
        gGLViewManager->EnableAlwaysRendering(c.alwaysRendering, 0);
        needsRender = c.needsRender;
        // The counters can be reset here because no render thread is running: the previous case
        // asserted that its thread had ended.
        draws = 0;
        passes = 0;
        gGLViewManager->BeginThread();
        // Wait for what should happen (a loaded machine may start the thread
        // late), then long enough for what should not.
        for (int i = 0; i < 300 && ((c.passes && passes == 0) || (c.draws && draws == 0)); ++i)
            std::this_thread::sleep_for(10ms);
        // At 16 ms a cycle this leaves room for about seven cycles, enough for an unwanted draw or
        // pass to show.
        std::this_thread::sleep_for(120ms);
        gGLViewManager->EndThread();
        // An assertion, not an expectation: a thread left running would go on counting into the
        // next case.
        ASSERT_FALSE(gGLViewManager->IsThreadRunning());
        EXPECT_EQ(draws > 0, c.draws);
        EXPECT_EQ(passes > 0, c.passes);
    }
}

// The render thread needs the GL lock to finish, and the caller holds it twice. EndThread has to
// give up both levels, since releasing one would leave the thread blocked.
TEST_F(ViewManagerTest, EndThreadReleasesTheCallersTwoHoldsAndTheThreadFinishes) {
    needsRender = true;
    gGLViewManager->BeginThread();
    waitForDraws(1);   // past the slow first pass (GLEW, shaders)
    {
        MoGLContextLock outer;
        MoGLContextLock inner;
        EXPECT_GE(MoGLContextLock::Depth(), 2);   // the render thread may hold one too
        gGLViewManager->EndThread();   // gives up after 1 s while a hold blocks the thread
        EXPECT_FALSE(gGLViewManager->IsThreadRunning());
    }   // the guards' releases have nothing left to release
    // The guards were destroyed after EndThread had taken their holds away, and the depth must not
    // have gone below zero through that.
    EXPECT_EQ(MoGLContextLock::Depth(), 0);
    // A new thread gets a new lock that works as before.
    draws = 0;
    gGLViewManager->BeginThread();
    std::this_thread::sleep_for(60ms);
    { MoGLContextLock again; }
    gGLViewManager->EndThread();
    EXPECT_GT(draws, 0);
}

TEST_F(ViewManagerTest, EndThreadNeverReleasesAnotherThreadsHold) {
    needsRender = true;
    gGLViewManager->BeginThread();
    waitForDraws(1);
    // held tells the test that the worker owns the lock; release tells the worker to let it go.
    std::atomic<bool> held{false}, release{false};
    std::thread worker([&] {
        MoGLContextLock guard;
        held = true;
        while (!release)
            std::this_thread::sleep_for(1ms);
    });
    // Without this wait EndThread could run before the worker has the lock, and the thread would
    // simply finish.
    while (!held)
        std::this_thread::sleep_for(1ms);
    gGLViewManager->EndThread();   // the render thread waits for the worker's hold
    EXPECT_TRUE(gGLViewManager->IsThreadRunning());
    release = true;
    // Joining first makes sure the worker's guard is gone before EndThread is tried again.
    worker.join();
    for (int tries = 0; tries < 10 && gGLViewManager->IsThreadRunning(); ++tries)
        gGLViewManager->EndThread();   // a busy machine may need more than one second
    EXPECT_FALSE(gGLViewManager->IsThreadRunning());
}

// Stands in for a message box's event loop: runs `during` while it is up.
class RunningPresenter final : public MoMessagePresenter {
public:
    // Members are initialised in the order of their declaration, so during_ is filled before the
    // initialiser of previous_ installs this presenter. Swapping the two fields would install it
    // while during_ is still empty.
    explicit RunningPresenter(std::function<void()> during)
        : during_(std::move(during)), previous_(MoSetMessagePresenter(this)) {}
    // Puts back whichever presenter was installed before, so the replacement lasts only as long as
    // this object.
    ~RunningPresenter() override { MoSetMessagePresenter(previous_); }
    int present(const MoMessageRequest&, MoMsgDlgHandler*) override {
        during_();
        return MoQueryResult::OK;
    }

private:
    std::function<void()> during_;
    MoMessagePresenter* previous_;
};

// A message box shown by work done under the GL lock (a project's opening
// reports what it read) runs an event loop of its own: the views behind it
// go on drawing, and the work has its holds back once the box closed.
TEST_F(ViewManagerTest, ViewsGoOnDrawingBehindAMessageBoxOpenedUnderTheLock) {
    needsRender = true;
    gGLViewManager->BeginThread();
    waitForDraws(1);
    // Both start with the failing value, so the test also fails if the box never reaches the
    // presenter.
    bool drewBehind = false, heldDuring = true;
    // This runs on the test thread, inside MoMessageDlg and while both guards below are alive. It
    // waits up to 5 s for one more draw, which can come only if the message box has let go of the
    // lock.
    RunningPresenter presenter([&] {
        heldDuring = MoGLContextLock::HeldByThisThread();
        const int before = draws;
        for (int i = 0; i < 500 && draws == before; ++i)
            std::this_thread::sleep_for(10ms);
        drewBehind = draws > before;
    });
    {
        MoGLContextLock outer;
        MoGLContextLock inner;
        MoMessageDlg(u"Some warning or error messages are reported", MoMsgDlgType::Warning, MoMsgDlgBtn::OK, 0,
                     MoMsgDlgBtn::OK);
        EXPECT_FALSE(heldDuring);
        EXPECT_TRUE(drewBehind);
        EXPECT_TRUE(MoGLContextLock::HeldByThisThread());
        // The render thread needs the lock to draw, so a count that stands still for 120 ms shows
        // that it is blocked again.
        const int after = draws;
        std::this_thread::sleep_for(120ms);
        EXPECT_EQ(draws, after) << "the holds are back after the box";
    }
    // Called after the guards' scope, so this thread no longer holds the lock.
    gGLViewManager->EndThread();
    EXPECT_FALSE(gGLViewManager->IsThreadRunning());
}

// One event as the image control's handlers saw it; fields that a handler does not receive keep
// their defaults.
struct Received {
    std::string kind;
    MoGLMouseButton button = MoGLMouseButton::Left;
    std::uint32_t shift = 0;
    float x = 0, y = 0;
    int wheel = 0;
};

// The handlers keep a reference to the list, so it must still exist whenever the host raises an
// event.
void attachRecorder(MoGLHandlerHost& host, std::vector<Received>& out) {
    host.onMouseDown = [&out](MoGLMouseButton b, std::uint32_t s, float x, float y) {
        out.push_back({"down", b, s, x, y});
    };
    host.onMouseUp = [&out](MoGLMouseButton b, std::uint32_t s, float x, float y) {
        out.push_back({"up", b, s, x, y});
    };
    host.onMouseMove = [&out](std::uint32_t s, float x, float y) { out.push_back({"move", {}, s, x, y}); };
    // The wheel handler is given no position, so x and y are recorded as 0.
    host.onMouseWheel = [&out](std::uint32_t s, int delta, bool&) { out.push_back({"wheel", {}, s, 0, 0, delta}); };
}

// The two coordinates differ so that a swap of x and y would show. The button stays Left unless
// given, for moves and wheel events too.
MoGLMouseInput input(MoGLMouseInput::Kind kind, MoGLMouseInput::Button button = MoGLMouseInput::Left) {
    MoGLMouseInput in;
    in.kind = kind;
    in.button = button;
    in.x = 7;
    in.y = 9;
    return in;
}

TEST_F(ViewManagerTest, MouseInputReachesTheImageControlWithTheFlagsOfItsEvent) {
    std::vector<Received> got;
    attachRecorder(*host, got);
    // Input enters at the slot's sink interface, so the test needs no real window events.
    auto send = [](int slot, const MoGLMouseInput& in) {
        static_cast<MoGLInputSink&>(gGLViewManager->Slot(slot)).glViewInput(in);
    };
    using S = std::uint32_t;
    namespace F = MoGLShift;
    struct Case {
        const char* name;
        MoGLMouseInput in;
        const char* kind;   // nullptr: nothing raised
        S shift;
        int wheel;
    };
    // A click count of 2 adds the Double flag to a press; the release below has the same count and
    // must not get it.
    MoGLMouseInput doubleDown = input(MoGLMouseInput::Down);
    doubleDown.clickCount = 2;
    MoGLMouseInput doubleUp = input(MoGLMouseInput::Up);
    doubleUp.clickCount = 2;
    MoGLMouseInput rightDrag = input(MoGLMouseInput::Move);
    // The button field still says Left here, yet only Right is expected: a move takes its button
    // flags from what is held down.
    rightDrag.rightHeld = true;
    rightDrag.ctrl = true;
    MoGLMouseInput hover = input(MoGLMouseInput::Move);
    hover.alt = true;
    // The modifier names cross over: meta arrives as Ctrl, while the ctrl of the drag above
    // arrives as Command.
    hover.meta = true;
    MoGLMouseInput shiftWheel = input(MoGLMouseInput::Wheel);
    shiftWheel.shift = true;
    // With Shift held the vertical 50 is ignored. Only the sign of the chosen delta counts: -3
    // becomes one notch of -120, just as 15 becomes 120 below.
    shiftWheel.wheelDeltaX = -3;
    shiftWheel.wheelDeltaY = 50;
    MoGLMouseInput upWheel = input(MoGLMouseInput::Wheel);
    upWheel.wheelDeltaY = 15;
    MoGLMouseInput stillWheel = input(MoGLMouseInput::Wheel);
    const Case cases[] = {
        {"left down", input(MoGLMouseInput::Down), "down", F::Left, 0},
        {"double click", doubleDown, "down", F::Left | F::Double, 0},
        {"up never doubles", doubleUp, "up", F::Left, 0},
        {"right down", input(MoGLMouseInput::Down, MoGLMouseInput::Right), "down", F::Right, 0},
        {"middle up", input(MoGLMouseInput::Up, MoGLMouseInput::Middle), "up", F::Middle, 0},
        {"right drag with Ctrl", rightDrag, "move", F::Right | F::Command, 0},
        {"hover: modifiers only", hover, "move", F::Alt | F::Ctrl, 0},
        {"Shift wheel reads the sideways delta", shiftWheel, "wheel", F::Shift, -120},
        {"wheel up", upWheel, "wheel", 0, 120},
        {"zero wheel raises nothing", stillWheel, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        send(0, c.in);
        if (!c.kind) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        // Exactly one event per input; the assertion also protects the reads of got[0].
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, c.kind);
        EXPECT_EQ(got[0].shift, c.shift);
        EXPECT_EQ(got[0].wheel, c.wheel);
        if (got[0].kind != "wheel") {
            EXPECT_EQ(got[0].x, 7);
            EXPECT_EQ(got[0].y, 9);
        }
    }

    // A blocked form drops mouse and wheel events.
    host->eventMessagesEnabled = [] { return false; };
    got.clear();
    send(0, input(MoGLMouseInput::Down));
    send(0, upWheel);
    EXPECT_TRUE(got.empty());

    // A sub-view passes its wheel on, but no mouse button events.
    MoGLOffscreenHost subHost(100, 100);
    std::vector<Received> sub;
    attachRecorder(subHost, sub);
    auto none = [] {};
    ASSERT_TRUE(gGLViewManager->InitSub(&subHost, 1, [] { return false; }, none, [](int, int) {}, none));
    send(1, input(MoGLMouseInput::Down));
    send(1, upWheel);
    // Two inputs were sent and one arrived: the press was dropped, the wheel was not.
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub[0].kind, "wheel");
}

TEST_F(ViewManagerTest, HidingTheParticlePreviewHidesItsFormToo) {
    MoGLOffscreenHost one(50, 50), two(50, 50);
    auto none = [] {};
    ASSERT_TRUE(gGLViewManager->InitSub(&one, 1, [] { return false; }, none, [](int, int) {}, none));
    ASSERT_TRUE(gGLViewManager->InitSub(&two, 2, [] { return false; }, none, [](int, int) {}, none));
    // Both slots get the same call, but only slot 1 takes its form along; slot 2 shows that hiding
    // a view does not hide the form in general.
    gGLViewManager->ShowView(false, 1);
    gGLViewManager->ShowView(false, 2);
    EXPECT_FALSE(one.FormVisible());
    EXPECT_TRUE(two.FormVisible());
}

}  // namespace
