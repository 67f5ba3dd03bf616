// Key, curve-parameter and part commands run through the dispatcher on the
// real model.

#include "tests/app/commands/MoCommandTestScene.h"
#include "tests/app/editing/MoTimelineSelectionFake.h"

#include "app/editing/MoPartCommandRules.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoDialogHost.h"
#include "app/editing/hosts/MoLayoutHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoPreviewPlayerHost.h"
#include "app/editing/hosts/MoUsageStatsHost.h"
#include "app/foundation/MoClipboard.h"
#include "app/model/MoColorLabel.h"
#include "app/model/MoModel.h"

#include "tests/app/editing/MoAnotherEditor.h"
#include "tests/app/foundation/MoTestClipboardBlock.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace {

// Commands are run by name on a small scene and judged by what they leave behind: parts and keys
// in the model, undo steps, beeps, messages asked and calls recorded by the hosts. A test first
// puts its input into the project's current items, the selection fake and the host fakes, then
// calls run(), because a command reads that state when it runs. Counts such as undoSteps() are
// taken just before the run and compared as differences, so what the setup left does not matter.
// The clipboard is one instance shared by the whole process, so the fixture empties it on both
// sides of a test.
class MoKeyPartCommands : public MoCommandScene {
protected:
    // The scene's own SetUp comes first because it makes the project, body and arm used here. The
    // clipboard block is in place before the clear, and TearDown clears again before it drops the
    // block, so both clears run while the block exists.
    void SetUp() override {
        MoCommandScene::SetUp();
        project->currentPart_ = body;
        selection.frame = 0;
        selection.count = 10;
        selection.displayed = {body, arm};
        clipboardBlock_.emplace("MoKeyPartCommandsTest");
        MoClipboard::instance().clear();
    }
    void TearDown() override {
        MoClipboard::instance().clear();
        clipboardBlock_.reset();
        MoCommandScene::TearDown();
    }
    // A part of the type below the parent (the root when null), unrecorded.
    MoPart* child(MoPart* parent, const char16_t* name, MoPartType type) {
        // Held to the end of the function, so the parts a test builds as its scenery add no undo
        // step of their own.
        MoUndoRecordingGuard recordingOff;
        auto* part = new MoPart();
        part->name = name;
        part->type = type;
        pack->model->addPart(parent, part, MoTreeInsertPosition::LastChild);
        return part;
    }
    // Null when the part has no animation, the track is missing or no key lies on the frame. The
    // tests dereference the result at once, so they must have made that key with keys() first.
    MoKeyframe* keyAt(MoAnime* anime, MoPart* part, MoAttributeKind kind, int frame) {
        const MoPartAnime* partAnime = anime->anime(part);
        const MoAttribute* t = partAnime ? partAnime->getAttribute(kind) : nullptr;
        return t ? t->findKeyframe(frame) : nullptr;
    }
    // Stands for the timeline in both directions: tests fill in frame, rows and partKeys as input,
    // and read from applied what a command selected. applied stays unset until a selection is
    // made, so it is asserted before it is dereferenced.
    MoTimelineSelectionFake selection;
    // Optional so that the block can begin after the scene's SetUp and end before its TearDown,
    // instead of living as long as the fixture object.
    std::optional<MoTestClipboardBlock> clipboardBlock_;
};

using K = MoAttributeKind;
using Ip = MoInterpolationType;

TEST_F(MoKeyPartCommands, PasteKeyframeInsertInsertsExceptInTheSetupAnimation) {
    struct Case {
        const char* what;
        MoAnime* anime;
        std::vector<int> keysAfter;
    };
    // Both start with keys at 2 and 5, copy the one at 2 and paste at frame 2. Inserting opens one
    // frame there, so 2 moves to 3 and 5 to 6, and the pasted key lands on 2. Overwriting replaces
    // the key at 2 and moves nothing.
    const Case cases[] = {
        {"an animation opens frames", walk, {2, 3, 6}},
        {"the setup animation overwrites", setup, {2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoAnime* anime = c.anime;
        {
            MoUndoRecordingGuard recordingOff;
            // Drops the keys the scene may already hold on this track, so that the expected list
            // is exact. The part needs an animation in both walk and setup, as the pointer is used
            // unchecked.
            anime->anime(body)->attrKeyListDic_.erase(K::POSX);
            keys(anime, body, K::POSX, {2, 5});
        }
        project->currentAnime_ = anime;
        selection.partKeys = {{body, 2}};
        run(u"CopyKeyframe");
        // With no key selected any more, frame 2 alone says where the paste goes.
        selection.partKeys.clear();
        selection.frame = 2;
        run(u"PasteKeyframeInsert");
        EXPECT_EQ(frames(anime, body, K::POSX), c.keysAfter);
    }
}

TEST_F(MoKeyPartCommands, CurveParametersSkipALastKeyAndFlipPasteCyclesTheEntries) {
    project->currentAttribute_ = K::POSX;
    keys(walk, arm, K::POSX, {1, 3, 5});
    keyAt(walk, arm, K::POSX, 1)->ipType = Ip::linear;
    keyAt(walk, arm, K::POSX, 3)->ipType = Ip::bezier;
    // A type of its own for the last key shows whether it was copied: three entries would put
    // hermite on the third target at frame 6, where linear is expected.
    keyAt(walk, arm, K::POSX, 5)->ipType = Ip::hermite;
    hosts.curveEditor.shownTrack = track(walk, arm, K::POSX);
    // Given in falling order on purpose. The paste still starts with the entry of frame 1, so the
    // copied entries stand in time order, not in the order of selection.
    hosts.curveEditor.selection = {5, 3, 1};   // the last key has no segment to copy
    // The copy runs with the curve editor as the active form and takes its keys from there; the
    // form is set back so that the paste works on the part keys selected in the timeline.
    hosts.mainWindow.form = MoWindowId::curveEditor;
    run(u"CopyCurveParam");
    hosts.mainWindow.form = MoWindowId::mainForm;

    keys(walk, body, K::POSX, {2, 4, 6});
    selection.partKeys = {{body, 2}, {body, 4}, {body, 6}};
    const int before = undoSteps();
    run(u"FcChAtPasteCurveFlipParam");
    EXPECT_EQ(undoSteps(), before + 1);
    // Two entries over three keys: 0, 1, 0.
    EXPECT_EQ(keyAt(walk, body, K::POSX, 2)->ipType, Ip::linear);
    EXPECT_EQ(keyAt(walk, body, K::POSX, 4)->ipType, Ip::bezier);
    EXPECT_EQ(keyAt(walk, body, K::POSX, 6)->ipType, Ip::linear);
}

TEST_F(MoKeyPartCommands, PastePartIntoTheSetupAnimationKeepsFrameZeroKeysOnly) {
    keys(walk, arm, K::POSX, {0, 3, 7});
    project->currentPart_ = arm;
    // The timeline rows and the layout selection name the same part, so the copy takes arm
    // whichever of the two it asks.
    selection.rows = {arm};
    hosts.layout.selection = {arm};
    run(u"CopyPart");
    project->currentAnime_ = setup;
    const size_t partsBefore = pack->model->getPartList().size();
    run(u"PastePart");
    const std::vector<MoPart*> parts = pack->model->getPartList();
    ASSERT_EQ(parts.size(), partsBefore + 1);
    // Goes through all parts instead of looking for the new one, so the scene's setup animation
    // must itself hold keys at frame 0 only. Frames 3 and 7 of the copied part must not turn up
    // anywhere.
    for (MoPart* part : parts) {
        SCOPED_TRACE(toUtf8String(part->name));
        if (const MoPartAnime* partAnime = setup->anime(part)) {
            for (const auto& [kind, t] : partAnime->attrKeyListDic_)
                for (const auto& [time, key] : t->keyframeDic_) EXPECT_EQ(time, 0);
        }
    }
}

// Copy in one editor, paste in a second one of the same user.
TEST_F(MoKeyPartCommands, KeysCopiedByAnotherEditorOfTheUserArePasted) {
    const bool copied = MoWithAnotherEditor(
        [&] {
            keys(walk, body, K::ROTZ, {4, 6});
            selection.partKeys = {{body, 4}, {body, 6}};
            run(u"CopyKeyframe");
        },
        [&] {
            project->currentPart_ = arm;
            selection.frame = 1;
            run(u"PasteKeyframe");
        });
    // The first function makes and copies the keys on its own side: body has no ROTZ keys here
    // afterwards, so the paste can have them from the clipboard alone. Pasting at frame 1 moves
    // the first key from 4 to 1 and keeps the distance of two frames, so 6 becomes 3.
    ASSERT_TRUE(copied);
    EXPECT_TRUE(frames(walk, body, K::ROTZ).empty());
    EXPECT_EQ(frames(walk, arm, K::ROTZ), (std::vector<int>{1, 3}));
}

TEST_F(MoKeyPartCommands, AddKeyframeOnSelectedPartKeysIsOneUndoStep) {
    selection.partKeys = {{body, 3}, {body, 7}, {arm, 3}, {arm, 7}};
    const int before = undoSteps();
    run(u"AddKeyframe");
    EXPECT_EQ(undoSteps(), before + 1);
    for (MoPart* part : {body, arm}) {
        // Searched and not compared as a whole, because the tracks may hold other keys of the
        // scene. The local name hides the keys() helper inside this loop.
        const std::vector<int> keys = frames(walk, part, MoAttributeKind::POSX);
        EXPECT_NE(std::find(keys.begin(), keys.end(), 3), keys.end());
        EXPECT_NE(std::find(keys.begin(), keys.end(), 7), keys.end());
    }
}

TEST_F(MoKeyPartCommands, SelectColumnSelectsThePlayRangeOnEveryPart) {
    hosts.player.rangeSet = true;
    hosts.player.rangeFirst = 3;
    hosts.player.rangeLast = 6;
    // An old selection outside the range. The comparison below is exact, so frame 9 of arm must be
    // gone: the column replaces the selection and does not add to it.
    selection.partKeys = {{arm, 9}};
    run(u"SelectColumn");
    ASSERT_TRUE(selection.applied);
    ASSERT_TRUE(selection.applied->partKeys);
    MoFrameControlSelection::PartKeySet expected;
    // Both ends of the range belong to it: 3 to 6 gives four frames for each part in the list.
    for (MoPart* part : pack->model->getPartList())
        for (int frame = 3; frame <= 6; ++frame) expected.insert({part, frame});
    EXPECT_EQ(*selection.applied->partKeys, expected);
}

TEST_F(MoKeyPartCommands, ColourLabelsAreSetAndSelectedByName) {
    selection.rows = {arm};
    run(u"SetPartColorLabelGreen");
    EXPECT_EQ(arm->colorLabel, MoLabelColorValueFromName(u"Green"));
    EXPECT_EQ(body->colorLabel, 0u);
    // Without selected rows, the second command has to find arm by its label.
    selection.rows.clear();
    run(u"SelectPartColorLabelGreen");
    ASSERT_TRUE(selection.applied);
    ASSERT_TRUE(selection.applied->parts);
    EXPECT_EQ(*selection.applied->parts, std::vector<MoPart*>{arm});
}

// A locked part is neither cut nor deleted, also with its parent or beside
// an unlocked one, and the user hears the refusal as other refused commands
// sound.
TEST_F(MoKeyPartCommands, CutAndDeleteRefuseALockedPartWithABeep) {
    auto* hand = new MoPart();
    hand->name = u"hand";
    {
        MoUndoRecordingGuard recordingOff;
        pack->model->addPart(body, hand, MoTreeInsertPosition::LastChild);
    }
    // body itself stays unlocked. Selecting it alone is still refused, since the locked hand lies
    // below it and would go with it. As a refusal changes nothing, the same scene serves all four
    // selections and both commands.
    arm->locked = true;
    hand->locked = true;
    project->currentPart_ = arm;
    // Nothing selected (the canvas leaves a locked part out of its
    // selection): the current part is the one the command would take.
    for (const auto& rows : {std::vector<MoPart*>{arm}, std::vector<MoPart*>{body, arm}, std::vector<MoPart*>{body},
                             std::vector<MoPart*>{}}) {
        selection.rows = rows;
        hosts.layout.selection = rows;
        for (const char16_t* command : {u"CutPart", u"DeletePart"}) {
            SCOPED_TRACE(toUtf8String(command) + " of " + std::to_string(rows.size()));
            const std::size_t parts = pack->model->getPartList().size();
            const int steps = undoSteps();
            const int beepsBefore = beeps.beeps;
            run(command);
            EXPECT_EQ(pack->model->getPartList().size(), parts);
            EXPECT_EQ(undoSteps(), steps);
            EXPECT_EQ(beeps.beeps, beepsBefore + 1);
        }
    }
    EXPECT_TRUE(MoClipboard::instance().isEmpty()) << "a refused cut copies nothing";
}

// A creation is checked on the part that becomes the new part's parent: the
// current part for the kinds made as its child (a first bone right below a
// top-level joint), its parent for a sibling. So a command acts exactly where
// the timeline offers it; one refused beeps, says why where only some parts
// take the kind, and adds nothing.
TEST_F(MoKeyPartCommands, ACreationIsCheckedOnThePartThatBecomesItsParent) {
    project->settings_.availableFeatures.insert(u"bone");
    MoPart* joint = child(nullptr, u"joint", MoPartType::joint);
    MoPart* bone = child(joint, u"bone", MoPartType::armature);
    MoPart* sleeve = child(joint, u"sleeve", MoPartType::normal);
    MoPart* tip = child(bone, u"tip", MoPartType::bonepoint);
    struct Case {
        const char16_t* command;
        MoPart* current;
        bool setup;
        MoPart* parent;        // where the part goes; null: refused
        const char16_t* why;   // what a refusal says, if anything
    };
    // AddPart shows the sibling rule: on tip in setup the new part goes below bone, the parent of
    // tip. On sleeve outside setup the parent would be joint, which refuses, with a beep and no
    // message. Parts added by earlier rows stay in the model, which does not disturb later ones
    // because parents are compared by pointer.
    const Case cases[] = {
        {u"AddBonePart", joint, true, joint, nullptr},
        {u"AddBonePart", bone, true, bone, nullptr},
        {u"AddBonePart", sleeve, true, nullptr, u"Message_WarningBonePartNeedsJointOrBoneParent"},
        {u"AddBonePart", joint, false, nullptr, u"Message_WarningBonePartNeedsJointOrBoneParent"},
        {u"AddConstPart", bone, true, bone, nullptr},
        {u"AddConstPart", joint, true, nullptr, u"Message_WarningConstPartNeedsBoneParent"},
        {u"AddBonePointPart", bone, true, bone, nullptr},
        {u"AddBonePointPart", joint, true, nullptr, u"Message_WarningBonePointPartNeedsBoneParent"},
        {u"AddCameraPart", joint, true, joint, nullptr},
        {u"AddCameraPart", joint, false, nullptr, u"Message_WarningCameraPartUnderBoneInSetupOnly"},
        {u"AddCameraPart", tip, true, nullptr, u"Message_WarningCameraPartUnderBoneInSetupOnly"},
        {u"AddCameraPart", sleeve, false, sleeve, nullptr},
        // Siblings: the rule of the current part's parent.
        {u"AddPart", tip, true, bone, nullptr},
        {u"AddPart", sleeve, false, nullptr, nullptr},
        {u"AddPart", joint, false, pack->model->getRootPart(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8String(c.command) + " on " + toUtf8String(c.current->name) + (c.setup ? " in setup" : ""));
        // Mode and current animation change together, so that a row never runs in setup mode on
        // walk or the other way round.
        project->setupMode_ = c.setup;
        project->currentAnime_ = c.setup ? setup : walk;
        project->currentPart_ = c.current;
        // AddPart is left out of the offer check, because its rule looks at the parent of the
        // current part and not at the part passed here. The local name hides the child() helper.
        const bool child = std::u16string_view(c.command) != u"AddPart";
        if (child) {
            EXPECT_EQ(isEnablePartFunction(c.current, toUtf8String(c.command)), c.parent != nullptr) << "offered";
        }
        // A copy of the list from before the run; whatever is in the later list but not in this
        // one was added by the command.
        const std::vector<MoPart*> parts = pack->model->getPartList();
        const int beepsBefore = beeps.beeps;
        presenter.asked.clear();
        run(c.command);
        const std::vector<MoPart*> after = pack->model->getPartList();
        std::vector<MoPart*> added;
        for (MoPart* part : after)
            if (std::find(parts.begin(), parts.end(), part) == parts.end()) added.push_back(part);
        ASSERT_EQ(added.size(), c.parent ? 1u : 0u);
        if (c.parent) {
            EXPECT_EQ(added.front()->parentPart(), c.parent);
        }
        EXPECT_EQ(beeps.beeps, beepsBefore + (c.parent ? 0 : 1));
        EXPECT_EQ(presenter.asked, c.why ? std::vector<UnicodeString>{c.why} : std::vector<UnicodeString>{});
    }
}

// Bind Weights binds a mesh to the bones of the joint above it: for a
// selected mesh that no joint holds it beeps and names it.
TEST_F(MoKeyPartCommands, BindWeightsNamesTheSelectedMeshesNoJointHolds) {
    MoPart* joint = child(nullptr, u"joint", MoPartType::joint);
    MoPart* held = child(joint, u"held", MoPartType::mesh);
    MoPart* loose = child(body, u"loose", MoPartType::mesh);
    MoPart* stray = child(nullptr, u"stray", MoPartType::mesh);
    project->setupMode_ = true;
    project->currentAnime_ = setup;
    struct Case {
        std::vector<MoPart*> selected;
        const char16_t* named;   // null: nothing is said
    };
    // body is no mesh, so selecting it beside held says nothing. Several meshes share one beep and
    // one message, with their names joined by a comma in a single argument.
    const Case cases[] = {
        {{held}, nullptr},
        {{held, body}, nullptr},
        {{loose}, u"loose"},
        {{held, loose, stray}, u"loose, stray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named ? toUtf8String(c.named) : "held");
        selection.rows = c.selected;
        hosts.layout.selection = c.selected;
        const int beepsBefore = beeps.beeps;
        presenter.asked.clear();
        run(u"LoBtWeightSet");
        EXPECT_EQ(beeps.beeps, beepsBefore + (c.named ? 1 : 0));
        if (!c.named) {
            EXPECT_TRUE(presenter.asked.empty());
            continue;
        }
        ASSERT_EQ(presenter.asked, std::vector<UnicodeString>{u"Message_WarningBindWeightsNeedsJoint"});
        EXPECT_EQ(presenter.arguments.back(), std::vector<UnicodeString>{c.named});
    }
}

TEST_F(MoKeyPartCommands, HidePartHidesTheShownOnesInOneStep) {
    // One part is hidden beforehand, so a command that merely flipped the flag would show arm
    // again and fail here.
    arm->show = false;
    selection.rows = {body, arm};
    const int before = undoSteps();
    run(u"HidePart");
    EXPECT_FALSE(body->show);
    EXPECT_FALSE(arm->show);
    EXPECT_EQ(undoSteps(), before + 1);
}

TEST_F(MoKeyPartCommands, ChangeIpTypeOpensTheChooserAfterTheDispatch) {
    run(u"ChangeIpType");
    // The dispatch itself only queues one action on the main window; draining the queue runs it.
    EXPECT_EQ(hosts.mainWindow.deferred.size(), 1u);
    hosts.mainWindow.drainDeferred();
    EXPECT_TRUE(hosts.mainWindow.deferred.empty());
}

TEST_F(MoKeyPartCommands, LabelCommandsWithoutAnAnimationDoNothing) {
    project->currentAnime_ = nullptr;
    // The answer is ready before the run, so the first half passes because no dialog was opened
    // and not because one was cancelled. The same input with walk as current animation then does
    // add the label.
    hosts.dialogs.inputText = u"start";
    for (const char16_t* command : {u"AddLabel", u"DeleteLabelsInPlaybackRange", u"DeleteAllLabels"}) run(command);
    EXPECT_TRUE(hosts.starting("dialogs.").empty());
    project->currentAnime_ = walk;
    run(u"AddLabel");
    EXPECT_EQ(hosts.starting("dialogs."), std::vector<std::string>{"dialogs.createLabel(0,)"});
    ASSERT_EQ(walk->labels.size(), 1u);
    EXPECT_EQ(walk->labels.front()->name, u"start");
}

TEST_F(MoKeyPartCommands, SetupModeToggleCountsItsTrigger) {
    shell.lastTrigger = GxCommandTrigger::button;
    hosts.mainWindow.form = MoWindowId::mainForm;
    hosts.mainWindow.pane = u"Layout";
    run(u"LoToggleSetupMode");
    shell.lastTrigger = GxCommandTrigger::shortcut;
    run(u"LoToggleSetupMode");
    // A button is counted together with the pane it was pressed in, a shortcut without one.
    EXPECT_EQ(hosts.usageStats.triggers, (std::vector<std::string>{"button_Layout", "shortcut"}));
}

TEST_F(MoKeyPartCommands, AnimeToggleLoopFollowsTheCheckMark) {
    shell.SetCommandChecked(u"AnimeToggleLoop", false);
    run(u"AnimeToggleLoop");
    EXPECT_FALSE(hosts.player.loop);
    // Run twice with the mark off: a command that flipped the player's own flag would have turned
    // the loop on in one of the two runs.
    run(u"AnimeToggleLoop");
    EXPECT_FALSE(hosts.player.loop);
    shell.SetCommandChecked(u"AnimeToggleLoop", true);
    run(u"AnimeToggleLoop");
    EXPECT_TRUE(hosts.player.loop);
}

}  // namespace
