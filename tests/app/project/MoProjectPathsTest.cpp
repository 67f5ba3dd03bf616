/*
 * Checks how a project turns its folder, its base-folder settings and file names into paths, and
 * which folders it creates on disk. The fixture names a project in a folder of the test's own
 * without loading a file, so each test writes the settings it needs and reads the result back.
 */
#include "app/foundation/MoPath.h"
#include "app/project/MoProject.h"

#include "tests/app/serialization/MoSerializationTestUtil.h"

#include <filesystem>

namespace {

class MoProjectPathsTest : public ::testing::Test {
protected:
    void SetUp() override { project.changeDirAndName(folder.path("proj"), u"hero"); }
    MoTestFolder folder;
    MoLogRecorder log;
    MoProject project;
};

TEST_F(MoProjectPathsTest, ChangeDirAndName) {
    // Only projectDirectory gets its backslashes turned; path joins the directory as given, a
    // slash, the name and the extension. An empty directory adds no slash.
    project.changeDirAndName(u"C:\\p\\q", u"hero");
    EXPECT_EQ(project.projectDirectory, u"C:/p/q");
    EXPECT_EQ(project.name, u"hero");
    EXPECT_EQ(project.path, u"C:\\p\\q/hero.mopj");
    project.changeDirAndName(u"", u"solo");
    EXPECT_EQ(project.path, u"solo.mopj");
    EXPECT_EQ(project.relativePath(), u"solo.mopj");
}

TEST_F(MoProjectPathsTest, BaseFoldersResolveAgainstTheProjectFolder) {
    const UnicodeString root = folder.path("proj");
    // With default settings cell maps resolve to the project folder itself, while exports go to
    // "Export" below it.
    EXPECT_EQ(project.getBaseDirectory(MoBaseDirType::cellMap), root);
    EXPECT_EQ(project.makeRelativePath(root + u"/a.moce", MoBaseDirType::cellMap), u"a.moce");
    project.settings_.animeBaseDirectory = u"anime";
    EXPECT_EQ(project.getBaseDirectory(MoBaseDirType::animation), root + u"/anime");
    EXPECT_EQ(project.makeRelativePath(root + u"/anime/sub/w.moae", MoBaseDirType::animation), u"sub/w.moae");
    EXPECT_EQ(project.getBaseDirectory(MoBaseDirType::exportDir), root + u"/Export");
    project.settings_.imageBaseDirectory = u"/abs/images";
    EXPECT_EQ(project.getBaseDirectory(MoBaseDirType::image), u"/abs/images");
    // An absolute setting is used as it stands, so moving the project leaves the image folder
    // where it was.
    project.changeDirAndName(u"/elsewhere", u"hero");
    EXPECT_EQ(project.getBaseDirectory(MoBaseDirType::image), u"/abs/images");
    EXPECT_EQ(project.makeRelativePath(u"/abs/images/x.png", MoBaseDirType::image), u"x.png");
}

TEST_F(MoProjectPathsTest, BadKindIsReportedAndGivesTheProjectFolder) {
    EXPECT_EQ(project.baseDirectorySetting(static_cast<MoBaseDirType>(5)), u"");
    EXPECT_EQ(log.matching(MoLogLevel::error, u"invalid ID baseDirType=5").size(), 1u);
    EXPECT_EQ(project.baseDirectorySetting(MoBaseDirType::none), u"");
}

TEST_F(MoProjectPathsTest, MissingBaseFoldersAreCreated) {
    project.settings_.animeBaseDirectory = u"a/b";
    project.settings_.effectBaseDirectory = u"fx";
    // The query creates what is missing before it answers, parents included, and so gives false.
    // The default export folder is not among those it makes.
    EXPECT_FALSE(project.hasMissingBaseDirectory());
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("proj/a/b")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("proj/fx")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("proj/Export")));
}

TEST_F(MoProjectPathsTest, EnteringABaseFolderReturnsThePreviousOne) {
    std::filesystem::create_directories(folder.file("proj/anime"));
    project.settings_.animeBaseDirectory = u"anime";
    const UnicodeString before = MoPath::currentDirectory();
    const UnicodeString previous = project.enterBaseDirectory(MoBaseDirType::animation);
    EXPECT_EQ(previous, before);
    EXPECT_EQ(MoPath::currentDirectory(), folder.path("proj/anime"));
    // The working directory belongs to the whole process, so it goes back before the test's folder
    // is left behind.
    MoPath::setCurrentDirectory(previous);
}

TEST_F(MoProjectPathsTest, FolderDialogStartsInAnExistingFolder) {
    std::filesystem::create_directories(folder.file("proj/there"));
    EXPECT_EQ(project.getFolderOpenDialogPath(u"there"), folder.path("proj/there"));
    EXPECT_EQ(project.getFolderOpenDialogPath(u"missing"), folder.path("proj"));
}

TEST_F(MoProjectPathsTest, FileFilterNamesTheExtension) {
    EXPECT_EQ(MoProject::defaultFileFilter(), u"Project files (*.mopj)|*.mopj");
    EXPECT_EQ(project.fileExtension(), u"mopj");
}

} // namespace
