// The controller's editing context: project switching, animation and part
// choice, command states of the setters, the frame broadcast from any thread.
#include "MoControllerTestScene.h"

#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoClipboard.h"
#include "app/foundation/MoLogCapture.h"
#include "app/gl/MoGLStartup.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoSequencePack.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "tests/app/model/MoModelTestUtil.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using K = MoAttributeKind;

// Counts the calls of one before-change list and keeps the last value.
struct CallbackProbe {
    // The stored lambda keeps the probe's address, so a probe must not be copied or moved once
    // attached. One probe may be attached to several lists, and their calls then add up in the
    // same counter.
    void attach(MoBeforeChangeList& list) {
        list.push_back([this](const MoBeforeChangeValue& value) {
            ++calls;
            last = value;
            // Kept so that a test can tell on which thread the list ran, not only that it ran.
            thread = std::this_thread::get_id();
        });
    }
    int calls = 0;
    MoBeforeChangeValue last;
    std::thread::id thread;
};

// Handing over the project that is already current takes the reload path: the views are rebuilt,
// while whatever belongs to the editing session stays. The test fills the clipboard and the undo
// order first, so that their survival can be seen.
TEST_F(MoControllerTest, SameProjectAgainKeepsClipboardUndoAndProjectAndRebuildsViewsInOrder) {
    // The context passes through no part and back to arm, and the frame
    // moves: still no list is called.
    CallbackProbe probe;
    // A single probe sits on all seven lists, so one count of zero shows that none of them was
    // called.
    for (MoBeforeChangeList* list :
         {&gController.onBeforeChangeProject, &gController.onBeforeChangeAnime, &gController.onBeforeChangeCellMap,
          &gController.onBeforeChangeCell, &gController.onBeforeChangePart, &gController.onBeforeChangeAttribute,
          &gController.onBeforeChangeTime})
        probe.attach(*list);
    // The context is written straight into the project rather than through the setters, which
    // would call the lists and leave view calls in the log before the switch under test.
    project->currentAnime_ = walk;
    project->currentPart_ = arm;
    walk->currentFrame = 7;
    MoClipboard::instance().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({1, 2})});
    undoOrder.push(packA, u"edit");

    // This call makes the project current without telling any view, so the next call receives the
    // same pointer and is the same-project case.
    gController.SetCurrentProject(project, true);
    opened = true;
    EXPECT_TRUE(hosts.calls.empty()) << "a quiet call only stores the project";
    gController.SetCurrentProject(project, false);

    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(gController.project, project);
    // The path is read through the old pointer to show that the switch did not delete the project
    // while treating it as closed.
    EXPECT_EQ(project->path, u"/work/hero.mopj") << "the project is alive";
    EXPECT_FALSE(MoClipboard::instance().get().empty());
    EXPECT_TRUE(undoOrder.isUndoable());
    EXPECT_EQ(hosts.indexOf("particle.copyDataClear"), -1);
    EXPECT_EQ(hosts.indexOf("weightPaint.onCloseProject"), -1);

    // The exact start of the call log. The cell list and the source object are rebuilt with null
    // here, and the part is not announced until later, so a view rebuilt in this stretch has to
    // cope with an incomplete context.
    const std::vector<std::string> rebuild = {
        "layout.resetCanvas",
        "cellList.rebuild(null)",
        "sourceObject.rebuild(null)",
        "sourceList.rebuild(hero)",
        "layout.rebuild(Walk)",
        "layout.resetViewPosition",
        "attribute.rebuild(hero)",
        "timeline.rebuild(Walk)",
        "curve.rebuild(hero)",
        "userData.onChangeProject(hero)",
        "weightPaint.onChangeProject(hero)",
        "signal.onChangeProject(hero)",
        "shader.onChangeProject(hero)",
        "sourceList.updateAllItemStates",
        "sourceList.updatePaneCaption(0)",
    };
    // An assertion that stops the test, because the range built next would run past the end of a
    // shorter log.
    ASSERT_GE(hosts.calls.size(), rebuild.size());
    EXPECT_EQ(std::vector<std::string>(hosts.calls.begin(), hosts.calls.begin() + rebuild.size()), rebuild);
    // Then the context again, the player, the command states, the tags and
    // the canvas, in this order.
    const int partAgain = hosts.indexOf("attribute.changePart(arm)");
    const int player = hosts.indexOf("player.change(Walk)");
    const int commands = hosts.indexOf("main.updateCommandStates(1)");
    const int tags = hosts.indexOf("cellList.updateTagFilter(0)");
    // The rebuild calls take indices 0 to 14, so an index above 15 means that at least one more
    // call lies between them and the part. A call that never came has index -1 and breaks this
    // chain of comparisons as well.
    EXPECT_GT(partAgain, static_cast<int>(rebuild.size()));
    EXPECT_GT(player, partAgain);
    EXPECT_GT(commands, player);
    EXPECT_GT(tags, commands);
    // Taken from the end of the log, so no later call may follow the view update and the
    // indicator.
    EXPECT_EQ(std::vector<std::string>(hosts.calls.end() - 2, hosts.calls.end()),
              (std::vector<std::string>{"layout.updateView", "main.setVer4IndicatorVisible(0)"}));
    EXPECT_EQ(gController.getPart_(), arm) << "the remembered part comes back after the animation chose the root";
    // The 7 is the frame remembered in walk above, carried over to the timeline by the switch.
    EXPECT_EQ(hosts.timeline.frame, 7);
    EXPECT_TRUE(gGLDisplayEnabled) << "GL display is restored after the switch";

    // The control for the zero above: the probe is still attached and does count, so the silence
    // came from the switch and not from a lost attachment.
    gController.SetCurrentPart(nullptr, K::invalid, false);
    EXPECT_EQ(probe.calls, 1) << "the setters call the lists again afterwards";
}

// The counterpart of the test above: a different pointer closes the old project, which takes the
// clipboard, the undo order and the tools' copied data with it. Closing to no project at all is
// then checked as a third case.
TEST_F(MoControllerTest, AnotherProjectClosesTheOldOneAndEmptiesClipboardAndUndo) {
    open(walk);
    CallbackProbe probe;
    probe.attach(gController.onBeforeChangeProject);
    MoClipboard::instance().copy(std::vector<MoBoneWeightList*>{new MoBoneWeightList({1})});
    undoOrder.push(packA, u"edit");
    // Switched on by hand, so that finding it off afterwards is an effect of the project change.
    shell.SetCommandEnabled(u"Undo", true, false);

    auto* other = new MoProject();
    other->name = u"other";
    gController.SetCurrentProject(other, false);

    EXPECT_EQ(probe.calls, 1);
    // The list receives the project about to become current, not the one being left.
    EXPECT_EQ(probe.last.item, other);
    EXPECT_TRUE(MoClipboard::instance().get().empty());
    EXPECT_FALSE(undoOrder.isUndoable());
    EXPECT_FALSE(shell.IsCommandEnabled(u"Undo"));
    EXPECT_EQ(gController.project, other);
    for (const char* call : {"particle.copyDataClear", "timeline.clearActiveRowExpandState", "timeline.clearPlayArea",
                             "weightPaint.onCloseProject"})
        EXPECT_GE(hosts.indexOf(call), 0) << call;
    // The player lets go of the closed project's animation before the views
    // rebuild, which ask it for the animation it plays.
    const int released = hosts.indexOf("player.change(null)");
    // The release must fall between the closing of the old project and the first rebuild. If it
    // never came, its index of -1 would fail this lower bound.
    EXPECT_GT(released, hosts.indexOf("weightPaint.onCloseProject"));
    EXPECT_LT(released, hosts.indexOf("cellList.rebuild(null)"));
    EXPECT_EQ(hosts.starting("stats.").size(), 0u) << "statistics go out only when closing to none";

    hosts.calls.clear();
    gController.SetCurrentProject(nullptr, false);
    // The statistics carry the closing project's name, so they have to go out first, while that
    // project can still be read.
    EXPECT_EQ(hosts.calls.front(), "stats.projectInfo(other)");
    EXPECT_GE(hosts.indexOf("cellList.releaseThumbnailRender"), 0);
    EXPECT_EQ(hosts.mainWindow.windowCaption, u"Velqar Motiloom");
}

// The part follows the pack of the animation: walk and run share packA, so arm stays valid between
// them, while idle lies in packB, where arm does not exist and the root is taken instead.
TEST_F(MoControllerTest, AnimationChoosesThePartByPack) {
    open(walk, arm);
    CallbackProbe probe;
    probe.attach(gController.onBeforeChangeAnime);

    gController.SetCurrentAnime(run);
    EXPECT_EQ(gController.getPart_(), arm) << "same pack keeps the part";

    gController.SetCurrentAnime(idle);
    EXPECT_EQ(gController.getPart_(), packB->model->getRootPart()) << "another pack selects its root";
    // The two calls are for run and idle. The probe was attached after the opening, so walk is not
    // counted.
    EXPECT_EQ(probe.calls, 2);

    hosts.calls.clear();
    gController.SetCurrentAnime(idle);
    EXPECT_EQ(probe.calls, 2) << "the same animation calls no callback";
    EXPECT_GE(hosts.indexOf("timeline.rebuild(Idle)"), 0) << "but rebuilds the views";
    EXPECT_GE(hosts.indexOf("player.change(Idle)"), 0);

    // The flag is changed on the animation that is already current. Setting it again must
    // therefore look at the animation afresh, and it drops the part because a sequence's animation
    // has none to edit.
    idle->isSequenceAnime = true;
    hosts.calls.clear();
    gController.SetCurrentAnime(idle);
    EXPECT_EQ(gController.getPart_(), nullptr);
    // Checked by position: the flag has to be the second call after the layout info's rebuild,
    // with exactly one call between them.
    EXPECT_EQ(hosts.calls[hosts.indexOf("layoutInfo.rebuild(Idle)") + 2], "layoutInfo.setContentUsable(0)");
    idle->isSequenceAnime = false;

    // Both directions are tried, as rendering is offered only while there is an animation.
    gController.SetCurrentAnime(nullptr);
    EXPECT_FALSE(shell.IsCommandEnabled(u"RenderAll"));
    gController.SetCurrentAnime(walk);
    EXPECT_TRUE(shell.IsCommandEnabled(u"RenderAll"));
}

// The scene is not opened here, so the controller has no project. Choosing the setup animation
// would otherwise be a reason to look at the mode, which must neither change nor log an error.
TEST_F(MoControllerTest, AnimationWithoutProjectTouchesNoMode) {
    MoLogRecorder log;
    gController.SetCurrentAnime(setup);
    EXPECT_EQ(log.count(MoLogLevel::error, u"must exist"), 0);
    EXPECT_FALSE(gController.IsModeSetup());
    EXPECT_EQ(gController.getAnimation_(), nullptr) << "nothing to store it in";
}

// The limit itself is still allowed: with a maximum of 2, a depth of 2 gives no warning and a
// depth of 3 gives one. The recorder is not emptied between the rounds, so the expected numbers
// are running totals.
TEST_F(MoControllerTest, InstanceNestingDeeperThanTheProjectAllowsIsLoggedOutsideTheCapture) {
    open(walk);
    project->settings_.instanceStackMax = 2;
    // The capture is opened before the changes, so a warning logged in the usual way would be
    // counted by it. The recorder must see the warning while the captured total stays at zero.
    beginLogCapture(0xF, 0);
    MoLogRecorder log;
    for (const auto& [depth, warnings] : {std::pair{2, 0}, std::pair{3, 1}}) {
        hosts.player.instanceDepth = depth;
        gController.SetCurrentAnime(walk);
        EXPECT_EQ(log.count(MoLogLevel::warning, u"WarningInstanceStackMax"), warnings) << depth;
    }
    EXPECT_EQ(capturedLogTotal(), 0) << "a load summary does not list it";
    endLogCapture();
}

TEST_F(MoControllerTest, RememberedFrameIsShownAndHeldToTheLength) {
    open(run);
    // The timeline reaches further: the animation's length holds the frame.
    hosts.timeline.last = 100;
    // A remembered 50 is cut to 19, a 7 is kept and a -3 is raised to 0. The shown frame is
    // written back into the animation, so each round has to store its own value before the call.
    for (const auto& [remembered, shown] : {std::pair{50, 19}, std::pair{7, 7}, std::pair{-3, 0}}) {
        walk->currentFrame = remembered;
        gController.SetCurrentAnime(walk);
        EXPECT_EQ(hosts.timeline.frame, shown) << remembered;
        EXPECT_EQ(walk->currentFrame, shown) << "the broadcast remembers the frame shown";
    }
}

// Two separate rules are covered by the cases. Part commands need a part other than the root and
// ignore its lock, so a locked arm can still be cut. Key commands need an unlocked part and accept
// the root.
TEST_F(MoControllerTest, PartAndKeyCommandsFollowThePart) {
    open(walk);
    MoPart* root = packA->model->getRootPart();
    struct Case {
        MoPart* part;
        bool locked;
        bool partCommands;
        bool keyCommands;
    };
    for (const Case& c : {Case{nullptr, false, false, false}, Case{root, false, false, true},
                          Case{root, true, false, false}, Case{arm, false, true, true}, Case{arm, true, true, false}}) {
        if (c.part) c.part->locked = c.locked;
        gController.SetCurrentPart(c.part, K::invalid, false);
        for (const char16_t* command : {u"CutPart", u"DuplicatePart", u"DeletePart"})
            EXPECT_EQ(shell.IsCommandEnabled(command), c.partCommands) << MoCallLog::toStd(command);
        for (const char16_t* command : {u"AddKeyframe", u"CutKeyframe", u"PasteKeyframe", u"PasteKeyframeInsert",
                                        u"DuplicatePreviousKeyframe", u"FlipKeyframeSelected", u"DeleteKeyframe"})
            EXPECT_EQ(shell.IsCommandEnabled(command), c.keyCommands) << MoCallLog::toStd(command);
    }
    hosts.calls.clear();
    // The flag is passed as false, yet the timeline receives 1 because there is no part. With arm,
    // in the next test, the same false arrives as 0.
    gController.SetCurrentPart(nullptr, K::POSX, false);
    EXPECT_EQ(hosts.calls.front(), "timeline.selectPartRow(1,null,1)") << "no part forces the row flag";
}

TEST_F(MoControllerTest, PartChangeTellsViewsInOrder) {
    open(walk);
    // Set directly in the timeline, this 4 comes back in the layout's call, which shows where the
    // frame given to the layout is read from.
    hosts.timeline.frame = 4;
    gController.SetCurrentPart(arm, K::POSY, false);
    const std::vector<std::string> expected = {
        "timeline.selectPartRow(0,arm,2)", "curve.updatePart(arm)",    "attribute.changePart(arm)",
        "layout.changePart(arm,4)",        "userData.onChangePart(arm)", "signal.onChangePart(arm)",
        "shader.onChangePart(arm)",        "weightPaint.onChangePart(arm)", "sourceObject.onPartChange(arm)",
    };
    // The whole log is compared, so an additional call fails the test just as a missing or
    // misplaced one does.
    EXPECT_EQ(hosts.calls, expected);
}

// A window may read another's state as it is told: each change reaches the
// tool windows at its place among the views, in its own order.
TEST_F(MoControllerTest, ToolWindowsHearAnAnimationAndAnEditAtTheirPlaceInTheirOrder) {
    open(walk);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> told;   // the view told just before them, then the tool windows
    };
    const Case cases[] = {
        {"another animation", [&] { gController.SetCurrentAnime(idle); },
         {"curve.reset", "userData.onChangeAnimation(Idle)", "weightPaint.onChangeAnimation(Idle)",
          "signal.onChangeAnimation(Idle)", "preview.onChangeAnimation(Idle)", "shader.onChangeAnimation(Idle)"}},
        {"an edit's panel refresh",
         [] {
             // A request names what has to be refreshed and updateView carries it out, so both
             // belong in the step whose calls are examined.
             MoUndoCommand::requestUpdateAnimationViews(1);
             MoUndoBuffer::updateView();
         },
         {"attribute.update", "userData.onUpdate", "signal.onUpdate", "shader.onUpdate",
          "sourceObject.onUVAnimeChange"}},
        {"an edit's model refresh",
         [&] {
             MoUndoCommand::requestUpdateModel(packA->model, 0);
             MoUndoBuffer::updateView();
         },
         {"player.rebuild", "preview.rebuild", "weightPaint.onUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hosts.calls.clear();
        c.change();
        // The first name only anchors the search. From there on the calls must follow one another
        // with nothing between them.
        const int first = hosts.indexOf(c.told.front());
        ASSERT_GE(first, 0);
        ASSERT_LE(first + c.told.size(), hosts.calls.size());
        EXPECT_EQ(std::vector<std::string>(hosts.calls.begin() + first, hosts.calls.begin() + first + c.told.size()),
                  c.told);
    }
}

// The commands for curve parameters are on for a kind that can be interpolated, such as POSX, and
// off for CELL. An invalid kind, meaning that no single attribute is chosen, leaves them on too.
TEST_F(MoControllerTest, CurveParameterCommandsFollowInterpolatableKinds) {
    open(walk, arm);
    gController.SetCurrentAttribute(K::CELL, false, false);
    EXPECT_FALSE(shell.IsCommandEnabled(u"PasteCurveFlipParam"));
    gController.SetCurrentAttribute(K::POSX, false, false);
    EXPECT_TRUE(shell.IsCommandEnabled(u"PasteCurveFlipParam"));

    // Only touched when "CopyCurveParam" disagrees with the wanted state.
    shell.SetCommandEnabled(u"CopyCurveParam", false, false);
    gController.SetCurrentAttribute(K::invalid, false, false);
    EXPECT_TRUE(shell.IsCommandEnabled(u"PasteCurveParam"));
    EXPECT_EQ(project->currentAttribute_, K::invalid);

    // Following in the curve editor needs a track of the kind.
    MoPartAnime* partAnime = walk->getOrCreatePartAnime(arm, -1);
    {
        // Recording is off only inside these braces, so the key needed for the scene does not
        // become an undoable edit.
        MoUndoRecordingGuard recordingOff;
        partAnime->addKeyframe(K::POSX, 0, nullptr);
    }
    hosts.calls.clear();
    // The second argument asks the timeline to select the row and the third asks the curve editor
    // to follow, so this call reaches both.
    gController.SetCurrentAttribute(K::POSX, true, true);
    EXPECT_EQ(hosts.calls, (std::vector<std::string>{"timeline.selectPartRow(1,arm,1)", "curve.setAttribute"}));
    EXPECT_EQ(hosts.curveEditor.shownTrack, partAnime->getAttribute(K::POSX));
    hosts.calls.clear();
    // ROTZ has no key and so no track to show: the curve editor is reset instead of keeping the
    // POSX curve, and the timeline is left alone.
    gController.SetCurrentAttribute(K::ROTZ, false, true);
    EXPECT_EQ(hosts.calls, std::vector<std::string>{"curve.reset"});
}

// A worker may ask for a frame, but views and callbacks belong to the user interface thread, so
// the request is queued as a whole on the main window.
TEST_F(MoControllerTest, TimeFromAnotherThreadRunsOnTheUserInterfaceThread) {
    open(walk);
    CallbackProbe probe;
    probe.attach(gController.onBeforeChangeTime);
    std::thread worker([] { gController.SetCurrentTime(12); });
    // Joining first means that the request is already queued and that no other thread touches the
    // log while it is read.
    worker.join();

    EXPECT_EQ(probe.calls, 0) << "nothing ran on the worker";
    EXPECT_TRUE(hosts.calls.empty());
    ASSERT_EQ(hosts.mainWindow.deferred.size(), 1u);

    // Draining plays the part of the user interface thread's event loop, so only now may the frame
    // and the callback change.
    hosts.mainWindow.drainDeferred();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.last.number, 12);
    EXPECT_EQ(probe.thread, std::this_thread::get_id());
    EXPECT_EQ(hosts.timeline.frame, 12);
    EXPECT_EQ(walk->currentFrame, 12);
}

// A frame asked for is held to the timeline's range, here 0 to 19, before it is shown: -5 becomes
// 0 and 40 becomes 19, and all three frame views agree on the result.
TEST_F(MoControllerTest, BroadcastClampsAndAsksOnlyViewsElsewhere) {
    open(walk);
    hosts.timeline.last = 19;
    CallbackProbe probe;
    probe.attach(gController.onBeforeChangeTime);
    for (const auto& [asked, shown] : {std::pair{-5, 0}, std::pair{40, 19}}) {
        hosts.calls.clear();
        gController.SetCurrentTime(asked);
        EXPECT_EQ(hosts.timeline.frame, shown);
        EXPECT_EQ(hosts.attributePanel.frame, shown);
        EXPECT_EQ(hosts.curveEditor.frame, shown);
    }
    EXPECT_EQ(probe.calls, 2);

    hosts.calls.clear();
    gController.SetCurrentTime(19);
    EXPECT_EQ(probe.calls, 2) << "the frame shown already calls no callback";
    const std::vector<std::string> expected = {"userData.onChangeTime(19)", "signal.onChangeTime(19)",
                                               "shader.onChangeTime(19)", "sourceObject.onTimeChange(19)"};
    EXPECT_EQ(hosts.calls, expected) << "views at the frame are not asked again; tool views always are";
    // Switched on by hand while the frame stays the same, so its going off can come only from the
    // refresh.
    shell.SetCommandEnabled(u"AnimeMoveToNextLabel", true, false);
    gController.SetCurrentTime(19);
    EXPECT_FALSE(shell.IsCommandEnabled(u"AnimeMoveToNextLabel")) << "the label commands are refreshed each time";
}

// One entry point serves items of every kind and picks the action from the item's type.
TEST_F(MoControllerTest, ItemsDispatchByKind) {
    open(idle);
    // The scene starts in idle from the other pack, so the change to packA is a real one, and run
    // comes before walk by name.
    gController.SetCurrentItem(packA);
    EXPECT_EQ(gController.getAnimation_(), run) << "a pack makes its first animation by name current";

    MoCell cell;
    hosts.calls.clear();
    gController.SetCurrentItem(&cell);
    EXPECT_TRUE(hosts.calls.empty()) << "a cell does nothing";
    EXPECT_EQ(gController.getAnimation_(), run);

    MoEffectFile effect;
    effect.name = u"spark";
    MoBgImage image;
    image.name = u"sky";
    gController.SetCurrentItem(&effect);
    gController.SetCurrentItem(&image);
    EXPECT_EQ(hosts.calls,
              (std::vector<std::string>{"sourceList.setCurrentItem(spark)", "sourceList.setCurrentItem(sky)"}));
    EXPECT_EQ(project->currentEffect_, &effect) << "an image leaves the effect file current";
    // The effect is a local of this test, so the project must not keep its address after the body
    // ends.
    project->currentEffect_ = nullptr;
}

TEST_F(MoControllerTest, SequenceShowsItsPlayAnimationWithNothingElseCurrent) {
    auto* sequences = new MoSequencePack();
    sequences->name = u"seqs";
    project->sequencepacks_[u"s.moqe"] = sequences;
    MoSequence* intro = sequences->createSequence(u"intro", -1, true);
    // Opened with an animation and a part current, so that their absence later is the work of
    // choosing the sequence pack.
    open(walk, arm);

    gController.SetCurrentItem(sequences);
    EXPECT_EQ(project->currentSequencePack_, sequences);
    EXPECT_EQ(gController.getSequence_(), intro);
    ASSERT_NE(gController.getAnimation_(), nullptr);
    EXPECT_TRUE(gController.getAnimation_()->isSequenceAnime);
    EXPECT_EQ(gController.getPart_(), nullptr);
    EXPECT_EQ(gController.getCellMap_(), nullptr);
    EXPECT_GE(hosts.indexOf("layoutInfo.setContentUsable(0)"), 0);
    // The source list is told and the player stopped at the very end, after the views have been
    // set up for the sequence.
    EXPECT_EQ(std::vector<std::string>(hosts.calls.end() - 2, hosts.calls.end()),
              (std::vector<std::string>{"sourceList.setCurrentSequence(intro)", "player.stop"}));
}

TEST_F(MoControllerTest, UndoRedoFollowTheWeightPaintHistoryWhileItIsInUse) {
    open(walk);
    undoOrder.push(packA, u"edit");
    struct Case {
        bool active;
        bool enabled;
        bool undo;
    };
    hosts.weightPaint.undoable = false;
    // The edit pushed above makes the undo order undoable, while the weight paint history is
    // empty. Undo is therefore on at first, goes off once the tool is in use because its own
    // history is asked, and is off in the last case because the caller disabled it.
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        hosts.weightPaint.active = c.active;
        gController.RefreshUndoRedoCommand(c.enabled);
        EXPECT_EQ(shell.IsCommandEnabled(u"Undo"), c.undo) << c.active << c.enabled;
        EXPECT_FALSE(shell.IsCommandEnabled(u"Redo"));
    }
    hosts.weightPaint.active = false;
    gController.ClearUndo();
    EXPECT_FALSE(shell.IsCommandEnabled(u"Undo"));
}

} // namespace
