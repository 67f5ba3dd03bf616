// The panes of a main window that shows a project of three animation packs,
// cell maps and effects: which pane owns the focus, and what is current
// after the user removes a document through the Project pane's context
// menu (the neighbour before it, in the Project pane, the timeline and the
// Cell List alike).
#include "MainWindowFixture.h"
#include "tests/app/mainwindow/MainFormFixture.h"

#include "app/commands/MoCommandDispatcher.h"
#include "app/editing/MoControllerHosts.h"
#include "app/editing/hosts/MoMainWindowHost.h"

#include "app/editing/MoController.h"
#include "app/effects/MoEffectFile.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoProject.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class PopulatedPanes : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        project = new MoProject();
        project->projectDirectory = u"/tmp/motiloom-current-after-removal";
        for (const char16_t* name : {u"a", u"b", u"c"}) {
            auto* pack = new MoAnimePack();
            pack->path = UnicodeString(name) + u".moae";
            // Beside the setup animation every pack holds; an added one is
            // named after it ("anime_1").
            pack->createAnime(u"Setup", true, true);
            animes.push_back(pack->createAnime(u"anime_0", true, false));
            project->addAnimePack(pack);
            pack->setDirty(false);
            packs.push_back(pack);
            auto* cells = new MoCellMap();
            cells->path = UnicodeString(name) + u".moce";
            auto* cell = new MoCell();
            cell->name = UnicodeString(u"cell_") + name;
            cell->size = {16, 16};
            cells->addCell(cell, nullptr);
            project->addCellMap(cells);
            cells->setDirty(false);
            cellMaps.push_back(cells);
            auto* effect = new MoEffectFile();
            effect->path = UnicodeString(name) + u".moee";
            project->addEffect(effect);
            effect->setDirty(false);
            effects.push_back(effect);
        }
        gController.SetCurrentProject(project, false);
        MoUiTest::ProcessEvents(20);
    }
    void TearDown() override {
        MoUiTest::SetPopupMenuChooser(nullptr);
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        MainWindowFixture::TearDown();
    }

    // A right click on the document's row of the Project pane, then its
    // context menu's Remove from Project, answered Yes.
    void removeFromProject(const void* document) {
        messages_->queuePress(MoMsgDlgBtn::Yes);
        chooseFromContextMenu(document, u"RemoveFromProject");
    }
    const MoPaneInfo& pane(const char16_t* name) { return *form->FindPane(name); }
    void floatCellMap() {
        MoUiTest::DoubleClick(pane(u"SourceObject").dockedCaption);
        MoUiTest::ProcessEvents();
        ASSERT_TRUE(form->IsPaneFloating(u"SourceObject"));
    }

    TMainForm* form = MainForm;
    MoLogRecorder log;
    MoProject* project = nullptr;
    std::vector<MoAnimePack*> packs;
    std::vector<MoAnime*> animes;
    std::vector<MoCellMap*> cellMaps;
    std::vector<MoEffectFile*> effects;
};

TEST_F(PopulatedPanes, TheNeighbourBeforeTheRemovedDocumentIsCurrentEverywhere) {
    // The middle animation pack: the first pack's animation is current.
    gController.SetCurrentItem(animes[1]);
    MoUiTest::ProcessEvents(20);
    ASSERT_EQ(gController.getAnimation_(), animes[1]);
    removeFromProject(packs[1]);
    ASSERT_EQ(project->findAnimePack(u"b.moae"), nullptr);
    MoAnime* first = packs[0]->animes_.begin()->second;
    EXPECT_EQ(gController.getAnimation_(), first);
    EXPECT_EQ(FrameControlFloating->anime_, first) << "the timeline shows it";
    EXPECT_EQ(SourceListFloating->selectedObject(), first) << "the Project pane selects it";

    // The middle cell map: the first one and its cells.
    gController.SetCurrentItem(cellMaps[1]);
    MoUiTest::ProcessEvents(20);
    removeFromProject(cellMaps[1]);
    ASSERT_EQ(project->findCellMap(u"b.moce"), nullptr);
    EXPECT_EQ(gController.getCellMap_(), cellMaps[0]);
    ASSERT_EQ(ObjectListFloating->Items().size(), 1u) << "the Cell List shows its cells";
    EXPECT_EQ(ObjectListFloating->Items().front().getCell(), cellMaps[0]->cellList.front());
    EXPECT_EQ(SourceListFloating->selectedObject(), cellMaps[0]);

    // The middle effect, which the controller lets go of first.
    gController.SetCurrentItem(effects[1]);
    MoUiTest::ProcessEvents(20);
    ASSERT_EQ(project->currentEffect_, effects[1]);
    removeFromProject(effects[1]);
    EXPECT_EQ(project->currentEffect_, effects[0]);
    EXPECT_EQ(SourceListFloating->selectedObject(), effects[0]);
}

// Add Animation, then Delete Animation of the added one, both from the
// Project pane's context menu: the added one shows below its pack and is
// current; once it is deleted, the animation before it is.
TEST_F(PopulatedPanes, AnAddedAnimationShowsAndItsDeletionMakesTheOtherCurrent) {
    gController.SetCurrentItem(animes[0]);
    MoUiTest::ProcessEvents(20);
    chooseFromContextMenu(animes[0], u"AddAnimation");
    ASSERT_EQ(packs[0]->animes_.size(), 3u);
    MoAnime* added = gController.getAnimation_();
    ASSERT_NE(added, animes[0]);
    ASSERT_GT(added->name, animes[0]->name) << "named to follow it";
    ASSERT_EQ(added->animePack, packs[0]);
    const auto rows = SourceListFloating->FindObjectItems(added);
    ASSERT_FALSE(rows.empty()) << "the Project pane lists the added animation";
    const auto* parent = static_cast<const MoSourceListItem*>(rows.front()->ParentItem());
    EXPECT_EQ(parent ? parent->projectItem() : nullptr, packs[0]) << "below its pack";
    EXPECT_EQ(SourceListFloating->selectedObject(), added);

    chooseFromContextMenu(added, u"DeleteAnimation");
    EXPECT_EQ(packs[0]->animes_.size(), 2u);
    EXPECT_EQ(gController.getAnimation_(), animes[0]);
    EXPECT_EQ(FrameControlFloating->anime_, animes[0]);
    EXPECT_EQ(SourceListFloating->selectedObject(), animes[0]);
    EXPECT_TRUE(SourceListFloating->FindObjectItems(added).empty());
}

// A right click shows the context menu of the pane under the pointer, also
// right after a click in another pane (the Cell List).
TEST_F(PopulatedPanes, TheRightClickMenuIsThePaneUnderThePointers) {
    gController.SetCurrentItem(animes[0]);
    gController.SetCurrentItem(cellMaps[0]);
    MoUiTest::ProcessEvents(20);
    std::vector<UnicodeString> shown;
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        for (TMenuItem* item : items) shown.push_back(item->TagString());
        return nullptr;
    });
    const auto menuHas = [&](const char16_t* command) {
        return std::find(shown.begin(), shown.end(), UnicodeString(command)) != shown.end();
    };
    TControl* list = ObjectListFloating->ListBox;
    MoUiTest::Click(list, TPointF{20, 20});
    MoUiTest::ProcessEvents(20);
    TControl* chart = FrameControlFloating->Chart;
    const TPointF at{40, 10};
    MoUiTest::MouseDown(chart, at, mbRight);
    MoUiTest::MouseUp(chart, at, mbRight);
    MoUiTest::ProcessEvents(20);
    EXPECT_TRUE(menuHas(u"AddKeyframe")) << "the timeline's key menu";
    EXPECT_FALSE(menuHas(u"EditCell")) << "not the Cell List's";
    MoUiTest::SetPopupMenuChooser(nullptr);
}

// The Cell Map pane keeps its caption and shows the map's zoom and size
// beside it; once the project closes, only the caption stays.
TEST_F(PopulatedPanes, TheCellMapPanesStatusFollowsTheShownMap) {
    const MoPaneInfo& cellMap = pane(u"SourceObject");
    const UnicodeString caption = cellMap.dockedCaption->Text();
    gController.SetCurrentItem(cellMaps[0]);
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(cellMap.dockedCaption->Text(), caption);
    EXPECT_EQ(cellMap.statusText->Text().SubString(1, 6), u"(100%)");
    gController.SetCurrentProject(nullptr, false);
    project = nullptr;
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(cellMap.dockedCaption->Text(), caption);
    EXPECT_TRUE(cellMap.statusText->Text().Trim().IsEmpty()) << cellMap.statusText->Text().ToUtf8();
}

// The first control below the object that takes the focus now.
TControl* firstFocusable(TFmxObject* parent) {
    for (TFmxObject* child : parent->ChildList()) {
        TControl* control = child->AsControl();
        if (control && control->CanFocusNow()) return control;
        if (TControl* inner = firstFocusable(child)) return inner;
    }
    return nullptr;
}

// A click into a pane's control gives it the focus; the main window then
// names that pane as the focused control's owner, and a command aimed by
// that owner (no active pane decides) goes to the pane.
TEST_F(PopulatedPanes, TheFocusedControlsOwnerIsThePaneClickedInto) {
    const std::pair<const char16_t*, MoWindowId> cases[] = {
        {u"SourceList", MoWindowId::sourceList}, {u"ObjectList", MoWindowId::objectList},
        {u"SourceObject", MoWindowId::sourceObject},
        {u"Layout", MoWindowId::layout},
        {u"FrameControl", MoWindowId::frameControl},
    };
    const MoMainWindowHost* host = MoGetControllerHosts().mainWindow;
    ASSERT_EQ(host, form);
    EXPECT_EQ(host->focusedControlOwner(), MoWindowId::none);
    gController.SetCurrentItem(packs[0]);
    gController.SetCurrentItem(cellMaps[0]);
    MoUiTest::ProcessEvents(20);
    for (const auto& [name, window] : cases) {
        SCOPED_TRACE(UnicodeString(name).ToUtf8());
        TControl* control = firstFocusable(pane(name).contentLayout);
        ASSERT_NE(control, nullptr);
        MoUiTest::Click(control);
        MoUiTest::ProcessEvents();
        ASSERT_EQ(form->Focused(), control);
        EXPECT_EQ(host->focusedControlOwner(), window);
    }

    // With the info pane active no pane name decides: Delete goes by the
    // focused control's owner, the canvas or the timeline tree.
    gOptions->logCommand = true;
    for (const auto& [name, command] : {std::pair{u"Layout", "[cmd] DeletePart"},
                                        std::pair{u"FrameControl", "[cmd] DeletePart"}}) {
        SCOPED_TRACE(UnicodeString(name).ToUtf8());
        form->SetActiveTarget(u"LayoutInfo");
        form->SetFocused(firstFocusable(pane(name).contentLayout));
        const std::size_t before = log.lines().size();
        MoCommandDispatcher().dispatchCommand(u"Delete");
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin() + long(before), lines.end(),
                                [&](const UnicodeString& line) { return line == UnicodeString::FromUtf8(command); }));
    }
    form->SetFocused(nullptr);
    gOptions->logCommand = false;

    // Floating, the pane's control has the focus in the pane's own window.
    floatCellMap();
    ASSERT_FALSE(HasFatalFailure());
    const MoPaneInfo& cellMap = pane(u"SourceObject");
    TControl* scroll = firstFocusable(cellMap.form);
    ASSERT_NE(scroll, nullptr);
    cellMap.form->Activate();
    MoUiTest::Click(scroll);
    MoUiTest::ProcessEvents();
    ASSERT_EQ(Screen->ActiveForm(), cellMap.form);
    EXPECT_EQ(host->focusedControlOwner(), MoWindowId::sourceObject);
}


} // namespace
