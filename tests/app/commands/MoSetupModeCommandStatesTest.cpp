// The states the view updater's setup-mode refresh writes, the commands'
// through the dispatcher: in three scenarios of mode, project and sequence
// playback.
#include "tests/app/editing/MoControllerTestScene.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoViewUpdater.h"

#include <map>
#include <string>
#include <vector>

namespace {

// The controller's scene with the dispatcher that applies the commands'
// rules, as the main window has it.
class MoSetupModeCommandStates : public MoControllerTest {
protected:
    // No test calls it by name. It only has to be alive while the test body runs, and gtest builds
    // a fresh fixture, and so a fresh dispatcher, for each test.
    MoCommandDispatcher dispatcher;
};

const std::vector<std::u16string> kPlayback = {u"AnimeGotoTopFrame", u"AnimeStepBack",        u"AnimeTogglePlayState",
                                               u"AnimeStop",         u"AnimePlay",            u"AnimeStepForward",
                                               u"AnimeGotoBottomFrame", u"AnimeToggleLoop"};
const std::vector<std::u16string> kJumps = {u"AnimeMoveToPrevKey", u"AnimeMoveToNextKey", u"AnimeMoveToPrevLabel",
                                            u"AnimeMoveToNextLabel"};
const std::vector<std::u16string> kAnimationMode = {
    u"DeleteAnimation",    u"RenameAnimation", u"OptimizeKey",
    u"ScaleAnimationLength", u"AnimationToSetupKey", u"SetupAttributeAddKeyframe",
    u"InsertFrame",        u"DeleteFrame",     u"ChangeInterpolationTypeNone",
    u"ChangeInterpolationTypeLinear", u"ChangeInterpolationTypeHermite", u"ChangeInterpolationTypeBezier",
    u"ChangeInterpolationTypeAcceleration", u"ChangeInterpolationTypeDeceleration"};
// These 101 commands stay enabled in setup mode and go off only when the current animation is a
// sequence's, unlike kAnimationMode, which goes off in both cases.
const std::vector<std::u16string> kNotOnSequence = {
    u"ResizeAnimation", u"ChangeCellmapReference", u"ChangeCellmapReferenceSelected", u"PartToggleVisibility",
    u"PartToggleExcludeVisibility", u"ToggleSelectedPartsVisibility", u"ToggleSelectedPartsVisibilityWithChildren",
    u"PartToggleAllVisibility", u"LockPart", u"ToggleSelectedPartsLock", u"ToggleSelectedPartsLockWithChildren",
    u"UnlockAllParts", u"HidePart", u"ShowHiddenParts", u"OptimizeKeyInParts", u"AddAnimation",
    u"DuplicateAnimation", u"AddConstPart", u"AddBonePointPart", u"CutPart", u"CopyPart", u"PastePart",
    u"DeletePart", u"DuplicatePart", u"RenamePart", u"SetPartColorLabelNone", u"SetPartColorLabelRed",
    u"SetPartColorLabelOrange", u"SetPartColorLabelYellow", u"SetPartColorLabelGreen", u"SetPartColorLabelBlue",
    u"SetPartColorLabelViolet", u"SetPartColorLabelGray", u"SetPartColorLabelCustom", u"SelectPartColorLabelNone",
    u"SelectPartColorLabelRed", u"SelectPartColorLabelOrange", u"SelectPartColorLabelYellow",
    u"SelectPartColorLabelGreen", u"SelectPartColorLabelBlue", u"SelectPartColorLabelViolet",
    u"SelectPartColorLabelGray", u"SelectPartColorLabelCustom", u"SetPartNameColor", u"ClearPartNameColor",
    u"ExcludeChildSelection", u"IncludeChildSelection", u"FoldAllAttributeLines", u"FoldOrExpand",
    u"FoldAllPartTypeNull", u"FoldAllPartTypeNormal", u"FoldAllPartTypeInstance", u"FoldAllPartTypeEffect",
    u"FoldAllPartTypeMask", u"FoldAllPartTypeJoint", u"FoldAllPartTypeBone", u"ExpandAllPartTypeNull",
    u"ExpandAllPartTypeNormal", u"ExpandAllPartTypeInstance", u"ExpandAllPartTypeEffect", u"ExpandAllPartTypeMask",
    u"ExpandAllPartTypeJoint", u"ExpandAllPartTypeBone", u"AddLabel", u"RenameLabel", u"DeleteLabel",
    u"DeleteLabelsInPlaybackRange", u"DeleteAllLabels", u"ClearPlayArea", u"SelectColumn", u"AddKeyframe",
    u"CutKeyframe", u"CutAttribute", u"CopyKeyframe", u"CopyAttribute", u"PasteKeyframe", u"PasteKeyframeInsert",
    u"DuplicatePreviousKeyframe", u"FlipKeyframeSelected", u"DeleteKeyframe", u"OptimizeKeyInSelection",
    u"OpenCellReferenceSelector", u"OpenVertexDeformationEditor", u"OpenColorBlendEditor", u"OpenUserDataEditor",
    u"OpenSignalEditor", u"OpenInstanceSetting", u"OpenEffectSetting", u"ExcludeBlankSelection",
    u"CurveInterpolationTypeNone", u"CurveInterpolationTypeLinear", u"CurveInterpolationTypeHermite",
    u"CurveInterpolationTypeBezier", u"CurveInterpolationTypeAcceleration", u"CurveInterpolationTypeDeceleration",
    u"CeDeleteKey", u"CeInputCurveParam", u"CopyCurveParam", u"PasteCurveParam", u"PasteCurveFlipParam",
    u"CeAddOrMoveKeyHere"};
// The refresh writes these only on a sequence, where it disables them. In the other scenarios it
// must leave them as it finds them, hence the -1 in their rows.
const std::vector<std::u16string> kOffOnSequence = {u"AddPart",       u"AddEmitterPart",   u"AddJointPart",
                                                    u"AddBonePart",   u"AddCameraPart",    u"JumpToSourceAnime",
                                                    u"ReturnTopParentAnime"};

// One scenario's expected states: 1 enabled, 0 disabled, -1 untouched;
// controls in the timeline's order.
struct Scenario {
    const char* name;
    int playback;
    // One value for both directions. It is 0 in all three scenarios, so the enabled state is
    // covered only by the check that follows the sequence scenario.
    int keyJumps;
    int labelJumps;
    int spriteSheet;
    int animationMode;
    int notOnSequence;
    int offOnSequence;
    bool setupChecked;
    // Seven entries, compared with the first seven of the timeline's controls.
    std::vector<int> controls;
};

// Spreads the scenario's few values over every command name and compares the result with the
// shell. The expectations inside are not fatal, so one run reports every command that differs.
void checkScenario(const MoRecordingShellHost& shell, const MoFakeTimeline& timeline, const Scenario& s) {
    std::map<std::u16string, int> expected;
    for (const auto& c : kPlayback) expected[c] = s.playback;
    expected[u"AnimeMoveToPrevKey"] = expected[u"AnimeMoveToNextKey"] = s.keyJumps;
    expected[u"AnimeMoveToPrevLabel"] = expected[u"AnimeMoveToNextLabel"] = s.labelJumps;
    expected[u"MakeSpriteSheet"] = s.spriteSheet;
    for (const auto& c : kAnimationMode) expected[c] = s.animationMode;
    for (const auto& c : kNotOnSequence) expected[c] = s.notOnSequence;
    for (const auto& c : kOffOnSequence) expected[c] = s.offOnSequence;
    // 8 playback + 4 jumps + 1 sprite sheet + 14 animation mode + 101 not on sequence + 7 off on
    // sequence = 135. A name listed twice would collapse into one map key and fail here, so adding
    // a command to a list means raising this number.
    ASSERT_EQ(expected.size(), 135u);
    for (const auto& [command, state] : expected) {
        // Untouched commands keep the state the test primed them with (enabled).
        const bool enabled = state != 0;
        // The shell only answers yes or no, so -1 and 1 both read as enabled here. The two are
        // told apart by the last part of the test, which refreshes without priming.
        EXPECT_EQ(shell.IsCommandEnabled(command.c_str()), enabled)
            << s.name << ": " << MoCallLog::toStd(command.c_str());
    }
    EXPECT_EQ(shell.IsCommandChecked(u"LoToggleSetupMode"), s.setupChecked) << s.name;
    EXPECT_EQ(std::vector<int>(timeline.controls, timeline.controls + 7), s.controls) << s.name;
}

TEST_F(MoSetupModeCommandStates, InThreeScenarios) {
    // A label after frame 0 makes "AnimeMoveToNextLabel" a matter of the label
    // query in animation mode; the previous-label query finds none.
    auto primeAll = [this] {
        // Every scenario starts from all commands enabled. Otherwise a 0 left by the scenario
        // before could pass for one the refresh wrote, and -1 would have no known state to compare
        // with.
        for (const auto* list : {&kPlayback, &kJumps, &kAnimationMode, &kNotOnSequence, &kOffOnSequence})
            for (const auto& c : *list) shell.SetCommandEnabled(c.c_str(), true, false);
        // Belongs to none of the lists, so it is primed by itself.
        shell.SetCommandEnabled(u"MakeSpriteSheet", true, false);
    };

    // Animation mode without a project.
    primeAll();
    MoViewUpdater::UpdateSetupMode();
    checkScenario(shell, hosts.timeline,
                  {"no project", 0, 0, 0, 1, 1, 1, -1, false, {1, 1, 1, 1, 1, 1, 1}});

    // Setup mode with a project open.
    open(setup);
    // Set on the field, not through the controller, so that the refresh called below is the only
    // thing that can change the commands.
    project->setupMode_ = true;
    primeAll();
    MoViewUpdater::UpdateSetupMode();
    // Only the first control stays on, and the commands in kNotOnSequence stay enabled although
    // those in kAnimationMode go off.
    checkScenario(shell, hosts.timeline,
                  {"setup mode", 0, 0, 0, 0, 0, 1, -1, true, {1, 0, 0, 0, 0, 0, 0}});

    // Animation mode on a sequence's play animation.
    project->setupMode_ = false;
    // The flag is set on the animation that becomes the current one in the next statement; the
    // refresh is called only after both are in place.
    walk->isSequenceAnime = true;
    project->currentAnime_ = walk;
    primeAll();
    MoViewUpdater::UpdateSetupMode();
    // The one scenario with playback commands on, and the one that writes the part-add commands: 0
    // here, not -1. Of the controls only the second is on.
    checkScenario(shell, hosts.timeline,
                  {"sequence", 1, 0, 0, 1, 0, 0, 0, false, {0, 1, 0, 0, 0, 0, 0}});

    // Leaving sequence playback leaves the part-add commands to their owners.
    walk->isSequenceAnime = false;
    // Deliberately not primed first: the states the sequence scenario left are the starting point.
    // Priming would enable AddPart and hide whether the refresh touched it.
    MoViewUpdater::UpdateSetupMode();
    // Still the 0 written on the sequence, which shows that the refresh outside a sequence does
    // not write this command.
    EXPECT_FALSE(shell.IsCommandEnabled(u"AddPart"));
    // It was disabled on the sequence, so the enabled state can only come from this last refresh.
    EXPECT_TRUE(shell.IsCommandEnabled(u"AnimeMoveToPrevKey"));
    EXPECT_FALSE(shell.IsCommandEnabled(u"AnimeMoveToPrevLabel")) << "no label before the frame";
}

// Switching setup mode refreshes the commands of the animation through the
// dispatcher.
TEST_F(MoSetupModeCommandStates, SwitchingTheModeSwitchesTheAnimationsEdits) {
    open(walk, arm);
    // Goes through the controller and never calls the view updater itself, so the test also covers
    // that a mode change triggers the refresh.
    gController.ChangeSetupMode(true);
    // Fatal, because the command's state below says nothing about the mode if the switch did not
    // happen.
    ASSERT_TRUE(gController.IsModeSetup());
    EXPECT_FALSE(shell.IsCommandEnabled(u"InsertFrame"));
    gController.ChangeSetupMode(false);
    ASSERT_FALSE(gController.IsModeSetup());
    // InsertFrame stands for the kAnimationMode group; it has to come back without being primed.
    EXPECT_TRUE(shell.IsCommandEnabled(u"InsertFrame"));
}

} // namespace
