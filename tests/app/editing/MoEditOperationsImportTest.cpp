/*
 * Tests bringing files into a project: importing images and animation files, handing a dropped
 * project file to its opener, and creating new animation, effect, cell map and sequence files. The
 * fixture supplies the open project, the source images and fakes for message boxes and file
 * panels; a panel without a queued answer counts as cancelled. Each test runs an operation and
 * compares what was asked, what the project has registered and what lies on disk. Failed or
 * cancelled operations are checked for leaving nothing behind.
 */
#include "MoEditingTestUtil.h"

#include "app/editing/MoProjectOpener.h"

#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoStringTable.h"
#include "app/model/MoBgImage.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellMapTexture.h"
#include "app/project/MoSequencePack.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using MoImportTest = MoHeroProjectTest;

// With several images one question about automatic naming replaces the panels: each image goes to
// the image folder and gets a cell map of the same name in the cell map folder.
TEST_F(MoImportTest, SeveralImagesAskOnceAndGoToTheBaseFoldersWithoutDialogs) {
    // A step is put on the history first, so that the last check shows the import ending it.
    gUndoBuffer->push(project().findAnimePack(u"hero.moae"), u"earlier");
    gEditOperations->importFiles({image("a.png"), image("b.png")}, true);
    EXPECT_EQ(count(u"Message_QueryAutoNamingFiles"), 1);
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(fs::exists(file("images/a.png")));
    EXPECT_TRUE(fs::exists(file("images/b.png")));
    MoCellMap* a = project().findCellMap(u"a.moce");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(project().findCellMap(u"b.moce"), nullptr);
    EXPECT_TRUE(fs::exists(file("cellmaps/a.moce")));
    // The cell map must point to the very image object registered in the project, not to one
    // loaded a second time.
    EXPECT_EQ(a->texture, project().findImage(u"a.png"));
    // The path outside the project is remembered, although the texture is now the copy inside it.
    EXPECT_EQ(a->imagePathAtImport, folder.path("in/a.png"));
    // The last response is about the last file of the list, so b ends up as the item to show.
    EXPECT_EQ(sink.responses.back().projectItem, project().findCellMap(u"b.moce"));
    EXPECT_FALSE(gUndoBuffer->isUndoable());
}

TEST_F(MoImportTest, OneImageAsksWhereToCopyItAndNeverAboutNaming) {
    // A single image brings up two panels, first for the copy of the image and then for its cell
    // map.
    dialogs.answers = {folder.path("hero/images/one.png"), folder.path("hero/cellmaps/one.moce")};
    gEditOperations->importFiles({image("x.png")}, true);
    EXPECT_EQ(count(u"Message_QueryAutoNamingFiles"), 0);
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_TRUE(dialogs.requests[0].isSave && dialogs.requests[0].noOverwritePrompt);
    // The proposal joins the project's image folder with the name of the source. The result
    // follows the answer instead, hence one.moce and not x.moce.
    EXPECT_EQ(dialogs.requests[0].initialPath, folder.path("hero/images/x.png"));
    EXPECT_NE(project().findCellMap(u"one.moce"), nullptr);

    // Cancelling the cell map takes the new image out again.
    dialogs.answers = {folder.path("hero/images/two.png")};
    // Only the image panel has an answer, so the cell map panel that follows is cancelled.
    gEditOperations->importFiles({image("y.png")}, true);
    EXPECT_EQ(project().findImage(u"two.png"), nullptr);
    // Cancelling is the user's choice and is not reported as a failed load.
    EXPECT_EQ(count(u"Message_ErrorFileLoadFailed"), 0);
}

// The destination panel asks nothing of its own: an image chosen over
// another file is asked about once, and No brings the panel back, the file
// there kept.
TEST_F(MoImportTest, AnImageChosenOverAnExistingFileIsAskedAboutOnce) {
    moWriteFile(folder.file("hero/images/taken.png"), "kept");
    // The first path is turned down at the overwrite question, the second takes its place, and the
    // third is for the cell map: three panels in all.
    dialogs.answers = {folder.path("hero/images/taken.png"), folder.path("hero/images/free.png"),
                       folder.path("hero/cellmaps/free.moce")};
    messages.queuePress(MoMsgDlgBtn::No);
    gEditOperations->importFiles({image("x.png")}, true);
    EXPECT_EQ(count(u"Message_QueryOverwriteFile"), 1);
    ASSERT_EQ(dialogs.requests.size(), 3u) << "No brings the panel back";
    // The panel reopens on the path just refused, not on the first proposal.
    EXPECT_EQ(dialogs.requests[1].initialPath, folder.path("hero/images/taken.png"));
    // The text written above is four bytes long, so the size tells whether the image was copied
    // over it.
    EXPECT_EQ(fs::file_size(folder.file("hero/images/taken.png")), 4u) << "the file there kept";
    EXPECT_TRUE(fs::exists(file("images/free.png")));
    EXPECT_NE(project().findCellMap(u"free.moce"), nullptr);
}

TEST_F(MoImportTest, RegisteredPathsAreSkippedAndUnknownFilesReportedOnce) {
    fs::copy_file(file("anime/hero.moae"), file("anime/extra.moae"));
    moWriteFile(folder.file("in/notes.txt"), "text");
    const std::size_t packs = project().animepacks_.size();
    // The unknown file stands before extra.moae, so the test also shows that a failure does not
    // stop the rest of the list.
    gEditOperations->importFiles(
        {folder.path("hero/anime/hero.moae"), folder.path("in/notes.txt"), folder.path("hero/anime/extra.moae")}, false);
    // Only extra.moae is new. hero.moae is already registered and must not be added twice.
    EXPECT_EQ(project().animepacks_.size(), packs + 1);
    EXPECT_NE(project().findAnimePack(u"extra.moae"), nullptr);
    // Fatal on purpose: the search below is dereferenced without a check and relies on this box
    // being there.
    ASSERT_EQ(count(u"Message_ErrorFileLoadFailed"), 1);
    const auto failed = std::find_if(messages.requests().begin(), messages.requests().end(),
                                     [](const MoMessageRequest& r) { return r.textId == u"Message_ErrorFileLoadFailed"; });
    const UnicodeString errors = failed->arguments.at(0);
    EXPECT_GT(errors.Pos(u"notes.txt"), 0);
    // A file skipped because it is already registered does not count as an error.
    EXPECT_EQ(errors.Pos(u"hero.moae"), 0);
}

// A file that is no image, though named as one, is refused: the project
// folder is as it was (a file it would have replaced comes back), nothing is
// registered, one box names the file and the log's summary says why.
TEST_F(MoImportTest, AFileThatIsNoImageLeavesTheProjectFolderAsItWas) {
    moWriteFile(folder.file("in/fake.png"), "plain text, not an image");
    moWriteFile(file("images/old.png"), "kept bytes");
    // Each file by its name below the project folder and its bytes' hash.
    const auto filesOfProject = [&] {
        // Comparing two such maps shows added, missing and changed files alike, since the path is
        // the key and the hash covers the content.
        std::map<std::string, std::size_t> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder.file("hero")))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder.file("hero")).string()] =
                    std::hash<std::string>()(moReadFile(entry.path().string()));
        return files;
    };
    const struct {
        const char* what;
        const char* destination;
        bool replaces;  // asked about first, and answered Yes
    } cases[] = {{"a new file", "hero/images/fake.png", false},
                 {"over a file of the folder", "hero/images/old.png", true}};
    // The shipped texts, for the boxes to read as they read to a user.
    std::string table;
    ASSERT_TRUE(MoLoadTextResource(u"locale_texts", table));
    std::unique_ptr<TextResourceManager> texts(TextResourceManager::newInstance());
    ASSERT_TRUE(texts->initWithMemory(table.data(), static_cast<int>(table.size()), MoLanguage::en, true));
    // The global points to a manager owned by this test, which is why it is set back to null at
    // the end.
    gTextResourceManager = texts.get();
    MoLogRecorder log;
    for (const auto& c : cases) {
        const auto images = project().images_.size();
        const auto before = filesOfProject();
        // Index of the first box that belongs to this case, as the recorded requests pile up over
        // both cases.
        std::size_t shown = messages.requests().size();
        dialogs.answers = {folder.path(c.destination)};
        if (c.replaces) messages.queuePress(MoMsgDlgBtn::Yes);
        gEditOperations->importFiles({folder.path("in/fake.png")}, true);
        if (c.replaces) {
            ASSERT_GT(messages.requests().size(), shown) << c.what;
            EXPECT_EQ(messages.requests()[shown].textId, u"Message_QueryOverwriteFile") << c.what;
            // Steps over the overwrite question, so that both cases count the same boxes from here
            // on.
            ++shown;
        }

        EXPECT_EQ(filesOfProject(), before) << c.what;
        EXPECT_EQ(project().images_.size(), images) << c.what;
        UnicodeString boxes;
        for (std::size_t i = shown; i < messages.requests().size(); ++i) boxes += messages.requests()[i].textId + u" ";
        // Exactly two boxes may follow, the error that names the file and the summary. Their ids
        // are collected beforehand so that a failure shows which ones came instead.
        ASSERT_EQ(messages.requests().size(), shown + 2) << c.what << ": " << boxes.ToUtf8();
        // The text of a box may stand in its message or in its arguments, so both are joined
        // before searching.
        const auto said = [&](const MoMessageRequest& box) {
            UnicodeString text = box.text;
            for (const UnicodeString& argument : box.arguments) text += u" " + argument;
            return text;
        };
        const MoMessageRequest& failed = messages.requests()[shown];
        EXPECT_EQ(failed.type, MoMsgDlgType::Error) << c.what;
        EXPECT_GT(said(failed).Pos(u"fake.png"), 0) << c.what << ": " << said(failed).ToUtf8();
        // Why: the error the log gave, in the summary that follows.
        const auto why = std::find_if(log.lines.rbegin(), log.lines.rend(),
                                      [](const auto& line) { return line.first == MoLogLevel::error; });
        // The search runs from the end and finds the latest error. Without one there would be no
        // reason to compare, and the iterator could not be read.
        ASSERT_NE(why, log.lines.rend()) << c.what;
        const UnicodeString summary = said(messages.requests().back());
        EXPECT_GT(summary.Pos(why->second), 0) << c.what << ": " << summary.ToUtf8();
        // Emptied so that the second case cannot match an error logged by the first.
        log.lines.clear();
    }
    gTextResourceManager = nullptr;
}

// A project file dropped first goes to the project opener that the start-up
// routine installs (tests/app/compat/MoReplaceProjectTest.cpp); nothing of
// the list is imported, and without an opener nothing opens.
TEST_F(MoImportTest, DroppedProjectFileGoesToTheOpenerAndNothingIsImported) {
    MoProject* const first = &project();
    // Takes out the opener in place and keeps it, so that the end of the test can put it back for
    // others in the same process.
    const MoProjectOpener previous = MoSetProjectOpener(nullptr);
    // Without an opener the list is still dropped as a whole: the project stays the same object
    // and z.png is not imported.
    gEditOperations->importFiles({folder.path("hero/hero.mopj"), image("z.png")}, true);
    EXPECT_EQ(&project(), first);
    EXPECT_EQ(project().findImage(u"z.png"), nullptr);

    // Static because the lambda below captures nothing and can only reach a variable of static
    // duration.
    static std::vector<UnicodeString> handed;
    // A static list outlives the test, so entries from a repeated run in the same process have to
    // go first.
    handed.clear();
    MoSetProjectOpener([](const UnicodeString& path) { handed.push_back(path); });
    gEditOperations->importFiles({folder.path("hero/hero.mopj"), image("y.png")}, true);
    // The opener gets just the project file, once; the image after it is neither handed over nor
    // imported.
    EXPECT_EQ(handed, std::vector<UnicodeString>{folder.path("hero/hero.mopj")});
    EXPECT_EQ(project().findImage(u"y.png"), nullptr);
    EXPECT_TRUE(messageIds().empty()) << "the opener asks its own questions";
    MoSetProjectOpener(previous);
}

TEST_F(MoImportTest, NewAnimationFileHasSetupAndAFirstAnimationOnDisk) {
    dialogs.answers = {folder.path("hero/anime/fresh.moae")};
    MoAnimePack* pack = gEditOperations->CreateAnimationFile(folder.path("hero/anime/NewAnimation"));
    ASSERT_NE(pack, nullptr);
    // The path passed in has no extension; the operation adds .moae before it opens the panel.
    EXPECT_EQ(dialogs.requests.at(0).initialPath, folder.path("hero/anime/NewAnimation.moae"));
    EXPECT_EQ(project().findAnimePack(u"fresh.moae"), pack);
    // The name comes from the file the user chose, not from the proposed NewAnimation.
    EXPECT_EQ(pack->name, u"fresh");
    ASSERT_NE(pack->getSetupAnimation(), nullptr);
    ASSERT_NE(pack->anime(u"anime_1"), nullptr);
    EXPECT_EQ(sink.responses.back().animation, pack->anime(u"anime_1"));
    // Finding anime_1 in the saved text shows that the file was written after the first animation
    // had been added.
    EXPECT_NE(moReadFile(file("anime/fresh.moae")).find("anime_1"), std::string::npos);
    // Undo recording must be on again once the new pack is built, or later edits would leave no
    // steps.
    EXPECT_TRUE(MoEditOperations::isUndoRecording());

    // Cancelled: nothing made.
    EXPECT_EQ(gEditOperations->CreateAnimationFile(folder.path("hero/anime/NewAnimation")), nullptr);
}

TEST_F(MoImportTest, AnExistingFileIsAskedAboutAndNoLeadsBackToTheDialog) {
    moWriteFile(file("anime/NewEffect.moee"), "old");
    // Read and written by createEffect: it goes in as the folder to try first and comes out as the
    // folder finally used.
    UnicodeString effectFolder = folder.path("hero/anime");
    messages.queuePress(MoMsgDlgBtn::No);
    dialogs.answers = {folder.path("hero/effects/made.moee")};
    // The first path is built from the folder without a panel. NewEffect.moee exists there, so the
    // user is asked, and No opens the only panel of this test.
    MoEffectFile* effect = project().createEffect(folder.path("hero/effects/NewEffect"), &effectFolder, true, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(messages.requests().at(0).textId, u"Message_QueryOverwriteFile");
    EXPECT_EQ(messages.requests().at(0).arguments.at(0), u"NewEffect.moee");
    EXPECT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(effectFolder, folder.path("hero/effects"));
    EXPECT_EQ(effect->path, u"made.moee");
    EXPECT_EQ(moReadFile(file("anime/NewEffect.moee")), "old");
}

TEST_F(MoImportTest, NewCellMapAndSequenceFiles) {
    // The first answer picks an existing image, so that panel is for opening; the second one names
    // the cell map to save.
    dialogs.answers = {folder.path("hero/images/sheet.png"), folder.path("hero/cellmaps/sheet.moce")};
    MoCellMap* cellMap = gEditOperations->CreateCellMapFile(folder.path("hero/cellmaps/NewCellMap"));
    ASSERT_NE(cellMap, nullptr);
    // Only the file name is stored, not the full path that the panel returned.
    EXPECT_EQ(cellMap->imagePath, u"sheet.png");
    EXPECT_FALSE(dialogs.requests[0].isSave);
    EXPECT_EQ(dialogs.requests[0].defaultExt, u"png");
    EXPECT_EQ(sink.responses.back().cellMap, cellMap);

    // A picked image that is new goes again when the cell map is cancelled.
    const UnicodeString other = image("other.png");
    dialogs.answers = {other};
    EXPECT_EQ(gEditOperations->CreateCellMapFile(folder.path("hero/cellmaps/NewCellMap")), nullptr);
    // sheet.png alone is left, so other.png, registered for the cancelled cell map, was taken out
    // again.
    EXPECT_EQ(project().images_.size(), 1u);

    dialogs.answers = {folder.path("hero/anime/story.moqe")};
    MoSequencePack* sequences = gEditOperations->CreateSequenceFile(folder.path("hero/anime/NewSequence"));
    ASSERT_NE(sequences, nullptr);
    // As with animations, a new file starts with a first entry, here sequence_1, and is saved with
    // it.
    EXPECT_NE(sequences->sequence(u"sequence_1"), nullptr);
    EXPECT_NE(moReadFile(file("anime/story.moqe")).find("sequence_1"), std::string::npos);
}

TEST_F(MoImportTest, WithoutAProjectCreateOperationsReturnNull) {
    MoLogRecorder log;
    setProject(nullptr);
    // Answers are ready on purpose: had an operation opened a panel, it could have gone on, and
    // the last check would show the request.
    dialogs.answers = {folder.path("x.moae"), folder.path("x.moee"), folder.path("x.moqe")};
    EXPECT_EQ(gEditOperations->CreateAnimationFile(folder.path("a")), nullptr);
    EXPECT_EQ(gEditOperations->CreateCellMapFile(folder.path("a")), nullptr);
    EXPECT_EQ(gEditOperations->CreateEffectFile(folder.path("a")), nullptr);
    EXPECT_EQ(gEditOperations->CreateSequenceFile(folder.path("a")), nullptr);
    // One error from each of the four create operations.
    EXPECT_EQ(log.matching(MoLogLevel::error, u"must exist->project").size(), 4u);
    EXPECT_TRUE(dialogs.requests.empty());
}

} // namespace
