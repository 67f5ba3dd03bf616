// The source list on a small project in /Users/k: the two trees, their
// texts, keys, order and marks, the collapsed packs kept with the project,
// and the user's clicks, keys and menus through the UI layer's test API.

#include "app/editing/MoController.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequence.h"
#include "app/project/MoSequencePack.h"
#include "app/views/source/TSourceListFloating.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/UiTest.h"
#include "tests/app/views/source/SourcePanelsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from two anime packs, two cell maps, one of them marked missing, and a
// sequence pack, all in the project before the panel is built. One object can have an item in both
// trees, so the helpers look it up for one tree at a time.
class SourceList : public SourcePanelsTest {
public:
    void SetUp() override {
        SourcePanelsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on to use a project that may be null.
        ASSERT_FALSE(HasFatalFailure());
        walk = addPack(u"walk.moae", {u"Walk", u"Setup", u"Attack"});
        second = addPack(u"zz.moae", {u"Run"});
        cells = addCellMap(u"maps/c.moce", u"img/c.png");
        missing = addCellMap(u"maps/gone.moce", u"img/gone.png", true);
        sequences = new MoSequencePack();
        sequences->path = u"seq.moqe";
        intro = addSequence(sequences, u"intro", 3);
        project->addSequencePack(sequences);
        // Cleared after the pack is filled and added, so that it starts unmodified whatever those
        // steps did to the flag.
        sequences->setDirty(false);
        panel = new TSourceListFloating(nullptr);
        // Clear of the main form, which would take the pointer.
        panel->SetBounds(1000, 0, 228, 450);
        showActive(panel);
        rebuild();
    }
    void TearDown() override {
        // The panel goes first, because the base TearDown deletes the project whose objects the
        // panel's items stand for. If SetUp stopped early, panel is still null and the delete does
        // nothing.
        delete panel;
        SourcePanelsTest::TearDown();
    }
    void rebuild() {
        panel->Rebuild(project, false);
        MoUiTest::ProcessEvents(5);
    }
    // FindObjectItems gives the object's items from both trees, and the first one in the category
    // tree is taken. The result is null when there is none. Looking it up on each call spares the
    // tests from holding an item across a rebuild.
    MoSourceListItem* categoryItem(const void* object) {
        for (MoSourceListItem* item : panel->FindObjectItems(object))
            if (item->TreeView() == panel->CategoryTree()) return item;
        return nullptr;
    }
    MoSourceListItem* folderItem(const void* object) {
        for (MoSourceListItem* item : panel->FindObjectItems(object))
            if (item->TreeView() == panel->FolderTree()) return item;
        return nullptr;
    }
    void showFolderTab() {
        panel->TabControl1->SetTabIndex(1);
        MoUiTest::ProcessEvents(5);
    }
    void click(TTreeView* tree, TTreeViewItem* item, TMouseButton button = mbLeft) {
        mainWindow.activeTarget = u"SourceList";
        // Computed once, so that press and release land on the same spot and count as a click, not
        // as the start of a drag.
        const TPointF p = itemPoint(tree, item);
        MoUiTest::MouseDown(tree, p, button);
        MoUiTest::MouseUp(tree, p, button);
    }

    MoAnimePack* walk = nullptr;
    MoAnimePack* second = nullptr;
    MoCellMap* cells = nullptr;
    MoCellMap* missing = nullptr;
    MoSequencePack* sequences = nullptr;
    MoSequence* intro = nullptr;
    TSourceListFloating* panel = nullptr;
};

TEST_F(SourceList, CategoriesTextsOrderAndFolderKeys) {
    TTreeView* tree = panel->CategoryTree();
    ASSERT_NE(tree, nullptr);
    const bool effects = project->supportsFeature(u"effect");
    std::vector<UnicodeString> categories = {u"Animations", u"Cell Maps", u"Reference Images"};
    // Effects depends on a project feature and stands between Reference Images and Sequences, so
    // it has to be pushed before the last category.
    if (effects) categories.push_back(u"Effects");
    categories.push_back(u"Sequences");
    EXPECT_EQ(childTexts(tree), categories);

    // The animations were created as Walk, Setup, Attack. Setup comes first and the rest follow by
    // name, so this order can't be the order of creation.
    EXPECT_EQ(childTexts(categoryItem(walk)), (std::vector<UnicodeString>{u"Setup", u"Attack", u"Walk"}));
    // The category tab shows the cell map's path as the project stores it, the folder tab only the
    // file name. Both shorten the image path, so img/c.png appears as c.png.
    EXPECT_EQ(categoryItem(cells)->Text(), u"maps/c.moce - (c.png)");
    EXPECT_EQ(folderItem(cells)->Text(), u"c.moce - (c.png)");
    EXPECT_EQ(categoryItem(intro)->Text(), u"(3) - intro");
    EXPECT_EQ(folderItem(intro)->Text(), u"(3) - intro");
    // A key is the parent's key, a slash and the folder's name. The root is itself a slash, which
    // is why the keys below it begin with two.
    for (const char16_t* key : {u"/", u"//Users", u"//Users/k", u"//Users/k/maps"})
        EXPECT_EQ(panel->FolderKeys().count(key), 1u) << UnicodeString(key).ToUtf8();
    // Root "/" > Users > k holds the folder maps and the documents.
    TTreeViewItem* root = panel->FolderTree()->Items(0);
    EXPECT_EQ(root->Text(), u"/");
    EXPECT_EQ(root->Items(0)->Items(0)->Text(), u"k");
    // The folder comes before the documents although seq.moqe and the others aren't folders to
    // compare with. Both cell maps lie in maps and so don't appear at this level.
    EXPECT_EQ(childTexts(root->Items(0)->Items(0)),
              (std::vector<UnicodeString>{u"maps", u"seq.moqe", u"walk.moae", u"zz.moae"}));
    // The Setup animation's own style; others the plain one.
    EXPECT_EQ(categoryItem(walk->anime(u"Setup"))->StyleLookup(), u"TreeViewItem1Style_setup");
    EXPECT_EQ(categoryItem(walk->anime(u"Walk"))->StyleLookup(), u"TreeViewItem1Style2");
}

TEST_F(SourceList, ComparersUseBaseNamesThenFullTexts) {
    // The longer name is added first, so x.moae can precede x.moae.bak in the result only through
    // sorting.
    addPack(u"x.moae.bak", {});
    addPack(u"x.moae", {});
    addPack(u"setup.moae", {u"setup", u"Alpha"});
    rebuild();
    std::vector<UnicodeString> packs = childTexts(panel->CategoryTree()->Items(0));
    EXPECT_EQ(packs, (std::vector<UnicodeString>{u"setup.moae", u"walk.moae", u"x.moae", u"x.moae.bak", u"zz.moae"}));
    // Only an animation named exactly "Setup" goes first.
    EXPECT_EQ(childTexts(panel->CategoryTree()->Items(0)->Items(0)), (std::vector<UnicodeString>{u"Alpha", u"setup"}));
}

TEST_F(SourceList, ModifiedMarksAreAddedAndRemovedOnce) {
    walk->modified = true;
    panel->UpdateObjectItem(walk);
    // The repeated call must leave one mark: a text built from the item's current text would end
    // in two.
    panel->UpdateObjectItem(walk);
    EXPECT_EQ(categoryItem(walk)->Text(), u"walk.moae *");
    EXPECT_EQ(categoryItem(walk)->StyleLookup(), u"TreeViewItem1Style1_mod");
    EXPECT_EQ(folderItem(walk)->Text(), u"walk.moae *");
    // One modified document is enough to mark the pane's caption, which ends in a space after the
    // star.
    EXPECT_EQ(mainWindow.paneTexts[u"SourceList"], u"Project * ");
    walk->modified = false;
    // Takes the mark off by the other route, the update of all items, where the mark was set
    // through a single object.
    panel->UpdateAllItemStates();
    EXPECT_EQ(categoryItem(walk)->Text(), u"walk.moae");
    EXPECT_EQ(categoryItem(walk)->StyleLookup(), u"TreeViewItem1Style1");
    EXPECT_EQ(mainWindow.paneTexts[u"SourceList"], u"Project");
    // A missing document is listed, faded.
    EXPECT_FLOAT_EQ(categoryItem(missing)->Opacity(), 0.5f);
    EXPECT_FLOAT_EQ(categoryItem(cells)->Opacity(), 1.0f);
}

TEST_F(SourceList, CollapsedPacksSurviveSavingWhileModified) {
    walk->modified = true;
    panel->UpdateAllItemStates();
    categoryItem(walk)->Collapse();
    // What the project writer stores: the name without the panel's mark.
    std::vector<UnicodeString> stored;
    panel->getCloseMoaeName(stored);
    EXPECT_EQ(stored, (std::vector<UnicodeString>{u"walk.moae"}));
    // Stands in for saving and loading: the rebuild takes the collapsed packs from this list, so
    // walk must come back collapsed, while second, which isn't in it, comes back expanded.
    project->expandAnimation_ = stored;
    rebuild();
    EXPECT_FALSE(categoryItem(walk)->IsExpanded());
    EXPECT_TRUE(categoryItem(second)->IsExpanded());
    // Names stored with the mark by earlier versions still match.
    project->expandAnimation_ = {u"zz.moae *"};
    rebuild();
    EXPECT_FALSE(categoryItem(second)->IsExpanded());
    // The Folder tab stays expanded.
    EXPECT_TRUE(folderItem(second)->IsExpanded());
}

TEST_F(SourceList, SlowSecondClickAndReturnRename) {
    TTreeView* tree = panel->CategoryTree();
    MoSourceListItem* attack = categoryItem(walk->anime(u"Attack"));
    click(tree, attack);
    EXPECT_EQ(panel->SelectedObject(), walk->anime(u"Attack"));
    // Beyond the double-click interval.
    MoUiTest::ProcessEvents(600);
    EXPECT_TRUE(dispatcher.dispatchedNames().empty()) << "the selecting click renames nothing";
    // The item is already selected by now, so this click asks for a rename where the first one
    // only selected.
    click(tree, attack);
    MoUiTest::ProcessEvents(400);
    // The slow click and the Return key send different command names, with and without the suffix,
    // so the test can tell which of them caused the rename.
    EXPECT_EQ(dispatcher.dispatchedNames(), (std::vector<UnicodeString>{u"RenameObject@1"}));
    dispatcher.dispatched.clear();
    MoUiTest::KeyPress(panel, vkReturn);
    EXPECT_EQ(dispatcher.dispatchedNames(), (std::vector<UnicodeString>{u"RenameObject"}));
    // A missing cell map is never renamed; Return passes on.
    dispatcher.dispatched.clear();
    click(tree, categoryItem(missing));
    MoUiTest::ProcessEvents(600);
    click(tree, categoryItem(missing));
    MoUiTest::ProcessEvents(400);
    MoUiTest::KeyPress(panel, vkReturn);
    EXPECT_TRUE(dispatcher.dispatchedNames().empty());
}

TEST_F(SourceList, ContextMenuOfAMissingCellMapKeepsOnlyItsEntries) {
    struct Shown {
        UnicodeString command;
        bool enabled;
    };
    std::vector<Shown> shown;
    // Returning null picks no entry, so the menu closes without running a command. The list is
    // cleared on each call and therefore describes only the last menu shown.
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        shown.clear();
        for (TMenuItem* item : items) shown.push_back({item->TagString(), item->Enabled()});
        return nullptr;
    });
    auto enabledEntries = [&] {
        std::vector<UnicodeString> on;
        for (const Shown& s : shown)
            if (s.enabled) on.push_back(s.command);
        return on;
    };
    click(panel->CategoryTree(), categoryItem(missing), mbRight);
    EXPECT_EQ(panel->SelectedObject(), missing) << "the right click selects first";
    EXPECT_EQ(enabledEntries(), (std::vector<UnicodeString>{u"NewCellMapFile", u"RemoveFromProject"}));
    // The clicked item reaches the menu's command whole.
    EXPECT_EQ(gGxGuiShell->GetCommandParam(u"ShowInExplorer"),
              reinterpret_cast<std::intptr_t>(categoryItem(missing)));
    showFolderTab();
    click(panel->FolderTree(), folderItem(missing), mbRight);
    // The same missing cell map offers less here than in the category tab, where NewCellMapFile is
    // enabled too.
    EXPECT_EQ(enabledEntries(), (std::vector<UnicodeString>{u"RemoveFromProject"}));
    // A cell map that is there has every entry.
    click(panel->FolderTree(), folderItem(cells), mbRight);
    EXPECT_GT(enabledEntries().size(), 5u);
    // The chooser refers to local variables of this test, so it must be removed before they go out
    // of scope. The checks above are all non-fatal, so this line is reached even when one fails.
    MoUiTest::SetPopupMenuChooser(nullptr);
}

TEST_F(SourceList, MenusByTabAndKind) {
    struct Row {
        const char* what;
        const void* object;
        bool folderTab;
        const char16_t* menu;
    };
    // A category is looked up by the address of the project's own list, as with images_ and
    // cellmaps_. An empty menu name means that the item has no context menu.
    const Row rows[] = {
        {"pack, category tab", walk, false, u"SourceListCategoryAnimeFileContextMenu"},
        {"pack, folder tab", walk, true, u"SourceListFolderAnimeFileContextMenu"},
        {"animation", walk->anime(u"Walk"), true, u"SourceListAnimationContextMenu"},
        {"sequence", intro, false, u"SourceListSequenceContextMenu"},
        {"images category", &project->images_, false, u""},
        {"cell maps category", &project->cellmaps_, false, u"SourceListCategoryCellMapFolderContextMenu"},
    };
    for (const Row& row : rows) {
        MoSourceListItem* item = row.folderTab ? folderItem(row.object) : categoryItem(row.object);
        // Fatal, because the next line would otherwise pass a null item on.
        ASSERT_NE(item, nullptr) << row.what;
        EXPECT_EQ(TSourceListFloating::contextMenuName(item, row.folderTab), row.menu) << row.what;
    }
    // The root folder is reached by its position, as it stands for none of the fixture's objects.
    // The cast is unchecked and relies on the tree's items being MoSourceListItem.
    EXPECT_EQ(TSourceListFloating::contextMenuName(static_cast<MoSourceListItem*>(panel->FolderTree()->Items(0)), true),
              u"SourceListFolderFolderContextMenu");
}

TEST_F(SourceList, RemovalSelectsTheItemBefore) {
    // With -1 the item before the given one is selected and its object returned. Before walk there
    // is only the category, which gets selected but gives null; before second there is walk.
    MoProjectItem* next = panel->SelectItem(walk, -1);
    EXPECT_EQ(next, nullptr) << "the first pack gives its category";
    EXPECT_EQ(panel->CategoryTree()->Selected(), panel->CategoryTree()->Items(0));
    EXPECT_EQ(panel->SelectItem(second, -1), walk);
    // The record never names a removed object.
    panel->RemoveObject(walk);
    EXPECT_EQ(panel->SelectedObject(), nullptr);
    EXPECT_TRUE(panel->FindObjectItems(walk).empty());
    UnicodeString kind;
    // The controller keeps its own record of the selection, so it is checked apart from the
    // panel's.
    EXPECT_EQ(gController.GetSourceListSelection(kind, nullptr), nullptr);
}

TEST_F(SourceList, FullPathOfSelection) {
    showFolderTab();
    TTreeView* folders = panel->FolderTree();
    TTreeViewItem* root = folders->Items(0);
    folders->SetSelected(root);
    EXPECT_EQ(panel->GetFullPathOfSelection(false), u"/");
    folders->SetSelected(root->Items(0));
    EXPECT_EQ(panel->GetFullPathOfSelection(false), u"//Users");
    // The Folder tab is still in front, yet the answer follows the selection just made in the
    // other tree. An animation has no file of its own and gives its pack's: the folder with false,
    // the file with true.
    panel->CategoryTree()->SetSelected(categoryItem(walk->anime(u"Walk")));
    EXPECT_EQ(panel->GetFullPathOfSelection(false), u"/Users/k");
    EXPECT_EQ(panel->GetFullPathOfSelection(true), u"/Users/k/walk.moae");
    panel->CategoryTree()->SetSelected(panel->CategoryTree()->Items(0));
    EXPECT_EQ(panel->GetFullPathOfSelection(false), u"");
}

TEST_F(SourceList, RenameResortsBothTabs) {
    // The new path is set before the call, because the item's text comes from the object and not
    // from the name passed in.
    walk->path = u"sub/b.moae";
    panel->RenameObject(walk, u"ignored");
    EXPECT_EQ(categoryItem(walk)->Text(), u"sub/b.moae");
    EXPECT_EQ(folderItem(walk)->Text(), u"b.moae");
    EXPECT_EQ(childTexts(panel->CategoryTree()->Items(0)), (std::vector<UnicodeString>{u"sub/b.moae", u"zz.moae"}));
}

TEST_F(SourceList, FloatingBoundsSurviveDockingAndGrowTo200) {
    panel->SetBounds(1000, 10, 150, 120);
    panel->onFloatingChanged(true);   // never saved: keeps its place, saved
    EXPECT_EQ(panel->Width(), 200);
    EXPECT_EQ(panel->Height(), 200);
    panel->SetBounds(900, 50, 300, 400);
    panel->onFloatingChanged(false);  // docked: the current bounds are saved
    // Moves the docked panel, so that Left 900 and Height 400 below can come only from the bounds
    // saved on docking.
    panel->SetBounds(0, 0, 250, 250);
    panel->onFloatingChanged(true);
    EXPECT_EQ(panel->Left(), 900);
    EXPECT_EQ(panel->Height(), 400);
    panel->ResetWindowSettings();
    panel->SetBounds(1000, 0, 228, 450);
    panel->onFloatingChanged(true);
    EXPECT_EQ(panel->Left(), 1000) << "after a reset the window keeps its own bounds";
}

// Checks only that the pictures could be written, not what they show. The modified pack and the
// selected animation are there to make both states visible in them.
TEST_F(SourceList, ReviewPictures) {
    walk->modified = true;
    panel->UpdateAllItemStates();
    panel->CategoryTree()->SetSelected(categoryItem(walk->anime(u"Walk")));
    MoUiTest::ProcessEvents(5);
    EXPECT_TRUE(MoUiTest::GrabToPng(panel, gxArtifactPath(u"forms/SourceListFloating-category.png")));
    showFolderTab();
    EXPECT_TRUE(MoUiTest::GrabToPng(panel, gxArtifactPath(u"forms/SourceListFloating-folder.png")));
}

} // namespace
