// The export of a project for an older editor version, on a copy of the
// playback scene changed in memory: what is written for each target, the
// result log, the dry run, and the output folders and resource paths that
// would write outside the output folder or onto the project's own files.
#include "app/commands/MoCommandDispatcher.h"
#include "app/compat/MoOldVersionExporter.h"
#include "app/compat/MoProjectTools.h"
#include "app/editing/MoController.h"
#include "app/editing/MoControllerHosts.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/globalundo/MoGlobalUndoBuffer.h"
#include "app/model/MoAnime.h"
#include "app/model/MoAnimePack.h"
#include "app/model/MoAttribute.h"
#include "app/model/MoCell.h"
#include "app/model/MoCellMap.h"
#include "app/model/MoCellRef.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoKeyframe.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoPartAnime.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/project/MoProject.h"
#include "app/project/MoSequencePack.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoEnumLabels.h"
#include "app/settings/MoOptions.h"
#include "app/undo/MoUndoRecording.h"
#include "platform/os/MoLaunch.h"

#include "tests/app/editing/MoRecordingHosts.h"
#include "tests/app/foundation/MoFixtureRead.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

// Named: the unity build joins this file with the converter tests.
namespace old_version_export_test {

namespace fs = std::filesystem;
using Kind = MoAttributeKind;
using V = MoEditorVersionId;

// A copy of the playback scene is loaded, changed in memory and exported for older versions; the
// tests then compare the files on disk, the log lines and the warning and info counts. SetUp ends
// with a snapshot of the work folder, against which later snapshots show whether the project's own
// files were touched. The options, the current project, the progress view and the opener are
// global, so SetUp installs the fixture's own and TearDown takes them out again. The progress view
// does nothing, which lets an export run without a window.
class ProgressView : public MoProgressDialogView {
public:
    void show(const UnicodeString&, bool) override {}
    void hide() override {}
    void setMessagePrefix(const UnicodeString&) override {}
    void processMessages() override {}
};

// Maps the path relative to the folder to the file's bytes, so comparing two maps finds added,
// missing and changed files at once. A missing folder gives an empty map and folders are not
// listed, so an empty folder looks the same as none.
std::map<std::string, std::string> files(const fs::path& folder) {
    std::map<std::string, std::string> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) found[fs::relative(entry.path(), folder).string()] = moReadFile(entry.path().string());
    return found;
}

// The first start tag with this prefix and at least one attribute, up to its closing bracket.
// Without a match the string is empty, and the version check on it fails.
std::string rootOf(const std::string& text) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("<Motiloom[A-Za-z]+ [^>]*>")) ? m.str() : std::string();
}

class MoOldVersionExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        MoPath::createDirectory(getProductDataFolder(false));
        initEnumDisplayNames();
        // The parent has to exist before the copy, which creates only the last folder of its
        // target. MOTILOOM_TEST_DATA must be set, as a string cannot be made from the null that
        // getenv gives otherwise.
        fs::create_directories(folder.file("work"));
        fs::copy(std::string(std::getenv("MOTILOOM_TEST_DATA")) + "/playback/scene", folder.file("work/scene"),
                 fs::copy_options::recursive);
        projectPath = folder.path("work/scene/scene.mopj");
        options.path = folder.path("options.xml");
        gOptions = &options;
        previousView_ = TLoadProgressDlg::SetView(&progress);
        // Records what would be opened and reports success, so that no file manager appears. The
        // function holds this fixture's address, so TearDown must put the previous opener back
        // before the fixture is gone.
        previousOpener_ = moSetDefaultHandlerOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        project = new MoProject(projectPath);
        ASSERT_TRUE(moReadFixture([&] { return project->loadFromFile(projectPath); }));
        gController.SetCurrentProject(project, false);
        {
            MoUndoRecordingGuard notRecorded;
            // Two mesh cells; the turning part's local scale 1 at 0 and -1 at
            // 10 (linear) on a cell 64 wide.
            MoCellMap* cells = project->cellmaps_.begin()->second;
            int meshes = 0;
            for (MoCell* cell : cells->cellList) {
                // Stops at the third cell, so two cells become meshes; the export for 5.8 is
                // expected to log exactly that many conversions.
                if (meshes++ == 2) break;
                cell->ismesh = true;
                cell->outerPoint = cell->meshPointList = {{0.0f, 0.0f}, {8.0f, 0.0f}, {0.0f, 8.0f}};
                cell->meshTriList = {MoTriangle(0, 1, 2)};
            }
            cells->findCellByName(u"quad")->size.x = 64;
            MoAnimePack* pack = project->animepacks_.begin()->second;
            MoPartAnime* turn = pack->anime(u"Turn")->anime(pack->model->findPart(u"turn"));
            const MoKeyValueOf<MoCellRef> quad(MoCellRef(cells->findCellByName(u"quad")));
            // An existing cell key at 0 is kept. The size keys of the export are worked out from
            // the width of the cell shown, so there has to be one from the first frame on.
            if (!turn->keyframe(Kind::CELL, 0)) turn->addKeyframe(Kind::CELL, 0, &quad);
            for (const auto& [frame, value] : {std::pair{0, 1.0f}, std::pair{10, -1.0f}}) {
                const MoKeyValueOf<float> held(value);
                turn->addKeyframe(Kind::LSCX, frame, &held)->ipType = MoInterpolationType::linear;
            }
            // Exists in memory only, as something for the older targets to remove.
            auto* sequences = new MoSequencePack();
            sequences->path = u"scene." + MoSequencePack::defaultExtension();
            sequences->name = u"scene";
            sequences->project = project;
            project->addSequencePack(sequences);
        }
        // Taken last, yet it shows the files as they were copied, since the changes above are
        // never saved.
        before = files(folder.folder() / "work");
    }
    void TearDown() override {
        // The controller lets go of the project while the options, the opener and the progress
        // view of the fixture are still installed.
        gController.SetCurrentProject(nullptr, false);
        moSetDefaultHandlerOpener(previousOpener_);
        TLoadProgressDlg::SetView(previousView_);
        gOptions = nullptr;
    }

    // The output folder is relative to the folder of the project file, so the default is the one
    // that exported() names.
    MoOldVersionExporterSettings settingsFor(V version, const char* outputFolder = "./Exported/") {
        MoOldVersionExporterSettings settings;
        settings.destVersion = version;
        settings.outputFolder = UnicodeString::FromUtf8(outputFolder);
        return settings;
    }
    // Counts log lines of any level that contain the message. It searches inside the line because
    // the location and the level stand in front of the text.
    int logged(const char* resultId) const {
        int n = 0;
        const std::string text = MoGetMessageDirect_(u"Message_Info_OVE_" + UnicodeString::FromUtf8(resultId),
                                                     {gMoNoArgsId}).ToUtf8();
        for (const auto& [level, line] : log.lines)
            if (line.ToUtf8().find(text) != std::string::npos) ++n;
        return n;
    }
    // The message takes an argument that the caller does not know, so it is built with an empty
    // one and only its first 20 bytes are looked for.
    bool loggedError(const char* id) const {
        const std::string text = MoGetMessageDirect_(u"Message_" + UnicodeString::FromUtf8(id),
                                                     {UnicodeString()}).ToUtf8().substr(0, 20);
        for (const auto& [level, line] : log.lines)
            if (level == MoLogLevel::error && line.ToUtf8().find(text) != std::string::npos) return true;
        return false;
    }
    fs::path exported() const { return folder.folder() / "work/scene/Exported"; }

    // Declared first and therefore destroyed last, after the log, the options and the other
    // members below.
    MoTestFolder folder;
    MoTestTexts texts;
    MoOptions options;
    ProgressView progress;
    MoRecordingMessagePresenter messages{MoQueryResult::OK};
    MoLogRecorder log;
    UnicodeString projectPath;
    MoProject* project = nullptr;
    std::map<std::string, std::string> before;
    std::vector<std::string> opened;

private:
    MoProgressDialogView* previousView_ = nullptr;
    MoDefaultHandlerOpener previousOpener_;
};

TEST_F(MoOldVersionExportTest, For58TheDocumentsTakeItsFormatsAndItsConversions) {
    MoOldVersionExporterSettings settings = settingsFor(V::v5_8);
    // Lets the information lines through as well; the flip and size keys are checked by them
    // further down.
    settings.logWarningOnly = false;
    MoGetProjectTools().exportProjectToOldVersion(project, settings);

    const auto written = files(exported());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : written) names.push_back(name);
    // The map is sorted by path, so the order is fixed. The list is complete: a sequence file in
    // it would be a failure.
    EXPECT_EQ(names, (std::vector<std::string>{"anime/scene.moae", "cellmaps/scene.moce", "images/scene.png",
                                               "scene.mopj"}));
    const std::map<std::string, std::string> versions{
        {"scene.mopj", "1.02.02"}, {"anime/scene.moae", "1.02.02"}, {"cellmaps/scene.moce", "1.00.02"}};
    for (const auto& [name, version] : versions) {
        const std::string root = rootOf(written.at(name));
        EXPECT_NE(root.find("version=\"" + version + "\""), std::string::npos) << name << ": " << root;
        EXPECT_EQ(root.find("edition"), std::string::npos) << name << ": " << root;
    }
    EXPECT_EQ(written.at("images/scene.png"), before.at("scene/images/scene.png"));
    EXPECT_EQ(written.at("cellmaps/scene.moce").find("ismesh"), std::string::npos);
    EXPECT_EQ(written.at("scene.mopj").find("sequencepackNames"), std::string::npos);
    EXPECT_EQ(logged("MeshedCellChangedToNormalCell"), 2);
    // Each line names its place in the project exported, then its level.
    const std::string meshLine =
        log.matching(MoLogLevel::warning, MoGetMessageDirect_(u"Message_Info_OVE_MeshedCellChangedToNormalCell",
                                                              {gMoNoArgsId}))
            .at(0)
            .ToUtf8();
    EXPECT_TRUE(std::regex_search(meshLine, std::regex("^pf=.*scene/scene\\.mopj:.*cell=[^:]+: \\[Warning\\]Changed")))
        << meshLine;
    const std::string flipLine = log.matching(MoLogLevel::info, u"[Information]").at(0).ToUtf8();
    EXPECT_TRUE(std::regex_search(flipLine, std::regex("^pf=.*af=.*anime=Turn:part=turn:attr=[A-Z]+:frame=0: ")))
        << flipLine;
    EXPECT_EQ(logged("RemovedSequence"), 1);
    // The turning scale runs from 1 at frame 0 to -1 at frame 10. Its sign changes between two
    // linear keys, which flips and sizes cannot follow, hence one warning; its two keys become two
    // flip keys and two size keys.
    EXPECT_EQ(logged("SignChangedAnimationCantConvert"), 1);
    EXPECT_EQ(logged("AddedFlipKey"), 2);
    EXPECT_EQ(logged("AddedSizeKey"), 2);
    EXPECT_GT(settings.infoCount, 0);
    // The four are two mesh cells, one sequence and one sign change. The number of removed
    // attributes depends on the scene, so it is taken from the log.
    EXPECT_EQ(settings.warningCount, 4 + logged("RemovedUnsupportedAttrs"));

    // Read back: the setup animation is gone, its keys are in Turn; the
    // local scale became flips and sizes of the 64-wide cell.
    MoAnimePack pack;
    ASSERT_TRUE(pack.loadFromFileIndependently(UnicodeString((exported() / "anime/scene.moae").string())));
    EXPECT_EQ(std::regex_search(written.at("anime/scene.moae"), std::regex("<isSetup>1")), false);
    ASSERT_NE(pack.anime(u"Turn"), nullptr);
    const MoPartAnime* turn = pack.anime(u"Turn")->anime(pack.model->findPart(u"turn"));
    ASSERT_NE(turn, nullptr);
    EXPECT_FALSE(turn->hasAttribute(Kind::LSCX));
    ASSERT_TRUE(turn->keyframe(Kind::FLPH, 0) && turn->keyframe(Kind::FLPH, 10));
    // The sign goes into the flip and the amount into the size: 1 gives no flip and 1 x 64 = 64,
    // while -1 gives a flip and again 64.
    EXPECT_FALSE(turn->keyframe(Kind::FLPH, 0)->value->get<bool>());
    EXPECT_TRUE(turn->keyframe(Kind::FLPH, 10)->value->get<bool>());
    ASSERT_TRUE(turn->keyframe(Kind::SIZX, 0) && turn->keyframe(Kind::SIZX, 10));
    EXPECT_EQ(turn->keyframe(Kind::SIZX, 0)->value->get<float>(), 64.0f);
    EXPECT_EQ(turn->keyframe(Kind::SIZX, 10)->value->get<float>(), 64.0f);
    const MoPartAnime* mirror = pack.anime(u"Turn")->anime(pack.model->findPart(u"mirror"));
    ASSERT_TRUE(mirror && mirror->keyframe(Kind::FLPH, 0));   // from the setup animation

    // The editor's project and its files are as they were; the version to
    // save is the newest again; the output folder was shown.
    EXPECT_EQ(files(folder.folder() / "work").erase("scene/Exported/scene.mopj"), 1u);
    auto after = files(folder.folder() / "work");
    for (auto it = after.begin(); it != after.end();)
        it = it->first.rfind("scene/Exported/", 0) == 0 ? after.erase(it) : std::next(it);
    EXPECT_EQ(after, before);
    EXPECT_EQ(MoGetEditorVersionToSave(), V::v6_5);
    // The conversion worked on something other than the open project, which still has the local
    // scale that the exported file lost.
    EXPECT_TRUE(project->findAnimePack(u"scene.moae")->anime(u"Turn")->anime(
        project->findAnimePack(u"scene.moae")->model->findPart(u"turn"))->hasAttribute(Kind::LSCX));
    EXPECT_EQ(opened, (std::vector<std::string>{exported().string()}));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "scene.mopj"));
}

TEST_F(MoOldVersionExportTest, SequencePacksAreWrittenOnlyFor64AndNewer) {
    const struct {
        V version;
        bool sequences;
    } cases[] = {{V::v6_2, false}, {V::v6_4, true}};
    for (const auto& c : cases) {
        // Both targets write to the same folder and log, so the files and lines of the first must
        // go before the second is counted.
        fs::remove_all(exported());
        log.lines.clear();
        MoOldVersionExporterSettings settings = settingsFor(c.version);
        MoExportProjectToOldVersion(project, settings);
        const auto written = files(exported());
        const std::string sequenceFile = "anime/scene." + MoSequencePack::defaultExtension().ToUtf8();
        EXPECT_EQ(written.count(sequenceFile), c.sequences ? 1u : 0u) << static_cast<int>(c.version);
        EXPECT_EQ(written.at("scene.mopj").find("sequencepackNames") != std::string::npos, c.sequences);
        EXPECT_EQ(logged("RemovedSequence"), c.sequences ? 0 : 1);
        // Newer targets keep the part types and the local scale.
        EXPECT_NE(written.at("anime/scene.moae").find("LSCX"), std::string::npos);
        EXPECT_EQ(logged("MeshedCellChangedToNormalCell"), 0);
    }
}

TEST_F(MoOldVersionExportTest, ADryRunReportsAsARealRunAndWritesOnlyTheOutputFolder) {
    MoOldVersionExporterSettings real = settingsFor(V::v5_8, "real");
    // The real run comes first and leaves the project as it was, so the dry run meets the same
    // input and has to reach the same counts.
    MoExportProjectToOldVersion(project, real);
    MoOldVersionExporterSettings dry = settingsFor(V::v5_8, "dry");
    dry.dontPerform = true;
    // Forgets the folder shown by the real run, so that an entry found below could come only from
    // the dry run.
    opened.clear();
    MoExportProjectToOldVersion(project, dry);
    EXPECT_EQ(dry.warningCount, real.warningCount);
    EXPECT_EQ(dry.infoCount, real.infoCount);
    // Asked of the file system directly, because files() cannot tell an empty folder from a
    // missing one.
    EXPECT_TRUE(fs::is_directory(folder.folder() / "work/scene/dry"));
    EXPECT_TRUE(fs::is_empty(folder.folder() / "work/scene/dry"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(MoOldVersionExportTest, NothingIsWrittenOutsideTheOutputFolderNorOverTheProject) {
    // An absolute image folder (the project's own) and a pack registered
    // above the project folder.
    project->settings_.imageBaseDirectory = UnicodeString((folder.folder() / "work/scene/images").string());
    auto* outside = new MoAnimePack();
    outside->path = u"../outside.moae";
    outside->name = u"outside";
    outside->project = project;
    project->addAnimePack(outside);
    // Covers the whole test folder and not just work, so that a file written above the project
    // folder would show up too.
    const auto parent = files(folder.folder());

    MoOldVersionExporterSettings settings = settingsFor(V::v6_4);
    MoExportProjectToOldVersion(project, settings);
    // The one warning: its line has no location and no text row.
    EXPECT_EQ(settings.warningCount, 1);
    const auto warned = log.matching(MoLogLevel::warning, u"[Warning]");
    ASSERT_EQ(warned.size(), 1u);
    // Positions count from 1, so the line begins with the blank before the level: the location in
    // front of it is empty. The next check finds the message id itself, standing where a text
    // would be.
    EXPECT_EQ(warned[0].Pos(u" [Warning]"), 1) << warned[0].ToUtf8();
    EXPECT_GT(warned[0].Pos(u"Info_OVE_ResourceFilePathIsAbsolute"), 0) << warned[0].ToUtf8();
    auto now = files(folder.folder());
    for (auto it = now.begin(); it != now.end();)
        it = it->first.rfind("work/scene/Exported/", 0) == 0 ? now.erase(it) : std::next(it);
    EXPECT_EQ(now, parent);
    // The absolute image folder costs a warning but not the image, which still lands below the
    // output folder.
    EXPECT_EQ(files(exported()).count("images/scene.png"), 1u);
    EXPECT_EQ(files(exported()).count("../outside.moae"), 0u);

    // Output folders that would write onto the project's own files: refused
    // before anything is written, with no counts.
    for (const char* onProject : {"./", ".", "images/.."}) {
        log.lines.clear();
        const auto start = files(folder.folder());
        MoOldVersionExporterSettings refused = settingsFor(V::v5_8, onProject);
        // A leftover count, to show that a refused export sets the counts to zero and does not
        // just leave them alone.
        refused.infoCount = 9;
        MoExportProjectToOldVersion(project, refused);
        EXPECT_TRUE(loggedError("ErrorCreateFilePathInvalid")) << onProject;
        EXPECT_EQ(refused.infoCount + refused.warningCount, 0) << onProject;
        EXPECT_EQ(files(folder.folder()), start) << onProject;
        EXPECT_EQ(MoGetEditorVersionToSave(), V::v6_5);
    }
}

TEST_F(MoOldVersionExportTest, TheCommandExportsWithTheDialogsSettings) {
    // These stand before the dispatcher and so outlive it, as locals are destroyed in reverse
    // order.
    MoRecordingShellHost shell;
    MoGlobalUndoBuffer undoOrder{10};
    MoRecordingHosts hosts;
    MoCommandDispatcher dispatcher;
    // The command takes no arguments: version and folder come from the options, and the counts are
    // written back to the same object, where the last check reads them.
    options.oldVersionExporterSettings = settingsFor(V::v6_0, "viaCommand");
    dispatcher.dispatchCommand(u"ExportProjectWithVersion");
    MoOldVersionExporterSettings direct = settingsFor(V::v6_0, "direct");
    MoExportProjectToOldVersion(project, direct);
    const auto viaCommand = files(folder.folder() / "work/scene/viaCommand");
    // Needed because a missing folder gives an empty map, and two empty maps would pass the
    // comparison that follows.
    EXPECT_FALSE(viaCommand.empty());
    EXPECT_EQ(viaCommand, files(folder.folder() / "work/scene/direct"));
    EXPECT_EQ(options.oldVersionExporterSettings.warningCount, direct.warningCount);
}

} // namespace old_version_export_test
