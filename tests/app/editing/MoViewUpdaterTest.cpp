// The view updater: which views are told about a changed object and the
// caption's modified mark (the command states of setup mode and sequence
// playback: tests/app/commands/MoSetupModeCommandStatesTest.cpp).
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

// The recorded calls are compared as whole lists, so their order counts as well as their presence.
// A part that is not current gets the five timeline calls; the current part gets those five and
// then three more, eight in total.
TEST_F(MoControllerTest, PartUpdateRepaintsRowsAndTellsTheRestOnlyForTheCurrentPart) {
    open(walk);
    // A null part is accepted and reaches no host.
    MoViewUpdater::UpdatePart(nullptr);
    EXPECT_TRUE(hosts.calls.empty());

    const std::vector<std::string> rows = {"timeline.updatePart(arm)", "timeline.redrawPartTreeRow(arm)",
                                           "timeline.redrawPartChartRow(arm)", "timeline.repaintTree",
                                           "timeline.repaintChart"};
    MoViewUpdater::UpdatePart(arm);
    EXPECT_EQ(hosts.calls, rows) << "the root is current, not arm";

    // Changing the current part may itself call hosts, so the record is cleared before the update
    // under test.
    gController.SetCurrentPart(arm, K::invalid, false);
    hosts.calls.clear();
    MoViewUpdater::UpdatePart(arm);
    std::vector<std::string> all = rows;
    all.insert(all.end(), {"attribute.changePart(arm)", "curve.updatePart(arm)", "layout.onPartUpdate(arm)"});
    EXPECT_EQ(hosts.calls, all);
}

// A rebuild would lose the user's place, so the test sets a part, an attribute and a frame first
// and then checks that the part and the frame are still in force after the update.
TEST_F(MoControllerTest, ProjectUpdateRebuildsAndReappliesTheContext) {
    open(walk, arm);
    project->currentAttribute_ = K::POSX;
    walk->currentFrame = 6;
    MoViewUpdater::UpdateProject(project);
    const std::vector<std::string> first = {"attribute.rebuild(hero)", "sourceList.rebuild(hero)",
                                            "cellList.rebuild(null)", "curve.rebuild(hero)", "timeline.rebuild(Walk)"};
    // Only the first five calls are compared exactly, as the reapplied context adds further calls
    // behind them.
    EXPECT_EQ(std::vector<std::string>(hosts.calls.begin(), hosts.calls.begin() + first.size()), first);
    EXPECT_EQ(gController.getPart_(), arm);
    // The 6 comes from walk->currentFrame, so the rebuilt timeline is put back on the animation's
    // own frame.
    EXPECT_EQ(hosts.timeline.frame, 6);
    // The order matters here: the indicator is set later than the curve editor's reset.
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
    // A modified pack marks the caption just as a modified project does; the pack alone is enough
    // in the third case.
    for (const Case& c : {Case{false, false, u"hero - Velqar Motiloom", false},
                          Case{true, false, u"* hero - Velqar Motiloom", true},
                          Case{false, true, u"* hero - Velqar Motiloom", true}}) {
        project->modified = c.projectModified;
        packA->modified = c.packModified;
        hosts.calls.clear();
        MoViewUpdater::UpdateProjectModified(project);
        // The same text must reach the main window and be returned by the controller, so both are
        // compared with one expected value.
        EXPECT_EQ(hosts.mainWindow.windowCaption, c.caption);
        EXPECT_EQ(gController.captionTitle(), c.caption);
        // std::to_string turns the bool into 0 or 1, which matches the form in which the host
        // records its argument.
        EXPECT_EQ(hosts.calls, (std::vector<std::string>{"sourceList.updateAllItemStates",
                                                         "sourceList.updatePaneCaption(" +
                                                             std::to_string(c.paneModified) + ")"}));
    }
    // With no project the caption is the bare program title, without a file name, dash or mark.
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
    // The steps share one undo buffer and depend on their order: undo takes back the key edit, and
    // redo applies it again.
    const struct {
        const char* step;
        std::function<void()> act;
        const char16_t* caption;
    } steps[] = {
        {"key edit", [&] {
             // The edit is enclosed in a group so that the single undo() of the next step takes
             // back the whole of it.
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
        // The expected pane state is derived from the first character of the expected caption, so
        // the table cannot ask for a marked caption with an unmarked pane.
        const bool modified = s.caption[0] == u'*';
        EXPECT_NE(hosts.indexOf("sourceList.updatePaneCaption(" + std::to_string(modified) + ")"), -1) << s.step;
    }
    // The last step was redo, so the key must exist again at this point; after undo alone it would
    // be the wrong moment to look.
    const MoPartAnime* keys = walk->anime(arm);
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(keys->getAttribute(K::POSX), nullptr) << "the edit made a key";
}

// Each case turns on exactly one setting, reached through a pointer to member, so a lit indicator
// can be traced to that setting.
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
        // All six are cleared first, since a setting that is on by default would otherwise light
        // the indicator in the cases that expect 0.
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
    // A std::set sorts its pairs by kind and then by frame, so the POSX frames come out as 3, 9
    // although 9 is written first.
    const std::set<std::pair<K, int>> keys = {{K::POSX, 9}, {K::POSY, 1}, {K::POSX, 3}, {K::ROTZ, 2}};
    // The 42 is a marker that is no key's frame: if it is still there after the call, the
    // selection was not touched.
    hosts.curveEditor.selection = {42};
    MoViewUpdater::onChartSelectionChange({}, keys);
    EXPECT_EQ(hosts.curveEditor.selection, std::vector<int>{42}) << "no kind shown: left alone";

    hosts.curveEditor.kind = K::POSX;
    // The first argument does not narrow the result: both POSX frames, 3 and 9, arrive, while POSY
    // 1 and ROTZ 2 are left out.
    MoViewUpdater::onChartSelectionChange({{0, 5}}, keys);
    EXPECT_EQ(hosts.curveEditor.selection, (std::vector<int>{3, 9}));
}

TEST_F(MoControllerTest, SmallUpdatesGoToTheirViews) {
    MoCell cell;
    cell.name = u"c";
    // A changed cell concerns two views, the cell list and the source object, told in that order.
    MoViewUpdater::UpdateCell(&cell, true);
    MoViewUpdater::UpdateObject(packA);
    MoViewUpdater::UpdateSelectionDisplay();
    // The tags are default-made because the host records just their number.
    MoViewUpdater::UpdateCellTagList(std::vector<MoTag>(2));
    EXPECT_EQ(hosts.calls, (std::vector<std::string>{"cellList.updateCell(c)", "sourceObject.onCellUpdate(c)",
                                                     "sourceList.updateObjectItem(packA)",
                                                     "attribute.updateSelectionDisplay", "cellList.updateTagFilter(2)"}));
    // The entry is taken out of the shared host table, so the update has to check the pointer
    // before it calls the panel.
    MoGetControllerHosts().attributePanel = nullptr;
    MoViewUpdater::UpdateSelectionDisplay();   // before the panel exists: nothing
}

TEST_F(MoControllerTest, LayoutSelectionFollowsTheSelectedRows) {
    open(walk);
    hosts.timeline.rows = {arm};
    MoViewUpdater::UpdateLayuotSelection();
    // An empty row selection must still send a call, with an empty list; without it the layout
    // would keep arm selected.
    hosts.timeline.rows.clear();
    MoViewUpdater::UpdateLayuotSelection();
    // Filtering by prefix leaves out the calls made by open(), so the record needs no clearing in
    // this test.
    EXPECT_EQ(hosts.starting("layout.selectParts"),
              (std::vector<std::string>{"layout.selectParts(arm)", "layout.selectParts()"}));
}

} // namespace
