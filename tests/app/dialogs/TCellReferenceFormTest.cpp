// The cell selector on a small project: two cell maps (mesh cells in one),
// two cell tags; display types, the opening selection and scroll, the tag
// filter, jumping by typed letter, the window size and the non-modal close.

#include "app/dialogs/TCellReferenceForm.h"
#include "app/editing/MoController.h"
#include "app/foundation/MoLog.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoTag.h"
#include "app/project/MoProject.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoWindowLayout.h"
#include "app/settings/MoWindowSettings.h"
#include "app/widgets/MoTagListComboBox.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives the cell selector window on a small in-memory project and checks what it lists, what it
// selects and what it hands back. SetUp draws a picture sheet, builds two cell maps on the project
// and creates the form; each test then fills params and calls Execute. Because a modal Execute
// blocks, run() queues a callback that acts inside the open window and closes it, and the outcome
// is read from params.resultCell and params.resultTag afterwards. The project, options and form
// are reached through globals or static calls, so SetUp and TearDown must set and clear them in a
// fixed order.
class CellSelector : public testing::Test {
protected:
    void SetUp() override {
        // The application object outlives a single test, so it is initialized just once per
        // process.
        if (!Application->Initialized()) Application->Initialize();
        gOptions = &options;
        // The sheet must be on disk before the image below is loaded from that path.
        drawSheet();
        project = new MoProject();
        gController.project = project;
        auto* image = new MoCellMapTexture();
        image->path = folder.path("sheet.png");
        project->addImage(image);
        {
            // The thumbnails need the picture only, no GL texture.
            MoBgImage::LoadOptionSetObject pictureOnly(1);
            // The load has to run inside these braces, while pictureOnly is alive.
            ASSERT_TRUE(image->load());
        }

        characters = new MoCellMap();
        characters->path = u"cellmaps/characters.moce";
        characters->setTexture(image, {}, true);
        // The third argument is the block on the sheet and also matches the row: Ball is 0, arm 1,
        // body 2, and the loop below fills 3 to 7, leaving last on "tail".
        ball = addCell(characters, u"Ball", 0, u"round");
        arm = addCell(characters, u"arm", 1, u"limb");
        body = addCell(characters, u"body", 2, nullptr);
        int slot = 3;
        for (const char16_t* name : {u"leg", u"hand", u"foot", u"head", u"tail"})
            last = addCell(characters, name, slot++, nullptr);
        effects = new MoCellMap();
        effects->path = u"cellmaps/effects.moce";
        // Glow and spark are mesh cells and trail is not, so the two display types give different
        // lists for this map.
        glow = addCell(effects, u"glow", 0, nullptr, true);
        addCell(effects, u"spark", 1, nullptr, true);
        addCell(effects, u"trail", 2, nullptr);
        // Effects is added first although the selector is expected to show characters in row 0, so
        // the tests do not simply mirror the order of these two calls.
        project->addCellMap(effects);
        project->addCellMap(characters);
        // The order counts: the filter test picks "limb" by its index 1.
        tags = {tag(u"round", 230, 120, 40), tag(u"limb", 60, 150, 220)};

        form = TCellReferenceForm::CreateInstance(nullptr);
        // Clears stored window settings so that a test starts from the default size unless it sets
        // its own.
        TCellReferenceForm::ResetWindowSettings();
        params = CellSelectorParams();
        // Params holds a pointer to the member vector, which therefore has to live as long as
        // params is used.
        params.cellTags = &tags;
    }
    void TearDown() override {
        // The form is deleted while the project and the cells it may refer to still exist, and the
        // global pointer is cleared before the project itself goes.
        delete form;
        gController.project = nullptr;
        delete project;
        gOptions = nullptr;
    }

    // A sheet of eight coloured blocks of 64 x 64.
    void drawSheet() {
        TBitmap sheet(512, 64);
        TBitmapData data;
        ASSERT_TRUE(sheet.Map(TMapAccess::Write, data));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 512; ++x) {
                const int block = x / 64;
                // Marks a dark frame four pixels wide inside each block: offsets 0 to 3 and 60 to
                // 63 in both directions.
                const bool edge = x % 64 < 4 || x % 64 > 59 || y < 4 || y > 59;
                // The modulo keeps each channel in a byte while the factors spread the colours.
                // Block 0 gives 60, 120, 180; block 3 gives 351 % 256 = 95 for red, 279 % 256 = 23
                // for green and 273 % 256 = 17 for blue.
                const std::uint32_t colour = edge ? 0xFF202020u : 0xFF000000u | ((block * 97 + 60) % 256) << 16 |
                                                                       ((block * 53 + 120) % 256) << 8 |
                                                                       ((block * 31 + 180) % 256);
                // Pitch counts bytes and may be more than 512 * 4, so the row is found with a byte
                // pointer before the cast to 32-bit pixels.
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data.Data) + y * data.Pitch)[x] = colour;
            }
        // The bitmap is unmapped before it is saved, so the written pixels are in it.
        sheet.Unmap(data);
        MoBitmapFiles::SaveToFile(sheet, folder.path("sheet.png"));
    }
    MoCell* addCell(MoCellMap* map, const char16_t* name, int slot, const char16_t* tagName, bool mesh = false) {
        auto* cell = new MoCell();
        cell->name = name;
        // The cell covers one whole block of the sheet; slot 7 starts at x = 448 and ends at 512.
        cell->pos = {slot * 64, 0};
        cell->size = {64, 64};
        cell->ismesh = mesh;
        // A null tag name leaves the cell without tags, so no tag filter can match it.
        if (tagName) cell->tags.insert(tagName);
        map->addCell(cell, nullptr);
        return cell;
    }
    static MoTag tag(const char16_t* name, unsigned char r, unsigned char g, unsigned char b) {
        MoTag t;
        t.name = name;
        t.color = MoRgba<unsigned char>(r, g, b, 255);
        return t;
    }
    // Runs the modal selector; `during` acts inside it and closes it.
    void run(CellReferenceFormDispType type, const std::function<void(TCellReferenceForm&)>& during) {
        // Queued before Execute, since Execute does not return while the window is open. Capturing
        // by reference works because run() stays on the stack until the window has closed.
        MoUiTest::Later([&] {
            during(*form);
            // The callback may already have closed the window, so the close is done only if it is
            // still visible. This also ends the modal run when an assertion leaves the callback
            // early.
            if (form->Visible()) form->Close();
        });
        ASSERT_TRUE(TCellReferenceForm::Execute(&params, type));
    }
    // Reads the names in the order of the visible rows, after any filter. It must be called while
    // the window is open, because closing empties the list.
    std::vector<UnicodeString> rows() const {
        std::vector<UnicodeString> names;
        for (int i = 0; i < form->ListBox->Count(); ++i) names.push_back(form->RowCell(i)->name);
        return names;
    }

    MoTestTexts texts;
    MoTestFolder folder;
    MoOptions options;
    MoProject* project = nullptr;
    MoCellMap* characters = nullptr;
    MoCellMap* effects = nullptr;
    MoCell *ball = nullptr, *arm = nullptr, *body = nullptr, *last = nullptr, *glow = nullptr;
    std::vector<MoTag> tags;
    TCellReferenceForm* form = nullptr;
    CellSelectorParams params;
};

TEST_F(CellSelector, DisplayTypeOneListsMeshCellsOnly) {
    params.cell = glow;
    std::vector<UnicodeString> meshOnly, all;
    run(CellReferenceFormDispType::MeshCells, [&](TCellReferenceForm& f) {
        EXPECT_EQ(f.ShownCellMap(), effects);
        // Copied out here and compared after the run, when the list box itself is empty.
        meshOnly = rows();
    });
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm&) { all = rows(); });
    EXPECT_EQ(meshOnly, (std::vector<UnicodeString>{u"glow", u"spark"}));
    EXPECT_EQ(all, (std::vector<UnicodeString>{u"glow", u"spark", u"trail"}));
    // No row was clicked, so the cell given at the start comes back.
    EXPECT_EQ(params.resultCell, glow);
}

TEST_F(CellSelector, AGivenCellOpensItsMapWithItsRowAtTheBottomEdge) {
    params.cell = last;
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        EXPECT_EQ(f.ShownCellMap(), characters);
        ASSERT_EQ(f.TreeViewType->Count(), 2);
        EXPECT_EQ(f.TreeViewType->Items(0)->Text(), u"cellmaps/characters.moce") << "registry order";
        // Tail is the eighth cell of the map, hence row 7.
        EXPECT_EQ(f.ListBox->ItemIndex(), 7);
        EXPECT_EQ(f.ItemHeight(), 96) << "the preference's row height";
        MoUiTest::ProcessEvents(30);
        const UnicodeString folder = UnicodeString(MO_ARTIFACT_DIR) + u"/forms";
        std::filesystem::create_directories(folder.ToUtf8());
        EXPECT_TRUE(MoUiTest::GrabToPng(&f, folder + u"/CellReferenceForm.png"));
        const float bar = f.ListBox->VScrollBar()->Height();
        // Eight rows of 96 are 768 high. The scroll bar is as tall as the visible part, so 768
        // minus its height is the position at which the last row ends at the bottom edge.
        EXPECT_FLOAT_EQ(f.ListBox->ViewportPosition().Y, 8 * 96 - bar);
        // One wheel step scrolls by its delta in pixels.
        const float before = f.ListBox->ViewportPosition().Y;
        // A positive delta scrolls towards the top, so the position falls by 120, which is more
        // than one row of 96.
        MoUiTest::Wheel(f.ListBox, 120);
        EXPECT_FLOAT_EQ(f.ListBox->ViewportPosition().Y, before - 120);
    });
    EXPECT_EQ(params.resultCell, last);
    EXPECT_EQ(form->ListBox->Count(), 0) << "emptied when it closed";
}

TEST_F(CellSelector, WithoutACellTheFirstMapShowsAndNothingIsChosen) {
    params.cell = nullptr;
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        EXPECT_EQ(f.ShownCellMap(), characters);
        EXPECT_EQ(f.ListBox->ItemIndex(), -1);
    });
    EXPECT_EQ(params.resultCell, nullptr);

    // Another map keeps the chosen cell until a row is clicked there.
    params.cell = arm;
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        // Item 1 is the effects map. Choosing a map changes the rows but not the selected cell,
        // which still belongs to the other map.
        f.TreeViewType->SetSelected(f.TreeViewType->Items(1));
        EXPECT_EQ(f.ShownCellMap(), effects);
        EXPECT_EQ(f.SelectedCell(), arm);
    });
    EXPECT_EQ(params.resultCell, arm);
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        f.TreeViewType->SetSelected(f.TreeViewType->Items(1));
        // Row 2 of effects is trail; this click is what replaces arm as the result.
        MoUiTest::Click(f.ListBox->ListItems(2));
    });
    EXPECT_EQ(params.resultCell->name, u"trail");
}

TEST_F(CellSelector, TheTagFilterShowsTheCellsThatCarryItUntilCleared) {
    params.cell = ball;
    params.tag = u"round";
    std::vector<UnicodeString> filtered, limbs, cleared;
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        filtered = rows();
        // The user picks "limb" in the drop-down.
        f.TagList()->popup();
        // Index 1 is "limb" in the tags vector. The drop-down is closed afterwards, and the rows
        // are read only then.
        f.TagFilter_ComboBox->SetItemIndex(1);
        f.TagFilter_ComboBox->CloseDropDown();
        limbs = rows();
        MoUiTest::Click(f.TagFilter_ClearButton);
        cleared = rows();
    });
    EXPECT_EQ(filtered, std::vector<UnicodeString>{u"Ball"});
    EXPECT_EQ(limbs, std::vector<UnicodeString>{u"arm"});
    // Eight is the full count of the characters map, so clearing brings back untagged cells too.
    EXPECT_EQ(cleared.size(), 8u);
    EXPECT_TRUE(params.resultTag.IsEmpty());
    // Ball does not carry "limb" and so has no row in this run, yet it is still returned because
    // params.cell names it.
    params.tag = u"limb";
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm&) {});
    EXPECT_EQ(params.resultTag, u"limb");
    EXPECT_EQ(params.resultCell, ball) << "the initial cell when no row was chosen";
}

TEST_F(CellSelector, TypingALetterJumpsToTheNextCellNamedWithIt) {
    // Letter key codes are consecutive, so this is the key B.
    const Word b = vkA + 1;
    std::vector<MoCell*> jumps;
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        f.ListBox->SetFocus();
        MoUiTest::KeyPress(&f, b);
        jumps.push_back(f.SelectedCell());
        MoUiTest::KeyPress(&f, b, {ssShift});
        jumps.push_back(f.SelectedCell());
        MoUiTest::KeyPress(&f, b);
        jumps.push_back(f.SelectedCell());
    });
    // No cell is given, so the search starts without a selection: the first B finds Ball in row 0,
    // Shift+B goes on to body in row 2, and the third wraps round to Ball. Neither the case of the
    // name nor Shift makes a difference.
    EXPECT_EQ(jumps, (std::vector<MoCell*>{ball, body, ball}));
    // The option is changed between two runs on the same form and takes effect in the next one.
    options.setValue<bool>(u"cellList.enableJumpToCellNamedInputKeyChar", false);
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        f.ListBox->SetFocus();
        MoUiTest::KeyPress(&f, b);
        EXPECT_EQ(f.SelectedCell(), nullptr);
    });
}

TEST_F(CellSelector, StoredSizesBelow200OpenAt200AndEscapeCloses) {
    // The workspace layout as the preference file gave it.
    MoWindowLayout layout;
    // A reference into the layout, so filling it fills the layout that is handed to the options
    // below.
    MoCellSelectorWindowSettings& stored = layout.swsCellSelector;
    // The fields are x, y, width and height. The width of 150 is below the minimum and opens as
    // 200, while the height of 500 is kept.
    stored.size = MoRectOf<int>{50, 60, 150, 500};
    stored.isDataSaved = true;
    stored.itemHeight = 48;
    options.setWorkspaceLayout(0, layout);
    TCellReferenceForm::CellSelector_SetSettings(&stored);
    bool closing = false;
    int width = 0;
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        // The stored size is the window's with its frame.
        EXPECT_EQ(f.Width(), 200);
        EXPECT_EQ(f.Height(), 500);
        EXPECT_EQ(f.ItemHeight(), 48);
        width = f.Width();
        MoUiTest::KeyPress(&f, vkEscape);
        // Read inside the callback, before run() can call Close itself, so a result set here comes
        // from Escape.
        closing = f.ModalResult() != mrNone;
    });
    EXPECT_TRUE(closing) << "Escape closes";
    MoCellSelectorWindowSettings saved;
    TCellReferenceForm::CellSelector_GetSettings(&saved);
    // What is saved is the width the window really had, 200, and not the 150 it was given.
    EXPECT_EQ(saved.size.w, width);
    EXPECT_EQ(saved.itemHeight, 48);
}

// Opened at the pointer, the window lies wholly in the work area with the
// size it is shown at (cut to the area when larger), wherever the pointer is.
TEST_F(CellSelector, OpensWhollyOnItsScreen) {
    struct Case {
        const char* what;
        MoRectOf<int> stored;   // w 0: none stored
        float pointerFromRight, pointerFromBottom;
    };
    const Case cases[] = {
        {"the default size at the bottom right corner", {0, 0, 0, 0}, 5, 5},
        {"a stored size larger than the screen", {0, 0, 5000, 4000}, 300, 300},
        {"at the top left corner", {0, 0, 0, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoCellSelectorWindowSettings stored;
        stored.size = c.stored;
        stored.isDataSaved = c.stored.w != 0;
        // Drops what the case before stored, so a case with w 0 really opens at the default size.
        TCellReferenceForm::ResetWindowSettings();
        if (c.stored.w != 0) TCellReferenceForm::CellSelector_SetSettings(&stored);
        const TRect area = Screen->DisplayFromForm(form).WorkArea;
        // A negative distance stands for the top left corner. The pointer must be placed before
        // the run, because the window chooses its position from it when it opens.
        MoSetMousePos(c.pointerFromRight < 0 ? TPointF(float(area.Left), float(area.Top))
                                             : TPointF(float(area.Right) - c.pointerFromRight,
                                                       float(area.Bottom) - c.pointerFromBottom));
        TRect shown;
        run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
            MoUiTest::ProcessEvents(20);   // shown, framed and activated
            // The bounds are taken while the window is open and after its events have run, so a
            // late change by the frame is included.
            shown = f.Bounds();
        });
        EXPECT_GE(shown.Left, area.Left);
        EXPECT_GE(shown.Top, area.Top);
        EXPECT_LE(shown.Right, area.Right);
        EXPECT_LE(shown.Bottom, area.Bottom);
        EXPECT_GE(shown.Width(), 200);
    }
}

TEST_F(CellSelector, NonModalReturnsAtOnceAndTheCloseCallsTheHandlers) {
    struct Handler : CellSelectorHanlder {
        std::vector<std::string> calls;
        void onClose(CellSelectorParams* p) override { calls.push_back("handler " + p->resultCell->name.ToUtf8()); }
    } handler;
    params.modal = false;
    params.cell = arm;
    params.handler = &handler;
    params.methodHandler = [&](CellSelectorParams* p) { handler.calls.push_back("method " + p->resultCell->name.ToUtf8()); };
    // Execute is called directly because run() would queue a close of its own. The handlers fire
    // after it has returned, so the handler object must outlive the call.
    ASSERT_TRUE(TCellReferenceForm::Execute(&params, CellReferenceFormDispType::AllCells));
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(handler.calls.empty());
    // A double click both chooses the row and closes the window, so each handler already finds
    // body, row 2, as the result in place of arm.
    MoUiTest::DoubleClick(form->ListBox->ListItems(2));
    EXPECT_FALSE(form->Visible());
    // The order is fixed: the handler object is called first, then the method handler.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"handler body", "method body"}));
}

TEST_F(CellSelector, AProjectWithoutCellMapsGivesEmptyListsAndKeepsTheCell) {
    MoProject empty;
    gController.project = &empty;
    params.cell = arm;
    run(CellReferenceFormDispType::AllCells, [&](TCellReferenceForm& f) {
        EXPECT_EQ(f.TreeViewType->Count(), 0);
        EXPECT_EQ(f.ListBox->Count(), 0);
    });
    // The global is put back before the local project goes out of scope.
    gController.project = project;
    EXPECT_EQ(params.resultCell, arm);
}

TEST(CellSelectorWithoutInstance, ReportsAndShowsNothing) {
    // The fixture's form is deleted in TearDown, which must also leave this global null; the test
    // depends on that when it runs after the others.
    ASSERT_EQ(CellReferenceForm, nullptr);
    CellSelectorParams params;
    MoCell cell;
    params.cell = &cell;
    EXPECT_FALSE(TCellReferenceForm::Execute(&params, CellReferenceFormDispType::AllCells));
    // With no form the result stays untouched: the given cell is not copied into it, unlike a run
    // on an empty project.
    EXPECT_EQ(params.resultCell, nullptr);
}

} // namespace
