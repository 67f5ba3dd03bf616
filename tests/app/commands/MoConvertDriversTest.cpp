// The converter over the open project, as the Project menu and the on-open
// notice start it, and over project files, as the folder command and motool
// run it; the checks when a project opens and the save question.
#include "app/commands/MoCommandDispatcher.h"
#include "app/compat/MoDeprecatedFeaturesConverter.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/compat/MoProjectOpen.h"
#include "app/compat/MoVersionCompatibility.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoRecordingShellHost.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/model/MoSignal.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "platform/os/MoLaunch.h"

#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using Kind = MoAttributeKind;

// Does nothing on each call, so work that reports progress runs here without a window.
class ProgressView : public MoProgressDialogView {
public:
    void show(const UnicodeString&, bool) override {}
    void hide() override {}
    void setMessagePrefix(const UnicodeString&) override {}
    void processMessages() override {}
};

// Every file below the folder with its bytes.
std::map<std::string, std::string> files(const fs::path& folder) {
    // Keyed by the path relative to the folder, so two snapshots can be compared with one ==,
    // which covers added, removed and changed files alike.
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) found[fs::relative(entry.path(), folder).string()] = moReadFile(entry.path().string());
    return found;
}

// Each test gets its own copy of the sample project and drives it with recorders in place of the
// windows. Message answers are queued before the call that shows the dialogs, in the order they
// will appear, and the requests are examined afterwards.
class MoConvertDriversTest : public ::testing::Test {
protected:
    void SetUp() override {
        MoPath::createDirectory(getProductDataFolder(false));
        initEnumDisplayNames();
        // A copy, because the tests convert, delete and rewrite files. MOTILOOM_TEST_DATA has to
        // be set before the run.
        fs::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/compat/deprecated", folder.file("deprecated"),
                 fs::copy_options::recursive);
        projectPath = folder.path("deprecated/deprecated.mopj");
        // Places the options file in the test folder too, away from the user's own settings.
        options.path = folder.path("options.xml");
        gOptions = &options;
        previousView_ = TLoadProgressDlg::SetView(&progress);
        // Passes the command on to the dispatcher when it is started by name through the shell, as
        // opposed to the tests that call the dispatcher themselves.
        shell.RegisterCommand(u"ConvertDeprecatedFeatures",
                              [this] { dispatcher.dispatchCommand(u"ConvertDeprecatedFeatures"); });
        // Collects what would be opened and reports success, so pressing Help starts no browser.
        previousOpener_ = moSetDefaultHandlerOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        // The flag is recorded at the moment the converter dialog opens, because it is already
        // back to false in the options once the conversion is over.
        hosts.toolDialogs.onConverter = [this](MoDeprecatedFeaturesConverterSettings& settings) {
            converterOpenedFromWarning.push_back(settings.openedFromWarning);
        };
    }
    void TearDown() override {
        // The project is closed first, while the options, the progress view and the opener it may
        // use are still in place.
        gController.SetCurrentProject(nullptr, false);
        moSetDefaultHandlerOpener(previousOpener_);
        TLoadProgressDlg::SetView(previousView_);
        gOptions = nullptr;
        MoSignal::destroy();
    }

    // Opens the project, the summary closed and the notice answered Later.
    MoProject* openLater() {
        // The order matters: the summary comes first and takes OK, then the three-button notice
        // takes Custom2, its Later button.
        messages.queuePress(MoMsgDlgBtn::OK);
        messages.queuePress(MoMsgDlgBtn::Custom2);
        return openProject(projectPath);
    }
    const MoMessageRequest* request(const UnicodeString& textId) const {
        // Gives the first request with this id, or null if no such message was shown.
        for (const MoMessageRequest& r : messages.requests())
            if (r.textId == textId) return &r;
        return nullptr;
    }
    int noticesShown() const {
        int n = 0;
        // The notice is recognised by its three captions, Convert, Later and Help, not by a text
        // id.
        for (const MoMessageRequest& r : messages.requests())
            if (r.customCaptions.size() == 3) ++n;
        return n;
    }
    MoPart* part(MoProject* project, const UnicodeString& pack, const UnicodeString& name) {
        // The pack has to exist, as the result of the search is used without a check.
        return project->findAnimePack(pack)->model->findPart(name);
    }
    // Frame to value for one on/off track. The map is empty both when the part has no such track
    // and when the track has no keys, so empty() below means that nothing of the kind is left.
    std::map<int, bool> flags(MoProject* project, const UnicodeString& pack, const UnicodeString& anime,
                              const UnicodeString& partName, Kind kind) {
        std::map<int, bool> out;
        MoAnimePack* p = project->findAnimePack(pack);
        const MoPartAnime* partAnime = p->anime(anime)->anime(p->model->findPart(partName));
        if (const MoAttribute* track = partAnime ? partAnime->getAttribute(kind) : nullptr)
            for (const auto& [time, key] : track->keyframeDic_) out[time] = key->value->get<bool>();
        return out;
    }

    // Declared first and therefore destroyed last, after the members that work with files in it.
    MoTestFolder folder;
    MoTestTexts texts;
    MoOptions options;
    MoRecordingShellHost shell;
    MoGlobalUndoBuffer undoOrder{10};
    MoRecordingHosts hosts;
    MoCommandDispatcher dispatcher;
    ProgressView progress;
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
    MoLogRecorder log;
    UnicodeString projectPath;
    std::vector<std::string> opened;
    std::vector<bool> converterOpenedFromWarning;

private:
    MoProgressDialogView* previousView_ = nullptr;
    MoDefaultHandlerOpener previousOpener_;
};

// Four presses answer only two requests, as Help leaves the same notice open and takes the next
// press. The conversion itself must wait until the main window's queue is drained.
TEST_F(MoConvertDriversTest, OpeningReportsOnceAndConvertsAfterTheOpeningWhenAsked) {
    messages.queuePress(MoMsgDlgBtn::OK);        // the summary
    messages.queuePress(MoMsgDlgBtn::Custom3);   // Help, twice: the notice stays
    messages.queuePress(MoMsgDlgBtn::Custom3);
    messages.queuePress(MoMsgDlgBtn::Custom1);   // Convert
    MoProject* project = openProject(projectPath);
    ASSERT_NE(project, nullptr);

    // One summary, before the notice, with each finding once.
    ASSERT_EQ(messages.requests().size(), 2u);
    const UnicodeString& summary = messages.requests()[0].text;
    // Counts matches in the summary. The search resumes one character after each hit, so a finding
    // reported a second time would make the count 2.
    const auto occurrences = [text = summary.ToUtf8()](const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(occurrences("An effect file referred by the effect part is not found"), 1);
    EXPECT_GT(summary.Pos(u"sparkle"), 0);
    EXPECT_EQ(occurrences("There are keys with interpolation in Setup data."), 1);
    const int modified = summary.Pos(u"Modified files:");
    ASSERT_GT(modified, 0);
    // Only the text from the heading onwards is searched, so a pack named earlier in the summary
    // does not count as a modified file.
    const UnicodeString named = summary.SubString(modified, summary.Length());
    EXPECT_GT(named.Pos(u"sprite.moae"), 0);
    EXPECT_GT(named.Pos(u"walker.moae"), 0);

    const MoMessageRequest& notice = messages.requests()[1];
    EXPECT_EQ(notice.buttons, MoMsgDlgBtn::Custom1 | MoMsgDlgBtn::Custom2 | MoMsgDlgBtn::Custom3);
    EXPECT_EQ(notice.customCaptions, (std::vector<UnicodeString>{u"Convert", u"Later", u"Help"}));
    // The summary closes at once; Help keeps the notice open.
    EXPECT_EQ(messages.handlerAnswers(), (std::vector<bool>{true, false, false, true}));
    // One page for each of the two Help presses.
    EXPECT_EQ(opened.size(), 2u);

    // Nothing is converted while the project opens: the converter comes
    // from the main window's queue, as opened from the notice.
    EXPECT_TRUE(converterOpenedFromWarning.empty());
    // Exactly one entry, so the drain below runs the converter once and nothing else.
    ASSERT_EQ(hosts.mainWindow.deferred.size(), 1u);
    hosts.mainWindow.drainDeferred();
    EXPECT_EQ(converterOpenedFromWarning, (std::vector<bool>{true}));
    // The mark lasts for one opening: the dialog saw true, and a later start from the menu finds
    // false.
    EXPECT_FALSE(options.deprecatedFeatureConverterSettings.openedFromWarning);
    EXPECT_NE(request(u"Message_InfoConversionResult"), nullptr);
    EXPECT_FALSE(project->settings_.deprecatedFeaturesFound);
}

// Compares files instead of objects: the project is saved before the conversion and again after a
// single undo, and each file must have the same bytes both times.
TEST_F(MoConvertDriversTest, InTheOpenProjectOneUndoGivesEveryFileBack) {
    MoProject* project = openLater();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(noticesShown(), 1);
    ASSERT_TRUE(project->saveFile(true));
    // Marks every document and the project dirty so that all of them are written again. Otherwise
    // a document that was not considered changed could keep older bytes on disk, and the
    // comparison would say nothing about its state in memory.
    const auto saveAll = [&] {
        std::vector<MoDocumentBase*> documents;
        project->getResources(documents);
        for (MoDocumentBase* document : documents) document->setDirty(true);
        project->setDirty(true);
        return project->saveFile(true);
    };
    // The baseline is what the program itself writes, so differences in formatting between the
    // sample files and its own output do not show up as failures of the undo.
    ASSERT_TRUE(saveAll());
    const auto before = files(folder.file("deprecated"));
    // The converter must leave the working directory as it found it, which is checked after the
    // command.
    const UnicodeString currentFolder = MoPath::currentDirectory();

    options.deprecatedFeatureConverterSettings.logFailedOnly = false;
    messages.queuePress(MoMsgDlgBtn::OK);   // the log summary
    dispatcher.dispatchCommand(u"ConvertDeprecatedFeatures");
    const MoDeprecatedFeaturesConverterSettings& settings = options.deprecatedFeatureConverterSettings;
    const MoMessageRequest* result = request(u"Message_InfoConversionResult");
    ASSERT_NE(result, nullptr);
    // The message takes the success count first and the failure count second, both as text.
    EXPECT_EQ(result->arguments, (std::vector<UnicodeString>{IntToStr(settings.successCount),
                                                            IntToStr(settings.failureCount)}));
    // One more than the 17 of the run over the project file in the next test: the open project
    // also has a settings line.
    EXPECT_EQ(settings.successCount, 18);
    EXPECT_EQ(settings.failureCount, 0);
    EXPECT_TRUE(settings.unconvertedKeyCounts.empty());
    EXPECT_EQ(MoPath::currentDirectory(), currentFolder);

    // What the packs hold now: the root's flip in the body and the arm as
    // local scales, the body hidden while its alpha is zero, the head's
    // flips and its leaning mirrored, the inheritance reset.
    EXPECT_TRUE(flags(project, u"walker.moae", u"Walk", u"body", Kind::FLPH).empty());
    // Each key holds until the next one, so the body is visible on frames 0 and 1, hidden on 2 and
    // 3, and visible again from 4.
    EXPECT_EQ(flags(project, u"walker.moae", u"Walk", u"body", Kind::HIDE),
              (std::map<int, bool>{{0, false}, {2, true}, {4, false}}));
    EXPECT_TRUE(flags(project, u"sprite.moae", u"Nod", u"head", Kind::FLPH).empty());
    EXPECT_EQ(part(project, u"sprite.moae", u"head")->inheritType, MoInheritType::parent);
    EXPECT_FALSE(part(project, u"walker.moae", u"root")->modifiedInheritance());
    EXPECT_FALSE(project->settings_.deprecatedFeaturesFound);

    // Called once only, although the conversion changed several packs and the project settings:
    // all of it has to form one undo step.
    ASSERT_TRUE(gUndoBuffer->undo());
    // Undo works on the objects in memory, so they are written out before the files are read
    // again.
    ASSERT_TRUE(saveAll());
    const auto after = files(folder.file("deprecated"));
    // The loop below walks only the earlier names, so a file that was added would be noticed here
    // alone.
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name), bytes) << name;
}

TEST_F(MoConvertDriversTest, AProjectFileIsConvertedOnDiskAndATestRunWritesNothing) {
    const fs::path dir = folder.file("deprecated");
    const auto original = files(dir);
    const UnicodeString currentFolder = MoPath::currentDirectory();
    MoDeprecatedFeaturesConverterSettings test;
    // A test run goes through the whole conversion and counts its results, but must leave the
    // folder byte for byte as it was.
    test.dontPerform = true;
    test.initResult();
    MoConvertDeprecatedFeaturesInProjectFile(projectPath, test);
    EXPECT_EQ(files(dir), original);
    EXPECT_EQ(MoPath::currentDirectory(), currentFolder);
    // Not the open project: nothing marks it, so no settings line.
    EXPECT_EQ(test.successCount, 17);
    EXPECT_EQ(test.failureCount, 0);

    MoDeprecatedFeaturesConverterSettings real;
    real.initResult();
    MoConvertDeprecatedFeaturesInProjectFile(projectPath, real);
    // The test run has to predict the real one, so all three results are compared with it and not
    // with fixed numbers.
    EXPECT_EQ(real.successCount, test.successCount);
    EXPECT_EQ(real.failureCount, test.failureCount);
    EXPECT_EQ(real.unconvertedKeyCounts, test.unconvertedKeyCounts);
    EXPECT_EQ(MoPath::currentDirectory(), currentFolder);
    // Only the packs and the project file are written (the project's
    // content stays as it was), each a document the XML checker accepts.
    const auto converted = files(dir);
    for (const auto& [name, bytes] : original) {
        // A pack such as walker.moae must have changed, and a file that is neither pack nor
        // project must not have. The project file is left out of the comparison, but still goes
        // through the XML check.
        const bool written = name.ends_with(".moae") || name.ends_with(".mopj");
        if (!name.ends_with(".mopj")) {
            EXPECT_EQ(converted.at(name) != bytes, written) << name;
        }
        if (!written) continue;
        // Needs xmllint on the path. It prints nothing for a well-formed document and ends with 0;
        // the quotes keep a path with spaces in one piece.
        const std::string check = "xmllint --noout '" + (dir / name).string() + "' 2>&1";
        EXPECT_EQ(std::system(check.c_str()), 0) << name;
    }

    // The converted project opens without the offer, keeping what was made.
    messages.queuePress(MoMsgDlgBtn::OK);
    MoProject* project = openProject(projectPath);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(noticesShown(), 0);
    EXPECT_FALSE(project->settings_.deprecatedFeaturesFound);
    EXPECT_EQ(flags(project, u"walker.moae", u"Walk", u"body", Kind::HIDE),
              (std::map<int, bool>{{0, false}, {2, true}, {4, false}}));
    EXPECT_TRUE(log.matching(MoLogLevel::warning, u"uses deprecated functions").empty());
}

// Three kinds of damage in one folder: a project that is no project, a pack that is gone, and a
// pack that refers to a missing cell map. The first yields no conversions, and the other two must
// not stop the rest.
TEST_F(MoConvertDriversTest, AFileRunLogsWhatItCannotReadAndGoesOn) {
    const fs::path dir = folder.file("deprecated");
    moWriteFile(folder.file("broken.mopj"), "not a project");
    fs::remove(dir / "anime" / "walker.moae");
    std::string sprite = moReadFile((dir / "anime" / "sprite.moae").string());
    const std::string names = "<cellmapNames>";
    // Inserted directly after the opening tag, so the missing map is first in the list and
    // dropping it would move up whatever follows.
    sprite.insert(sprite.find(names) + names.size(), "<value>gone.moce</value>");
    moWriteFile((dir / "anime" / "sprite.moae").string(), sprite);
    // Taken from the test folder's root so that broken.mopj is covered as well; the names
    // therefore begin with "deprecated/".
    const auto before = files(folder.file(""));

    MoDeprecatedFeaturesConverterSettings settings;
    settings.initResult();
    MoConvertDeprecatedFeaturesInProjectFile(folder.path("broken.mopj"), settings);
    EXPECT_EQ(settings.failureCount, 1);
    EXPECT_EQ(settings.successCount, 0);
    // The same settings object is used again without initResult(). The missing pack is logged as
    // an error, yet failureCount still reads 1.
    MoConvertDeprecatedFeaturesInProjectFile(projectPath, settings);
    EXPECT_EQ(settings.failureCount, 1);
    EXPECT_EQ(settings.successCount, 3);   // the head's two flips and its leaning
    EXPECT_EQ(log.count(MoLogLevel::error, u"walker.moae"), 1);
    EXPECT_EQ(log.count(MoLogLevel::error, u"Cellmap not found in the cellmap list in the project."), 1);
    // Only the pack that was read changed.
    const auto after = files(folder.file(""));
    ASSERT_EQ(after.size(), before.size());
    // Works in both directions: sprite.moae must differ, and every other file, the project file
    // included, must be unchanged.
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(after.at(name) != bytes, name == "deprecated/anime/sprite.moae") << name;
    // The missing map keeps its place: the pack's references are written
    // back as they were.
    EXPECT_NE(moReadFile((dir / "anime" / "sprite.moae").string()).find("<value>gone.moce</value>"), std::string::npos);
}

// Without an open project the function returns true and asks nothing, but still sets the main
// window's flag. The second half repeats this with a changed project, where the question does
// appear.
TEST_F(MoConvertDriversTest, TheSaveQuestionTellsTheMainWindowWhetherItOffersCancel) {
    EXPECT_TRUE(confirmSaveModifiedFiles(MoMessageId::QuerySaveAllFilesNoCancel));
    EXPECT_FALSE(hosts.mainWindow.saveQueryCancellable);
    // Any id but the NoCancel one is enough to show the flag turning on again, after the call
    // above turned it off.
    EXPECT_TRUE(confirmSaveModifiedFiles(static_cast<MoMessageId>(-1)));
    EXPECT_TRUE(hosts.mainWindow.saveQueryCancellable);
    EXPECT_TRUE(messages.requests().empty());

    MoProject* project = openLater();
    ASSERT_NE(project, nullptr);
    project->setDirty(true);
    // Opening the project has already shown its own messages, so the question is counted from
    // here.
    const std::size_t asked = messages.requests().size();
    // Cleared so that the command refresh counted below belongs to the question and not to the
    // opening.
    hosts.calls.clear();
    messages.queuePress(MoMsgDlgBtn::No);
    // Answering No still returns true: the caller may go on.
    EXPECT_TRUE(confirmSaveModifiedFiles(MoMessageId::QuerySaveAllFilesNoCancel));
    ASSERT_EQ(messages.requests().size(), asked + 1);
    EXPECT_EQ(messages.requests().back().textId, u"Message_QuerySaveAllFilesNoCancel");
    EXPECT_EQ(hosts.count("main.updateCommandStates(1)"), 1);
    EXPECT_FALSE(hosts.mainWindow.saveQueryCancellable);
}

} // namespace
