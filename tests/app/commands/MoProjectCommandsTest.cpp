// Project and file commands run through the dispatcher on a project in a
// folder, with answered file dialogs and message boxes.

#include "MoProjectCommandScene.h"

#include "app/model/MoCellMapTexture.h"
#include "app/project/MoSequencePack.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

using MoProjectCommands = MoProjectCommandScene;

// An older entry is put in the recent list first, so the check of front() below shows that the new
// project goes ahead of it and not merely into an empty list. The answered path Film.mopj becomes
// Film/Film.mopj because the option asks for a folder of its own.
TEST_F(MoProjectCommands, NewProjectInItsOwnFolderGetsBaseFoldersAndHeadsTheRecentList) {
    options.newProjectCreateFolder = true;
    options.addRecentProject(u"/elsewhere/old.mopj");
    dialogs.answers = {folder.path("Film.mopj")};
    {
        // The recorder lives in a block of its own around the command, so lines logged by the
        // checks after it are not counted.
        MoLogLines log;
        run(u"NewProject");
        EXPECT_TRUE(log.starting("##### ASSERTION FAILED").empty()) << "the project file's path is its own";
    }

    const std::string expected = folder.file("Film/Film.mopj");
    // A fatal check, as the lines below dereference the project; the one on recentProjects guards
    // front() in the same way.
    ASSERT_NE(gController.project, nullptr);
    EXPECT_EQ(toUtf8String(gController.project->absolutePath()), expected);
    EXPECT_TRUE(fs::is_regular_file(expected));
    for (MoBaseDirType kind : {MoBaseDirType::animation, MoBaseDirType::cellMap, MoBaseDirType::image,
                               MoBaseDirType::effect})
        EXPECT_TRUE(fs::is_directory(toUtf8String(gController.project->getBaseDirectory(kind))));
    ASSERT_FALSE(options.recentProjects.empty());
    EXPECT_EQ(toUtf8String(options.recentProjects.front()), expected);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].isSave);
}

// Both cases start from the same two answers. No sends the command back to the dialog, which takes
// Other.mopj, giving two requests; Yes uses up only Taken.mopj, giving one.
TEST_F(MoProjectCommands, NewProjectOntoAnExistingFileAsksAndNoReopensTheDialog) {
    std::ofstream(folder.file("Taken.mopj")) << "keep";
    struct Case {
        const char* what;
        MoMsgDlgBtn answer;
        size_t dialogs;
        const char* created;
    };
    for (const Case& c : {Case{"No asks for another path", MoMsgDlgBtn::No, 2, "Other.mopj"},
                          Case{"Yes creates over the file", MoMsgDlgBtn::Yes, 1, "Taken.mopj"}}) {
        SCOPED_TRACE(c.what);
        // Requests pile up over the loop, so they are cleared to make the count that of this case
        // alone.
        dialogs.requests.clear();
        dialogs.answers = {folder.path("Taken.mopj"), folder.path("Other.mopj")};
        // The press is queued before the command runs, because the message box is answered while
        // the command is still running.
        messages.queuePress(c.answer);
        run(u"NewProject");
        EXPECT_EQ(messageIds().back(), u"Message_QueryOverwriteFile");
        EXPECT_EQ(dialogs.requests.size(), c.dialogs);
        ASSERT_NE(gController.project, nullptr);
        EXPECT_EQ(toUtf8String(gController.project->absolutePath()), folder.file(c.created));
    }
}

// Reported once: by the save where it says why (path, code and reason),
// else by the command (the path alone).
TEST_F(MoProjectCommands, NewProjectThatCannotBeSavedIsReportedOnceAndLeavesNoProject) {
    // Two ways to make a save fail: blocker is a plain file, so no folder can be made at that
    // path, and Taken.mopj is a folder, so no file can be written there.
    std::ofstream(folder.file("blocker")) << "x";
    fs::create_directory(folder.file("Taken.mopj"));
    const struct {
        const char* what;
        const char* path;
        size_t arguments;
    } cases[] = {
        {"a file where its folder would be: the save says nothing", "blocker/Film.mopj", 1},
        {"a folder where its file would be: the save says why", "Taken.mopj", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.answers = {folder.path(c.path)};
        // Messages of the first case are still recorded in the second, so the check is for exactly
        // one more than before the command.
        const size_t shown = messages.requests().size();
        run(u"NewProject");
        EXPECT_EQ(gController.project, nullptr);
        ASSERT_EQ(messages.requests().size(), shown + 1);
        EXPECT_EQ(messageIds().back(), u"Message_ErrorFileSaveFailed");
        EXPECT_EQ(messages.requests().back().arguments.size(), c.arguments);
        // Asks for a regular file and not mere existence, since Taken.mopj is there as a folder
        // throughout.
        EXPECT_FALSE(fs::is_regular_file(folder.file(c.path)));
    }
}

TEST_F(MoProjectCommands, SaveAsOntoItsOwnFileSavesInPlace) {
    hosts.sourceList.selected = hero;
    // With the file gone beforehand, finding it after the command proves that it was written
    // again. The unchanged pack count shows that no second pack was registered for the same path.
    fs::remove(heroFile("anime/hero.moae"));
    const size_t packs = project().animepacks_.size();
    dialogs.answers = {hero->absolutePath()};
    run(u"SaveAs");
    EXPECT_TRUE(fs::is_regular_file(heroFile("anime/hero.moae")));
    EXPECT_EQ(project().animepacks_.size(), packs);
    for (const UnicodeString& id : messageIds()) EXPECT_NE(id, u"Message_ErrorProjectFileAlreadyRegisterd");
}

// The first answer is the path of another pack of the project, so it is refused and the dialog
// opens again; the second answer is free. The copy becomes a pack of its own named after its file,
// while hero keeps its name and stays the same registered object.
TEST_F(MoProjectCommands, SaveAsOntoAnotherRegisteredFileIsRefusedAndAsksAgain) {
    hosts.sourceList.selected = hero;
    const UnicodeString villain = project().findAnimePack(u"villain.moae")->absolutePath();
    dialogs.answers = {villain, folder.path("hero/anime/copy.moae")};
    run(u"SaveAs");
    EXPECT_EQ(dialogs.requests.size(), 2u);
    ASSERT_FALSE(messageIds().empty());
    EXPECT_EQ(messageIds().front(), u"Message_ErrorProjectFileAlreadyRegisterd");
    MoAnimePack* copy = project().findAnimePack(u"copy.moae");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, u"copy");
    EXPECT_EQ(hero->name, u"hero");
    EXPECT_EQ(project().findAnimePack(u"hero.moae"), hero);
    EXPECT_EQ(hosts.indexOf("sourceList.addObject(copy)") >= 0, true);
}

TEST_F(MoProjectCommands, SaveWritesTheDocumentOfTheSelection) {
    MoSequencePack* moves = project().getSequencePack(u"moves.moqe");
    ASSERT_NE(moves, nullptr);
    // The second case below takes the first sequence of this pack, which needs at least one to
    // exist.
    ASSERT_FALSE(moves->sequences_.empty());
    struct Case {
        const char* what;
        MoProjectItem* selected;
        const char* written;   // null: nothing is written
    };
    // The first row falls back to the setup animation if the pack has no walk; both belong to
    // hero, so the expected file is the same.
    const Case cases[] = {
        {"an animation saves its pack", hero->anime(u"walk") ? static_cast<MoProjectItem*>(hero->anime(u"walk"))
                                                              : hero->getSetupAnimation(),
         "anime/hero.moae"},
        {"a sequence saves its sequence pack", moves->sequences_.begin()->second, "anime/moves.moqe"},
        {"an image saves nothing", project().findImage(u"sheet.png"), nullptr},
        {"no selection saves nothing", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three files are removed before each case, so whatever exists afterwards was written
        // by this Save. Removing a file that an earlier case left missing is no error.
        for (const char* file : {"anime/hero.moae", "anime/moves.moqe", "images/sheet.png"}) fs::remove(heroFile(file));
        hosts.sourceList.selected = c.selected;
        run(u"Save");
        // Looks at all three files, so a document saved by mistake fails as well as one not saved.
        // The null test comes first because a std::string must not be built from a null pointer.
        for (const char* file : {"anime/hero.moae", "anime/moves.moqe", "images/sheet.png"})
            EXPECT_EQ(fs::exists(heroFile(file)), c.written && std::string(c.written) == file) << file;
    }
}

TEST_F(MoProjectCommands, AnUnreadableProjectIsReportedAndNotOpened) {
    // The XML breaks off with both elements still open, so it cannot be parsed as a whole
    // document.
    std::ofstream(folder.file("broken.mopj")) << "<MotiloomProject><settings>";
    dialogs.answers = {folder.path("broken.mopj")};
    const size_t shown = messages.requests().size();
    run(u"OpenProject");
    EXPECT_GT(messages.requests().size(), shown);
    MoProject* current = gController.getProject();
    // Having no project and keeping another one both pass; what must not happen is that the broken
    // file becomes the current project.
    EXPECT_TRUE(!current || current->absolutePath() != folder.path("broken.mopj"));
}

}  // namespace
