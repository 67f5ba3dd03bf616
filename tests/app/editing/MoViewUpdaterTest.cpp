// The view updater: which views are told about a changed object, the
// caption's modified mark, and the command states of setup mode and
// sequence playback.
#include "MoControllerTestScene.h"

#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoViewUpdater.h"
#include "app/editing/hosts/MoAttributePanelHost.h"
#include "app/editing/hosts/MoCurveEditorHost.h"
#include "app/editing/hosts/MoMainWindowHost.h"
#include "app/editing/hosts/MoTimelineHost.h"
#include "app/model/MoPartAnime.h"
#include "app/undo/MoUndoRecording.h"

#include <functional>
#include <map>
#include <string>

namespace {

using K = MoAttributeKind;

TEST_F(MoControllerTest, PartUpdateRepaintsRowsAndTellsTheRestOnlyForTheCurrentPart) {
    open(walk);
    MoViewUpdater::UpdatePart(nullptr);
    EXPECT_TRUE(hosts.calls.empty());

    const std::vector<std::string> rows = {"timeline.updatePart(arm)", "timeline.redrawPartTreeRow(arm)",
                                           "timeline.redrawPartChartRow(arm)", "timeline.repaintTree",
                                           "timeline.repaintChart"};
    MoViewUpdater::UpdatePart(arm);
    EXPECT_EQ(hosts.calls, rows) << "the root is current, not arm";

    gController.SetCurrentPart(arm, K::invalid, false);
    hosts.calls.clear();
    MoViewUpdater::UpdatePart(arm);
    std::vector<std::string> all = rows;
    all.insert(all.end(), {"attribute.changePart(arm)", "curve.updatePart(arm)", "layout.onPartUpdate(arm)"});
    EXPECT_EQ(hosts.calls, all);
}

TEST_F(MoControllerTest, ProjectUpdateRebuildsAndReappliesTheContext) {
    open(walk, arm);
    project->currentAttribute_ = K::POSX;
    walk->currentFrame = 6;
    MoViewUpdater::UpdateProject(project);
    const std::vector<std::string> first = {"attribute.rebuild(hero)", "sourceList.rebuild(hero)",
                                            "cellList.rebuild(null)", "curve.rebuild(hero)", "timeline.rebuild(Walk)"};
    EXPECT_EQ(std::vector<std::string>(hosts.calls.begin(), hosts.calls.begin() + first.size()), first);
    EXPECT_EQ(gController.getPart_(), arm);
    EXPECT_EQ(hosts.timeline.frame, 6);
    EXPECT_GT(hosts.indexOf("main.setVer4IndicatorVisible(0)"), hosts.indexOf("curve.reset"));
    EXPECT_EQ(hosts.calls.back(), "sourceList.updatePaneCaption(0)");
}

TEST_F(MoControllerTest, CaptionShowsTheModifiedMark) {
    struct Case {
        bool projectModified;
        bool packModified;
        const char16_t* caption;
        bool paneModified;
    };
    for (const Case& c : {Case{false, false, u"hero - Velqar Motiloom", false},
                          Case{true, false, u"* hero - Velqar Motiloom", true},
                          Case{false, true, u"* hero - Velqar Motiloom", true}}) {
        project->modified = c.projectModified;
        packA->modified = c.packModified;
        hosts.calls.clear();
        MoViewUpdater::UpdateProjectModified(project);
        EXPECT_EQ(hosts.mainWindow.windowCaption, c.caption);
        EXPECT_EQ(gController.captionTitle(), c.caption);
        EXPECT_EQ(hosts.calls, (std::vector<std::string>{"sourceList.updateAllItemStates",
                                                         "sourceList.updatePaneCaption(" +
                                                             std::to_string(c.paneModified) + ")"}));
    }
    MoViewUpdater::UpdateProjectModified(nullptr);
    EXPECT_EQ(hosts.mainWindow.windowCaption, u"Velqar Motiloom");
}

// A key typed into the attribute panel is an undo step like any other: the
// caption and the Project pane show the change (and so the quit asks to
// save it); undoing back to the saved state clears the mark, redo sets it.
TEST_F(MoControllerTest, AnUndoStepShowsTheModifiedMarkInCaptionAndPane) {
    open(walk, arm);
    MoViewUpdater::UpdateProjectModified(project);
    MoUndoRecordingGuard recorded(true);
    const struct {
        const char* step;
        std::function<void()> act;
        const char16_t* caption;
    } steps[] = {
        {"key edit", [&] {
             MoEditOperations::beginUndoGroup();
             gEditOperations->setKeyValue(K::POSX, 12.0f, true, arm, 0, nullptr, walk);
             MoEditOperations::endUndoGroup();
         }, u"* hero - Velqar Motiloom"},
        {"undo", [] { gUndoBuffer->undo(); }, u"hero - Velqar Motiloom"},
        {"redo", [] { gUndoBuffer->redo(); }, u"* hero - Velqar Motiloom"},
    };
    for (const auto& s : steps) {
        hosts.calls.clear();
        s.act();
        EXPECT_EQ(hosts.mainWindow.windowCaption, s.caption) << s.step;
        const bool modified = s.caption[0] == u'*';
        EXPECT_NE(hosts.indexOf("sourceList.updatePaneCaption(" + std::to_string(modified) + ")"), -1) << s.step;
    }
    const MoPartAnime* keys = walk->anime(arm);
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(keys->getAttribute(K::POSX), nullptr) << "the edit made a key";
}

TEST_F(MoControllerTest, Ver4IndicatorCountsFourSettingsOnly) {
    using S = MoProjectSettings;
    struct Case {
        bool S::*setting;
        int shown;
    };
    for (const Case& c : {Case{&S::strictVer4, 1}, Case{&S::dontUseMatrixForTransform, 1},
                          Case{&S::rootPartFunctionAsVer4, 1}, Case{&S::restrictXYAsInteger, 1},
                          Case{&S::interpolateColorBlendAsVer4, 0}, Case{&S::interpolateVertexOffsetAsVer4, 0}}) {
        S settings;
        settings.strictVer4 = settings.dontUseMatrixForTransform = settings.rootPartFunctionAsVer4 =
            settings.restrictXYAsInteger = settings.interpolateColorBlendAsVer4 =
                settings.interpolateVertexOffsetAsVer4 = false;
        settings.*(c.setting) = true;
        project->settings_ = settings;
        MoViewUpdater::UpdateVer4Display(project);
        EXPECT_EQ(hosts.mainWindow.ver4, c.shown);
    }
}

TEST_F(MoControllerTest, ChartSelectionGivesTheCurveEditorItsKindsFrames) {
    const std::set<std::pair<K, int>> keys = {{K::POSX, 9}, {K::POSY, 1}, {K::POSX, 3}, {K::ROTZ, 2}};
    hosts.curveEditor.selection = {42};
    MoViewUpdater::onChartSelectionChange({}, keys);
    EXPECT_EQ(hosts.curveEditor.selection, std::vector<int>{42}) << "no kind shown: left alone";

    hosts.curveEditor.kind = K::POSX;
    MoViewUpdater::onChartSelectionChange({{0, 5}}, keys);
    EXPECT_EQ(hosts.curveEditor.selection, (std::vector<int>{3, 9}));
}

TEST_F(MoControllerTest, SmallUpdatesGoToTheirViews) {
    MoCell cell;
    cell.name = u"c";
    MoViewUpdater::UpdateCell(&cell, true);
    MoViewUpdater::UpdateObject(packA);
    MoViewUpdater::UpdateSelectionDisplay();
    MoViewUpdater::UpdateCellTagList(std::vector<MoTag>(2));
    EXPECT_EQ(hosts.calls, (std::vector<std::string>{"cellList.updateCell(c)", "sourceObject.onCellUpdate(c)",
                                                     "sourceList.updateObjectItem(packA)",
                                                     "attribute.updateSelectionDisplay", "cellList.updateTagFilter(2)"}));
    MoGetControllerHosts().attributePanel = nullptr;
    MoViewUpdater::UpdateSelectionDisplay();   // before the panel exists: nothing
}

TEST_F(MoControllerTest, LayoutSelectionFollowsTheSelectedRows) {
    open(walk);
    hosts.timeline.rows = {arm};
    MoViewUpdater::UpdateLayuotSelection();
    hosts.timeline.rows.clear();
    MoViewUpdater::UpdateLayuotSelection();
    EXPECT_EQ(hosts.starting("layout.selectParts"),
              (std::vector<std::string>{"layout.selectParts(arm)", "layout.selectParts()"}));
}

// ---- setup-mode command states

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
const std::vector<std::u16string> kOffOnSequence = {u"AddPart",       u"AddEmitterPart",   u"AddJointPart",
                                                    u"AddBonePart",   u"AddCameraPart",    u"JumpToSourceAnime",
                                                    u"ReturnTopParentAnime"};

// One scenario's expected states: 1 enabled, 0 disabled, -1 untouched;
// controls in the timeline's order.
struct Scenario {
    const char* name;
    int playback;
    int keyJumps;
    int labelJumps;
    int spriteSheet;
    int animationMode;
    int notOnSequence;
    int offOnSequence;
    bool setupChecked;
    std::vector<int> controls;
};

void checkScenario(const MoRecordingShellHost& shell, const MoFakeTimeline& timeline, const Scenario& s) {
    std::map<std::u16string, int> expected;
    for (const auto& c : kPlayback) expected[c] = s.playback;
    expected[u"AnimeMoveToPrevKey"] = expected[u"AnimeMoveToNextKey"] = s.keyJumps;
    expected[u"AnimeMoveToPrevLabel"] = expected[u"AnimeMoveToNextLabel"] = s.labelJumps;
    expected[u"MakeSpriteSheet"] = s.spriteSheet;
    for (const auto& c : kAnimationMode) expected[c] = s.animationMode;
    for (const auto& c : kNotOnSequence) expected[c] = s.notOnSequence;
    for (const auto& c : kOffOnSequence) expected[c] = s.offOnSequence;
    ASSERT_EQ(expected.size(), 135u);
    for (const auto& [command, state] : expected) {
        // Untouched commands keep the state the test primed them with (enabled).
        const bool enabled = state != 0;
        EXPECT_EQ(shell.IsCommandEnabled(command.c_str()), enabled)
            << s.name << ": " << MoCallLog::toStd(command.c_str());
    }
    EXPECT_EQ(shell.IsCommandChecked(u"LoToggleSetupMode"), s.setupChecked) << s.name;
    EXPECT_EQ(std::vector<int>(timeline.controls, timeline.controls + 7), s.controls) << s.name;
}

TEST_F(MoControllerTest, SetupModeCommandStatesInThreeScenarios) {
    // A label after frame 0 makes "AnimeMoveToNextLabel" a matter of the label
    // query in animation mode; the previous-label query finds none.
    auto primeAll = [this] {
        for (const auto* list : {&kPlayback, &kJumps, &kAnimationMode, &kNotOnSequence, &kOffOnSequence})
            for (const auto& c : *list) shell.SetCommandEnabled(c.c_str(), true, false);
        shell.SetCommandEnabled(u"MakeSpriteSheet", true, false);
    };

    // Animation mode without a project.
    primeAll();
    MoViewUpdater::UpdateSetupMode();
    checkScenario(shell, hosts.timeline,
                  {"no project", 0, 0, 0, 1, 1, 1, -1, false, {1, 1, 1, 1, 1, 1, 1}});

    // Setup mode with a project open.
    open(setup);
    project->setupMode_ = true;
    primeAll();
    MoViewUpdater::UpdateSetupMode();
    checkScenario(shell, hosts.timeline,
                  {"setup mode", 0, 0, 0, 0, 0, 1, -1, true, {1, 0, 0, 0, 0, 0, 0}});

    // Animation mode on a sequence's play animation.
    project->setupMode_ = false;
    walk->isSequenceAnime = true;
    project->currentAnime_ = walk;
    primeAll();
    MoViewUpdater::UpdateSetupMode();
    checkScenario(shell, hosts.timeline,
                  {"sequence", 1, 0, 0, 1, 0, 0, 0, false, {0, 1, 0, 0, 0, 0, 0}});

    // Leaving sequence playback leaves the part-add commands to their owners.
    walk->isSequenceAnime = false;
    MoViewUpdater::UpdateSetupMode();
    EXPECT_FALSE(shell.IsCommandEnabled(u"AddPart"));
    EXPECT_TRUE(shell.IsCommandEnabled(u"AnimeMoveToPrevKey"));
    EXPECT_FALSE(shell.IsCommandEnabled(u"AnimeMoveToPrevLabel")) << "no label before the frame";
}

} // namespace
