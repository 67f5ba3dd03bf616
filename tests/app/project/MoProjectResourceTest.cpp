/*
 * Runs a project's resource handling on a copy of the hero fixture: loading, saving and
 * registering single files, undo of settings and tags, and warnings on clashing names or unfit
 * images. The project is constructed but its file is not read, so its registries fill only with
 * what a test loads or adds. Log lines, messages and view refreshes are recorded and then
 * compared.
 */
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoProject.h"
#include "app/project/MoProjectWarnings.h"
#include "app/project/MoSequencePack.h"
#include "app/undo/MoUndoBuffer.h"
#include "app/undo/MoUndoCommand.h"
#include "app/undo/MoViewSink.h"

#include "tests/app/project/MoCurrentProjectState.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <filesystem>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

class MoProjectResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests remove and rewrite files, so they work on a copy. MOTILOOM_TEST_DATA must be
        // set, as a std::string cannot be built from the null that getenv gives otherwise.
        fs::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/hero", folder.file("hero"),
                 fs::copy_options::recursive);
        project = std::make_unique<MoProject>(folder.path("hero/hero.mopj"));
        // These settings would come from the project file; set by hand, they let the full paths
        // below resolve to names relative to each kind's folder.
        project->settings_.animeBaseDirectory = u"anime";
        project->settings_.cellMapBaseDirectory = u"cellmaps";
        project->settings_.imageBaseDirectory = u"images";
        project->settings_.effectBaseDirectory = u"effects";
    }
    MoTestFolder folder;
    MoLogRecorder log;
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
    std::unique_ptr<MoProject> project;
};

TEST_F(MoProjectResourceTest, SingleFilesLoadAndSaveAtTheirBaseFolders) {
    const UnicodeString before = MoPath::currentDirectory();
    MoDocumentBase* pack = project->loadResourceFile(folder.path("hero/anime/moves.moqe"));
    ASSERT_NE(pack, nullptr);
    // The stored path is relative to the base folder, and that short form is also the key for the
    // lookup.
    EXPECT_EQ(pack->path, u"moves.moqe");
    EXPECT_EQ(project->getSequencePack(u"moves.moqe"), pack);
    MoDocumentBase* effect = project->loadResourceFile(folder.path("hero/effects/spark.moee"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(project->findEffect(u"spark.moee"), effect);
    EXPECT_EQ(project->loadResourceFile(folder.path("hero/hero.mopj")), nullptr);
    EXPECT_EQ(project->loadResourceFile(folder.path("hero/notes.txt")), nullptr);

    // With the file gone first, its presence afterwards proves that the save wrote it, and wrote
    // it into the anime folder although the working directory ends up unchanged.
    fs::remove(folder.file("hero/anime/moves.moqe"));
    EXPECT_TRUE(project->saveResource(pack));
    EXPECT_TRUE(fs::exists(folder.file("hero/anime/moves.moqe")));
    EXPECT_EQ(MoPath::currentDirectory(), before);

    // An image is no document that can be saved here: its class id is refused with an error and
    // the save gives false.
    MoCellMapTexture image;
    EXPECT_FALSE(project->saveResource(&image));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"invalid ID obj->classId=15").size(), 1u);
}

TEST_F(MoProjectResourceTest, ImagesRegisterOncePerPath) {
    // Bitmaps only: no GL texture queue runs here.
    const auto previousOption = MoBgImage::m_iLoadOption;
    MoBgImage::m_iLoadOption = 1;
    bool created = false;
    MoCellMapTexture* image = project->findOrLoadImage(folder.path("hero/images/sheet.png"), &created, false);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(image->path, u"sheet.png");
    EXPECT_EQ(project->findOrLoadImage(folder.path("hero/images/sheet.png"), &created, false), image);
    EXPECT_FALSE(created);
    // The last argument decides about a missing file: false gives null and registers nothing, true
    // gives an image object all the same.
    EXPECT_EQ(project->findOrLoadImage(folder.path("hero/images/none.png"), &created, false), nullptr);
    EXPECT_EQ(project->findImage(u"none.png"), nullptr);
    EXPECT_NE(project->findOrLoadImage(folder.path("hero/images/none.png"), &created, true), nullptr);
    MoBgImage::m_iLoadOption = previousOption;
}

// What the project's undo steps ask the views to refresh, pass by pass.
class RefreshSink : public MoViewSink {
public:
    // A copy of one request, kept by value so that it can be compared after the request is gone.
    struct Pass {
        std::set<MoCell*> cells;
        std::vector<UnicodeString> tags;   // empty without a tag-list request
        // Tells a request with an empty tag list from one without a list; tags is empty in both.
        bool tagList = false;
        bool projectSettings = false;
    };
    void updateViews(const MoViewUpdateRequests& r) override {
        Pass pass{r.cells, {}, r.cellTagList != nullptr, r.updateProjectSettings};
        if (r.cellTagList)
            for (const MoTag& tag : *r.cellTagList) pass.tags.push_back(tag.name);
        passes.push_back(pass);
    }
    void respondChangeRequests(const MoViewUpdateRequests&) override {}
    void restoreContext(const MoUndoContext&) override {}
    std::vector<Pass> passes;
};

TEST_F(MoProjectResourceTest, SettingsAndCellTagChangesUndoAndRefreshTheirViews) {
    RefreshSink sink;
    MoViewSink* previousSink = MoSetViewSink(&sink);
    MoCurrentProjectState state;
    state.project = project.get();
    // Each step as the undo buffer runs it: the change, then one view pass.
    const auto step = [&](MoUndoCommand& command, bool perform) {
        perform ? command.perform() : command.revert();
        MoUndoBuffer::updateView();
        // This relies on updateView reaching the sink at least once, since back() needs a recorded
        // pass.
        return sink.passes.back();
    };

    // The flag is cleared before the change and again before its undo, to show that each of them
    // marks the project modified.
    project->setDirty(false);
    MoProjectSettings changed = project->settings_;
    changed.player = u"custom";
    changed.availableAttributes = {MoAttributeKind::POSY};
    std::unique_ptr<MoUndoCommand> command(project->createChangeProjectSettingsUndo(changed));
    EXPECT_TRUE(step(*command, true).projectSettings);
    EXPECT_TRUE(project->modified);
    EXPECT_EQ(project->settings_.player, u"custom");
    // The player tables are rebuilt with the settings: a custom player with POSY alone puts it
    // first, and after the undo the table has a second valid entry again.
    EXPECT_EQ(project->supportedAttributes[0], MoAttributeKind::POSY);
    project->setDirty(false);
    EXPECT_TRUE(step(*command, false).projectSettings);
    EXPECT_TRUE(project->modified);
    EXPECT_EQ(project->settings_.player, u"any");
    EXPECT_NE(project->supportedAttributes[1], MoAttributeKind::invalid);

    // With a cell map current its cells show their tags again.
    auto* cellMap = dynamic_cast<MoCellMap*>(project->loadResourceFile(folder.path("hero/cellmaps/body.moce")));
    ASSERT_NE(cellMap, nullptr);
    project->currentCellMap_ = cellMap;
    const std::set<MoCell*> cells(cellMap->cellList.begin(), cellMap->cellList.end());
    ASSERT_FALSE(cells.empty());
    // The project has this tag before any change, so undoing the change to "red" must bring it
    // back to the views.
    const std::vector<UnicodeString> before = {u"face"};
    MoTag red;
    red.name = u"red";
    std::unique_ptr<MoUndoCommand> tags(project->createCellTagChangeUndo({red}));
    RefreshSink::Pass pass = step(*tags, true);
    EXPECT_EQ(pass.cells, cells);
    EXPECT_EQ(pass.tags, std::vector<UnicodeString>{u"red"});
    EXPECT_FALSE(pass.projectSettings);
    ASSERT_EQ(project->settings_.cellTags.size(), 1u);
    EXPECT_NE(project->cellTagNamed(u"red"), nullptr);
    pass = step(*tags, false);
    EXPECT_EQ(pass.cells, cells);
    EXPECT_EQ(pass.tags, before);

    // Without a current cell map there are no cells to refresh, but the tag list is still sent,
    // here empty because the new list is empty.
    project->currentCellMap_ = nullptr;
    std::unique_ptr<MoUndoCommand> noMap(project->createCellTagChangeUndo({}));
    pass = step(*noMap, true);
    EXPECT_TRUE(pass.cells.empty());
    EXPECT_TRUE(pass.tagList);
    EXPECT_TRUE(pass.tags.empty());

    state.project = nullptr;
    // The sink and the state are locals, so the shared pointer to the sink must be reset before
    // they go out of scope.
    MoSetViewSink(previousSink);
}

TEST_F(MoProjectResourceTest, OverlappingFileNamesAreListedTogether) {
    // Names are compared without folder and letter case: a/Walk.moae meets b/walk.moae and
    // z/RUN.moae meets run.moae, while walk2.moae matches nothing and stays out of the message.
    for (const char16_t* packPath : {u"a/Walk.moae", u"b/walk.moae", u"walk2.moae", u"z/RUN.moae", u"run.moae"}) {
        auto* pack = new MoAnimePack;
        pack->path = packPath;
        project->addAnimePack(pack);
    }
    auto* effect = new MoEffectFile;
    effect->path = u"walk.moee";
    project->addEffect(effect);
    MoWarnOverlappedAnimeFilename(*project);
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].arguments.at(0), u"\nrun.moae\nz/RUN.moae\na/Walk.moae\nb/walk.moae");
    // One effect cannot clash with itself, and walk.moee is not held against the animation packs
    // of that name, so the count of messages stays at one.
    MoWarnOverlappedEffectFilename(*project);
    EXPECT_EQ(messages.requests().size(), 1u);
}

TEST_F(MoProjectResourceTest, CellUseChecksOfAFreeCell) {
    EXPECT_TRUE(project->chackDeleteUseCell(nullptr));
    EXPECT_TRUE(project->chackCellEnableMesh(nullptr));
    EXPECT_TRUE(project->chackCellDisenabledMesh(nullptr));
    EXPECT_TRUE(warnNonPowerOfTwoImage(nullptr));
    // Null passes the check, but an image object with no bitmap loaded does not.
    MoCellMapTexture unloaded;
    unloaded.project = project.get();
    unloaded.path = u"x.png";
    EXPECT_FALSE(warnNonPowerOfTwoImage(&unloaded));
}

} // namespace
