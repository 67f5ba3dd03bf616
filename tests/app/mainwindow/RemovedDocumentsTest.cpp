// Documents removed from the project while the panels show them: the user
// removes them from the Project panel's context menu, then goes on working;
// no panel may paint or read what went with the document, not even from
// the event loop of a dialog opened right after.
#include "MainWindowFixture.h"

#include "app/editing/MoController.h"
#include "app/foundation/MoFileDialog.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoPart.h"
#include "app/playback/MoAnimePlayer.h"
#include "app/project/MoProject.h"
#include "app/views/source/TObjectListFloating.h"
#include "app/views/source/TSourceListFloating.h"
#include "app/views/timeline/TFrameControlFloating.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ListBox.h"

#include <filesystem>

namespace {

class RemovedDocuments : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        project = new MoProject();
        project->projectDirectory = u"/tmp/motiloom-removed";
        pack = new MoAnimePack();
        pack->path = u"walk.moae";
        anime = pack->createAnime(u"walk", true, false);
        // Labels make the slider read the animation's own objects.
        for (int frame : {0, 5, 5, 12}) anime->labels.push_back(new MoLabel{u"mark" + IntToStr(frame), frame});
        project->addAnimePack(pack);
        pack->setDirty(false);
        cells = new MoCellMap();
        cells->path = u"maps/sheet.moce";
        cells->imagePath = u"sheet.png";
        for (int i = 0; i < 30; ++i) {
            auto* cell = new MoCell();
            cell->name = u"cell" + IntToStr(i);
            cell->pos = {0, 0};
            cell->size = {24 + i, 24};
            cells->addCell(cell, nullptr);
        }
        project->addCellMap(cells);
        cells->setDirty(false);
        gController.SetCurrentProject(project, false);
        gController.SetCurrentAnime(anime);
        gController.SetCurrentCellMap(cells, true);
        MoUiTest::ProcessEvents(20);
        ASSERT_EQ(FrameControlFloating->anime_, anime);
        ASSERT_EQ(ObjectListFloating->Items().size(), 30u);
    }
    void TearDown() override {
        MoUiTest::SetPopupMenuChooser(nullptr);
        gController.SetCurrentProject(nullptr, false);
        MoUiTest::ProcessEvents();
        MainWindowFixture::TearDown();
    }

    void removeFromProject(const void* document) {
        // "This cannot be undone": go on.
        messages_->queuePress(MoMsgDlgBtn::Yes);
        chooseFromContextMenu(document, u"RemoveFromProject");
    }
    static UnicodeString artifact(const char* name) {
        std::filesystem::create_directories(MO_ARTIFACT_DIR "/forms");
        return UnicodeString(MO_ARTIFACT_DIR "/forms/") + UnicodeString::FromUtf8(name);
    }

    MoProject* project = nullptr;
    MoAnimePack* pack = nullptr;
    MoAnime* anime = nullptr;
    MoCellMap* cells = nullptr;
};

// The pack goes with its animation; the cell map's image is changed next,
// and its Open dialog's event loop repaints the whole window behind it.
TEST_F(RemovedDocuments, TheTimelineLetsGoOfARemovedPackBeforeTheImageDialogRepaintsIt) {
    removeFromProject(pack);
    ASSERT_EQ(project->findAnimePack(u"walk.moae"), nullptr);
    EXPECT_EQ(gController.getAnimation_(), nullptr);
    EXPECT_EQ(FrameControlFloating->anime_, nullptr) << "the timeline shows nothing of the pack";
    EXPECT_EQ(FrameControlFloating->rootRow_, nullptr);
    EXPECT_EQ(FrameControlFloating->sliderLabel(), nullptr);
    EXPECT_EQ(MoAnimePlayer::instance()->anime(), nullptr);

    int opened = 0;
    MoFilePanel previous = MoSetFilePanel([&](const MoOpenFileDialogParams&, UnicodeString&) {
        ++opened;
        FrameControlFloating->ChartSlider->Repaint();
        FrameControlFloating->Chart->Repaint();
        FrameControlFloating->Tree->Repaint();
        MoUiTest::ProcessEvents(20);
        EXPECT_TRUE(MoUiTest::GrabToPng(MainForm, artifact("RemovedPackWindow.png")));
        return false;
    });
    chooseFromContextMenu(cells, u"ChangeCellMapImage");
    MoSetFilePanel(std::move(previous));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(cells->imagePath, u"sheet.png") << "cancelled: the image stays";
}

// The cell map goes with its cells and their pictures; the Cell List still
// had the focus, and the user walks down it with the arrow key.
TEST_F(RemovedDocuments, TheCellListDropsTheRowsOfARemovedCellMapBeforeTheArrowKeyScrollsIt) {
    ObjectListFloating->ListBox->SetFocus();
    MoUiTest::KeyPress(MainForm, vkDown);
    ASSERT_EQ(ObjectListFloating->CurrentItem(), &ObjectListFloating->Items().front());

    removeFromProject(cells);
    ASSERT_EQ(project->findCellMap(u"maps/sheet.moce"), nullptr);
    EXPECT_EQ(gController.getCellMap_(), nullptr);
    EXPECT_EQ(gController.getCell_(), nullptr);
    EXPECT_TRUE(ObjectListFloating->Items().empty());
    EXPECT_EQ(ObjectListFloating->CurrentItem(), nullptr);

    ObjectListFloating->ListBox->SetFocus();
    for (int i = 0; i < 12; ++i) MoUiTest::KeyPress(MainForm, vkDown);
    MoUiTest::ProcessEvents(20);
    EXPECT_EQ(gController.getCell_(), nullptr);
    EXPECT_TRUE(MoUiTest::GrabToPng(MainForm, artifact("RemovedCellMapWindow.png")));
}

} // namespace
