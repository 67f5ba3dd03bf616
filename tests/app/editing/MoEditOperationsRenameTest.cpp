#include "MoEditingTestUtil.h"

#include "app/effects/MoEffectFile.h"
#include "app/effects/MoEffectModel.h"
#include "app/effects/MoEffectNode.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/project/MoSequencePack.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

class MoRenameItemTest : public MoEditingTest {
protected:
    void SetUp() override {
        MoEditingTest::SetUp();
        openHeroProject();
        hero = project().findAnimePack(u"hero.moae");
        villain = project().findAnimePack(u"villain.moae");
        body = project().findCellMap(u"body.moce");
        ASSERT_TRUE(hero && villain && body);
    }
    std::string file(const std::string& relative) const { return folder.file("hero/" + relative); }
    std::vector<std::string> files(const std::string& relativeFolder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file(relativeFolder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool rename(MoProjectItem* item, const UnicodeString& name, UnicodeString* out = nullptr) {
        return gEditOperations->renameItem(item, name, out);
    }

    MoAnimePack* hero = nullptr;
    MoAnimePack* villain = nullptr;
    MoCellMap* body = nullptr;
};

// Parts, animations and cells: the current one, through its own undoable
// command, one global undo step; refused names change nothing.
TEST_F(MoRenameItemTest, ObjectsAreRenamedAsOneUndoStepAndBadNamesAreRefused) {
    MoAnime* walk = addAnime(hero, u"walk");
    MoPart* arm = addPart(hero, u"arm", MoPartType::normal);
    MoCell* cell = body->findCellByName(u"a");
    ASSERT_NE(cell, nullptr);
    project().currentAnime_ = walk;
    project().currentPart_ = arm;
    project().currentCell_ = cell;
    gUndoBuffer->clear();

    for (MoProjectItem* item : std::vector<MoProjectItem*>{arm, walk, cell}) {
        const UnicodeString old = item->name;
        UnicodeString out;
        EXPECT_TRUE(rename(item, old, &out));
        EXPECT_FALSE(gUndoBuffer->isUndoable());
        for (const char16_t* bad : {u" lead", u"it's"}) {
            EXPECT_FALSE(rename(item, bad));
            EXPECT_EQ(messageIds().back(), u"Message_WarningRenameObjectName");
            EXPECT_EQ(item->name, old);
        }
        const size_t shown = messages.requests().size();
        EXPECT_TRUE(rename(item, u"fresh", &out));
        EXPECT_EQ(out, item->name);
        EXPECT_EQ(item->name, u"fresh");
        EXPECT_EQ(messages.requests().size(), shown);
        ASSERT_TRUE(gUndoBuffer->undo());
        EXPECT_EQ(item->name, old);
        EXPECT_FALSE(gUndoBuffer->isUndoable());
    }
    EXPECT_FALSE(rename(arm, UnicodeString()));

    // Another kind has no name to change: accepted, name unchanged.
    MoCellMap loose;
    loose.classId = MoClassId::image;
    loose.name = u"sheet";
    UnicodeString out;
    EXPECT_TRUE(rename(&loose, u"other", &out));
    EXPECT_EQ(out, u"sheet");
}

TEST_F(MoRenameItemTest, APackIsWrittenUnderTheNewNameAndItsInstanceUsersAreMarked) {
    MoAnime* walk = addAnime(hero, u"walk");
    addInstance(villain, u"shown", walk);
    villain->setDirty(false);
    gUndoBuffer->push(villain, u"earlier");

    UnicodeString out;
    EXPECT_TRUE(rename(hero, u"it's hero", &out));   // an apostrophe is fine in a file name
    EXPECT_EQ(out, u"it's hero");
    EXPECT_EQ(hero->path, u"it's hero.moae");
    EXPECT_EQ(project().findAnimePack(u"it's hero.moae"), hero);
    EXPECT_EQ(project().findAnimePack(u"hero.moae"), nullptr);
    EXPECT_EQ(files("anime"), (std::vector<std::string>{"it's hero.moae", "moves.moqe", "villain.moae"}));
    EXPECT_FALSE(hero->modified);
    EXPECT_TRUE(villain->modified);
    EXPECT_FALSE(gUndoBuffer->isUndoable());
    EXPECT_EQ(sink.passes.back().updatedProjectItem, static_cast<MoProjectItem*>(hero));

    // Refusals leave name, file and registration alone.
    struct Refusal {
        const char16_t* name;
        const char16_t* message;
    };
    for (const Refusal& r : {Refusal{u"a/b", u"Message_ErrorFileNameInvalid"},
                             Refusal{u"villain", u"Message_WarningSameNameFileExists"}}) {
        EXPECT_FALSE(rename(hero, r.name)) << UnicodeString(r.name);
        EXPECT_EQ(messageIds().back(), r.message);
        EXPECT_EQ(hero->name, u"it's hero");
        EXPECT_EQ(project().findAnimePack(u"it's hero.moae"), hero);
    }
    EXPECT_EQ(files("anime"), (std::vector<std::string>{"it's hero.moae", "moves.moqe", "villain.moae"}));
}

// Letter case counts here: the new spelling is written as a file of its own
// and the old one goes; the new content is never overwritten by the old.
TEST_F(MoRenameItemTest, ACaseOnlyRenameLeavesOneFileWithTheNewContent) {
    EXPECT_TRUE(rename(hero, u"Hero"));
    EXPECT_EQ(files("anime"), (std::vector<std::string>{"Hero.moae", "moves.moqe", "villain.moae"}));
    EXPECT_NE(moReadFile(file("anime/Hero.moae")).find("<name>Hero</name>"), std::string::npos);
    EXPECT_EQ(project().findAnimePack(u"Hero.moae"), hero);

    // Another file already has that spelling: refused, both files kept.
    std::ofstream(file("anime/VILLAIN.moae")) << "other";
    EXPECT_FALSE(rename(villain, u"VILLAIN"));
    EXPECT_EQ(messageIds().back(), u"Message_WarningSameNameFileExists");
    EXPECT_EQ(moReadFile(file("anime/VILLAIN.moae")), "other");
    EXPECT_EQ(villain->name, u"villain");
}

// The old file cannot go, or the new one cannot be written: the document
// keeps its name and file, and nothing written on the way is left.
TEST_F(MoRenameItemTest, AFailedRenameRestoresTheNameAndRemovesTheNewFile) {
    // A folder in place of the old file: writing elsewhere works, deleting fails.
    fs::remove(file("anime/hero.moae"));
    fs::create_directories(file("anime/hero.moae/keep"));
    EXPECT_FALSE(rename(hero, u"renamed"));
    EXPECT_EQ(messageIds().back(), u"Message_ErrorFileDeleteFailed");
    EXPECT_EQ(hero->name, u"hero");
    EXPECT_EQ(project().findAnimePack(u"hero.moae"), hero);
    EXPECT_FALSE(fs::exists(file("anime/renamed.moae")));

    // A name no file system takes.
    const UnicodeString tooLong(std::u16string(300, u'n'));
    EXPECT_FALSE(rename(villain, tooLong));
    EXPECT_EQ(messageIds().back(), u"Message_ErrorFileSaveFailed");
    EXPECT_EQ(villain->name, u"villain");
    EXPECT_EQ(files("anime"), (std::vector<std::string>{"hero.moae", "moves.moqe", "villain.moae"}));
}

TEST_F(MoRenameItemTest, ACellMapRenameRewritesEmitterReferences) {
    MoEffectFile* spark = project().findEffect(u"spark.moee");
    ASSERT_TRUE(spark && spark->effectData);
    spark->effectData->updateNodeList();
    MoEffectBehavior* emitter = nullptr;
    for (MoEffectNode* node : spark->effectData->getNodeList())
        if (node->GetType() == u"Emitter") emitter = node->getBehavior();
    ASSERT_NE(emitter, nullptr);
    emitter->CellMapName = u"old/body.moce";   // the folder does not count
    spark->setDirty(false);

    EXPECT_TRUE(rename(body, u"torso"));
    EXPECT_EQ(emitter->CellMapName, u"torso.moce");
    EXPECT_TRUE(spark->modified);
    EXPECT_EQ(project().findCellMap(u"torso.moce"), body);
    EXPECT_TRUE(fs::exists(file("cellmaps/torso.moce")));
    EXPECT_FALSE(fs::exists(file("cellmaps/body.moce")));
}

// A document rename has changed the disk and cannot be undone: the files
// that name the document (the project file, a pack's instance and effect
// parts and cell map table, an emitter's cell map) name its new file at
// once, with nothing else of them written, so that declining every save
// afterwards leaves a project that opens with the renamed documents.
TEST_F(MoRenameItemTest, TheFilesThatNameARenamedDocumentNameItAtOnceAndKeepTheirUnsavedEdits) {
    MoAnime* walk = addAnime(hero, u"walk");
    ASSERT_TRUE(project().saveResource(hero));
    addInstance(villain, u"shown", walk);
    addPart(villain, u"fx", MoPartType::effect)->refEffectName = u"spark";
    ASSERT_TRUE(project().saveResource(villain));
    MoEffectFile* spark = project().findEffect(u"spark.moee");
    ASSERT_TRUE(spark && spark->effectData);
    spark->effectData->updateNodeList();
    for (MoEffectNode* node : spark->effectData->getNodeList())
        if (node->GetType() == u"Emitter") node->getBehavior()->CellMapName = u"body.moce";
    ASSERT_TRUE(project().saveResource(spark));
    // The pack's table of cell maps on disk names body.
    std::string table = moReadFile(file("anime/villain.moae"));
    const std::string empty = "<cellmapNames />";
    ASSERT_NE(table.find(empty), std::string::npos);
    table.replace(table.find(empty), empty.size(), "<cellmapNames><value>body.moce</value></cellmapNames>");
    std::ofstream(file("anime/villain.moae"), std::ios::binary) << table;
    // Edits nobody saves.
    addAnime(villain, u"unsavedWalk");
    villain->setDirty(true);
    spark->effectData->fps = 60;
    spark->setDirty(true);
    project().settings_.exportBaseDirectory = u"unsavedExport";
    project().setDirty(true);

    EXPECT_TRUE(rename(body, u"torso"));
    const std::string effect = moReadFile(file("effects/spark.moee"));
    EXPECT_NE(effect.find("<CellMapName>torso.moce</CellMapName>"), std::string::npos);
    EXPECT_NE(effect.find("<fps>30</fps>"), std::string::npos);
    EXPECT_TRUE(spark->modified);
    EXPECT_TRUE(rename(spark, u"flare"));
    EXPECT_TRUE(rename(hero, u"champion"));
    EXPECT_TRUE(rename(project().sequencepacks_.at(u"moves.moqe"), u"acts"));
    const std::string projectFile = moReadFile(file("hero.mopj"));
    for (const char* renamed : {"champion.moae", "torso.moce", "flare.moee", "acts.moqe"})
        EXPECT_NE(projectFile.find(renamed), std::string::npos) << renamed;
    for (const char* gone : {"hero.moae", "body.moce", "spark.moee", "moves.moqe", "unsavedExport"})
        EXPECT_EQ(projectFile.find(gone), std::string::npos) << gone;
    const std::string pack = moReadFile(file("anime/villain.moae"));
    for (const char* kept : {"<refAnimePack>champion</refAnimePack>", "<refEffectName>flare</refEffectName>",
                             "<value>torso.moce</value>"})
        EXPECT_NE(pack.find(kept), std::string::npos) << kept;
    EXPECT_EQ(pack.find("unsavedWalk"), std::string::npos);
    EXPECT_TRUE(project().modified);
    EXPECT_TRUE(villain->modified);

    // Every save declined: the project opens from disk with its documents
    // under their new names.
    const UnicodeString projectPath = project().path;
    setProject(nullptr);
    auto* reopened = new MoProject(projectPath);
    setProject(reopened);
    ASSERT_TRUE(reopened->loadFromFile());
    for (const char16_t* path : {u"champion.moae", u"villain.moae"}) {
        MoAnimePack* loaded = reopened->findAnimePack(path);
        ASSERT_NE(loaded, nullptr) << UnicodeString(path);
        EXPECT_FALSE(loaded->loadFailed) << UnicodeString(path);
    }
    ASSERT_NE(reopened->findCellMap(u"torso.moce"), nullptr);
    EXPECT_FALSE(reopened->findCellMap(u"torso.moce")->loadFailed);
    ASSERT_NE(reopened->findEffect(u"flare.moee"), nullptr);
    EXPECT_FALSE(reopened->findEffect(u"flare.moee")->loadFailed);
    MoPart* instance = reopened->findAnimePack(u"villain.moae")->model->findPart(u"shown");
    ASSERT_NE(instance, nullptr);
    MoAnime* shown = MoFindAnime(instance->refAnimePack, instance->refAnime);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->animePack, reopened->findAnimePack(u"champion.moae"));
}

} // namespace
