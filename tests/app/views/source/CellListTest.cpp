// The cell list on a sheet of coloured blocks: rows and the tag filter, list
// modes, the row pictures and the back buffer, and the user's clicks, keys
// and drags through the UI layer's test API.

#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/model/MoTag.h"
#include "app/widgets/MoTagListComboBox.h"
#include "app/views/source/AnimeThumbnilRender.h"
#include "app/gl/MoGLTask.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"
#include "tests/app/views/source/SourcePanelsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Shows ten cells of one map in a real list panel, with rows 40 pixels high. Tests work the panel
// through simulated input and then compare three things: the rows, the project's current cell and
// the map's own cell order.
class CellList : public SourcePanelsTest {
public:
    void SetUp() override {
        SourcePanelsTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it is checked
        // here before anything builds on it.
        ASSERT_FALSE(HasFatalFailure());
        // Set before the list is made. Tests that sample a row at y 20 count on this height for
        // its middle.
        options.cellListViewSettings.itemHeight = 40;
        // The picture file has to exist before the image is loaded from it below.
        drawSheet();
        auto* image = new MoCellMapTexture();
        image->path = folder.path("sheet.png");
        project->addImage(image);
        {
            // The braces keep this load option alive for this one load and no longer.
            MoBgImage::LoadOptionSetObject pictureOnly(1);
            ASSERT_TRUE(image->load());
        }
        map = addCellMap(u"maps/sheet.moce", u"sheet.png");
        map->setTexture(image, {}, true);
        // Banana and berry begin with the same letter in different case: typed letters have to
        // treat them alike, while order() can still tell them apart.
        const char16_t* names[] = {u"apple", u"Banana", u"berry", u"cherry", u"date", u"elder", u"fig", u"grape",
                                   u"hazel", u"iris"};
        for (int i = 0; i < 10; ++i) {
            auto* cell = new MoCell();
            cell->name = names[i];
            // The sheet has eight blocks, so the ninth and tenth cells show blocks 0 and 1 again.
            cell->pos = {(i % 8) * 64, 0};
            cell->size = {64, 64};
            // Two cells carry tags, Banana one and berry two, which leaves eight cells without
            // any.
            if (i == 1) cell->tags.insert(u"round");
            if (i == 2) cell->tags.insert(u"limb");
            if (i == 2) cell->tags.insert(u"round");
            map->addCell(cell, nullptr);
        }
        project->settings_.cellTags.push_back(tag(u"round", 230, 120, 40));
        project->settings_.cellTags.push_back(tag(u"limb", 60, 150, 220));
        project->currentCellMap_ = map;
        list = new TObjectListFloating(nullptr);
        // Clear of the main form, which would take the pointer.
        list->SetBounds(1000, 0, 321, 586);
        showActive(list);
        // The filter gets the project's tags before the rows are built, as the rows depend on it.
        list->updateTagFilter(&project->settings_.cellTags);
        list->Rebuild(map);
        MoUiTest::ProcessEvents(5);
    }
    void TearDown() override {
        // The list goes before the base's teardown, so it never outlives what the base fixture set
        // up for it.
        delete list;
        SourcePanelsTest::TearDown();
    }
    void drawSheet() {
        TBitmap sheet(512, 64);
        TBitmapData data;
        ASSERT_TRUE(sheet.Map(TMapAccess::Write, data));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 512; ++x) {
                const int block = x / 64;
                // Each block has a dark border 3 pixels wide: columns 0 to 2 and 61 to 63, and the
                // same for the rows. The middle of a block is therefore always its plain fill.
                const bool edge = x % 64 < 3 || x % 64 > 60 || y < 3 || y > 60;
                const std::uint32_t colour = edge ? 0xFF202020u : blockColour(block);
                // Pitch is the length of a row in bytes and may exceed 512 * 4, so the row is
                // found by bytes before the pointer is read as pixels.
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data.Data) + y * data.Pitch)[x] = colour;
            }
        // The pixels are given back before the sheet is saved.
        sheet.Unmap(data);
        MoBitmapFiles::SaveToFile(sheet, folder.path("sheet.png"));
    }
    static MoTag tag(const char16_t* name, unsigned char r, unsigned char g, unsigned char b) {
        MoTag t;
        t.name = name;
        t.color = MoRgba<unsigned char>(r, g, b, 255);
        return t;
    }
    // The names in the order of the list's items, after the tag filter; a cell the filter leaves
    // out is missing here.
    std::vector<UnicodeString> rows() {
        std::vector<UnicodeString> names;
        for (const ObjectListItem& item : list->Items()) names.push_back(item.getName());
        return names;
    }
    TPointF rowPoint(int index) {
        // The middle of the row, counted from the list's top: row 2 is at y 2 * 40 + 20 = 100. It
        // holds only while the list is not scrolled.
        return TPointF(100, static_cast<float>(index * list->ItemHeight() + list->ItemHeight() / 2));
    }
    void click(int index, TShiftState shift = {}) {
        mainWindow.activeTarget = u"ObjectList";
        MoUiTest::MouseDown(list->ListBox, rowPoint(index), mbLeft, shift);
        MoUiTest::MouseUp(list->ListBox, rowPoint(index), mbLeft, shift);
        // The wait keeps two calls in a row from becoming a double click. A second call on the
        // same row is thus a slow second click, which renames.
        MoUiTest::ProcessEvents(450);   // beyond the double-click interval
    }
    std::vector<int> selectedRows() {
        std::vector<int> out;
        // Gives the items' own indexes in list order, so expected values are written in ascending
        // order.
        for (const ObjectListItem& item : list->Items())
            if (item.selected) out.push_back(item.index);
        return out;
    }
    MoCell* cell(const char16_t* name) { return map->findCellByName(name); }
    // What the list's picture shows at a point of the index-th row.
    TAlphaColor shownInRow(const TBitmap& picture, int index, TPointF point) {
        // The point's y counts from the row's own top, so (30, 30) in row 2 is read at y 110 of
        // the list.
        return MoUiTest::ShownAt(picture, list->ListBox, TPointF(point.X, float(index * list->ItemHeight()) + point.Y));
    }
    // The fill of the sheet's block (drawSheet's colours).
    static TAlphaColor blockColour(int block) {
        // The remainders keep every channel in a byte and give each of the eight blocks a
        // different colour. Block 0 is (60, 120, 180); for block 3 the red is 351 - 256 = 95.
        return TAlphaColorRec::Make((block * 97 + 60) % 256, (block * 53 + 120) % 256, (block * 31 + 180) % 256);
    }
    // Tells the selection's tint from the plain row by blue exceeding red by more than 40, without
    // fixing the exact shade.
    static bool blue(TAlphaColorRec c) { return c.B() > c.R() + 40; }
    std::string order() {
        std::string out;
        // Takes the first byte of each name, which is a whole letter for these ASCII names; the
        // starting order reads "aBbcdefghi".
        for (const MoCell* c : map->cellList) out += c->name.ToUtf8().substr(0, 1);
        return out;
    }

    MoTestFolder folder;
    MoCellMap* map = nullptr;
    // Made in SetUp and deleted in TearDown.
    TObjectListFloating* list = nullptr;
};

TEST_F(CellList, TagFilterWithNoTagsAndTheNotButton) {
    EXPECT_EQ(rows().size(), 10u);
    list->TagList()->selectTag(u"(No Tags)");
    // Choosing a tag from code does not list the rows again by itself, hence the Rebuild; a click
    // on the Not button below needs none.
    list->Rebuild(map);
    EXPECT_EQ(rows().size(), 8u);
    EXPECT_EQ(rows().front(), u"apple");
    MoUiTest::Click(list->TagFilter_NotButton);
    EXPECT_EQ(rows(), (std::vector<UnicodeString>{u"Banana", u"berry"}));
    list->TagList()->selectTag(u"limb");
    list->Rebuild(map);
    // Not is still pressed from before, so the tag limb now leaves out berry alone: 10 - 1 rows.
    EXPECT_EQ(rows().size(), 9u) << "Not: every cell without the tag";
    // Clearing releases the Not button and lists every cell.
    list->clearTagFilter();
    EXPECT_FALSE(list->TagFilter_NotButton->IsPressed());
    EXPECT_EQ(rows().size(), 10u);
}

TEST_F(CellList, StrictVersionFourForcesCellsAndDisablesTheModeToggle) {
    // Animation mode starts a thumbnail pass, and its task needs a runner, which this test has to
    // provide.
    MoGLTaskRunner::myInst = new MoGLTaskRunner();
    list->SetListMode(1);
    EXPECT_EQ(list->ListMode(), 1);
    project->settings_.strictVer4 = true;
    // Null names no map, yet the cells are listed: the strict setting has brought the list back to
    // mode 0.
    list->Rebuild(nullptr);
    EXPECT_EQ(list->ListMode(), 0);
    EXPECT_EQ(rows().size(), 10u);
    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"ListModeToggle"));
    EXPECT_FALSE(gGxGuiShell->IsCommandChecked(u"ListModeToggle"));
    // The list lets go of its task first, while the runner still exists; the global is cleared
    // afterwards so that nothing finds the deleted runner.
    list->ReleaseThumbnailRender();
    delete MoGLTaskRunner::myInst;
    MoGLTaskRunner::myInst = nullptr;
}

TEST_F(CellList, ShiftAndCtrlClicks) {
    click(7);
    EXPECT_EQ(project->currentCell_, cell(u"grape"));
    // The plain click on 7 is the anchor, and the range also works upwards, with the clicked row 3
    // becoming current.
    click(3, TShiftState() << ssShift);
    EXPECT_EQ(selectedRows(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(list->CurrentItem()->index, 3);
    // Ctrl on a selected row unselects it, yet it becomes current.
    click(5, TShiftState() << ssCtrl);
    EXPECT_EQ(selectedRows(), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(list->CurrentItem()->index, 5);
    // A plain click selects only its row.
    click(1);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1}));
    // The cells are read from the same selection as the rows, so the two have to agree.
    EXPECT_EQ(list->selectedCells(), (std::vector<MoCell*>{cell(u"Banana")}));
}

TEST_F(CellList, RightClicksKeepAMultipleSelectionAndSetTheMenusStates) {
    std::vector<UnicodeString> shown;
    // Takes the place of the user at a pop-up menu. It keeps the commands that are enabled when
    // the menu opens and returns null, which chooses nothing.
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        // Each menu replaces the list of the one before, so shown describes the latest right
        // click.
        shown.clear();
        for (TMenuItem* item : items)
            if (item->Enabled() && !item->TagString().IsEmpty()) shown.push_back(item->TagString());
        return nullptr;
    });
    auto rightClick = [&](int index) {
        mainWindow.activeTarget = u"ObjectList";
        MoUiTest::MouseDown(list->ListBox, rowPoint(index), mbRight);
        MoUiTest::MouseUp(list->ListBox, rowPoint(index), mbRight);
    };
    click(2);
    click(4, TShiftState() << ssShift);
    // Row 3 is already selected: the selection stays as it is and only the current row moves.
    rightClick(3);
    EXPECT_EQ(selectedRows(), (std::vector<int>{2, 3, 4})) << "inside the selection it stays";
    EXPECT_EQ(list->CurrentItem()->index, 3);
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(gGxGuiShell->IsCommandEnabled(u"EditCell"));
    rightClick(8);
    EXPECT_EQ(selectedRows(), (std::vector<int>{8})) << "an unselected row alone";
    // The chooser refers to a local variable of this test, so it has to be removed before the test
    // returns.
    MoUiTest::SetPopupMenuChooser(nullptr);
}

TEST_F(CellList, SlowSecondClickRenamesTheCurrentCell) {
    click(2);
    // The first click only makes the row current. The second finds it current already and, coming
    // after the double-click interval, asks for the rename.
    EXPECT_TRUE(dispatcher.dispatchedNames().empty());
    click(2);
    EXPECT_EQ(dispatcher.dispatchedNames(), (std::vector<UnicodeString>{u"RenameCell@1"}));
    // Cleared so that the next check sees what the Return key sends and nothing earlier.
    dispatcher.dispatched.clear();
    MoUiTest::KeyPress(list, vkReturn);
    EXPECT_EQ(dispatcher.dispatchedNames(), (std::vector<UnicodeString>{u"RenameCell"}));
}

TEST_F(CellList, TypedLettersJumpToTheNextMatchingName) {
    gController.SetCurrentCell(cell(u"Banana"), true);
    ASSERT_EQ(list->CurrentCell(), cell(u"Banana"));
    // Typed letters and arrow keys go to the control with the focus.
    list->ListBox->SetFocus();
    MoUiTest::Type(list, u"b");
    // The search starts after the current row and ignores case, so b goes from Banana to berry;
    // the next b finds none further down and wraps round to Banana.
    EXPECT_EQ(project->currentCell_, cell(u"berry"));
    MoUiTest::Type(list, u"b");
    EXPECT_EQ(project->currentCell_, cell(u"Banana"));
    MoUiTest::KeyPress(list, vkDown);
    EXPECT_EQ(project->currentCell_, cell(u"berry"));
}

TEST_F(CellList, DraggingReordersInOneUndoStep) {
    auto drag = [&](int from, TPointF to) {
        mainWindow.activeTarget = u"ObjectList";
        // Both ends are turned into absolute coordinates, because the drag is given the whole
        // panel while the points belong to the list box inside it.
        const TPointF a = list->ListBox->LocalToAbsolute(rowPoint(from));
        MoUiTest::Drag(list, a, list->ListBox->LocalToAbsolute(to), 6);
        MoUiTest::ProcessEvents(20);
        // Built again from the map, so that later checks see the order the drop left.
        list->Rebuild(map);
    };
    // B dropped on C swaps them.
    const std::size_t before = map->undoBuffer()->undoStack().size();
    drag(1, rowPoint(2));
    EXPECT_EQ(map->cellList[1], cell(u"berry"));
    EXPECT_EQ(map->cellList[2], cell(u"Banana"));
    // Moving a cell is one step to undo, however many moves the pointer made.
    EXPECT_EQ(map->undoBuffer()->undoStack().size(), before + 1);
    // On the lower part of the last cell: to the end.
    const float lastBottom = static_cast<float>(10 * list->ItemHeight() - 2);
    // Ten rows end at y 400, so the target is 398, or 2 pixels above the bottom of the list box if
    // that is less.
    drag(0, TPointF(100, std::min(lastBottom, list->ListBox->Height() - 2)));
    // With a scroll bar in use the last row may be out of sight and the drop would meet another
    // one, so the end is checked only when all rows fit.
    if (!list->ListVSB->Enabled()) {
        EXPECT_EQ(map->cellList.back(), cell(u"apple"));
    }
}

TEST_F(CellList, DragStartsBeyondFourPixels) {
    mainWindow.activeTarget = u"ObjectList";
    click(0);
    const TPointF p = rowPoint(0);
    MoUiTest::MouseDown(list->ListBox, p);
    // Both distances count from the press and not from the previous move: 4 pixels are still a
    // click, 5 are a drag.
    MoUiTest::MouseMove(list->ListBox, TPointF(p.X + 4, p.Y));
    EXPECT_FALSE(MoDragActive());
    MoUiTest::MouseMove(list->ListBox, TPointF(p.X + 5, p.Y));
    EXPECT_TRUE(MoDragActive());
    // Ends the drag, so that none is left active for the next test.
    MoUiTest::MouseUp(list->ListBox, TPointF(p.X + 5, p.Y));
    MoUiTest::ProcessEvents(5);
}

// A press on a row whose pointer a modal run or a pop-up takes ends there:
// the program drags no more (automatic backup goes on), the pointer going
// on with no button held starts no drag, and no slow click renames.
TEST_F(CellList, APressCutOffEndsThereWithNoDragLeftArmed) {
    for (const MoUiTest::PointerTaker taker : MoUiTest::PointerTakers) {
        SCOPED_TRACE(MoUiTest::Name(taker));
        // Makes row 2 current first, so that the press below is a second click on it, the kind
        // that could rename.
        click(2);
        // From the second round on, row 2 is current already and the click above renames by
        // itself; that request must not count here.
        dispatcher.dispatched.clear();
        const TPointF p = rowPoint(2);
        MoUiTest::MouseDown(list->ListBox, p);
        ASSERT_TRUE(gIsMouseDragging);
        MoUiTest::TakePointer(taker);
        EXPECT_FALSE(gIsMouseDragging);
        // Twenty pixels is well beyond the four that start a drag, so only the cut-off press can
        // explain that none starts.
        MoUiTest::MouseMove(list->ListBox, TPointF(p.X + 20, p.Y + 20));
        EXPECT_FALSE(MoDragActive());
        // A rename would come only after the double-click interval, so the check has to wait it
        // out.
        MoUiTest::ProcessEvents(450);
        EXPECT_TRUE(dispatcher.dispatchedNames().empty()) << "no rename";
    }
}

// The panels a row is dragged onto read the pressed row and the dragged
// object; Escape ends the drag with nothing moved, and the release that
// follows belongs to the drag.
TEST_F(CellList, ARowDraggedOutIsReadByItsTargetsAndEscapeLeavesNothing) {
    mainWindow.activeTarget = u"ObjectList";
    click(0);
    const std::size_t steps = map->undoBuffer()->undoStack().size();
    const TPointF p = rowPoint(2);
    MoUiTest::MouseDown(list->ListBox, p);
    MoUiTest::MouseMove(list->ListBox, TPointF(p.X + 10, p.Y));
    ASSERT_TRUE(MoDragActive());
    MoCell* pressed = nullptr;
    MoAnime* anime = nullptr;
    // Fills in both results: a row of the cell list gives its cell and leaves the animation null.
    EXPECT_TRUE(list->pressedItem(list->ListBox, &pressed, &anime));
    EXPECT_EQ(pressed, cell(u"berry"));
    EXPECT_EQ(anime, nullptr);
    EXPECT_FALSE(list->pressedItem(list->ToolBar, &pressed, &anime)) << "another source";
    EXPECT_EQ(list->dragItemObject(), cell(u"berry"));

    MoUiTest::KeyPress(list, vkEscape);
    EXPECT_FALSE(MoDragActive());
    EXPECT_TRUE(MoDragImageRect().IsEmpty());
    EXPECT_EQ(list->dragItemObject(), nullptr);
    // Escape came while the button was still held. The pointer then moves to row 5 and lets go
    // there, which would drop the cell if the drag had lived on.
    MoUiTest::MouseMove(list->ListBox, rowPoint(5));
    MoUiTest::MouseUp(list->ListBox, rowPoint(5));
    MoUiTest::ProcessEvents(5);
    EXPECT_EQ(order(), "aBbcdefghi") << "no reordering";
    EXPECT_EQ(map->undoBuffer()->undoStack().size(), steps);
    // The press had made berry current, and the release over elder must not change that.
    EXPECT_EQ(project->currentCell_, cell(u"berry")) << "the release made no row current";
    // An ordinary click works again, so the ended drag has left nothing behind that swallows the
    // next press.
    click(4);
    EXPECT_EQ(project->currentCell_, cell(u"date"));
}

// Cells added, deleted and sorted by other panels and commands are listed at
// once; an added cell becomes the current row.
TEST_F(CellList, CellEditsShowAtOnce) {
    click(1);
    MoCell made;
    made.name = u"kiwi";
    made.pos = {0, 0};
    made.size = {8, 8};
    // The new cell goes in front of berry: it takes row 2 and berry moves to row 3. The returned
    // cell is the one to compare with, not the local that described it.
    MoCell* kiwi = gEditOperations->AddCell(&made, map, cell(u"berry"));
    ASSERT_NE(kiwi, nullptr);
    EXPECT_EQ(rows()[2], u"kiwi");
    EXPECT_EQ(list->CurrentCell(), kiwi);
    EXPECT_EQ(project->currentCell_, kiwi);
    gEditOperations->DeleteCell(kiwi, map);
    EXPECT_EQ(rows().size(), 10u);
    EXPECT_EQ(list->CurrentCell(), cell(u"berry")) << "the next cell is current";
    gEditOperations->SortCellList(map, {});
    // Capital letters sort before small ones, so Banana comes ahead of apple.
    EXPECT_EQ(rows().front(), u"Banana");
    EXPECT_EQ(list->CurrentCell(), cell(u"berry")) << "the current cell stays current";
    // Takes back the sort alone; the first row is apple again.
    map->undoBuffer()->undo();
    EXPECT_EQ(rows().front(), u"apple");
}

TEST_F(CellList, RowPictureGeometry) {
    // The name sits 1 px above the bottom up to a row height of 18, 3 px from 19.
    auto lowestInk = [&](int height) {
        // The height is set on the list as well as passed to the drawing, so the two agree.
        list->SetItemHeight(height);
        ObjectListItem item;
        // The letters of "date" have no part below the baseline, so the lowest ink found is the
        // baseline itself.
        item.object = cell(u"date");
        std::shared_ptr<TBitmap> picture = list->RenderRowPicture(item, 200, height);
        // Searches upwards from the bottom line and returns the distance of the first mostly
        // opaque pixel: 0 is the bottom line itself, -1 means no ink.
        for (int y = picture->Height() - 1; y >= 0; --y)
            for (int x = 100; x < 200; ++x)
                if ((picture->Pixel(x, y) >> 24) > 0x80) return picture->Height() - 1 - y;
        return -1;
    };
    const int at18 = lowestInk(18), at19 = lowestInk(19);
    // The difference is compared, 3 - 1 = 2, so the font's own space below the letters cancels
    // out.
    EXPECT_EQ(at19 - at18, 2);
}

TEST_F(CellList, ScrollingRedrawsOnlyTheExposedBand) {
    // Ten rows need 400 pixels, so a panel 300 high has to scroll.
    list->SetBounds(1000, 0, 321, 300);
    MoUiTest::ProcessEvents(5);
    ASSERT_TRUE(list->ListVSB->Enabled());
    list->ListVSB->SetValue(15);
    // Only rows meeting the bottom 15 px are drawn again.
    const int h = static_cast<int>(list->ListBox->Height());
    // Without a drawn row the loop below would check nothing and pass.
    ASSERT_FALSE(list->DrawnRowTops().empty());
    for (int top : list->DrawnRowTops()) EXPECT_GT(top + list->ItemHeight(), h - 15) << top;
    // A scroll of 0 draws nothing.
    list->UpdateListBuffer(TPointF(0, 0), true);
    EXPECT_TRUE(list->DrawnRowTops().empty());
}

TEST_F(CellList, UpdatedCellsRepaintTheirRow) {
    // A reference into the list's items, good only while the list is not built again.
    ObjectListItem& row = list->Items()[3];
    ASSERT_TRUE(row.cache);
    const std::shared_ptr<TBitmap> before = row.cache;   // kept alive: a new picture has a new address
    list->UpdateCell(row.getCell(), true);
    ASSERT_TRUE(row.cache);
    EXPECT_NE(row.cache, before);
    // The row below still has its picture; updating one cell does not empty the others.
    EXPECT_TRUE(list->Items()[4].cache);
}

TEST_F(CellList, UnknownTagsDrawBlueAndLogOnce) {
    cell(u"apple")->tags.insert(u"ghost");
    // Lines written before this point are dropped, so the count covers this one drawing.
    log.lines.clear();
    ObjectListItem item;
    item.object = cell(u"apple");
    std::shared_ptr<TBitmap> picture = list->RenderRowPicture(item, 200, 40);
    EXPECT_EQ(log.count(u"Not found tag named ghost in cell tag list."), 1);
    // The unknown tag's chip sits at the row's top left corner, in opaque blue.
    EXPECT_EQ(picture->Pixel(1, 2), 0xFF0000FFu);
}

TEST_F(CellList, ABackBufferThatCannotBeMadeIsReportedOnce) {
    const std::size_t shownBefore = presenter.requests().size();
    // Larger than any bitmap can be.
    list->ListBox->SetAlign(TAlignLayout::None);
    list->ListBox->SetWidth(200000);
    list->ListBox->SetHeight(200000);
    list->ListBoxResize(list->ListBox);
    list->ListBoxResize(list->ListBox);
    // Logged at every resize, shown once.
    EXPECT_GE(log.count(u"Back buffer resource can not be created."), 2);
    ASSERT_EQ(presenter.requests().size(), shownBefore + 1);
    EXPECT_EQ(presenter.requests().back().title, u"Fatal error");
    EXPECT_NE(list->BackBuffer(), nullptr) << "the list goes on with the buffers it has";
}

TEST_F(CellList, AnimationModeListsTheThumbnailsOfAPass) {
    MoGLTaskRunner::myInst = new MoGLTaskRunner();
    MoAnimePack* pack = addPack(u"hero.moae", {u"Setup", u"Walk", u"Attack"});
    pack->name = u"hero";
    // What a render pass leaves: one picture per animation, kept by the
    // animation.
    std::vector<TBitmap*> pictures;
    list->SetListMode(1);
    AnimeThumbnilRender* task = list->ThumbnailTask();
    ASSERT_NE(task, nullptr);
    // The list takes no input while a pass runs, so nobody acts on rows that are about to be
    // replaced.
    EXPECT_FALSE(list->ContentLayout->Enabled()) << "disabled until the pass ends";
    std::uint32_t colour = 0xFF3070C0u;
    for (const char16_t* name : {u"Attack", u"Walk"}) {
        pictures.push_back(new TBitmap(64, 40));
        pictures.back()->Clear(colour);
        // The second picture differs by a fixed step: 0xFF3070C0 becomes 0xFF7090C0, the colour
        // expected for Walk below.
        colour += 0x00402000u;
        pack->anime(name)->thumbnail = pictures.back();
        // The task's results hold the same pointer as the animation, which keeps the picture; the
        // list has to make its own copy.
        task->results.emplace_back(pack->anime(name), pictures.back());
    }
    // The poll puts itself back in the queue as long as the task is not done, so one call remains
    // however often the queue is run.
    mainWindow.drainQueue(3);
    EXPECT_EQ(mainWindow.queue.size(), 1u) << "polled until the task finished";
    task->setDone();
    mainWindow.drainQueue();
    EXPECT_TRUE(mainWindow.queue.empty());
    // The rows follow the order of the results, not of the pack, and Setup is missing because no
    // picture was made for it.
    EXPECT_EQ(rows(), (std::vector<UnicodeString>{u"hero:Attack", u"hero:Walk"}));
    EXPECT_TRUE(list->ContentLayout->Enabled());
    EXPECT_NE(list->Items()[0].image, pictures[0]) << "the row owns a copy";
    EXPECT_EQ(list->Items()[0].image->Pixel(10, 10), 0xFF3070C0u);
    EXPECT_EQ(mainWindow.paneTexts[u"ObjectList"], u"Anime List");
    click(1);
    const std::unique_ptr<TBitmap> shown =
        MoUiTest::Grab(list, gxArtifactPath(u"forms/ObjectListFloating-animations.png"));
    // Each row shows its animation's thumbnail; Walk, clicked, is tinted.
    const TPointF middle(list->ListBox->Width() / 2, 20);
    EXPECT_EQ(shownInRow(*shown, 0, middle), 0xFF3070C0u);
    // The thumbnail keeps its exact colour in the selected row too; the tint is looked for beside
    // it, at (30, 30).
    EXPECT_EQ(shownInRow(*shown, 1, middle), 0xFF7090C0u);
    EXPECT_FALSE(blue(shownInRow(*shown, 0, TPointF(30, 30))));
    EXPECT_TRUE(blue(shownInRow(*shown, 1, TPointF(30, 30))));

    // The pass's results are read again at the next rebuild: a picture an
    // edit released since, or an animation that left the project since, is
    // not read (both are freed).
    pack->anime(u"Walk")->releaseThumbnail();
    // The results still name Walk and its freed picture. The rebuild has to notice that the
    // animation no longer has it and leave the row out.
    list->Rebuild(nullptr);
    EXPECT_EQ(rows(), (std::vector<UnicodeString>{u"hero:Attack"}));
    MoAnime* attack = pack->anime(u"Attack");
    pack->removeAnime(attack, true);
    list->Rebuild(nullptr);
    EXPECT_TRUE(rows().empty());
    // A pass that runs is not read until it ended: the render thread
    // fills its results meanwhile.
    MoAnime* walk = pack->anime(u"Walk");
    walk->thumbnail = new TBitmap(64, 40);
    task->results = {{walk, walk->thumbnail}};
    // Starts a new pass with the same task object, which is why the pointer fetched earlier still
    // ends it below.
    list->StartThumbnailRender();
    list->Rebuild(nullptr);
    EXPECT_TRUE(rows().empty());
    task->setDone();
    mainWindow.drainQueue();
    EXPECT_EQ(rows(), (std::vector<UnicodeString>{u"hero:Walk"}));
    // The results point to pictures kept by the animations, so they are emptied before the task is
    // released.
    task->ClearResults();
    list->ReleaseThumbnailRender();
    delete MoGLTaskRunner::myInst;
    MoGLTaskRunner::myInst = nullptr;
}

// A pass whose task goes with its project before it ran (another project
// opened) has ended too: the Project tree and the list take input again.
TEST_F(CellList, APassWhoseTaskIsReleasedEnds) {
    MoGLTaskRunner::myInst = new MoGLTaskRunner();
    // A second panel is needed because a pass disables the Project tree as well as the list.
    auto* sources = new TSourceListFloating(nullptr);
    sources->Rebuild(project, false);
    list->StartThumbnailRender();
    ASSERT_FALSE(sources->ShownTree()->Enabled());
    ASSERT_FALSE(list->ContentLayout->Enabled());
    mainWindow.drainQueue(3);
    ASSERT_EQ(mainWindow.queue.size(), 1u) << "waits for the pass";
    // Released while its poll is still queued: the next poll finds no task and has to treat that
    // as the end of the pass, or both panels would stay disabled.
    list->ReleaseThumbnailRender();
    mainWindow.drainQueue();
    EXPECT_TRUE(mainWindow.queue.empty());
    EXPECT_TRUE(sources->ShownTree()->Enabled());
    EXPECT_TRUE(list->ContentLayout->Enabled());
    EXPECT_TRUE(list->ToolBarLayout->Enabled());
    EXPECT_EQ(rows().size(), 10u) << "the cells, as before the pass";
    delete sources;
    delete MoGLTaskRunner::myInst;
    MoGLTaskRunner::myInst = nullptr;
}

// The list as it shows a selection: each row's thumbnail, the tag chips in
// the tags' colours, the selected rows tinted and the current one framed.
TEST_F(CellList, ReviewPictures) {
    click(2);
    // The range starts at the plain click on row 2, and the clicked end, row 4, becomes the
    // current row.
    click(4, TShiftState() << ssShift);
    const std::unique_ptr<TBitmap> shown = MoUiTest::Grab(list, gxArtifactPath(u"forms/ObjectListFloating-cells.png"));
    EXPECT_EQ(selectedRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(list->CurrentCell(), cell(u"date"));
    const TAlphaColor frame = gGxGuiShell->ColorTable(u"ObjListSelectedBorder");
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(rows()[std::size_t(i)].ToUtf8());
        const float top = float(i * list->ItemHeight());
        // Rows 8 and 9 show blocks 0 and 1 again, hence the remainder. The colour is exact in the
        // selected rows as well, since the tint leaves the thumbnail alone.
        EXPECT_EQ(shownInRow(*shown, i, TPointF(list->ListBox->Width() / 2, 20)), blockColour(i % 8)) << "thumbnail";
        const bool selected = i >= 2 && i <= 4;
        EXPECT_EQ(blue(shownInRow(*shown, i, TPointF(30, 30))), selected) << "tint";
        // Read on the row's topmost line, where the frame runs. Rows 2 and 3 are selected but not
        // current, so they must not have it.
        EXPECT_EQ(MoUiTest::ShownAt(*shown, list->ListBox, TPointF(30, top)) == frame, i == 4) << "frame";
    }
    // "round" on Banana; "limb" then "round" on berry.
    const TAlphaColor round = 0xFFE67828, limb = 0xFF3C96DC;
    EXPECT_EQ(shownInRow(*shown, 1, TPointF(4, 2)), round);
    // The chips don't follow the project's tag list, which has round first: on berry limb comes
    // first and round beside it, reaching x 30.
    EXPECT_EQ(shownInRow(*shown, 2, TPointF(4, 2)), limb);
    EXPECT_EQ(shownInRow(*shown, 2, TPointF(30, 2)), round);
    EXPECT_NE(shownInRow(*shown, 0, TPointF(4, 2)), round) << "apple has no tag";
}

} // namespace
