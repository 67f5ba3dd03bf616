// export-old writes a project for an older editor version as the Project
// menu does: beside the project by default, nothing with --dry-run but the
// folder, and nothing at all for a folder that would replace the project's
// own files or a version that does not exist.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Named: the unity build joins this file with the other motool tests.
namespace motool_export_old_test {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) found[fs::relative(entry.path(), folder).string()] = bytesOf(entry.path());
    return found;
}

TEST(MotoolExportOld, WritesBesideTheProjectAndRefusesWhatWouldReplaceIt) {
    const fs::path folder = fs::temp_directory_path() / ("mo-motool-export-old-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "playback" / "scene", folder / "scene",
             fs::copy_options::recursive);
    const fs::path project = folder / "scene" / "scene.mopj";
    const auto run = [&](const std::string& arguments) {
        const std::string command = std::string(MOTOOL_PATH) + " export-old " + project.string() + " " + arguments +
                                    " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const auto before = filesBelow(folder);

    const struct {
        const char* arguments;
        int exitCode;
    } refused[] = {{"v5_8 ./", 1}, {"v5_8 .", 1}, {"v6_3 ./Exported/", 2}, {"v5_8", 2}};
    for (const auto& c : refused) {
        EXPECT_EQ(run(c.arguments), c.exitCode) << c.arguments;
        EXPECT_EQ(filesBelow(folder), before) << c.arguments;
    }

    EXPECT_EQ(run("v5_8 ./Exported/ --dry-run"), 0);
    EXPECT_TRUE(fs::is_directory(folder / "scene" / "Exported"));
    EXPECT_EQ(filesBelow(folder), before);

    EXPECT_EQ(run("v5_8 ./Exported/"), 0);
    auto after = filesBelow(folder);
    const std::string pack = after.at("scene/Exported/anime/scene.moae");
    EXPECT_NE(pack.find("<MotiloomAnimePack version=\"1.02.02\" editorVersion="), std::string::npos);
    EXPECT_EQ(pack.find("<isSetup>1"), std::string::npos);
    EXPECT_NE(after.at("scene/Exported/scene.mopj").find("<MotiloomProject version=\"1.02.02\" editorVersion="),
              std::string::npos);
    for (auto it = after.begin(); it != after.end();)
        it = it->first.rfind("scene/Exported/", 0) == 0 ? after.erase(it) : std::next(it);
    EXPECT_EQ(after, before);
    fs::remove_all(folder);
}

// The results read as the program shows them in its log summary: the
// program's texts, never their ids.
TEST(MotoolExportOld, TellsItsResultsInTheProgramsWords) {
    const fs::path folder = fs::temp_directory_path() / ("mo-motool-export-old-words-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "project" / "hero", folder / "hero",
             fs::copy_options::recursive);
    const fs::path errors = folder / "errors.txt";
    const std::string command = "LANGUAGE=en " + std::string(MOTOOL_PATH) + " export-old " +
                                (folder / "hero" / "hero.mopj").string() + " v5_8 ./Exported/ --dry-run 2> " +
                                errors.string() + " > /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string said = bytesOf(errors);
    EXPECT_NE(said.find("[Warning]Removed sequence."), std::string::npos) << said;
    EXPECT_EQ(said.find("MessageId"), std::string::npos) << said;
    EXPECT_EQ(said.find("Message_"), std::string::npos) << said;
    fs::remove_all(folder);
}

// The working copy passes through the temporary folder: a TMPDIR that names
// no folder one can write in leaves the export the system's, and where no
// folder can be made at all the export names where and why, writes nothing
// and blames no project.
TEST(MotoolExportOld, ATemporaryFolderThatCannotTakeTheCopyFallsBackOrIsNamed) {
    const fs::path folder = fs::temp_directory_path() / ("mo-motool-export-old-temp-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "playback" / "scene", folder / "scene",
             fs::copy_options::recursive);
    std::ofstream(folder / "file") << "x";
    // A folder so deep that no name fits below it.
    fs::path deep = folder;
    while (deep.string().size() < 4080 - 200) deep /= std::string(200, 'd');
    deep /= std::string(4080 - deep.string().size() - 1, 'e');
    fs::create_directories(deep);
    const fs::path project = folder / "scene" / "scene.mopj";
    const fs::path said = folder / "said.txt";
    const auto run = [&](const std::string& tmpdir) {
        const std::string command = "LANGUAGE=en TMPDIR=" + tmpdir + " " + std::string(MOTOOL_PATH) + " export-old " +
                                    project.string() + " v6_0 ./Exported/ 2> " + said.string() + " > /dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const std::string& tmpdir : {std::string("/nonexistent"), (folder / "file").string()}) {
        fs::remove_all(folder / "scene" / "Exported");
        EXPECT_EQ(run(tmpdir), 0) << tmpdir << ": " << bytesOf(said);
        EXPECT_TRUE(fs::exists(folder / "scene" / "Exported" / "scene.mopj")) << tmpdir;
        EXPECT_TRUE(fs::exists(folder / "scene" / "Exported" / "anime" / "scene.moae")) << tmpdir;
    }

    fs::remove_all(folder / "scene" / "Exported");
    EXPECT_EQ(run(deep.string()), 1);
    const std::string text = bytesOf(said);
    EXPECT_NE(text.find("Cannot make a working folder in " + deep.string() + ": File name too long"),
              std::string::npos)
        << text.substr(0, 200);
    EXPECT_EQ(text.find("scene.mopj"), std::string::npos) << text.substr(0, 200);
    EXPECT_FALSE(fs::exists(folder / "scene" / "Exported"));
    fs::remove_all(folder);
}

} // namespace motool_export_old_test
