#include "app/backup/MoAutoBackup.h"
#include "app/editing/MoController.h"
#include "app/effects/MoEffectFile.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoGLContextLock.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/foundation/MoShellFlags.h"
#include "app/foundation/MoTick.h"
#include "app/project/MoProject.h"
#include "platform/ui/Timer.h"
#include "tests/app/foundation/MoTestTexts.h"

#include "tests/app/settings/MoSettingsTestUtil.h"

#include <filesystem>

namespace {

// A document kind that writes one value, or refuses to.
class TestDocument : public MoEffectFile {
public:
    TestDocument(const char16_t* storedPath, bool isModified, int value) : value_(value) {
        path = storedPath;
        modified = isModified;
    }
    bool writeDocument(MoXmlOutputArchive& archive) override {
        if (fails) return false;
        archive.createRootElement(u"MotiloomEffect", u"", u"2.00.00", u"");
        archive & makeXmlNameValue(u"value", value_);
        return true;
    }
    bool fails = false;

private:
    int value_;
};

class MoAutoBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        project = new MoProject;
        project->path = folder.path("anim/hero.mopj");
        project->modified = true;
        // As while the project file is being saved with its documents.
        project->setSaveAllModifiedFilesWhenSaveProject(true);
        gController.project = project;
    }
    void TearDown() override {
        MoAutoBackup::destroy();
        const UnicodeString backups = projectBackupFolder();
        gController.project = nullptr;
        delete project;
        gDoesAnyDialogShowModal = false;
        gIsMouseDragging = false;
        std::filesystem::remove_all(backups.ToUtf8());
    }

    TestDocument* add(const char16_t* storedPath, bool isModified, int value) {
        auto* document = new TestDocument(storedPath, isModified, value);
        project->addResource(document);
        return document;
    }
    UnicodeString projectBackupFolder() const {
        return MoPath::combine(MoPath::combine(getProductDataFolder(false), u"backups"), MoBackupTag(*project));
    }

    MoTestTexts texts;
    MoTestFolder folder;
    MoRecordingMessagePresenter presenter{MoQueryResult::OK};
    MoProject* project = nullptr;
};

} // namespace

TEST_F(MoAutoBackupTest, ADueBackupWaitsForAFreeEditorAndRetriesEverySecond) {
    MoAutoBackup* backup = MoAutoBackup::instance();
    EXPECT_EQ(backup, gAutoBackup);
    MoBackupSettings settings;
    settings.interval = 10;
    settings.performWhileIdling = false;
    backup->init(settings);
    EXPECT_FALSE(backup->timer->Enabled());
    EXPECT_EQ(backup->timer->Interval(), 600000u);
    EXPECT_FALSE(backup->start());
    EXPECT_TRUE(backup->stop());

    const struct { const char* name; std::function<void(bool)> set; } obstacles[] = {
        {"modal dialog", [](bool on) { gDoesAnyDialogShowModal = on; }},
        {"mouse drag", [](bool on) { gIsMouseDragging = on; }},
        {"context menu", [](bool on) { gShowsPopupMenu = on; }},
        {"GL lock", [](bool on) {
             static std::unique_ptr<MoGLContextLock> held;
             if (on) held = std::make_unique<MoGLContextLock>();
             else held.reset();
         }},
    };
    for (const auto& obstacle : obstacles) {
        obstacle.set(true);
        backup->onTimer_(nullptr);
        EXPECT_EQ(backup->timer->Interval(), 1000u) << obstacle.name;
        EXPECT_TRUE(backup->timer->Enabled()) << obstacle.name;
        EXPECT_FALSE(MoPath::exists(projectBackupFolder(), true)) << obstacle.name;
        obstacle.set(false);
    }
    backup->onTimer_(nullptr);
    EXPECT_EQ(backup->timer->Interval(), 600000u);
    EXPECT_TRUE(MoPath::exists(projectBackupFolder(), true));

    // Idle: no command and no modification for timeToReady seconds.
    backup->settings.performWhileIdling = true;
    backup->settings.timeToReady = 5;
    const std::uint32_t now = MoGetTickCount();
    MoAutoBackup::lastCommandTime = now;
    backup->onTimer_(nullptr);
    EXPECT_EQ(backup->timer->Interval(), 1000u);
    MoAutoBackup::lastCommandTime = now - 6000;
    MoProjectItem::lastModifiedTime = now - 6000;
    backup->onTimer_(nullptr);
    EXPECT_EQ(backup->timer->Interval(), 600000u);
    backup->settings.timeToReady = 0;
    MoProjectItem::lastModifiedTime = MoGetTickCount();
    backup->onTimer_(nullptr);
    EXPECT_EQ(backup->timer->Interval(), 600000u) << "no waiting with an idle time of 0";

    gController.project = nullptr;
    backup->onTimer_(nullptr);
    EXPECT_EQ(backup->timer->Interval(), 1000u) << "no project";
    gController.project = project;
}

TEST_F(MoAutoBackupTest, CopiesLandInTheProjectsBackupFolderAndTheDocumentsStayAsTheyWere) {
    add(u"effects/a/b.moee", true, 1);
    add(u"effects/a_b.moee", true, 2);
    add(u"effects/saved.moee", false, 3);
    add(u"effects/missing.moee", true, 4)->fileMissing = true;
    MoAutoBackup* backup = MoAutoBackup::instance();
    backup->init(MoBackupSettings());
    backup->doBackup();
    EXPECT_FALSE(backup->saving);

    const std::string target = MoPath::addSeparator(projectBackupFolder()).ToUtf8();
    EXPECT_EQ(backup->backupFolder.ToUtf8(), target);
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(target)) written.insert(entry.path().filename());
    EXPECT_EQ(written, (std::set<std::string>{"effects_a_b.moee", "effects_a_b_2.moee", "hero.mopj"}));
    EXPECT_NE(moReadFile(target + "effects_a_b_2.moee").find("<value>2</value>"), std::string::npos);
    std::vector<MoDocumentBase*> resources;
    project->getResources(resources);
    for (MoDocumentBase* document : resources) EXPECT_EQ(document->modified, document->path != u"effects/saved.moee");
    EXPECT_TRUE(project->modified);
    EXPECT_EQ(project->path, folder.path("anim/hero.mopj"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("anim/hero.mopj")));
    EXPECT_TRUE(project->saveAllModifiedFilesWhenSaveProject());
    EXPECT_EQ(MoPath::currentDirectory(), MoPath::normalizeSeparators(std::filesystem::current_path().string()));
}

TEST_F(MoAutoBackupTest, TheCrashBackupWritesWhatItCanIntoItsFolderOnly) {
    const UnicodeString crashFolder = folder.path("crashes/20250303_090507/");
    std::int32_t saved = -1;
    EXPECT_TRUE(MoSimpleBackup(nullptr, crashFolder, &saved, true));
    EXPECT_EQ(saved, 0);
    project->modified = false;
    EXPECT_TRUE(MoSimpleBackup(project, crashFolder, &saved, true));
    EXPECT_FALSE(std::filesystem::exists(crashFolder.ToUtf8())) << "nothing to save, no folder";

    add(u"first.moee", true, 1);
    {
        MoGLContextLock busy;
        MoLogRecorder refusal;
        EXPECT_FALSE(MoSimpleBackup(project, crashFolder, &saved, false));
        EXPECT_EQ(refusal.matching(MoLogLevel::error, u"Failed to save due to entering GLCS.").size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(crashFolder.ToUtf8()));
    }
    add(u"second.moee", true, 2)->fails = true;
    add(u"third.moee", true, 3);
    project->modified = false;   // registering documents marks the project modified
    MoLogRecorder log;
    EXPECT_FALSE(MoSimpleBackup(project, crashFolder, &saved, false));
    EXPECT_EQ(saved, 2);
    EXPECT_TRUE(std::filesystem::exists(crashFolder.ToUtf8() + "first.moee"));
    EXPECT_TRUE(std::filesystem::exists(crashFolder.ToUtf8() + "third.moee"));
    EXPECT_FALSE(std::filesystem::exists(crashFolder.ToUtf8() + "second.moee"));
    EXPECT_EQ(log.matching(MoLogLevel::error, u"Some error occured during backup for second.moee").size(), 1u);
}

TEST(MoBackupNames, LongTagsAndCollidingNames) {
    MoProject project;
    project.path = u"/" + UnicodeString(u'x', 400) + u"/hero.mopj";
    EXPECT_LE(MoBackupTag(project).ToUtf8().size(), 255u);
    project.path = u"/work/anim/hero.mopj";
    EXPECT_EQ(MoBackupTag(project), u"_work_anim_hero");

    MoDocumentBase a, b, c;
    a.path = u"a/b.xml";
    b.path = u"a_b.xml";
    c.path = u"a_b_2.xml";
    EXPECT_EQ(MoBackupFileNames({&a, &b, &c, &project}, &project),
              (std::vector<UnicodeString>{u"a_b.xml", u"a_b_2.xml", u"a_b_2_2.xml", u"hero.mopj"}));
}
