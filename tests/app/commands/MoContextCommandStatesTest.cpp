// The commands whose enabled state follows the editing context: every name
// the dispatcher knows, walked through each state the context can be in when
// the controller refreshes them (an animation made current, setup mode
// switched).

#include "tests/app/commands/MoCommandTestScene.h"

#include "app/editing/MoViewUpdater.h"
#include "app/playback/MoAnimeDecoder.h"
#include "app/playback/MoAnimePlayer.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The states, in the order of the answers below.
struct State {
    const char* what;
    bool project;
    bool setupMode;
    bool sequence;   // the current animation is a sequence's play animation
    bool labels;     // labels before and after the current frame
};
// The position here is the position in each answer string, so a new state needs one more character
// in every pattern. For example "--+---" for AnimeMoveToPrevLabel means enabled only in the third
// state, animation mode between labels: the setup and sequence states have the same labels and
// still disable it.
const State kStates[] = {
    {"no project", false, false, false, false},
    {"animation mode", true, false, false, false},
    {"animation mode between labels", true, false, false, true},
    {"setup mode", true, true, false, true},
    {"a sequence's play animation", true, false, true, true},
    {"a sequence's play animation in setup mode", true, true, true, true},
};

// One answer per state: '+' enabled, '-' disabled, '.' left as it was. A
// name listed nowhere here is left as it was in every state.
const std::vector<std::pair<std::string, std::vector<const char16_t*>>> kAnswers = {
    {"-++-+-",
     {u"AnimeGotoTopFrame", u"AnimeStepBack", u"AnimeTogglePlayState", u"AnimeStop", u"AnimePlay",
      u"AnimeStepForward", u"AnimeGotoBottomFrame", u"AnimeToggleLoop"}},
    {"-++---", {u"AnimeMoveToPrevKey", u"AnimeMoveToNextKey"}},
    {"--+---", {u"AnimeMoveToPrevLabel", u"AnimeMoveToNextLabel"}},
    {"+++-+-", {u"MakeSpriteSheet"}},
    {"+++---",
     {u"DeleteAnimation", u"RenameAnimation", u"OptimizeKey", u"ScaleAnimationLength", u"AnimationToSetupKey",
      u"SetupAttributeAddKeyframe", u"InsertFrame", u"DeleteFrame", u"ChangeInterpolationTypeNone",
      u"ChangeInterpolationTypeLinear", u"ChangeInterpolationTypeHermite", u"ChangeInterpolationTypeBezier",
      u"ChangeInterpolationTypeAcceleration", u"ChangeInterpolationTypeDeceleration"}},
    {"++++--",
     {u"ResizeAnimation", u"ChangeCellmapReference", u"ChangeCellmapReferenceSelected", u"PartToggleVisibility",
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
      u"ExpandAllPartTypeNormal", u"ExpandAllPartTypeInstance", u"ExpandAllPartTypeEffect",
      u"ExpandAllPartTypeMask", u"ExpandAllPartTypeJoint", u"ExpandAllPartTypeBone", u"AddLabel", u"RenameLabel",
      u"DeleteLabel", u"DeleteLabelsInPlaybackRange", u"DeleteAllLabels", u"ClearPlayArea", u"SelectColumn",
      u"AddKeyframe", u"CutKeyframe", u"CutAttribute", u"CopyKeyframe", u"CopyAttribute", u"PasteKeyframe",
      u"PasteKeyframeInsert", u"DuplicatePreviousKeyframe", u"FlipKeyframeSelected", u"DeleteKeyframe",
      u"OptimizeKeyInSelection", u"OpenCellReferenceSelector", u"OpenVertexDeformationEditor",
      u"OpenColorBlendEditor", u"OpenUserDataEditor", u"OpenSignalEditor", u"OpenInstanceSetting",
      u"OpenEffectSetting", u"ExcludeBlankSelection", u"CurveInterpolationTypeNone", u"CurveInterpolationTypeLinear",
      u"CurveInterpolationTypeHermite", u"CurveInterpolationTypeBezier", u"CurveInterpolationTypeAcceleration",
      u"CurveInterpolationTypeDeceleration", u"CeDeleteKey", u"CeInputCurveParam", u"CopyCurveParam",
      u"PasteCurveParam", u"PasteCurveFlipParam", u"CeAddOrMoveKeyHere"}},
    {"....--",
     {u"AddPart", u"AddEmitterPart", u"AddJointPart", u"AddBonePart", u"AddCameraPart", u"JumpToSourceAnime",
      u"ReturnTopParentAnime"}},
};

// Each state is built by enter() and measured by answers(), which runs the real refresh against
// the recording shell. The fixture lends its own decoder to the shared player, so the current
// frame is known.
class MoContextCommandStates : public MoCommandScene {
protected:
    void SetUp() override {
        MoCommandScene::SetUp();
        // The player is shared beyond this fixture, so its former decoder is kept for TearDown to
        // put back.
        previousDecoder_ = std::exchange(MoAnimePlayer::instance()->decoder, &decoder);
        // Frame 5 lies between the labels enter() places at 2 and 8, so both a previous and a next
        // label exist.
        decoder.currentFrame = 5;
    }
    void TearDown() override {
        // Has to happen before the fixture goes away: the decoder is a member, and the player
        // would otherwise keep a pointer to a destroyed object.
        MoAnimePlayer::instance()->decoder = previousDecoder_;
        // A test that stops in the "no project" state leaves the controller without one, so the
        // scene's project is put back before the base class tears down.
        if (!gController.project) gController.project = project;
        MoCommandScene::TearDown();
    }

    // Sets every part of the context the states differ in, so a state does not depend on the one
    // entered before it. Mode and labels go to the scene's own objects even when the controller is
    // given no project.
    void enter(const State& state) {
        gController.project = state.project ? project : nullptr;
        project->setupMode_ = state.setupMode;
        walk->isSequenceAnime = state.sequence;
        // The list holds plain pointers, so the labels are deleted before it is cleared. Without
        // this step the labels of earlier states would remain in the states that should have none.
        for (MoLabel* label : walk->labels) delete label;
        walk->labels.clear();
        if (state.labels) labels(walk, {{u"in", 2}, {u"out", 8}});
    }
    // The state each name is left in after the refresh, from every name
    // switched on and from every name switched off.
    std::map<std::u16string, char> answers(const std::vector<std::u16string>& names) {
        // One run cannot tell "enabled" from "left alone": a name that was on and stays on looks
        // the same either way. Two runs with opposite starting values can.
        std::map<std::u16string, bool> fromOn, fromOff;
        for (bool primed : {true, false}) {
            for (const std::u16string& name : names) shell.SetCommandEnabled(name.c_str(), primed, false);
            // The refresh under test. All names are primed before it and read only after it,
            // because one call may change many of them.
            MoViewUpdater::UpdateSetupMode();
            for (const std::u16string& name : names)
                (primed ? fromOn : fromOff)[name] = shell.IsCommandEnabled(name.c_str());
        }
        std::map<std::u16string, char> out;
        // On after both runs gives '+', off after both '-', and a name that kept both starting
        // values '.'. A name that came out reversed gives '?', which no pattern contains, so it
        // always fails the comparison.
        for (const std::u16string& name : names)
            out[name] = fromOn[name] && fromOff[name]    ? '+'
                        : !fromOn[name] && !fromOff[name] ? '-'
                        : fromOn[name]                    ? '.'
                                                          : '?';
        return out;
    }

    MoAnimeDecoder decoder;

private:
    MoAnimeDecoder* previousDecoder_ = nullptr;
};

TEST_F(MoContextCommandStates, EveryCommandNameInEveryEditingState) {
    // Names come from the handlers' own tables plus the list of unhandled ones, so a newly added
    // command is checked without editing this test. A name that appears twice does no harm, as the
    // maps below key on it.
    std::vector<std::u16string> names;
    for (const MoCommandTest& test : MoCommandTests())
        for (const char16_t* name : test.names) names.push_back(name);
    for (const char16_t* name : MoCommandsLeftUnhandled()) names.push_back(name);

    std::map<std::u16string, std::string> expected;
    // Six dots, one for each state: a command that kAnswers does not mention must be left alone
    // everywhere.
    for (const std::u16string& name : names) expected[name] = std::string(std::size(kStates), '.');
    for (const auto& [pattern, listed] : kAnswers)
        for (const char16_t* name : listed) {
            // One comparison catches both mistakes. Looking up an unknown name creates an empty
            // string, and a name already listed holds its earlier pattern; neither equals the row
            // of dots.
            ASSERT_EQ(expected[name], std::string(std::size(kStates), '.'))
                << MoCallLog::toStd(name) << " is no command the dispatcher knows, or listed twice";
            expected[name] = pattern;
        }

    std::map<std::u16string, std::string> found;
    for (const State& state : kStates) {
        enter(state);
        // Adds one character per state, in the order of kStates, so the finished string lines up
        // with the pattern.
        for (const auto& [name, answer] : answers(names)) found[name] += answer;
    }
    for (const auto& [name, pattern] : expected)
        EXPECT_EQ(found[name], pattern) << MoCallLog::toStd(name.c_str());
}

} // namespace
