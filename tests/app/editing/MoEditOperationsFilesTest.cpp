/*
 * Tests the operations on whole project files: removing, deleting, duplicating, renaming, creating
 * and importing them. The fixture opens a project with two animation packs; queued button presses
 * and file panel answers play the user, and the tests look at the questions asked, the project's
 * registered items and the files on disk. Answers are used in the order they were queued, so that
 * order must follow the order of the questions. Several tests also check that such an operation
 * ends the undo history.
 */
#include "MoEditingTestUtil.h"

#include "app/editing/MoFileUsageQueries.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCellMap.h"

#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class MoProjectFilesTest : public MoEditingTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests may use hero and
    // villain without checking them again.
    void SetUp() override {
        MoEditingTest::SetUp();
        openHeroProject();
        hero = project().findAnimePack(u"hero.moae");
        villain = project().findAnimePack(u"villain.moae");
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(villain, nullptr);
    }
    // Gives a path below the project folder for direct checks on disk; the operations themselves
    // get theirs from folder.path().
    std::string file(const std::string& relative) const { return folder.file("hero/" + relative); }
    // Both packs are looked up in the project and not freed here. A test that removes or deletes
    // one must not read through its pointer afterwards.
    MoAnimePack* hero = nullptr;
    MoAnimePack* villain = nullptr;
};

TEST_F(MoProjectFilesTest, UsageReportListsAtMostTenUsersAndSnipsOnlyBeyond) {
    struct Case {
        int users;
        // Number of users the report names. It equals users up to ten and stays at 10 beyond: 11
        // users give 10 lines and the snip mark.
        int lines;
        bool snipped;
    };
    std::vector<std::unique_ptr<MoAnimePack>> packs;
    for (const Case& c : {Case{9, 9, false}, Case{10, 10, false}, Case{11, 10, true}, Case{25, 10, true}}) {
        std::vector<MoAnimePack*> users;
        // The packs are kept from case to case and only topped up, so the case with 11 users adds
        // a single pack to the ten already there.
        while (static_cast<int>(packs.size()) < c.users) {
            packs.push_back(std::make_unique<MoAnimePack>());
            // The size is read after the push, so the names start at p1.
            packs.back()->path = u"p" + IntToStr(static_cast<int>(packs.size())) + u".moae";
        }
        for (int i = 0; i < c.users; ++i) users.push_back(packs[i].get());
        messages.queuePress(MoMsgDlgBtn::No);
        EXPECT_FALSE(MoQueryDeleteAnimePackUsedByInstances(users));
        const MoMessageRequest& asked = messages.requests().back();
        EXPECT_EQ(asked.textId, u"Message_QueryDeleteUsingAnimation");
        const UnicodeString report = asked.arguments.at(0);
        // Pos() counts from 1 and gives 0 for text not found. For 11 users p10.moae must be in the
        // report and p11.moae must not; for 9 users p9.moae is the last one and p10.moae is
        // absent.
        EXPECT_EQ(report.Pos(u"p" + IntToStr(c.lines) + u".moae") > 0, true) << c.users;
        EXPECT_EQ(report.Pos(u"p" + IntToStr(c.lines + 1) + u".moae"), 0) << c.users;
        EXPECT_EQ(report.Pos(u"Snip") > 0, c.snipped) << c.users;
    }
    EXPECT_TRUE(MoQueryDeleteAnimePackUsedByInstances({hero}));   // answered Yes
}

TEST_F(MoProjectFilesTest, RemovingAModifiedDocumentAsksToSaveAndCancelKeepsIt) {
    hero->setDirty(true);
    // The presses are taken in order: the first answers the warning about undo, the second the
    // question about saving.
    messages.queuePress(MoMsgDlgBtn::Yes);      // may not be undone
    messages.queuePress(MoMsgDlgBtn::Cancel);   // save before removing?
    EXPECT_FALSE(gEditOperations->RemoveFromProject(hero, false));
    EXPECT_EQ(project().findAnimePack(u"hero.moae"), hero);
    EXPECT_EQ(messageIds().back(), u"Message_QuerySaveBeforeRemove");

    // Yes writes it first; the file stays after the removal.
    fs::remove(file("anime/hero.moae"));
    // Gives the history a step, without which the check that nothing can be undone would hold even
    // if the removal left the history alone.
    gUndoBuffer->push(villain, u"earlier");
    // Both queued presses are used up by now, so this round runs on the message fake's own answer,
    // Yes.
    EXPECT_TRUE(gEditOperations->RemoveFromProject(hero, false));
    EXPECT_EQ(project().findAnimePack(u"hero.moae"), nullptr);
    // The file was deleted just above, so its being here proves that the pack was written before
    // it left the project.
    EXPECT_TRUE(fs::exists(file("anime/hero.moae")));
    EXPECT_FALSE(gUndoBuffer->isUndoable());
    // Only the address of hero is compared, since the pack has left the project by now.
    EXPECT_EQ(sink.passes.front().removedItem, static_cast<MoProjectItem*>(hero));
}

TEST_F(MoProjectFilesTest, DeletingAPackUnlinksInstancesAndTrashesTheFile) {
    // The trash of a Linux desktop lies in Trash below XDG_DATA_HOME. Pointing that into the test
    // folder keeps the user's own trash out of it and lets the test find the file.
    const std::string dataHome = folder.file("data");
    fs::create_directories(dataHome);
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    MoAnime* walk = addAnime(villain, u"walk");
    // The instance sits in hero but shows an animation of villain, so deleting villain touches a
    // pack that stays.
    MoPart* shown = addInstance(hero, u"shown", walk);

    // The user refuses once at the list of users, then agrees.
    messages.queuePress(MoMsgDlgBtn::Yes);
    messages.queuePress(MoMsgDlgBtn::No);
    EXPECT_FALSE(gEditOperations->DeleteFile(villain, false));
    EXPECT_EQ(messageIds().back(), u"Message_QueryDeleteUsingAnimation");
    // A refusal at the second question must leave the link as it was, so nothing may be unlinked
    // before the user has agreed.
    EXPECT_EQ(shown->getRefAnime_(), walk);

    villain->setDirty(false);
    EXPECT_TRUE(gEditOperations->DeleteFile(villain, false));
    EXPECT_EQ(project().findAnimePack(u"villain.moae"), nullptr);
    // The part stays in hero; only its reference is cleared, as the animation it showed goes with
    // its pack.
    EXPECT_EQ(hero->model->findPart(u"shown"), shown);
    EXPECT_EQ(shown->getRefAnime_(), nullptr);
    EXPECT_FALSE(fs::exists(file("anime/villain.moae")));
    EXPECT_TRUE(fs::exists(dataHome + "/Trash/files/villain.moae"));
    // The list is searched instead of looking at its end, because the question about users comes
    // after the one about the file.
    const auto ids = messageIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), u"Message_QueryDeleteFile"), ids.end());
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(MoProjectFilesTest, DuplicateProposesTheNextNumberAndRefusesRegisteredPaths) {
    // Stored as walk_07: the proposal is walk_08.
    fs::copy(file("anime/hero.moae"), file("anime/walk_07.moae"));
    auto* walk = static_cast<MoAnimePack*>(project().loadResourceFile(folder.path("hero/anime/walk_07.moae")));
    ASSERT_NE(walk, nullptr);
    // Marked as modified to see that duplicating neither saves the original nor clears its mark.
    walk->setDirty(true);
    // The first answer is the path of walk itself, which is registered and therefore refused; the
    // panel comes back and takes the second. That makes the two requests counted below.
    dialogs.answers = {folder.path("hero/anime/walk_07.moae"), folder.path("hero/anime/copy.moae")};

    EXPECT_TRUE(gEditOperations->DuplicateFile(walk));
    ASSERT_EQ(dialogs.requests.size(), 2u);
    // The number goes up by one and keeps its leading zero: walk_07 leads to walk_08.
    EXPECT_EQ(dialogs.requests[0].initialPath, folder.path("hero/anime/walk_08.moae"));
    EXPECT_TRUE(dialogs.requests[0].isSave && dialogs.requests[0].noOverwritePrompt);
    const auto ids = messageIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), u"Message_ErrorProjectFileAlreadyRegisterd"), ids.end());

    MoAnimePack* copy = project().findAnimePack(u"copy.moae");
    ASSERT_NE(copy, nullptr);
    // The copy is named after its chosen file, while the original keeps its own name.
    EXPECT_EQ(copy->name, u"copy");
    EXPECT_EQ(walk->name, u"walk_07");
    EXPECT_TRUE(walk->modified);
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

// Each operation on project files ends the history, and the Edit menu and
// the tool bar grey Undo and Redo with it: neither offers a step that is gone.
TEST_F(MoProjectFilesTest, EveryFileOperationGreysUndoAndRedoAtOnce) {
    MoRecordingShellHost shell;
    const MoBgImage::LoadOptionSetObject bitmapsOnly(1);   // no GL texture queue runs here
    const std::string dataHome = folder.file("data");
    fs::create_directories(dataHome);
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    // The image to import starts outside the project folder, so the import has to copy it in.
    fs::create_directories(folder.file("in"));
    fs::copy_file(file("images/sheet.png"), folder.file("in/drop.png"));
    // The part whose renames stand for any edit.
    project().currentAnime_ = addAnime(hero, u"walk");
    MoPart* arm = addPart(hero, u"arm", MoPartType::normal);
    project().currentPart_ = arm;

    // One operation with the answers its file panels need. The text in what is printed with each
    // check, as all cases share one loop.
    struct Case {
        const char* what;
        std::vector<UnicodeString> answers;   // the file panels'
        std::function<bool()> operation;
    };
    MoEditOperations& ops = *gEditOperations;
    // The order matters: the duplicated copy.moae is what the removal takes out, and fresh.moae
    // from the first case is what gets deleted. Both are looked up inside the lambdas, when the
    // operation runs, since neither exists while this table is built.
    const std::vector<Case> cases{
        {"a new animation file", {folder.path("hero/anime/fresh.moae")},
         [&] { return ops.CreateAnimationFile(folder.path("hero/anime/NewAnimation")) != nullptr; }},
        {"a new cell map", {folder.path("hero/images/sheet.png"), folder.path("hero/cellmaps/sheet.moce")},
         [&] { return ops.CreateCellMapFile(folder.path("hero/cellmaps/NewCellMap")) != nullptr; }},
        {"a new effect file", {folder.path("hero/effects/made.moee")},
         [&] { return ops.CreateEffectFile(folder.path("hero/effects/NewEffect")) != nullptr; }},
        {"a new sequence file", {folder.path("hero/anime/story.moqe")},
         [&] { return ops.CreateSequenceFile(folder.path("hero/anime/NewSequence")) != nullptr; }},
        {"a duplicated file", {folder.path("hero/anime/copy.moae")}, [&] { return ops.DuplicateFile(villain); }},
        {"a renamed file", {}, [&] { return ops.renameItem(villain, u"rogue", nullptr); }},
        {"a file removed from the project", {},
         [&] { return ops.RemoveFromProject(project().findAnimePack(u"copy.moae"), false); }},
        {"a deleted file", {}, [&] { return ops.DeleteFile(project().findAnimePack(u"fresh.moae"), false); }},
        {"an imported image", {folder.path("hero/images/drop.png"), folder.path("hero/cellmaps/drop.moce")}, [&] {
             ops.importFiles({folder.path("in/drop.png")}, true);
             return project().findCellMap(u"drop.moce") != nullptr;
         }},
    };
    // Counts through all cases so that each rename gives a new name: arm1 and arm2 in the first
    // round, arm3 and arm4 in the next.
    int step = 0;
    for (const Case& c : cases) {
        // One step to undo and one to redo, both offered as after any edit.
        ASSERT_TRUE(ops.renameItem(arm, u"arm" + IntToStr(++step), nullptr)) << c.what;
        ASSERT_TRUE(ops.renameItem(arm, u"arm" + IntToStr(++step), nullptr)) << c.what;
        // Two renames and one undo leave exactly one step in each direction.
        ASSERT_TRUE(gUndoBuffer->undo()) << c.what;
        // The refresh is called by hand only for this starting state. None follows the operation
        // below, so the operation has to grey the commands itself.
        gController.RefreshUndoRedoCommand(true);
        ASSERT_TRUE(shell.IsCommandEnabled(u"Undo") && shell.IsCommandEnabled(u"Redo")) << c.what;

        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        ASSERT_TRUE(c.operation()) << c.what;
        EXPECT_FALSE(gUndoBuffer->isUndoable() || gUndoBuffer->isRedoable()) << c.what;
        EXPECT_FALSE(shell.IsCommandEnabled(u"Undo")) << c.what;
        EXPECT_FALSE(shell.IsCommandEnabled(u"Redo")) << c.what;
    }
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(MoProjectFilesTest, NothingIsWrittenOutsideTheProjectsFolders) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path outside = fs::temp_directory_path() / ("mo-outside-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    dialogs.answers = {UnicodeString((outside / "copy.moae").string())};
    EXPECT_FALSE(gEditOperations->DuplicateFile(hero));
    EXPECT_FALSE(fs::exists(outside / "copy.moae"));
    // The refusal is told to the user, not just returned as false.
    EXPECT_EQ(messageIds().back(), u"Message_ErrorCreateFilePathInvalid");
    fs::remove_all(outside);
}

TEST_F(MoProjectFilesTest, WithoutAProjectEveryFileOperationFails) {
    MoLogRecorder log;
    MoAnimePack loose;
    setProject(nullptr);
    EXPECT_FALSE(gEditOperations->DeleteFile(&loose, true));
    EXPECT_FALSE(gEditOperations->RemoveFromProject(&loose, true));
    EXPECT_FALSE(gEditOperations->DuplicateFile(&loose));
    // One error for each of the three calls, so none of them fails silently or logs twice.
    EXPECT_EQ(log.matching(MoLogLevel::error, u"must exist->project").size(), 3u);
}

} // namespace
