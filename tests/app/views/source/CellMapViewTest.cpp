// The cell-map view: grid lines, zoom steps and the pane title, the frame of
// the current cell following its changes, and a grid size from a broken
// preference file.

#include "app/colorpicker/TMoColorPicker.h"
#include "app/dialogs/TCellSizeAndPosDlg.h"
#include "app/dialogs/TInputBoxDlg.h"
#include "app/editing/MoController.h"
#include "app/editing/MoEditOperations.h"
#include "app/foundation/MoShellFlags.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/project/MoProject.h"
#include "app/shell/MoWindowUtil.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoRecording.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceObjectFloating.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

#include "tests/app/serialization/MoSerializationTestUtil.h"
#include "tests/app/views/source/SourcePanelsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

namespace {

using MoUiTest::ShownAt;

// Drives the cell-map view with mouse, wheel and key events and checks what results: frame
// geometry, scroll offset, preference values and undo steps. The base fixture creates the view,
// and mapOf supplies a picture, a map with one cell and the project's current map; a test then
// passes the map to Rebuild before it reads lines or frames. Derived fixtures add what their tests
// need: a picture larger than the view for scrolling, a selected cell for editing, or an animated
// part whose UV keys shape a second frame. Modal dialogs are answered by callbacks queued before
// the call that opens them.
class CellMapView : public SourcePanelsTest {
public:
    void SetUp() override {
        SourcePanelsTest::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so it is checked
        // again here before the view is built. On this early return view is still null, which the
        // delete in TearDown accepts.
        ASSERT_FALSE(HasFatalFailure());
        view = new TSourceObjectFloating(nullptr);
        view->SetBounds(1000, 0, 420, 420);
        showActive(view);
    }
    void TearDown() override {
        // The view goes before the base fixture takes down what it was shown with. A test that
        // deletes the view itself must set the pointer to null, or this would delete it twice.
        delete view;
        SourcePanelsTest::TearDown();
    }
    // A cell map of a w x h picture of blocks, with one cell.
    MoCellMap* mapOf(int w, int h) {
        // The size is part of the file name, so maps of different sizes in one test get files of
        // their own. Two maps of the same size share one file, and the second save replaces the
        // first.
        const std::string name = "sheet" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        TBitmap sheet(w, h);
        // The whole sheet gets the light colour first; the loop below writes only the dark blocks.
        // If mapping fails, the sheet stays plain.
        sheet.Clear(0xFF5080B0u);
        TBitmapData data;
        if (sheet.Map(TMapAccess::Write, data)) {
            // Blocks are 16 pixels wide and dark where the block column plus the block row is odd:
            // pixel (24, 8) has 1 + 0 = 1 and is dark, (120, 56) has 7 + 3 = 10 and stays light.
            // Rows are stepped in bytes by the pitch, which may exceed four times the width.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x / 16 + y / 16) % 2)
                        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data.Data) + y * data.Pitch)[x] =
                            0xFF305070u;
            // The pixels have to be given back to the bitmap before it is saved.
            sheet.Unmap(data);
        }
        MoBitmapFiles::SaveToFile(sheet, folder.path(name));
        auto* image = new MoCellMapTexture();
        // load() takes no path, so the path must be set before it is called.
        image->path = folder.path(name);
        project->addImage(image);
        {
            // The option object lives to the end of this block: it is in force during the load and
            // gone before the map is built.
            MoBgImage::LoadOptionSetObject pictureOnly(1);
            image->load();
        }
        MoCellMap* map = addCellMap(UnicodeString(u"maps/") + UnicodeString(name) + u".moce", UnicodeString(name));
        map->setTexture(image, {}, true);
        auto* cell = new MoCell();
        cell->name = u"body";
        cell->pos = {10, 8};
        // With the position above, the cell spans 10..50 by 8..38 in image pixels. Many expected
        // numbers below rest on these edges.
        cell->size = {40, 30};
        map->addCell(cell, nullptr);
        // Each call makes its map the current one, so after two calls the later map is current.
        project->currentCellMap_ = map;
        return map;
    }
    // Returns where the grid lines of one direction lie, in view pixels, so the values grow with
    // the zoom. A Left line is vertical and is placed by its X, any other type is read by its Y.
    // The order is that of GridLines(), and the tests compare it as well.
    std::vector<float> lines(TLineType type) {
        std::vector<float> at;
        for (TLine* line : view->GridLines())
            if (line->LineType() == type)
                at.push_back(type == TLineType::Left ? line->Position()->X() : line->Position()->Y());
        return at;
    }

    // As a member it outlives TearDown, so the picture files still exist while the view and the
    // project are taken down.
    MoTestFolder folder;
    // Owned by the fixture through SetUp and TearDown.
    TSourceObjectFloating* view = nullptr;
};

TEST_F(CellMapView, GridLinesAtMultiplesOfTheGridSize) {
    view->Rebuild(mapOf(100, 70));
    // The grid size starts at 32. Lines stand at the multiples below the width of 100, with none
    // at 0 and none at 128; the height of 70 leaves room for 32 and 64.
    EXPECT_EQ(lines(TLineType::Left), (std::vector<float>{32, 64, 96}));
    EXPECT_EQ(lines(TLineType::Top), (std::vector<float>{32, 64}));
    // At zoom 2 the same lines lie twice as far apart.
    view->SetZoomIndex(9);
    EXPECT_EQ(lines(TLineType::Left), (std::vector<float>{64, 128, 192}));
}

TEST_F(CellMapView, GridSizesFromABrokenPreferenceFileDrawAtTwo) {
    MoCellMap* map = mapOf(10, 6);
    // Zero and a negative size are both covered, since stepping by either would never reach the
    // far edge.
    for (int broken : {0, -4}) {
        options.cellMapViewSettings.gridSize = broken;
        view->Rebuild(map);
        // A step of 2 on a width of 10 gives 2 to 8. The multiple that falls on the far edge, 10,
        // gets no line, and likewise 6 for the height.
        EXPECT_EQ(lines(TLineType::Left), (std::vector<float>{2, 4, 6, 8})) << broken;
        EXPECT_EQ(lines(TLineType::Top), (std::vector<float>{2, 4})) << broken;
    }
}

TEST_F(CellMapView, ZoomStepsAndTitle) {
    view->Rebuild(mapOf(512, 256));
    // An index into the zoom steps, not a factor: 8 stands for 150 % and 2 for 15 %.
    view->SetZoomIndex(8);
    EXPECT_EQ(mainWindow.paneTitles[u"SourceObject"], u"(150%) 512 x 256");
    view->SetZoomIndex(2);
    EXPECT_EQ(mainWindow.paneTitles[u"SourceObject"], u"(15%) 512 x 256");
    EXPECT_EQ(mainWindow.paneTexts.count(u"SourceObject"), 0u) << "the caption stays the pane's own";
    view->SetZoomIndex(0);
    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"SoZoomOut"));
    // Zooming out at the lowest step must leave the index at 0; a plain decrement of an unsigned
    // index would wrap to a huge value.
    view->Zoom(false, false);
    EXPECT_EQ(view->ZoomIndex(), 0u);
    view->SetZoomIndex(14);
    // Index 14 is the last step, so zooming in is off while zooming out is on again.
    EXPECT_FALSE(gGxGuiShell->IsCommandEnabled(u"SoZoomIn"));
    EXPECT_TRUE(gGxGuiShell->IsCommandEnabled(u"SoZoomOut"));
    // Null is a valid argument: the view then shows no map and disables its content.
    view->Rebuild(nullptr);
    EXPECT_FALSE(view->ContentLayout->Enabled());
}

TEST_F(CellMapView, TheFrameFollowsTheCurrentCell) {
    MoCellMap* map = mapOf(100, 70);
    view->Rebuild(map);
    MoCell* body = map->cellList.front();
    view->SetZoomIndex(9);
    view->SetCurrentCell(body);
    EXPECT_TRUE(view->CellBorder->Visible());
    // The frame lies exactly on the scaled cell: 10 * 2 = 20 for the left edge and 40 * 2 = 80 for
    // the width, with nothing added for the line's thickness.
    EXPECT_FLOAT_EQ(view->CellBorder->Position()->X(), 20);
    EXPECT_FLOAT_EQ(view->CellBorder->Width(), 80);
    // The label gives image pixels, not zoomed ones. The first 16 characters end inside the
    // height, after the 3 of 30, so the rest of the text is left open.
    EXPECT_EQ(view->Text1->Text().SubString(1, 16), u"(10, 8) - 40 x 3");
    // A moved cell (an undo, say) is shown where it is now.
    body->pos = {4, 2};
    // The position was written straight into the cell, so the view has to be told before the frame
    // is read: (4, 2) at zoom 2 gives (8, 4).
    view->OnCellUpdate(body);
    EXPECT_FLOAT_EQ(view->CellBorder->Position()->X(), 8);
    EXPECT_FLOAT_EQ(view->CellBorder->Position()->Y(), 4);
    view->SetCurrentCell(nullptr);
    EXPECT_FALSE(view->CellBorder->Visible());
}

TEST_F(CellMapView, TheWheelZoomsAboutThePointerButNotWhilePanning) {
    view->Rebuild(mapOf(800, 600));
    view->ScrollBox->SetViewportPosition(TPointF(100, 80));
    const TPointF centre(view->ScrollBox->Width() / 2, view->ScrollBox->Height() / 2);
    // The wheel call below carries no position, so the pointer is put over the box first.
    MoUiTest::MouseMove(view->ScrollBox, centre);
    // Turns the pointer's place into an image pixel by undoing view = origin + image * zoom.
    // Origin and zoom are read on each call, so the same lambda serves before and after the zoom.
    auto pixelUnder = [&] {
        const TPointF o = view->imageOrigin();
        const float z = TSourceObjectFloating::zoomSteps[view->ZoomIndex()];
        return TPointF((centre.X - o.X) / z, (centre.Y - o.Y) / z);
    };
    const TPointF before = pixelUnder();
    MoUiTest::Wheel(view->ScrollBox, 120);
    // One notch up from the starting index 7, which is zoom 1, to 150 %. The comparison below
    // means something only if the zoom did change.
    ASSERT_EQ(view->ZoomIndex(), 8u);
    EXPECT_NEAR(pixelUnder().X, before.X, 1);
    EXPECT_NEAR(pixelUnder().Y, before.Y, 1);
    EXPECT_TRUE(view->ScrollBox->ShowScrollBars()) << "the bars are back after the zoom";

    // Under a pan the wheel is swallowed: neither zoom nor scroll.
    const TPointF viewport = view->ScrollBox->ViewportPosition();
    // The middle button starts the pan, and it stays down through both wheel turns.
    MoUiTest::MouseDown(view->ScrollBox, centre, mbMiddle);
    MoUiTest::Wheel(view->ScrollBox, 120);
    MoUiTest::Wheel(view->ScrollBox, -120);
    EXPECT_EQ(view->ZoomIndex(), 8u);
    EXPECT_EQ(view->ScrollBox->ViewportPosition(), viewport);
    MoUiTest::MouseUp(view->ScrollBox, centre, mbMiddle);

    // A picture smaller than the view stays centred with nothing to scroll.
    view->Rebuild(mapOf(100, 70));
    MoUiTest::Wheel(view->ScrollBox, -120);
    // The index was still 8 when the smaller map was shown: Rebuild keeps the zoom, and one notch
    // down leads back to 7.
    EXPECT_EQ(view->ZoomIndex(), 7u);
    // Content exactly as large as the viewport leaves a scroll range of zero in both directions.
    EXPECT_FLOAT_EQ(view->ScrollBox->ContentBounds().Width(), view->ScrollBox->ViewportSize().cx);
    EXPECT_FLOAT_EQ(view->ScrollBox->ContentBounds().Height(), view->ScrollBox->ViewportSize().cy);
}

TEST_F(CellMapView, TheGridSizeDialogKeepsItsLimits) {
    view->Rebuild(mapOf(100, 70));
    // Only the growth of this count is checked, so requests made earlier do not matter.
    const std::size_t shown = presenter.requests().size();
    auto* box = new TInputBoxDlg(nullptr);
    UnicodeString offered;
    // Queues the typing for the time the box is open and has to be called before InputGridSize,
    // which returns only once the box is closed. The text pointer is captured by value because the
    // callback runs after this lambda has returned; offered and box belong to the test and outlive
    // it.
    const auto typeAndConfirm = [&](const char16_t* text) {
        MoUiTest::Later([&, text] {
            offered = box->Edit1->Text();
            box->Edit1->SetText(text);
            MoUiTest::Click(box->Button1);
            MoUiTest::Later([box] { MoUiTest::KeyPress(box, vkReturn); });
        });
    };
    // Cancelling must leave the preference as it was, at 32.
    MoUiTest::Later([box] { box->SetModalResult(mrCancel); });
    view->InputGridSize();
    EXPECT_EQ(options.cellMapViewSettings.gridSize, 32);

    typeAndConfirm(u"999");
    view->InputGridSize();
    EXPECT_EQ(offered, u"32");
    // 999 lies above the upper limit and is cut to 256 rather than refused.
    EXPECT_EQ(options.cellMapViewSettings.gridSize, 256);
    EXPECT_EQ(presenter.requests().size(), shown + 1) << "the range was shown";
    EXPECT_TRUE(lines(TLineType::Left).empty()) << "one cell of 256 covers the picture";

    typeAndConfirm(u"25");
    view->InputGridSize();
    EXPECT_EQ(options.cellMapViewSettings.gridSize, 25);
    // 100 is a multiple of 25 too, but it is the picture's right edge and gets no line.
    EXPECT_EQ(lines(TLineType::Left), (std::vector<float>{25, 50, 75}));

    // A broken size from the preference file is offered as the one in effect.
    options.cellMapViewSettings.gridSize = -4;
    typeAndConfirm(u"16");
    view->InputGridSize();
    // The box shows 2, the size such a value is drawn at, and not the stored -4.
    EXPECT_EQ(offered, u"2");
    EXPECT_EQ(options.cellMapViewSettings.gridSize, 16);
    // The box was created without an owner, so the test frees it.
    box->Free();
}

TEST_F(CellMapView, UndockedTheViewTakesTheKeysOfItsWindow) {
    view->Rebuild(mapOf(100, 70));
    // The pane is entered as floating and the view as its window, so the call below finds the
    // state of an undocked pane.
    mainWindow.floating.insert(u"SourceObject");
    mainWindow.floatingWindow = view;
    // Focus is taken away first, so that focus found on the scroll box afterwards can only come
    // from onFloatingChanged.
    view->SetFocused(nullptr);
    view->onFloatingChanged(true);
    EXPECT_EQ(view->Focused(), view->ScrollBox);
    // Without a cell map the content is disabled and keeps no focus.
    view->Rebuild(nullptr);
    view->SetFocused(nullptr);
    view->onFloatingChanged(true);
    EXPECT_EQ(view->Focused(), nullptr);
    // Cleared before TearDown deletes the view, or the main window would keep a pointer to a dead
    // object.
    mainWindow.floatingWindow = nullptr;
}

TEST_F(CellMapView, GridAndBackgroundFollowThePickerLive) {
    view->Rebuild(mapOf(100, 70));
    TMoColorPicker picker(nullptr);
    // front() on an empty list is undefined, so the test stops here if there are no lines.
    ASSERT_FALSE(view->GridLines().empty());
    // The pointer is kept while the picker is open. A colour change therefore has to recolour the
    // existing lines; building new ones would leave it dangling.
    TLine* line = view->GridLines().front();
    TAlphaColor lineDuring = 0;
    MoUiTest::Later([&] {
        // Only red is moved. The grid colour goes to 0xC00AAAAA: alpha 192, red 10, and green and
        // blue still at 170.
        gColorPicker->rows[TMoColorPicker::RowR].trackBar->SetValue(10);
        lineDuring = line->Stroke()->Color();
        gColorPicker->Close();
    });
    view->ChangeGridColor();
    EXPECT_EQ(lineDuring, 0xC00AAAAAu) << "applied while the picker is open";
    EXPECT_TRUE(options.cellMapViewSettings.gridColor == MoRgba<unsigned char>(10, 170, 170, 192));
    MoUiTest::Later([&] {
        gColorPicker->rows[TMoColorPicker::RowB].trackBar->SetValue(200);
        gColorPicker->Close();
    });
    view->ChangeBGColor();
    // Blue alone changed to 200, which is 0xC8; red and green stay at 96, which is 0x60.
    EXPECT_EQ(view->CellMapBack->Fill()->Color(), 0xFF6060C8u);
    EXPECT_TRUE(options.cellMapViewSettings.bgColor == MoRgba<unsigned char>(96, 96, 200, 255));
}

// A picture larger than the view: drags that leave it scroll it.
class CellMapScroll : public CellMapView {
public:
    void SetUp() override {
        CellMapView::SetUp();
        // mapOf below needs the project from the base set-up, so nothing is built after a failure
        // there.
        ASSERT_FALSE(HasFatalFailure());
        map = mapOf(800, 600);
        body = map->cellList.front();
        // The cell now spans 300..340 by 100..130, close to the right side of the view. It is
        // placed before Rebuild and SetCurrentCell, so the frame starts out there.
        body->pos = {300, 100};
        body->size = {40, 30};
        project->currentCell_ = body;
        view->Rebuild(map);
        view->SetCurrentCell(body);
        // Done last, so that the tests start at offset 0 whatever the calls above did to the
        // scroll position.
        view->ScrollBox->SetViewportPosition(TPointF(0, 0));
    }
    // Image pixel to view pixel at zoom 1. The image origin moves as the box scrolls, so a point
    // is good only for the scroll position at which it was computed.
    TPointF at(float ix, float iy) {
        const TPointF o = view->imageOrigin();
        return TPointF(o.X + ix, o.Y + iy);
    }
    // The visible part of the box, without its scroll bars.
    TSizeF visible() const { return view->ScrollBox->ViewportSize(); }
    // The inverse of at() for x. After a scroll of 105 the same pointer position lies 105 image
    // pixels further right.
    float imageXUnder(float x) const { return x - view->imageOrigin().X; }

    MoCellMap* map = nullptr;
    MoCell* body = nullptr;
};

TEST_F(CellMapScroll, ResizingPastTheRightEdgeScrollsAndTheFrameFollows) {
    // On the right edge at x 340, halfway down the cell and clear of the corner zones.
    const TPointF press = at(340, 115);
    ASSERT_EQ(view->HitTestFrame(press.X, press.Y), HitZone::Right);
    MoUiTest::MouseDown(view->ScrollBox, press);
    // 21 view pixels past the last visible column: 21 a move.
    const TPointF outside(visible().cx - 1 + 21, press.Y);
    for (int i = 0; i < 5; ++i) MoUiTest::MouseMove(view->ScrollBox, outside);
    // The pointer rests at one place outside, and each move event scrolls by its distance from the
    // last visible column: 5 * 21 = 105.
    EXPECT_FLOAT_EQ(view->ScrollBox->ViewportPosition().X, 105);
    EXPECT_FLOAT_EQ(view->ScrollBox->ViewportPosition().Y, 0);
    EXPECT_EQ(view->ScrollBox->Cursor(), crSizeWE);
    // Back inside: the right edge is where the pointer is on the image.
    const TPointF back(visible().cx - 50, press.Y);
    MoUiTest::MouseMove(view->ScrollBox, back);
    MoUiTest::MouseUp(view->ScrollBox, back);
    EXPECT_FLOAT_EQ(view->ScrollBox->ViewportPosition().X, 105);
    EXPECT_EQ(body->pos.x, 300);
    // The left edge stays at 300, so the width takes up the whole change. The cast drops a
    // fraction of a pixel, as the cell holds whole pixels.
    EXPECT_EQ(body->pos.x + body->size.x, static_cast<int>(imageXUnder(back.X)));
}

TEST_F(CellMapScroll, AtTheEndOfTheScrollRangeAMovedFrameKeepsToThePointer) {
    const float range = view->ScrollBox->ContentBounds().Width() - visible().cx;
    // The range must exceed a few steps, or the drag would reach its end without really scrolling.
    ASSERT_GT(range, 100);
    // A step that does not divide the range: the last scroll is a short one.
    float step = 21;
    while (std::fmod(range, step) == 0) ++step;
    const TPointF press = at(320, 115);
    MoUiTest::MouseDown(view->ScrollBox, press);
    const TPointF outside(visible().cx - 1 + step, press.Y);
    // The limit of 100 moves ends the loop even if the view does not scroll; the assertion below
    // then fails instead of the test hanging.
    for (int i = 0; i < 100 && view->ScrollBox->ViewportPosition().X < range; ++i)
        MoUiTest::MouseMove(view->ScrollBox, outside);
    // One more move with the range used up must not scroll beyond it.
    MoUiTest::MouseMove(view->ScrollBox, outside);
    ASSERT_FLOAT_EQ(view->ScrollBox->ViewportPosition().X, range);
    const TPointF back(visible().cx / 2, press.Y + 10);
    MoUiTest::MouseMove(view->ScrollBox, back);
    MoUiTest::MouseUp(view->ScrollBox, back);
    // Grabbed 20 pixels right of the cell's left edge, 15 below its top.
    EXPECT_EQ(body->pos.x, static_cast<int>(imageXUnder(back.X)) - 20);
    EXPECT_EQ(body->pos.y, 110);
    EXPECT_EQ(body->size, (MoIntPoint{40, 30}));
}

TEST_F(CellMapScroll, TheArrowKeysScrollTheFrameIntoTheVisiblePart) {
    // The cell's right edge one pixel short of the last visible column.
    const int right = static_cast<int>(visible().cx) - 2;
    // The width is 40, so the right edge falls on the visible width minus 2, and each press of
    // Right moves it by one pixel.
    body->pos = {right - 40, 100};
    view->OnCellUpdate(body);
    view->ScrollBox->SetFocus();
    MoUiTest::KeyPress(view, vkRight);
    EXPECT_FLOAT_EQ(view->ScrollBox->ViewportPosition().X, 0) << "still inside the visible part";
    MoUiTest::KeyPress(view, vkRight);
    // The second press puts the edge on the visible width itself, one column too far, and the view
    // scrolls by just that one.
    EXPECT_FLOAT_EQ(view->ScrollBox->ViewportPosition().X, 1) << "the bar's width is not visible";
    // Up moves the frame vertically only: no sideways scroll.
    view->ScrollBox->SetViewportPosition(TPointF(0, 0));
    // The frame still reaches one pixel past the visible part on the right, so a vertical step
    // that scrolled both ways would show here.
    MoUiTest::KeyPress(view, vkUp);
    EXPECT_FLOAT_EQ(view->ScrollBox->ViewportPosition().X, 0);
}

TEST_F(CellMapScroll, ThePositionDialogBelongsToTheFloatingPaneOrTheMainWindow) {
    TForm mainForm(nullptr);
    // Remembered and put back at the end, because mainForm is a local and the application must not
    // keep its address.
    TCommonCustomForm* previous = Application->MainForm();
    Application->SetMainForm(&mainForm);
    struct Row {
        const char* what;
        bool floating;
        TComponent* owner;
    };
    const Row rows[] = {{"docked", false, &mainForm}, {"floating", true, view}};
    for (const Row& row : rows) {
        mainWindow.floating.clear();
        if (row.floating) mainWindow.floating.insert(u"SourceObject");
        TComponent* owner = nullptr;
        // Queued before the call, which blocks while the dialog is open. If another form or none
        // is on top, owner stays null and the comparison below fails.
        MoUiTest::Later([&] {
            auto* dialog = dynamic_cast<TCellSizeAndPosDlg*>(MoGetTopModalForm());
            if (!dialog) return;
            owner = dialog->Owner();
            dialog->SetModalResult(mrCancel);
        });
        view->InputCellPosSize();
        EXPECT_EQ(owner, row.owner) << row.what;
    }
    // Values beyond the picture are cut to it.
    MoUiTest::Later([&] {
        auto* dialog = dynamic_cast<TCellSizeAndPosDlg*>(MoGetTopModalForm());
        if (!dialog) return;
        dialog->Edit1->SetText(u"790");
        dialog->Edit2->SetText(u"5");
        dialog->Edit3->SetText(u"50");
        dialog->Edit4->SetText(u"20");
        dialog->SetModalResult(mrOk);
    });
    view->InputCellPosSize();
    EXPECT_EQ(body->pos, (MoIntPoint{790, 5}));
    // x 790 leaves 800 - 790 = 10 pixels, so the width of 50 is cut to 10 while the position is
    // kept. 5 + 20 fits into the height and stays.
    EXPECT_EQ(body->size, (MoIntPoint{10, 20}));
    Application->SetMainForm(previous);
}

// Editing through the scroll box: points in image pixels at zoom 1.
class CellMapEdit : public CellMapView {
public:
    void SetUp() override {
        CellMapView::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        map = mapOf(100, 70);
        body = map->cellList.front();
        project->currentCell_ = body;
        view->Rebuild(map);
        view->SetCurrentCell(body);
    }
    // Image to view pixels at the present zoom and scroll position; compute the points after
    // changing either.
    TPointF at(float ix, float iy) {
        const TPointF o = view->imageOrigin();
        return TPointF(o.X + ix * zoom(), o.Y + iy * zoom());
    }
    float zoom() const { return TSourceObjectFloating::zoomSteps[view->ZoomIndex()]; }
    // Goes by way of the midpoint, so a gesture consists of two moves. Tests that count undo steps
    // thereby also check that the moves of one drag are merged.
    void drag(TPointF from, TPointF to, TShiftState shift = {}) {
        MoUiTest::MouseDown(view->ScrollBox, from, mbLeft, shift);
        MoUiTest::MouseMove(view->ScrollBox, TPointF((from.X + to.X) / 2, (from.Y + to.Y) / 2), shift);
        MoUiTest::MouseMove(view->ScrollBox, to, shift);
        MoUiTest::MouseUp(view->ScrollBox, to, mbLeft, shift);
    }
    // The steps are counted in the map's own undo buffer; tests compare against a count taken
    // beforehand.
    std::size_t undoSteps() { return map->undoBuffer()->undoStack().size(); }

    MoCellMap* map = nullptr;
    MoCell* body = nullptr;
};

TEST_F(CellMapEdit, HitZonesUseFiveViewPixelBands) {
    // The frame spans 10..50 x 8..38.
    struct Row {
        const char* what;
        float x, y;
        std::optional<HitZone> zone;
    };
    // The left band ends between x 5 and x 6, with the edge at 10. Where two bands overlap, as at
    // (10, 8), the corner wins, and 52 shows that the right band reaches outside the frame too.
    const Row rows[] = {
        {"5 px left of the left edge", 5, 20, std::nullopt},
        {"4 px left of the left edge", 6, 20, HitZone::Left},
        {"top-left corner", 10, 8, HitZone::TopLeft},
        {"inside", 30, 20, HitZone::Inside},
        {"bottom edge", 30, 38, HitZone::Bottom},
        {"right edge", 52, 20, HitZone::Right},
    };
    for (const Row& row : rows) {
        const TPointF p = at(row.x, row.y);
        EXPECT_EQ(view->HitTestFrame(p.X, p.Y), row.zone) << row.what;
    }
    // The cursor tells what a press would do.
    MoUiTest::MouseMove(view->ScrollBox, at(30, 20));
    EXPECT_EQ(view->ScrollBox->Cursor(), crSizeAll);
    MoUiTest::MouseMove(view->ScrollBox, at(10, 8));
    EXPECT_EQ(view->ScrollBox->Cursor(), crSizeNWSE);
    MoUiTest::MouseMove(view->ScrollBox, at(80, 60));
    EXPECT_EQ(view->ScrollBox->Cursor(), crDefault);
}

TEST_F(CellMapEdit, SnappedLeftEdgeLandsOnTheGridLine) {
    options.cellMapViewSettings.snapToGrid = true;
    // The nearest line is 32 from either side: 20 is 12 away from it and 20 from 0; 45 is 13 away
    // and 19 from 64.
    for (float to : {20.0f, 45.0f}) {
        // Each turn starts from the same cell, since the drag before left it at 32 with a width of
        // 18.
        body->pos = {10, 8};
        body->size = {40, 30};
        view->OnCellUpdate(body);
        drag(at(10, 20), at(to, 20));
        EXPECT_EQ(body->pos.x, 32) << to;
        EXPECT_EQ(body->pos.x + body->size.x, 50) << to;
    }
}

TEST_F(CellMapEdit, MovingIsOneUndoStepAndTheUndoMovesTheFrameBack) {
    const std::size_t before = undoSteps();
    drag(at(30, 20), at(40, 30));
    // Moved by (10, 10), from (10, 8) to (20, 18).
    EXPECT_EQ(body->pos, (MoIntPoint{20, 18}));
    EXPECT_EQ(undoSteps(), before + 1);
    // Dragged past the image's right edge: flush with it.
    drag(at(30, 30), at(200, 30));
    // The pointer moved 170 to the right, but the cell stops at x 60, where 60 + 40 is the
    // picture's width. Its size is not reduced.
    EXPECT_EQ(body->pos.x + body->size.x, 100);
    ASSERT_TRUE(map->undoBuffer()->undo());
    view->OnCellUpdate(body);   // what the view updater does after an undo
    // Only the second drag is undone, so the frame returns to x 20 and not to the first position,
    // 10.
    EXPECT_FLOAT_EQ(view->CellBorder->Position()->X(), 20 * zoom());
}

TEST_F(CellMapEdit, ABlankClickHidesTheFrameAndClearsTheListsRow) {
    auto* list = new TObjectListFloating(nullptr);
    list->Rebuild(map);
    list->SetCurrentCell(body, true);
    // The row has to be current beforehand, or finding none after the click would prove nothing.
    ASSERT_NE(list->CurrentItem(), nullptr);
    const TPointF blank = at(80, 60);
    // Press and release at one point outside the frame count as a click, not as the start of a new
    // frame.
    MoUiTest::MouseDown(view->ScrollBox, blank);
    MoUiTest::MouseUp(view->ScrollBox, blank);
    EXPECT_FALSE(view->CellBorder->Visible());
    EXPECT_EQ(list->CurrentItem(), nullptr);
    EXPECT_EQ(project->currentCell_, body) << "the project's current cell stays";
    delete list;
}

// A cell cut from a drawn frame is listed at once, as the current row: the
// user sees it and does not cut it again.
TEST_F(CellMapEdit, ACutCellShowsInTheCellListAtOnce) {
    // Held by a smart pointer, so the list is destroyed as well when an assertion leaves the test
    // early.
    auto list = std::make_unique<TObjectListFloating>(nullptr);
    list->SetBounds(1000, 440, 321, 300);
    list->Rebuild(map);
    const std::size_t rows = list->Items().size();
    drag(at(40, 20), at(70, 50));
    view->CreateCell(false, false);
    ASSERT_EQ(map->cellList.size(), rows + 1);
    EXPECT_EQ(list->Items().size(), rows + 1);
    MoCell* cut = project->currentCell_;
    // The cut makes the new cell the project's current one, and both views are expected to have
    // followed.
    ASSERT_NE(cut, body);
    EXPECT_EQ(list->CurrentCell(), cut);
    EXPECT_EQ(view->Cell(), cut) << "the frame is the new cell's";
    map->undoBuffer()->undo();
    // The undo alone removes the row; the test does not rebuild the list.
    EXPECT_EQ(list->Items().size(), rows);
}

TEST_F(CellMapEdit, TheFramesMenuOffersDetachOnlyForACell) {
    std::vector<std::pair<UnicodeString, bool>> shown;
    // Notes each item's tag and state and returns null, so no command is chosen. The list is
    // cleared each time and holds only the menu opened last.
    MoUiTest::SetPopupMenuChooser([&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        shown.clear();
        for (TMenuItem* item : items) shown.emplace_back(item->TagString(), item->Enabled());
        return nullptr;
    });
    auto rightClick = [&](TPointF p) {
        MoUiTest::MouseDown(view->ScrollBox, p, mbRight);
        MoUiTest::MouseUp(view->ScrollBox, p, mbRight);
    };
    rightClick(at(30, 20));
    // The item at index 1 is read next, so there must be at least two.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::make_pair(UnicodeString(u"CmDetachCell"), true));
    view->DetachCell();
    EXPECT_EQ(view->Cell(), nullptr);
    EXPECT_TRUE(view->CellBorder->Visible()) << "the frame stays as a free rectangle";
    rightClick(at(30, 20));
    EXPECT_EQ(shown[1], std::make_pair(UnicodeString(u"CmDetachCell"), false));
    // Outside the frame, which still spans 10..50 by 8..38, another menu opens.
    rightClick(at(90, 65));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].first, u"CellMapSetting");
    // The chooser refers to the local list by reference and has to be removed before the test
    // ends.
    MoUiTest::SetPopupMenuChooser(nullptr);
}

TEST_F(CellMapEdit, AnArrowOnAFreeRectangleCreatesACellAndNudgesIt) {
    // Starts on a blank spot, so it draws a rectangle that belongs to no cell.
    drag(at(60, 40), at(80, 60));
    ASSERT_TRUE(view->CellBorder->Visible());
    EXPECT_EQ(view->Cell(), nullptr);
    const std::size_t before = undoSteps();
    const std::size_t cells = map->cellList.size();
    view->ScrollBox->SetFocus();
    MoUiTest::KeyPress(view, vkRight);
    EXPECT_EQ(map->cellList.size(), cells + 1);
    // Two steps: one for creating the cell, one for the nudge, so an undo can take back the nudge
    // alone.
    EXPECT_EQ(undoSteps(), before + 2);
}

TEST_F(CellMapEdit, ANewFrameIsCutAt4096ImagePixels) {
    // Pictures wider than 4096 load only with a raised limit.
    project->settings_.maxLoadableImageWidth = 8192;
    project->onSetCurrent();
    MoCellMap* wide = mapOf(5000, 200);
    view->Rebuild(wide);
    // A picture over the limit would leave no bitmap, and the drag below would then test nothing.
    ASSERT_NE(view->CellMapImage->Bitmap(), nullptr);
    view->Rebuild(wide);
    view->SetZoomIndex(0);
    drag(at(0, 0), at(5000, 100));
    // The limit counts image pixels, so the width on screen is 4096 times the small zoom factor,
    // not 4096 view pixels.
    EXPECT_FLOAT_EQ(view->CellBorder->Width(), 4096 * zoom());
}

// A part showing the cell "body" with UV keys at frame 0, on a 128 x 64 map
// (sides of powers of two: frame and keys use the same unit).
class UVFrame : public CellMapView {
public:
    void SetUp() override {
        CellMapView::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        map = mapOf(128, 64);
        body = map->cellList.front();
        body->pos = {32, 16};
        body->size = {32, 16};
        // The position was written directly, so the matching UV corner is set by hand: 32 / 128
        // and 16 / 64 are both 0.25.
        body->uv[0] = MoVector2(32.0f / 128, 16.0f / 64);
        MoAnimePack* pack = addPack(u"uv.moae", {u"Setup", u"walk"});
        anime = pack->anime(u"walk");
        part = new MoPart();
        part->name = u"p";
        part->type = MoPartType::normal;
        {
            // Keeps the building of part and keys out of the undo buffer, up to the end of this
            // block.
            MoUndoRecordingGuard off;
            pack->model->addPart(nullptr, part, 3);
            // The part is entered in each animation of the pack, as setKey and keyValue use the
            // result of anime(part) without a null check.
            for (const auto& [name, a] : pack->animes_) a->addPartAnime(part, new MoPartAnime(a, part));
            std::unique_ptr<MoKeyValue> cellValue(MoKeyValue::create(MoAttributeKind::CELL));
            cellValue->set<MoCellRef>(MoCellRef(body));
            anime->anime(part)->addKeyframe(MoAttributeKind::CELL, 0, cellValue.get());
        }
        project->currentAnime_ = anime;
        project->currentPart_ = part;
        // Recording starts only after the set-up. The guard sits in an optional so that TearDown
        // can end it before the base fixture cleans up.
        recording.emplace(true);
    }
    void TearDown() override {
        recording.reset();
        // Grouping is static state shared by the tests, so a group left open by a failed one is
        // closed here.
        MoUndoBuffer::resetGroup();
        CellMapView::TearDown();
    }
    // Sets the key at frame 0 without recording it, so an undo in a test takes back the drag and
    // not this starting value. The view is not told: call it before Rebuild, or call
    // OnUVAnimeChange afterwards.
    void setKey(MoAttributeKind kind, float value) {
        MoUndoRecordingGuard off;
        std::unique_ptr<MoKeyValue> holder(MoKeyValue::create(kind));
        holder->set<float>(value);
        anime->anime(part)->addKeyframe(kind, 0, holder.get());
    }
    // Reads the track at frame 0. A missing track gives -999, which cannot be mistaken for a key
    // of 0.
    float keyValue(MoAttributeKind kind) {
        float value = 0;
        MoAttribute* track = anime->anime(part)->getAttribute(kind);
        return track ? *track->value(0, &value) : -999.0f;
    }
    // Drags through the scroll box between image pixels at zoom 1.
    void drag(float x0, float y0, float x1, float y1) {
        const TPointF o = view->imageOrigin();
        MoUiTest::MouseDown(view->ScrollBox, TPointF(o.X + x0, o.Y + y0));
        MoUiTest::MouseMove(view->ScrollBox, TPointF(o.X + (x0 + x1) / 2, o.Y + (y0 + y1) / 2));
        MoUiTest::MouseMove(view->ScrollBox, TPointF(o.X + x1, o.Y + y1));
        MoUiTest::MouseUp(view->ScrollBox, TPointF(o.X + x1, o.Y + y1));
    }

    MoCellMap* map = nullptr;
    MoCell* body = nullptr;
    MoAnime* anime = nullptr;
    MoPart* part = nullptr;
    std::optional<MoUndoRecordingGuard> recording;
};

TEST_F(UVFrame, ARotationOnlyTrackTurnsTheFrame) {
    view->Rebuild(map);
    EXPECT_FALSE(view->UVFrameActive()) << "no UV track: no frame";
    setKey(MoAttributeKind::UVRZ, 90);
    // The map was shown before the key existed, so the view has to look at the tracks again.
    view->OnUVAnimeChange();
    ASSERT_TRUE(view->UVFrameActive());
    // Tracks without keys count as no change: 0 for the two moves and 1 for the two scales.
    EXPECT_EQ(view->UVValues(), (std::array<float, 5>{0, 0, 90, 1, 1}));
    // Unturned at the cell: 32..64 x 16..32; turned a quarter about its centre (48, 24).
    EXPECT_FLOAT_EQ(view->UVFrameRect().Left, 32);
    HitZone zone;
    EXPECT_TRUE(view->posInsideUVAnimeFrame(48, 24, zone));
    EXPECT_EQ(zone, HitZone::Inside);
    // Turned, the frame covers 40..56 by 8..40. x 34 is 6 pixels left of that, outside the
    // five-pixel band as well.
    EXPECT_FALSE(view->posInsideUVAnimeFrame(34, 18, zone)) << "a corner of the unturned frame lies outside";
}

TEST_F(UVFrame, AMoveDragIsOneUndoStep) {
    setKey(MoAttributeKind::UVTX, 0);
    setKey(MoAttributeKind::UVTY, 0);
    view->Rebuild(map);
    ASSERT_TRUE(view->UVFrameActive());
    drag(44, 24, 60, 32);
    EXPECT_NE(keyValue(MoAttributeKind::UVTX), 0.0f);
    EXPECT_NE(keyValue(MoAttributeKind::UVTY), 0.0f);
    // A single undo has to restore both keys, so the two tracks must have been written in one
    // group.
    ASSERT_TRUE(anime->animePack->undoBuffer()->undo());
    EXPECT_FLOAT_EQ(keyValue(MoAttributeKind::UVTX), 0);
    EXPECT_FLOAT_EQ(keyValue(MoAttributeKind::UVTY), 0);
}

// A move drag that never sees its release ends with the view's gesture:
// recording and the views' refreshes back, no group left open, one step.
TEST_F(UVFrame, AMoveDragEndedWithoutItsReleaseLeavesNoGroupOpen) {
    struct Case {
        const char* what;
        std::function<void()> end;
    } cases[] = {
        {"a modal run takes the pointer", [] { MoModalRun run; }},
        {"the view hidden", [&] { view->Hide(); }},
        {"the view closed", [&] {
             // This case stands last because the others still need the view. The null tells the
             // checks below, and TearDown, that it is gone.
             delete view;
             view = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The keys go back to 0 on each turn, outside the undo buffer, so the cases do not build
        // on one another.
        setKey(MoAttributeKind::UVTX, 0);
        setKey(MoAttributeKind::UVTY, 0);
        view->Rebuild(map);
        ASSERT_TRUE(view->UVFrameActive());
        const std::size_t steps = anime->animePack->undoBuffer()->undoStack().size();
        const TPointF o = view->imageOrigin();
        MoUiTest::MouseDown(view->ScrollBox, TPointF(o.X + 44, o.Y + 24));
        MoUiTest::MouseMove(view->ScrollBox, TPointF(o.X + 52, o.Y + 28));
        MoUiTest::MouseMove(view->ScrollBox, TPointF(o.X + 60, o.Y + 32));
        // Confirms that the drag holds a group open at this moment; otherwise finding none
        // afterwards would say nothing about the ending.
        ASSERT_TRUE(MoUndoBuffer::isGrouping());
        ASSERT_TRUE(gIsMouseDragging);
        c.end();
        // The release the view still hears ends the flag too: the
        // automatic backup waits no more.
        if (view) EXPECT_FALSE(gIsMouseDragging);
        EXPECT_FALSE(MoUndoBuffer::isGrouping());
        EXPECT_TRUE(MoEditOperations::isUndoRecording());
        EXPECT_TRUE(MoUndoBuffer::isViewUpdateEnabled());
        EXPECT_NE(keyValue(MoAttributeKind::UVTX), 0.0f);
        // What had been dragged so far is kept as one step, not thrown away.
        EXPECT_EQ(anime->animePack->undoBuffer()->undoStack().size(), steps + 1);
        ASSERT_TRUE(anime->animePack->undoBuffer()->undo());
        EXPECT_FLOAT_EQ(keyValue(MoAttributeKind::UVTX), 0);
        // One of the cases hides the view, and the next needs it visible and active to take the
        // mouse.
        if (view) showActive(view);
    }
}

TEST_F(UVFrame, ScalingPastTheCentreMirrors) {
    setKey(MoAttributeKind::UVSX, 1);
    view->Rebuild(map);
    ASSERT_TRUE(view->UVFrameActive());
    // The right edge (x 64) dragged past the centre (48) to 40.
    drag(64, 24, 40, 24);
    // The half width from the centre goes from 16 to -8, a ratio of -0.5. Only the sign is
    // checked.
    EXPECT_LT(keyValue(MoAttributeKind::UVSX), 0.0f);
}

TEST_F(UVFrame, AQuarterTurnClockwiseAdds90) {
    setKey(MoAttributeKind::UVRZ, 0);
    view->Rebuild(map);
    ASSERT_TRUE(view->UVFrameActive());
    // From the top-right corner (64, 16) a quarter turn about the centre (48, 24).
    drag(64, 16, 56, 40);
    // Seen from the centre the pointer goes from (16, -8) to (8, 16), which is a quarter turn
    // clockwise with y pointing down.
    EXPECT_NEAR(keyValue(MoAttributeKind::UVRZ), 90, 1);
}

TEST_F(UVFrame, AMoveDragOutOfTheViewScrollsIt) {
    setKey(MoAttributeKind::UVTX, 0);
    setKey(MoAttributeKind::UVTY, 0);
    view->Rebuild(map);
    view->SetZoomIndex(12);   // 8: the picture is 1024 x 512 view pixels
    view->ScrollBox->SetViewportPosition(TPointF(0, 0));
    ASSERT_TRUE(view->UVFrameActive());
    // Read after the zoom and the scroll, since both shift the origin.
    const TPointF o = view->imageOrigin();
    const TPointF press(o.X + 44 * 8, o.Y + 24 * 8);
    // The press at 44 * 8 = 352 view pixels must still be in the visible part, or the drag would
    // not start on the frame.
    ASSERT_LT(press.X, view->ScrollBox->ViewportSize().cx);
    MoUiTest::MouseDown(view->ScrollBox, press);
    const TPointF outside(view->ScrollBox->ViewportSize().cx + 30, press.Y);
    MoUiTest::MouseMove(view->ScrollBox, outside);
    MoUiTest::MouseMove(view->ScrollBox, outside);
    EXPECT_EQ(view->ScrollBox->Cursor(), crSizeAll);
    MoUiTest::MouseUp(view->ScrollBox, outside);
    EXPECT_GT(view->ScrollBox->ViewportPosition().X, 0);
    EXPECT_GT(keyValue(MoAttributeKind::UVTX), 0.0f);
}

// The view as it shows a cell with a UV key: the sheet at 300 %, the
// current cell's frame along its edges and the UV frame, widened 1.4 times
// and turned 20 degrees about the cell's centre, in white dashes.
TEST_F(UVFrame, ReviewPicture) {
    setKey(MoAttributeKind::UVRZ, 20);
    setKey(MoAttributeKind::UVSX, 1.4f);
    view->Rebuild(map);
    view->SetZoomIndex(10);
    project->currentCell_ = body;
    view->SetCurrentCell(body);
    view->ScrollBox->SetViewportPosition(TPointF(0, 0));
    // Gives the view time to paint before the picture is taken.
    MoUiTest::ProcessEvents(10);
    const std::unique_ptr<TBitmap> shown = MoUiTest::Grab(view, gxArtifactPath(u"forms/SourceObjectFloating.png"));

    EXPECT_EQ(mainWindow.paneTitles[u"SourceObject"], u"(300%) 128 x 64");
    EXPECT_TRUE(view->UVFrameActive());
    const TImage* image = view->CellMapImage;
    // The zoom is measured from the image as laid out: 384 view pixels for 128 image pixels give
    // 3.
    const float z = image->Width() / 128;
    ASSERT_FLOAT_EQ(z, 3);
    auto at = [&](float x, float y) { return ShownAt(*shown, image, TPointF(x * z, y * z)); };
    // The sheet's blocks away from the frames.
    EXPECT_EQ(at(8, 8), 0xFF5080B0u);
    EXPECT_EQ(at(24, 8), 0xFF305070u);
    EXPECT_EQ(at(120, 56), 0xFF5080B0u);
    // Whether any of the points between two image points (a line of the
    // picture, one pixel either side) passes the test.
    auto anyAlong = [&](MoVector2 from, MoVector2 to, auto&& test) {
        // Takes 41 points along the line, each with its neighbours above and below. One hit is
        // enough, so a dashed line is found; a false result means that none of the 123 points
        // matched.
        for (int i = 0; i <= 40; ++i)
            for (float side : {-1.0f, 0.0f, 1.0f}) {
                const float t = float(i) / 40;
                const float x = (from.x + (to.x - from.x) * t) * z, y = (from.y + (to.y - from.y) * t) * z + side;
                if (test(ShownAt(*shown, image, TPointF(x, y)))) return true;
            }
        return false;
    };
    const auto yellow = [](TAlphaColorRec c) { return c.R() > 0xC0 && c.G() > 0xC0 && c.B() < 0x60; };
    const auto white = [](TAlphaColorRec c) { return c.R() > 0xE0 && c.G() > 0xE0 && c.B() > 0xE0; };
    // The cell (32, 16, 32 x 16) framed in yellow, nothing yellow inside it.
    EXPECT_TRUE(anyAlong({32, 16}, {64, 16}, yellow)) << "top edge";
    EXPECT_TRUE(anyAlong({32, 32}, {64, 32}, yellow)) << "bottom edge";
    // The line stops 4 image pixels short of the left and right edges, so the frame's own strokes
    // cannot count.
    EXPECT_FALSE(anyAlong({36, 24}, {60, 24}, yellow)) << "inside";
    // The UV frame's corners: 44.8 x 16 about (48, 24), turned clockwise.
    const float a = 20 * std::numbers::pi_v<float> / 180;
    // Turns an offset from the centre (48, 24) by the angle; with y pointing down this is
    // clockwise. The offsets are the half sizes: 32 * 1.4 / 2 = 22.4 and 16 / 2 = 8.
    auto corner = [&](float x, float y) {
        return MoVector2(48 + std::cos(a) * x - std::sin(a) * y, 24 + std::sin(a) * x + std::cos(a) * y);
    };
    const MoVector2 corners[] = {corner(-22.4f, -8), corner(22.4f, -8), corner(22.4f, 8), corner(-22.4f, 8)};
    // The remainder joins the last corner to the first, so all four edges are looked at.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(anyAlong(corners[i], corners[(i + 1) % 4], white)) << "edge " << i;
    // Runs along the turned frame's middle axis and ends at 18, short of the side edges at 22.4.
    EXPECT_FALSE(anyAlong(corner(-18, 0), corner(18, 0), white)) << "inside";
}

} // namespace
