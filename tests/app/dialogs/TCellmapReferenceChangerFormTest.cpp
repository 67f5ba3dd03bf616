// The cell-map reference changer's grid: one row per cell map by path,
// "n: path  →" beside the chosen map (its own at first), the choice made
// in the drop-down of the project's maps going into the caller's map only
// when the window closes confirmed; the columns share the panel's width.

#include "app/dialogs/MoAnimationSelector.h"
#include "app/dialogs/TCellmapReferenceChangerForm.h"
#include "app/model/MoAnimeRewriteUndo.h"
#include "app/model/MoCellMap.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/dialogs/MoDialogTestScene.h"

namespace {

// Drives the reference changer's grid over three cell maps and watches when a choice reaches the
// caller's mapping. SetUp registers the maps, collects them in the order of the project's
// container and maps each to itself; init then hands the form a pointer to that mapping. The first
// test edits a row and calls onClose directly, while the second goes through the opening function
// and clicks OK.
class CellmapReferenceChanger : public MoDialogScene {
protected:
    void SetUp() override {
        MoDialogScene::SetUp();
        // Registered out of order: rows follow the paths.
        for (const char16_t* path : {u"cellmaps/face.moce", u"cellmaps/arm.moce", u"cellmaps/body.moce"}) {
            auto* map = new MoCellMap();
            map->path = path;
            map->name = path;
            project->addCellMap(map);
        }
        // The vector ends up as arm, body, face, the same order as the grid's rows, so the tests
        // can use a row number as an index into it.
        for (const auto& [path, map] : project->cellmaps_) {
            maps.push_back(map);
            change.replaceMap[map] = map;
        }
        form = std::make_unique<TCellmapReferenceChangerForm>(nullptr);
    }
    void TearDown() override {
        // The form goes before the scene, since init was given the scene's project.
        form.reset();
        MoDialogScene::TearDown();
    }
    UnicodeString cell(int column, int row) { return form->grid->CellValue(column, row).ToString(); }

    std::vector<MoCellMap*> maps;   // by path
    MoCellmapReferenceChange change;
    std::unique_ptr<TCellmapReferenceChangerForm> form;
};

TEST_F(CellmapReferenceChanger, RowsByPathAndTheChoiceGoesInOnlyWhenConfirmed) {
    form->init(project, &change.replaceMap);
    ASSERT_EQ(form->grid->RowCount(), 3);
    EXPECT_EQ(cell(0, 0), u"1: cellmaps/arm.moce  \u2192");
    EXPECT_EQ(cell(0, 1), u"2: cellmaps/body.moce  \u2192");
    EXPECT_EQ(cell(1, 1), u"cellmaps/body.moce") << "each row starts with its own map";
    EXPECT_EQ(cell(0, 2), u"3: cellmaps/face.moce  \u2192");
    auto* popup = dynamic_cast<TPopupColumn*>(form->grid->Columns(1));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Items()->Count(), 3);

    form->Show();
    form->grid->SetSelected(1);
    // Row 1 is body, and item 2 of its drop-down is face, the third map by path.
    ASSERT_TRUE(form->grid->EditCell(1, 1));
    ASSERT_TRUE(form->grid->ChooseInEditor(2));
    EXPECT_EQ(cell(1, 1), u"cellmaps/face.moce");
    EXPECT_EQ(change.replaceMap[maps[1]], maps[1]) << "nothing written before the close";
    EXPECT_TRUE(grab(form.get(), u"CellmapReferenceChangerForm"));

    // The argument is the modal result, 2 for cancel and 1 for OK. The grid keeps its pending
    // choice through the cancel, so the second call can still confirm it.
    form->onClose(2);
    EXPECT_EQ(change.replaceMap[maps[1]], maps[1]) << "a cancel leaves the map";
    form->onClose(1);
    EXPECT_EQ(change.replaceMap[maps[1]], maps[2]);
    EXPECT_EQ(change.replaceMap[maps[0]], maps[0]);

    form->SetClientWidth(400);
    MoUiTest::ProcessEvents();
    ASSERT_EQ(form->TopLayout->Width(), 400.0f);
    // The two columns take 197 each, 394 of the 400, and split what they get equally.
    EXPECT_EQ(form->grid->Columns(0)->Width(), 197.0f);
    EXPECT_EQ(form->grid->Columns(1)->Width(), 197.0f);
    form->Close();
    // This is the form's own reset, not that of the unique_ptr: the form object lives on and its
    // grid pointer must be null.
    form->reset();
    EXPECT_EQ(form->grid, nullptr);
}

TEST_F(CellmapReferenceChanger, ConfirmedUnchangedTheSelectedOnlyChangeHasAnEmptyMapping) {
    whileShown<TCellmapReferenceChangerForm>([](TCellmapReferenceChangerForm& shown) {
        EXPECT_EQ(shown.Caption(), u"Change Referenced Cellmap on selected region");
        MoUiTest::Click(shown.OkButton);
    });
    ASSERT_TRUE(MoOpenCellmapReferenceChangerDialogSelectedOnly(project, change));
    // SetUp filled the mapping with three maps pointing to themselves; confirmed unchanged, such
    // entries are left out, so an empty mapping stands for nothing to replace.
    EXPECT_TRUE(change.replaceMap.empty());
    EXPECT_TRUE(change.selectedOnly);
    EXPECT_TRUE(change.addCellIfDstDoesntHave) << "checked at design";
}

}  // namespace
