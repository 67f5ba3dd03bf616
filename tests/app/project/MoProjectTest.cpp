/*
 * Opens, saves and reopens whole projects from a copy of the hero fixture, then covers the
 * resource registry, the player support tables and location strings on projects built in memory. A
 * test usually edits the project file as text or removes files, calls open, and compares the
 * loaded state with the recorded messages and log. Opening makes the project current in the editor
 * state, which must be undone before the project is deleted. Messages and log lines pile up over
 * several opens in one test, so a test that counts them clears the log or notes where it began.
 */
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAnimationSettings.h"
#include "app/model/MoCellMapTexture.h"
#include "app/model/MoLocationString.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoSignal.h"
#include "app/model/MoTexPackSettings.h"
#include "app/model/MoViewSettings.h"
#include "app/project/MoProject.h"
#include "app/project/MoProjectDefaults.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include "tests/app/model/MoRecordTestUtil.h"
#include "tests/app/project/MoCurrentProjectState.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Needs MOTILOOM_TEST_DATA to be set, since a std::string cannot be built from a null pointer.
std::string fixture(const std::string& name) {
    return std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/project/" + name;
}

// A copy of the hero fixture in a folder of the test's own.
class MoProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The signal settings of a project live in the product data folder.
        MoPath::createDirectory(getProductDataFolder(false));
        fs::copy(fixture("hero"), folder.file("hero"), fs::copy_options::recursive);
        projectPath = folder.path("hero/hero.mopj");
    }
    // The state source lets go of the project before it is deleted, so nothing can reach a dead
    // project through it.
    void TearDown() override {
        state.project = nullptr;
        delete project;
    }
    // Replaces the project of an earlier open. The new one becomes current before its file is
    // read, so that code asking the editor state during loading finds it. The pointer comes back
    // even when loading fails; the outcome is in loaded.
    MoProject* open(const UnicodeString& path) {
        delete project;
        project = new MoProject(path);
        state.project = project;
        loaded = project->loadFromFile();
        return project;
    }
    // Gives the ids in the order shown, from every open since the test began.
    std::vector<UnicodeString> messageIds() const {
        std::vector<UnicodeString> ids;
        for (const auto& request : messages.requests()) ids.push_back(request.textId);
        return ids;
    }

    MoTestFolder folder;
    MoLogRecorder log;
    // Questions are answered Yes unless a test queues another press first.
    MoRecordingMessagePresenter messages{MoQueryResult::Yes};
    MoCurrentProjectState state;
    UnicodeString projectPath;
    MoProject* project = nullptr;
    bool loaded = false;
};

TEST_F(MoProjectTest, FixtureOpensWithEveryDocumentAndTheLastSelections) {
    const UnicodeString before = MoPath::currentDirectory();
    open(projectPath);
    ASSERT_TRUE(loaded);
    // Loading may enter the base folders, but the caller's working directory must be the same
    // afterwards.
    EXPECT_EQ(MoPath::currentDirectory(), before);
    EXPECT_TRUE(messages.requests().empty());
    EXPECT_EQ(project->cellmaps_.size(), 2u);
    EXPECT_EQ(project->animepacks_.size(), 2u);
    EXPECT_EQ(project->effects_.size(), 1u);
    ASSERT_EQ(project->sequencepacks_.size(), 1u);
    MoSequencePack* moves = project->getSequencePack(u"moves.moqe");
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->sequence(u"intro")->list.at(0).repeatCount, 2);
    EXPECT_EQ(project->currentCellMap_, project->findCellMap(u"face.moce"));
    ASSERT_NE(project->currentCell_, nullptr);
    EXPECT_EQ(project->currentEffect_, project->findEffect(u"spark.moee"));
    EXPECT_EQ(project->texPackSettings_.padding, 2);
    EXPECT_EQ(project->expandAnimation_, std::vector<UnicodeString>{u"villain.moae"});
    // Reading sets many fields and selections; none of that may count as a change by the user.
    EXPECT_FALSE(project->modified);
    EXPECT_FALSE(project->isAnyModified());
    // A full path finds a document that is registered under a name relative to its base folder.
    EXPECT_NE(project->findResource(folder.path("hero/cellmaps/body.moce")), nullptr);
    EXPECT_NE(project->findResource(folder.path("hero/anime/moves.moqe")), nullptr);
    EXPECT_EQ(project->findResource(folder.path("hero/anime/x.txt")), nullptr);
}

TEST_F(MoProjectTest, MissingDocumentsAreListedInOneMessageAndStayAsPlaceholders) {
    // Two documents of different kinds are removed to show that their failures share one message
    // and that the project still opens.
    fs::remove(folder.file("hero/cellmaps/face.moce"));
    fs::remove(folder.file("hero/anime/villain.moae"));
    open(projectPath);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(messageIds(), std::vector<UnicodeString>{u"Message_ErrorFileLoadFailed"});
    ASSERT_EQ(messages.requests()[0].arguments.size(), 1u);
    const UnicodeString text = messages.requests()[0].arguments[0];
    // Pos counts from 1 and gives 0 for text that is absent, so a result above 0 means found.
    EXPECT_GT(text.Pos(u"face.moce"), 0);
    EXPECT_GT(text.Pos(u"villain.moae"), 0);
    ASSERT_NE(project->findCellMap(u"face.moce"), nullptr);
    ASSERT_NE(project->findAnimePack(u"villain.moae"), nullptr);
    EXPECT_TRUE(MoProject::isLoadFailed(project->findCellMap(u"face.moce")));
    EXPECT_TRUE(MoProject::isLoadFailed(project->findAnimePack(u"villain.moae")));

    // The placeholders are never written and keep their names in the file.
    project->findCellMap(u"face.moce")->setDirty(true);
    // The modified mark would have a readable document written by this save; a placeholder is
    // passed over, and the save as a whole still succeeds.
    EXPECT_TRUE(project->saveFile(true));
    EXPECT_FALSE(fs::exists(folder.file("hero/cellmaps/face.moce")));
    const std::string text2 = moReadFile(folder.file("hero/hero.mopj"));
    EXPECT_NE(text2.find("<value>face.moce</value>"), std::string::npos);
    EXPECT_NE(text2.find("<value>villain.moae</value>"), std::string::npos);
}

// A listed name that leads to a folder (an empty name or "." is the base
// folder itself) or to another file that is no document file (a pipe) is
// never read: the document stays as a placeholder and the one message of
// what could not be loaded names its entry, as it names a missing file.
TEST_F(MoProjectTest, AListedPathThatIsNoFileIsRefusedUnreadAndNamed) {
    // One bad entry: where it goes in the project file, how its placeholder is looked up, and how
    // the message shows it.
    struct Case {
        const char* what;
        const char* list;    // the project file's list element
        const char* entry;   // as listed
        // Each kind of document has its own lookup, so the case brings the call along.
        std::function<MoDocumentBase*(MoProject&)> find;
        const char* shown;   // in the message
    };
    const std::vector<Case> cases{
        {"an empty cell-map name", "cellmapNames", "", [](MoProject& p) { return p.findCellMap(u""); }, "cellmaps/"},
        {"a cell-map name of the base folder", "cellmapNames", ".",
         [](MoProject& p) { return p.findCellMap(u"."); }, "."},
        {"an animation pack named by a folder", "animepackNames", "old.moae",
         [](MoProject& p) { return p.findAnimePack(u"old.moae"); }, "old.moae"},
        {"a sequence pack that is a pipe", "sequencepackNames", "feed.moqe",
         [](MoProject& p) { return p.getSequencePack(u"feed.moqe"); }, "feed.moqe"},
    };
    std::string projectFile = moReadFile(folder.file("hero/hero.mopj"));
    for (const Case& c : cases) {
        const std::string open = std::string("<") + c.list + ">";
        // Each entry goes directly behind the opening tag, so a later case for the same list lands
        // ahead of an earlier one: "." ends up before the empty name. The fixture's own entries
        // follow them.
        projectFile.insert(projectFile.find(open) + open.size(), std::string("\n\t\t<value>") + c.entry + "</value>");
    }
    moWriteFile(folder.file("hero/hero.mopj"), projectFile);
    fs::create_directories(folder.file("hero/anime/old.moae"));
    // Opening a pipe for reading waits for a writer, and there is none here. A loader that tried
    // to read it would hang the test instead of failing a check.
    ASSERT_EQ(::mkfifo(folder.file("hero/anime/feed.moqe").c_str(), 0600), 0);

    open(projectPath);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(messageIds(), std::vector<UnicodeString>{u"Message_ErrorFileLoadFailed"});
    const UnicodeString text = messages.requests()[0].arguments.at(0);
    for (const Case& c : cases) {
        // The line break in front ties the match to the start of an entry; without it "." would be
        // found in any file name. The empty name is shown as its folder, "cellmaps/".
        EXPECT_GT(text.Pos(UnicodeString(u"\n") + UnicodeString::FromUtf8(c.shown)), 0) << c.what << ": " << text;
        MoDocumentBase* placeholder = c.find(*project);
        ASSERT_NE(placeholder, nullptr) << c.what;
        EXPECT_TRUE(MoProject::isLoadFailed(placeholder)) << c.what;
    }
    // The documents beside them load as ever.
    EXPECT_FALSE(MoProject::isLoadFailed(project->findCellMap(u"body.moce")));
    EXPECT_FALSE(MoProject::isLoadFailed(project->getSequencePack(u"moves.moqe")));
}

TEST_F(MoProjectTest, SavedProjectRoundTripsByteForByte) {
    open(projectPath);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(project->saveFile(false));
    // The first save is the reference, not the fixture, whose layout may differ from what the
    // writer produces. Reading that file and saving again must give the same bytes.
    const std::string first = moReadFile(folder.file("hero/hero.mopj"));
    open(projectPath);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(project->saveFile(false));
    EXPECT_EQ(moReadFile(folder.file("hero/hero.mopj")), first);
}

// Opening parses each document on a worker ahead of its reading; the other
// parser choice reads every document on its own, as before. Both give the
// same documents, messages and log lines (but the other parser's warning),
// for readable, broken and missing files alike.
TEST_F(MoProjectTest, DocumentsParsedAheadReadAsTheirOwnParses) {
    // Cutting the file at 300 bytes leaves XML that cannot be parsed, while the cell map removed
    // next covers a file that is missing altogether.
    moWriteFile(folder.file("hero/anime/villain.moae"),
                moReadFile(folder.file("hero/anime/villain.moae")).substr(0, 300));
    fs::remove(folder.file("hero/cellmaps/face.moce"));
    // Everything one open leaves behind, in a form that compares with plain equality.
    struct Opened {
        std::vector<std::string> documents;
        std::vector<UnicodeString> messages;
        std::vector<std::pair<MoLogLevel, UnicodeString>> log;
    };
    const auto openAndRecord = [&] {
        // The recorders still hold the entries of the earlier open, so only what comes after these
        // two marks belongs to this one.
        const std::size_t firstMessage = messages.requests().size();
        const std::size_t firstLine = log.lines.size();
        open(projectPath);
        EXPECT_TRUE(loaded);
        Opened opened;
        std::vector<MoDocumentBase*> resources;
        project->getResources(resources);
        for (MoDocumentBase* document : resources) {
            // A document is compared by its path, its failure mark and, if it loaded, the XML it
            // writes again. A placeholder adds no content, only its "(failed)" line.
            std::string text = document->path.ToUtf8() + (MoProject::isLoadFailed(document) ? " (failed)\n" : "\n");
            MoXmlOutputArchive archive(document->path);
            if (!MoProject::isLoadFailed(document) && document->writeDocument(archive))
                text += archive.document()->SaveToText();
            opened.documents.push_back(text);
        }
        for (std::size_t i = firstMessage; i < messages.requests().size(); ++i) {
            opened.messages.push_back(messages.requests()[i].textId);
            opened.messages.push_back(messages.requests()[i].text);
            for (const UnicodeString& argument : messages.requests()[i].arguments) opened.messages.push_back(argument);
        }
        // Drops the warning that the other parser logs about itself; it would make the two logs
        // differ although the documents read alike.
        for (std::size_t i = firstLine; i < log.lines.size(); ++i)
            if (log.lines[i].second.Pos(u"rtlxml is no longer available") == 0) opened.log.push_back(log.lines[i]);
        return opened;
    };
    const Opened ahead = openAndRecord();
    // The parser choice outlives an open, so it is switched between the two runs and put back
    // before the checks, where a failed assertion could leave the test early.
    selectXmlParser(u"standard");
    const Opened own = openAndRecord();
    selectXmlParser(u"pugixml");
    EXPECT_EQ(ahead.documents, own.documents);
    EXPECT_EQ(ahead.messages, own.messages);
    EXPECT_EQ(ahead.log, own.log);
    // The missing file is named in the message, the broken one's parse in the log.
    ASSERT_FALSE(ahead.messages.empty());
    EXPECT_EQ(ahead.messages.front(), UnicodeString(u"Message_ErrorFileLoadFailed"));
    // The last recorded text is the last argument of the last message, which lists the files that
    // failed.
    EXPECT_GT(ahead.messages.back().Pos(u"face.moce"), 0);
    const auto brokenParse = std::find_if(ahead.log.begin(), ahead.log.end(), [](const auto& line) {
        return line.second.Pos(u"Failed to load xml file:") > 0 && line.second.Pos(u"villain.moae") > 0;
    });
    EXPECT_NE(brokenParse, ahead.log.end());
}

// The defaults of stored options for new projects, as the settings store
// gives them, while it lives.
class PreferredDefaults final : public MoProjectDefaultsSource {
public:
    // Takes effect at once and keeps the former source for the destructor, so instances must end
    // in the reverse order of their making.
    PreferredDefaults() : previous_(MoSetProjectDefaultsSource(this)) {}
    ~PreferredDefaults() override { MoSetProjectDefaultsSource(previous_); }
    PreferredDefaults(const PreferredDefaults&) = delete;
    PreferredDefaults& operator=(const PreferredDefaults&) = delete;
    // The sources hand out pointers to the public members, so a test changes a default by writing
    // to the member, and this object must live while they are in use.
    const MoProjectSettings* projectSettings() const override { return &project; }
    const MoAnimationSettings* animationSettings() const override { return &animation; }
    const MoTexPackSettings* texPackSettings() const override { return &texPack; }
    const MoLayoutViewSettings* layoutViewSettings() const override { return &layoutView; }

    MoProjectSettings project;
    MoAnimationSettings animation;
    MoTexPackSettings texPack;
    MoLayoutViewSettings layoutView;

private:
    MoProjectDefaultsSource* previous_;
};

// A new project starts from the preferences' cell tags; an opened one has
// its file's tags alone, however often it is saved and opened.
TEST_F(MoProjectTest, CellTagsOfTheFileReplaceThePreferenceDefaults) {
    // Has to be in place before open constructs the project, or the defaults would come from the
    // former source.
    PreferredDefaults defaults;
    MoTag preferred;
    preferred.name = u"face";
    // The preferred tag has the name of the file's tag but is green where the file's is red, so
    // the colour tells which of the two survived.
    preferred.color.fromARGB(0xFF00FF00);
    defaults.project.cellTags = {preferred};

    open(projectPath);
    ASSERT_TRUE(loaded);
    // Adding the file's tags to the defaults would give two entries here instead of one.
    ASSERT_EQ(project->settings_.cellTags.size(), 1u);
    const std::vector<MoTag> fileTags = project->settings_.cellTags;
    EXPECT_EQ(fileTags[0].color.toARGB(), 0xFFFF0000u);
    std::string first;
    // If each opening added the default tag again, the list and the saved text would grow with
    // every cycle; one round trip could miss that, so each is held against the first.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(project->saveFile(false));
        const std::string text = moReadFile(folder.file("hero/hero.mopj"));
        if (cycle == 0) first = text;
        EXPECT_EQ(text, first);
        open(projectPath);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(project->settings_.cellTags, fileTags);
        EXPECT_EQ(project->cellTagNamed(u"face")->color.toARGB(), 0xFFFF0000u);
    }
}

TEST_F(MoProjectTest, ProjectFileFollowsTheEditorVersion) {
    open(projectPath);
    ASSERT_TRUE(loaded);
    const UnicodeString out = folder.path("out.mopj");
    // For each editor version, the file version to expect and whether the setup mode and the
    // sequence entries are written. v6_2 and v6_4 share the file version 2.00.01 yet differ in the
    // sequences, so that string alone does not tell what a file contains.
    struct Case {
        MoEditorVersionId id;
        const char* version;
        bool setupMode;
        bool sequences;
    } cases[] = {{MoEditorVersionId::v5_8, "1.02.02", false, false},
                 {MoEditorVersionId::v6_2, "2.00.01", true, false},
                 {MoEditorVersionId::v6_4, "2.00.01", true, true},
                 {MoEditorVersionId::v6_5, "2.00.02", true, true}};
    for (const Case& c : cases) {
        // The version applies only within one pass of the loop; the scope ends before the next
        // case sets its own.
        MoScopedEditorVersion version(c.id);
        ASSERT_TRUE(project->saveToFileIndependently(out, nullptr));
        const std::string text = moReadFile(folder.file("out.mopj"));
        EXPECT_NE(text.find(std::string("<MotiloomProject version=\"") + c.version + "\""), std::string::npos);
        EXPECT_EQ(text.find("<setupmode>") != std::string::npos, c.setupMode) << c.version;
        EXPECT_EQ(text.find("<sequencepackNames>") != std::string::npos, c.sequences) << c.version;
        EXPECT_EQ(text.find("<expandSequence") != std::string::npos, c.sequences) << c.version;
        EXPECT_NE(text.find("<lastAnimeFile></lastAnimeFile>"), std::string::npos);
    }
}

TEST_F(MoProjectTest, IndependentLoadAndSaveCarryTheLists) {
    MoProject reader(projectPath);
    MoProject::SerializerCache cache;
    ASSERT_TRUE(reader.loadFromFileIndependently(projectPath, &cache));
    // This way of loading fills the cache with the listed names and creates no documents, so the
    // project's own registry stays empty.
    EXPECT_TRUE(reader.cellmaps_.empty());
    EXPECT_EQ(cache.cellmapNames, (std::vector<UnicodeString>{u"body.moce", u"face.moce"}));
    MoProject writer(folder.path("copy/copy.mopj"));
    // The writer has no documents of its own, so the effect and sequence names found in the file
    // below can only have come from the cache.
    ASSERT_TRUE(writer.saveToFileIndependently(folder.path("copy/copy.mopj"), &cache));
    const std::string text = moReadFile(folder.file("copy/copy.mopj"));
    EXPECT_NE(text.find("<value>spark.moee</value>"), std::string::npos);
    EXPECT_NE(text.find("<value>moves.moqe</value>"), std::string::npos);
}

TEST_F(MoProjectTest, WrongRootAndMissingSettings) {
    // The extension is right but the root element is that of a cell map, and the root decides:
    // loading fails with a message.
    moWriteFile(folder.file("cm.mopj"), "<?xml version=\"1.0\"?>\n<MotiloomCellMap version=\"2.00.00\"/>");
    open(folder.path("cm.mopj"));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(messageIds(), std::vector<UnicodeString>{u"Message_ErrorFileUnknownType"});
    moWriteFile(folder.file("bare.mopj"), "<?xml version=\"1.0\"?>\n<MotiloomProject version=\"2.00.02\"><name>bare</name>"
                                          "</MotiloomProject>");
    // Leaves only the second open's warnings to be counted.
    log.lines.clear();
    open(folder.path("bare.mopj"));
    EXPECT_TRUE(loaded);
    // The two counts are added, so the warning may appear in either wording, but only once for all
    // the missing settings together.
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Default settings were used").size() +
                  log.matching(MoLogLevel::warning, u"WarningLackOfSettings").size(),
              1u);
    EXPECT_EQ(project->getResourceCount(), 0);
}

// The signal entry names a file of the signal folder; a path-like entry is
// refused and the default file is used.
TEST_F(MoProjectTest, SignalEntryIsAPlainName) {
    std::string text = moReadFile(folder.file("hero/hero.mopj"));
    // 17 is the length of "<signal></signal>", so the whole element is replaced. Should the
    // fixture lose that text, find gives npos and replace throws, which ends the test here.
    text.replace(text.find("<signal></signal>"), 17, "<signal>../x</signal>");
    moWriteFile(folder.file("hero/hero.mopj"), text);
    log.lines.clear();
    open(projectPath);
    ASSERT_TRUE(loaded);
    // The path in use is the one for an empty name, which is the default file, so nothing of
    // "../x" went into it.
    EXPECT_EQ(gSignalFilePath, MoSignal::filePathForName(u""));
    EXPECT_FALSE(log.lines.empty());
    EXPECT_FALSE(fs::exists(fs::path(getProductDataFolder(false).ToUtf8()) / "plugins" / "x.mo-signalsettings"));
    MoSignal::destroy();
}

TEST_F(MoProjectTest, MigrationsAndTheCompatibilityQuestion) {
    std::string text = moReadFile(folder.file("hero/hero.mopj"));
    // Each length runs through the "<" behind the value, so the old value is replaced whole: 33,
    // 14 and 12 characters for the three searched texts.
    text.replace(text.find("<interpolateVertexOffsetAsVer4>1<"), 33, "<interpolateVertexOffsetAsVer4>0<");
    text.replace(text.find("<strictVer4>0<"), 14, "<strictVer4>1<");
    text.replace(text.find("<player>any<"), 12, "<player>nobody<");
    moWriteFile(folder.file("hero/hero.mopj"), text);
    // The queued No serves the first open alone, which then fails. The second open gets the
    // presenter's standing Yes and goes on to convert the settings.
    messages.queuePress(MoMsgDlgBtn::No);
    open(projectPath);
    EXPECT_FALSE(loaded);
    open(projectPath);
    ASSERT_TRUE(loaded);
    // The converted settings differ from the file, so a project that was only just opened already
    // counts as modified.
    EXPECT_TRUE(project->modified);
    EXPECT_FALSE(project->settings_.strictVer4);
    EXPECT_TRUE(project->settings_.interpolateVertexOffsetAsVer4);
    // The unknown player "nobody" falls back to "any".
    EXPECT_EQ(project->settings_.player, u"any");
}

TEST_F(MoProjectTest, BaseFoldersAreCreatedOnlyInsideTheProject) {
    std::string text = moReadFile(folder.file("hero/hero.mopj"));
    text.replace(text.find("<effectBaseDirectory>effects<"), 29, "<effectBaseDirectory>fx/new<");
    // An absolute path beside the hero folder, so it lies outside the project, whereas "fx/new"
    // resolves to a folder inside it.
    const std::string outside = folder.file("elsewhere");
    text.replace(text.find("<imageBaseDirectory>images<"), 27, "<imageBaseDirectory>" + outside + "<");
    moWriteFile(folder.file("hero/hero.mopj"), text);
    messages.queuePress(MoMsgDlgBtn::No);
    open(projectPath);
    ASSERT_TRUE(loaded);
    // The nested folder is made together with its parent. The outside folder is left alone and
    // named in one warning, and the project opens in spite of it.
    EXPECT_TRUE(fs::is_directory(folder.file("hero/fx/new")));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(log.matching(MoLogLevel::warning, UnicodeString(outside)).size(), 1u);
}

TEST_F(MoProjectTest, SaveFailsWhenAResourceCannotBeWritten) {
    open(projectPath);
    ASSERT_TRUE(loaded);
    project->findCellMap(u"body.moce")->setDirty(true);
    // A folder where the file belongs: no file can replace it, not even for root.
    fs::remove(folder.file("hero/cellmaps/body.moce"));
    fs::create_directory(folder.file("hero/cellmaps/body.moce"));
    EXPECT_FALSE(project->saveFile(true));
    // After the failed save both the project and the cell map must still count as modified, so
    // that their changes are not taken for stored and a later save tries again.
    EXPECT_TRUE(project->modified);
    EXPECT_TRUE(project->findCellMap(u"body.moce")->modified);
    EXPECT_TRUE(fs::is_directory(folder.file("hero/cellmaps/body.moce")));
}

TEST_F(MoProjectTest, SavingWritesModifiedResourcesIntoTheirBaseFolders) {
    open(projectPath);
    ASSERT_TRUE(loaded);
    // The base folders are relative, so the new project folder moves the target of every document
    // with it; nothing exists there yet.
    project->changeDirAndName(folder.path("moved"), u"hero");
    for (MoDocumentBase* d : std::vector<MoDocumentBase*>{project->findCellMap(u"body.moce"),
                                                          project->getSequencePack(u"moves.moqe")})
        d->setDirty(true);
    const UnicodeString before = MoPath::currentDirectory();
    ASSERT_TRUE(project->saveFile(true));
    EXPECT_EQ(MoPath::currentDirectory(), before);
    EXPECT_TRUE(fs::exists(folder.file("moved/cellmaps/body.moce")));
    EXPECT_TRUE(fs::exists(folder.file("moved/anime/moves.moqe")));
    // face.moce was not marked as modified, so it is not copied along: saving writes changes and
    // does not move a project.
    EXPECT_FALSE(fs::exists(folder.file("moved/cellmaps/face.moce")));
    EXPECT_TRUE(fs::exists(folder.file("moved/hero.mopj")));
    EXPECT_FALSE(project->findCellMap(u"body.moce")->modified);
}

TEST(MoProjectRegistryTest, AddAndRemove) {
    MoLogRecorder log;
    MoProject project(u"/p/hero.mopj");
    // Cleared here so that only addResource can be what sets it again.
    project.setDirty(false);
    auto* pack = new MoAnimePack;
    pack->path = u"a.moae";
    EXPECT_TRUE(project.addResource(pack));
    EXPECT_TRUE(project.modified);
    project.setDirty(false);
    // A second object with a path already taken is refused with a warning; the first stays
    // registered and the project unmodified. The twin can live on the stack because the project
    // does not keep it.
    MoAnimePack twin;
    twin.path = u"a.moae";
    project.addAnimePack(&twin);
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Already anime pack is added: a.moae").size(), 1u);
    EXPECT_FALSE(project.modified);
    EXPECT_EQ(project.findAnimePack(u"a.moae"), pack);
    // Removing what is not registered changes nothing.
    EXPECT_FALSE(project.removeResource(&twin, false, false));
    EXPECT_FALSE(project.modified);
    MoAnimePack odd;
    // The class id, not the C++ type, selects the registry. With the id of a cell both calls find
    // none, and each logs the error once, hence the count of two.
    odd.classId = MoClassId::cell;
    EXPECT_FALSE(project.removeResource(&odd, false, false));
    EXPECT_FALSE(project.addResource(&odd));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"invalid ID obj->classId=13").size(), 2u);
    EXPECT_TRUE(project.removeResource(pack, true, false));
    EXPECT_EQ(project.findAnimePack(u"a.moae"), nullptr);
    std::vector<MoDocumentBase*> out;
    project.getResources(out);
    EXPECT_TRUE(out.empty());
}

TEST(MoProjectRegistryTest, NewProjectDefaults) {
    MoProject project;
    EXPECT_EQ(project.name, u"NewProject");
    EXPECT_EQ(project.path, getProductDataFolder(false) + u"/NewProject.mopj");
    EXPECT_EQ(project.currentAttribute_, MoAttributeKind::invalid);
    // A new project has never been stored, so it starts out as modified.
    EXPECT_TRUE(project.modified);
    EXPECT_FALSE(project.saveAllModifiedFilesWhenSaveProject());
    // The setter gives back the value from before the call, here false, and not the new one.
    EXPECT_FALSE(project.setSaveAllModifiedFilesWhenSaveProject(true));
    EXPECT_TRUE(project.saveAllModifiedFilesWhenSaveProject());
}

TEST(MoProjectPlayerSupportTest, TablesFollowTheSettings) {
    MoProject project(u"/p/hero.mopj");
    project.settings_.strictVer4 = true;
    project.settings_.availableInterpolationTypes = {MoInterpolationType::deceleration, MoInterpolationType::none,
                                                     MoInterpolationType::bezier};
    project.updatePlayerSupport();
    EXPECT_EQ(project.supportedPartTypes[0], MoPartType::null);
    EXPECT_EQ(project.supportedPartTypes[1], MoPartType::normal);
    // The first invalid entry ends a table, so under strictVer4 just the null and normal part
    // types are supported.
    EXPECT_EQ(project.supportedPartTypes[2], MoPartType::invalid);
    // The setting lists deceleration, none and bezier; deceleration is not available under
    // strictVer4 and is left out, and the rest move up in their order.
    EXPECT_EQ(project.supportedInterpolationTypes[0], MoInterpolationType::none);
    EXPECT_EQ(project.supportedInterpolationTypes[1], MoInterpolationType::bezier);
    EXPECT_EQ(project.supportedInterpolationTypes[2], MoInterpolationType::invalid);
    for (MoBoundsType type : project.supportedBoundsTypes)
        EXPECT_TRUE(type == MoBoundsType::none || type == MoBoundsType::quad || type == MoBoundsType::invalid);

    project.settings_.strictVer4 = false;
    // With a custom player the table takes the attributes from the settings in the order listed
    // there, ROTX before POSX.
    project.settings_.player = u"custom";
    project.settings_.availableAttributes = {MoAttributeKind::ROTX, MoAttributeKind::POSX};
    project.updatePlayerSupport();
    EXPECT_EQ(project.supportedAttributes[0], MoAttributeKind::ROTX);
    EXPECT_EQ(project.supportedAttributes[1], MoAttributeKind::POSX);
    EXPECT_EQ(project.supportedAttributes[2], MoAttributeKind::invalid);
    EXPECT_TRUE(project.supportsAttribute(MoAttributeKind::POSX));
    // The value that ends the table must not be found as a supported attribute.
    EXPECT_FALSE(project.supportsAttribute(MoAttributeKind::invalid));
    EXPECT_FALSE(project.supportsAttribute(MoAttributeKind::POSY));

    // Repeated entries never write past a table.
    project.settings_.availableAttributes.assign(200, MoAttributeKind::POSX);
    project.updatePlayerSupport();
    // Repeats are not merged: the 200 equal entries fill the table as far as this index, and those
    // beyond its size are dropped.
    EXPECT_EQ(project.supportedAttributes[47], MoAttributeKind::POSX);
    project.settings_.availableFeatures = {u"mesh"};
    EXPECT_TRUE(project.supportsFeature(u"mesh"));
    // Feature names are compared with their letter case.
    EXPECT_FALSE(project.supportsFeature(u"Mesh"));
}

TEST(MoLocationStringTest, Fields) {
    MoProject project(u"/p/hero.mopj");
    auto* pack = new MoAnimePack;
    pack->path = u"walk.moae";
    project.addAnimePack(pack);
    // The project for location strings is shared by the whole program, so it is cleared first;
    // with a null argument no "pf=" field may then appear.
    MoSetProjectLocationString(nullptr);
    EXPECT_EQ(MoMakeProjectLocationString(nullptr), u"");
    EXPECT_EQ(MoMakeAnimePackLocationString(pack, nullptr), u"af=walk.moae:");
    EXPECT_EQ(MoMakeKeyframeLocationString(12, MoAttributeKind::invalid, nullptr, nullptr, nullptr, nullptr), u"frame=12:");
    MoSetProjectLocationString(&project);
    // The project argument is null again, but now the shared project supplies the field.
    EXPECT_EQ(MoMakeAnimePackLocationString(pack, nullptr), u"pf=/p/hero.mopj:af=walk.moae:");
    MoCellMap cellMap;
    cellMap.path = u"body.moce";
    EXPECT_EQ(MoMakeCellMapLocationString(&cellMap, nullptr), u"cf=body.moce:");
    // A project passed to the call gives the field as well; with neither of the two it is left
    // out.
    EXPECT_EQ(MoMakeCellMapLocationString(&cellMap, &project), u"pf=/p/hero.mopj:cf=body.moce:");

    auto* anime = new MoAnime;
    anime->name = u"walk";
    // The pack is registered in the project and holds the anime, which lets the next strings name
    // "af=walk.moae" although no pack is passed.
    pack->animes_[u"walk"] = anime;
    MoPart part;
    part.name = u"arm";
    MoPartAnime partAnime(anime, &part);
    EXPECT_EQ(MoMakeKeyframeLocationString(12, MoAttributeKind::POSX, &partAnime, nullptr, nullptr, &project),
              u"pf=/p/hero.mopj:af=walk.moae:anime=walk:part=arm:attr=POSX:frame=12:");
    // An attribute string keeps its field for an invalid attribute and shows "---", while the
    // keyframe string above leaves the field out.
    EXPECT_EQ(MoMakeAttrLocationString(MoAttributeKind::invalid, &partAnime, nullptr, nullptr, &project),
              u"pf=/p/hero.mopj:af=walk.moae:anime=walk:part=arm:attr=---:");
    MoPartAnime orphan(anime, nullptr);
    EXPECT_EQ(MoMakePartAnimeLocationString(&orphan, nullptr, pack, &project),
              u"pf=/p/hero.mopj:af=walk.moae:anime=walk:part=???:");
    // The project is a local of this test, so the shared pointer must not outlast it.
    MoSetProjectLocationString(nullptr);
}

} // namespace
