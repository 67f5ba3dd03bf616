// The panel as a form: the part-function command states it sets, the
// status edits' input filters, floating bounds and the controller's host.

#include "tests/app/views/timeline/TimelineFixture.h"

#include "platform/os/MoDisplayServices.h"

#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoPartCommandRules.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/project/MoProject.h"
#include "app/playback/MoPlayerHost.h"
#include "app/shell/GxGuiShell.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

const char* const kPartCommands[] = {"AddPart",      "AddEmitterPart", "AddJointPart",    "AddBonePart",
                                     "JumpToSourceAnime", "DeletePart", "DuplicatePart", "PastePart",
                                     "AddConstPart", "AddBonePointPart", "AddCameraPart"};

// Reads the state the shell holds, so a test must first run the panel call that sets it.
bool enabled(const char* command) { return gGxGuiShell->IsCommandEnabled(UnicodeString(command)); }

// A constraint under body separates the two sources of the flags: AddPart and AddEmitterPart come
// from body, the parent, while delete, duplicate and paste come from the constraint itself. The
// root, an instance without a source and a sequence animation are the special cases that follow.
TEST(TimelinePartFunctions, AddCommandsFollowTheParentAndTheRestThePart) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    auto* constraint = new MoPart();
    constraint->name = u"aim";
    constraint->type = MoPartType::constraint;
    {
        // The guard lives only for this block, so it covers the insertion and nothing the panel
        // does afterwards.
        MoUndoRecordingGuard recordingOff;
        f.pack->model->addPart(f.body, constraint, MoTreeInsertPosition::LastChild);
    }
    panel.FrameControlFucntionButtonShow(constraint);
    const auto parent = enablePartFunction(f.body);
    EXPECT_TRUE(enabled("AddPart")) << "from the normal parent";
    EXPECT_EQ(enabled("AddEmitterPart"), parent.at("AddEmitterPart"));
    for (const char* command : {"DeletePart", "DuplicatePart", "PastePart"}) EXPECT_TRUE(enabled(command)) << command;
    for (const char* command :
         {"AddJointPart", "AddBonePart", "JumpToSourceAnime", "AddConstPart", "AddBonePointPart", "AddCameraPart"})
        EXPECT_FALSE(enabled(command)) << command;

    panel.FrameControlFucntionButtonShow(f.root);
    const auto own = enablePartFunction(f.root);
    EXPECT_EQ(enabled("AddPart"), own.at("AddPart")) << "the root follows its own flags";
    EXPECT_FALSE(enabled("DeletePart")) << "the root is never deleted";

    // The part's own rule allows the jump, which proves that the refusal below comes from the
    // missing source animation.
    ASSERT_TRUE(enablePartFunction(f.shadow).at("JumpToSourceAnime"));
    panel.FrameControlFucntionButtonShow(f.shadow);
    EXPECT_FALSE(enabled("JumpToSourceAnime")) << "its source animation does not exist";

    f.anime->isSequenceAnime = true;
    panel.FrameControlFucntionButtonShow(f.body);
    for (const char* command : kPartCommands) EXPECT_FALSE(enabled(command)) << command << " in a sequence's play";
}

// With one selected row the commands follow its part. A second selected row turns the jump and add
// commands off once the tree is drawn again.
TEST(TimelinePartFunctions, OneSelectedRowSetsTheCommandsWhenTheTreeIsDrawn) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    panel.SelectRow(true, &f.row(f.body), MoAttributeKind::invalid);
    EXPECT_TRUE(enabled("DeletePart"));
    // Setting the flag directly adds a second selected row without a selection call that could
    // update the commands, so the change must come from UpdateTreeBuffer.
    f.row(f.head).m_bSelected = true;
    panel.UpdateTreeBuffer(nullptr, false);
    for (const char* command : {"JumpToSourceAnime", "AddPart", "AddEmitterPart", "AddJointPart", "AddBonePart",
                                "AddCameraPart"})
        EXPECT_FALSE(enabled(command)) << command << " with two rows";
    EXPECT_FALSE(enabled("ReturnTopParentAnime")) << "no jump was made";
}

// The typed text holds the digits 1, 2, 3, 4 and 5 among letters and a minus sign. Four-digit
// fields stop at 1234 and the two-digit unit time at 12.
TEST(TimelineStatusEdits, RefuseLettersAndDigitsBeyondTheirLength) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    panel.Show();
    MoUiTest::ProcessEvents();
    struct Case {
        TEdit* edit;
        const char16_t* expected;
    } cases[] = {
        {panel.FrameTimeEdit, u"1234"}, {panel.TotalFramesEdit, u"1234"}, {panel.StartFrameEdit, u"1234"},
        {panel.EndFrameEdit, u"1234"},  {panel.UnitTimeEdit, u"12"},
    };
    for (const Case& c : cases) {
        // The unit time clamps its text as soon as it changes, so the field is emptied under this
        // flag to start the typing from a blank edit.
        panel.updating_ = true;   // as the panel writes its fields
        c.edit->SetText(u"");
        panel.updating_ = false;
        MoUiTest::Click(c.edit);
        MoUiTest::Type(&panel, u"a1b2-34x5");
        EXPECT_EQ(c.edit->Text(), c.expected) << c.edit->Name().ToUtf8();
    }
    panel.Hide();
}

// A start or end frame beyond the animation is refused with a beep and the
// field shows the last frame; one within it is taken silently.
TEST(TimelineStatusEdits, AFrameBeyondTheAnimationBeeps) {
    // Counts beeps instead of sounding them. It is declared before the fixture and so outlives it.
    struct Beeps : MoDisplayServices {
        void beep() override { ++count; }
        int count = 0;
    } beeps;
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    MoDisplayServices* previous = setMoDisplayServices(&beeps);
    // The player holds the animation, as when it shows.
    struct Player final : MoPreviewPlayerHost {
        // Registers itself as the controller's player for its lifetime. Being declared after the
        // fixture, it is destroyed first and puts the old player back while the fixture still
        // stands.
        explicit Player(MoAnime* held) : held(held), previous(MoGetControllerHosts().player) {
            MoGetControllerHosts().player = this;
        }
        ~Player() override { MoGetControllerHosts().player = previous; }
        MoAnime* anime() const override { return held; }
        MoAnime* held;
        MoPreviewPlayerHost* previous;
    } player(f.anime);
    struct Case {
        const char* what;
        TEdit* edit;
        const char16_t* typed;
        const char16_t* shown;
        int beeps;
    } cases[] = {
        {"an end within the length", panel.EndFrameEdit, u"20", u"20", 0},
        {"an end beyond the length", panel.EndFrameEdit, u"999", u"29", 1},
        {"a start beyond the length", panel.StartFrameEdit, u"500", u"29", 1},
        {"a start within it", panel.StartFrameEdit, u"3", u"3", 0},
    };
    // The cases run in order on one panel, so each starts from the range the previous one left.
    // With 30 frames the last index is 29: an end of 999 becomes 29 with one beep, while 20 stays
    // with none.
    for (const Case& c : cases) {
        beeps.count = 0;
        panel.updating_ = true;
        c.edit->SetText(c.typed);
        panel.updating_ = false;
        // The text was set under updating_, so calling the exit handler by hand is what checks the
        // value, as leaving the field would.
        c.edit->OnExit(c.edit);
        EXPECT_EQ(c.edit->Text(), c.shown) << c.what;
        EXPECT_EQ(beeps.count, c.beeps) << c.what;
    }
    // Must happen before beeps goes out of scope, or the global would point to a dead object.
    setMoDisplayServices(previous);
}

// Docking saves the current bounds and undocking restores them. With nothing saved, undocking
// keeps what the form has. Widths and heights below 200 are raised, so 150 x 100 becomes 200 x
// 200.
TEST(TimelineFloating, BoundsAreKeptRestoredAndRaised) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    // Reads the form anew at each call and converts to int, so the four values compare as one
    // vector.
    auto bounds = [&panel] { return std::vector<int>{int(panel.Left()), int(panel.Top()), int(panel.Width()), int(panel.Height())}; };
    panel.SetBounds(10, 20, 500, 400);
    panel.onFloatingChanged(true);
    EXPECT_EQ(bounds(), (std::vector<int>{10, 20, 500, 400})) << "the first undocking keeps the bounds";
    panel.SetBounds(0, 0, 800, 600);
    panel.onFloatingChanged(false);
    // Bounds set while docked differ from the saved 0, 0, 800, 600 on purpose: the restore has to
    // overwrite them.
    panel.SetBounds(5, 5, 300, 300);
    panel.onFloatingChanged(true);
    EXPECT_EQ(bounds(), (std::vector<int>{0, 0, 800, 600})) << "restored from the last docking";

    panel.SetBounds(0, 0, 150, 100);
    panel.onFloatingChanged(false);
    EXPECT_EQ(bounds(), (std::vector<int>{0, 0, 200, 200}));
    panel.SetBounds(0, 0, 640, 480);
    panel.onFloatingChanged(true);
    EXPECT_EQ(bounds(), (std::vector<int>{0, 0, 200, 200})) << "the saved small size is raised again";

    // Forgets the saved 200 x 200, so the next undocking behaves like the first one and keeps 1,
    // 2, 640, 480.
    panel.ResetWindowSettings();
    panel.SetBounds(1, 2, 640, 480);
    panel.onFloatingChanged(true);
    EXPECT_EQ(bounds(), (std::vector<int>{1, 2, 640, 480}));
}

// Creating the panel registers it as timeline host, as the global panel pointer and as a listener
// to playback, and deleting it must undo all three. A second CreateInstance throws an int and
// leaves the first panel in place.
TEST(TimelineHost, ThePanelIsTheControllersTimelineWhileItLives) {
    TimelineFixture f;
    EXPECT_EQ(MoGetControllerHosts().timeline, f.panel);
    EXPECT_EQ(FrameControlFloating, f.panel);
    EXPECT_THROW(TFrameControlFloating::CreateInstance(nullptr), int) << "one panel";
    EXPECT_EQ(FrameControlFloating, f.panel);
    MoTimelineHost& host = *f.panel;
    // The frame index runs from 0 to 29, so 99 ends at 29.
    host.setCurrentFrame(99, false, false);
    EXPECT_EQ(host.currentFrame(), TimelineFixture::kFrames - 1) << "clamped";
    EXPECT_EQ(host.frameCount(), TimelineFixture::kFrames);
    host.selectPartRow(true, f.head, MoAttributeKind::invalid);
    EXPECT_EQ(host.activeRowPart(), f.head);
    EXPECT_TRUE(host.isPartRowSelected(f.head));
    std::vector<MoPart*> parts;
    host.getDisplayedParts(parts);
    EXPECT_EQ(parts.size(), 9u);
    MoGetPlayerHost().SetPlayingFrame(5);
    EXPECT_EQ(f.panel->playingFrame_.load(), 5) << "the panel follows playback";
    delete f.panel;
    // Cleared at once, so the fixture keeps no pointer to the deleted panel.
    f.panel = nullptr;
    // Sends a frame after the deletion: a listener still registered would be called on a destroyed
    // panel.
    MoGetPlayerHost().SetPlayingFrame(6);
    EXPECT_EQ(MoGetControllerHosts().timeline, nullptr) << "no listener outlives the panel";
    EXPECT_EQ(MoGetControllerHosts().timeline, nullptr);
    EXPECT_EQ(FrameControlFloating, nullptr);
}

}  // namespace

namespace {

// The main window's deferred-call queue, run when the test says so.
class DeferredCalls final : public MoMainWindowHost {
public:
    // Takes the main window's place in the host table, so deferred calls posted through it land in
    // the queue.
    DeferredCalls() : previous_(MoGetControllerHosts().mainWindow) { MoGetControllerHosts().mainWindow = this; }
    ~DeferredCalls() override { MoGetControllerHosts().mainWindow = previous_; }
    // Ignores the two timing arguments, since the test alone decides when the callback runs.
    void postTimerProc(std::function<bool()> callback, bool, int) override { queue.push_back(std::move(callback)); }
    // Runs each callback once in posting order, whatever it returns, then empties the queue.
    void run() {
        for (auto& call : queue) call();
        queue.clear();
    }
    std::vector<std::function<bool()>> queue;

private:
    MoMainWindowHost* previous_;
};

// Leaving the frame field corrects its text at once but only queues the change of frame. The
// queued commit must do nothing if the current animation has changed or the panel is gone by the
// time it runs.
TEST(TimelineFields, ValuesAreClampedAndCommitsDroppedForAnotherAnimation) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    DeferredCalls calls;
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
    } counts[] = {{u"0", u"1"}, {u"", u"1"}};   // four digits at most: 9999 is the edit's own limit
    for (const Case& c : counts) {
        panel.TotalFramesEdit->SetText(c.typed);
        panel.TotalFramesEditExit(panel.TotalFramesEdit);
        EXPECT_EQ(panel.TotalFramesEdit->Text(), c.shown);
    }
    // The unit time needs no exit handler: 0 becomes 1 and 75 becomes 60 while the text is being
    // set.
    for (const Case& c : std::initializer_list<Case>{{u"0", u"1"}, {u"75", u"60"}}) {
        panel.UnitTimeEdit->SetText(c.typed);
        EXPECT_EQ(panel.UnitTimeEdit->Text(), c.shown) << "at once";
    }
    // Discards whatever the edits above posted, so that the size check below counts the frame
    // commit alone.
    calls.queue.clear();

    panel.FrameTimeEdit->SetText(u"12");
    panel.FrameTimeEditExit(panel.FrameTimeEdit);
    ASSERT_EQ(calls.queue.size(), 1u);
    MoAnime* other = f.pack->createAnime(u"other", true, false);
    f.project->setCurrentAnime(other);
    calls.run();
    EXPECT_EQ(panel.currentFrame(), 0) << "the animation changed before the queue ran";
    f.project->setCurrentAnime(f.anime);
    // The field already shows 29 before the queue runs, and the current frame reaches 29 only
    // after it.
    panel.FrameTimeEdit->SetText(u"99");
    panel.FrameTimeEditExit(panel.FrameTimeEdit);
    EXPECT_EQ(panel.FrameTimeEdit->Text(), u"29");
    calls.run();
    EXPECT_EQ(panel.currentFrame(), 29);

    // A commit still queued when the panel goes is dropped with it.
    panel.FrameTimeEdit->SetText(u"5");
    panel.FrameTimeEditExit(panel.FrameTimeEdit);
    ASSERT_EQ(calls.queue.size(), 1u);
    delete f.panel;
    f.panel = nullptr;
    calls.run();
    // The time stays at the 29 committed earlier. A 5 here would mean that the dropped commit
    // still ran.
    EXPECT_EQ(gController.getTime_(), 29);
}

// Starting from 16, zooming in gives 20, so 30 frames make the chart 600 wide. A width between
// steps is accepted too: zooming out from 17 lands on 12.
TEST(TimelineZoom, StepsBetweenEightAndThirtyTwo) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    panel.ChartZoomIn();
    EXPECT_EQ(FrameControlRow::FrameWidth, 20);
    EXPECT_EQ(panel.chartExtent_.Right, TimelineFixture::kFrames * 20);
    FrameControlRow::FrameWidth = 32;
    panel.ChartZoomIn();
    EXPECT_EQ(FrameControlRow::FrameWidth, 32) << "zoom in at 32 changes nothing";
    FrameControlRow::FrameWidth = 8;
    panel.ChartZoomOut();
    EXPECT_EQ(FrameControlRow::FrameWidth, 8) << "zoom out at 8 changes nothing";
    FrameControlRow::FrameWidth = 17;
    panel.ChartZoomOut();
    EXPECT_EQ(FrameControlRow::FrameWidth, 12) << "off the steps";
    // The width and the cell images are static and shared by all panels, so later tests would
    // otherwise start at 12.
    FrameControlRow::FrameWidth = 16;
    FrameControlRow::InitChartResource();
}

// Frames arrive on another thread through SetPlayingFrame, and the timer handler on the test's
// thread brings the current frame and the field up to date. Stopping resets the playing frame to
// 0.
TEST(TimelinePlayback, FollowsThePlayerFromTheRenderThread) {
    TimelineFixture f;
    TFrameControlFloating& panel = *f.panel;
    panel.OnPlayStart();
    EXPECT_TRUE(panel.playing_);
    std::thread render([&panel] {
        for (int frame = 0; frame < 20; ++frame) panel.SetPlayingFrame(frame);
    });
    // Joining first makes the last stored frame, 19, certain before the timer handler reads it.
    render.join();
    panel.ChartTimeSyncTimerTimer(panel.ChartTimeSyncTimer);
    EXPECT_EQ(panel.currentFrame(), 19);
    EXPECT_EQ(panel.FrameTimeEdit->Text(), u"19") << "the frame field follows too";
    panel.OnPlayStop(false, 0);
    EXPECT_FALSE(panel.playing_);
    EXPECT_EQ(panel.playingFrame_.load(), 0);
}

}  // namespace
