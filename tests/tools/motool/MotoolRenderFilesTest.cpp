// render-files runs the render jobs of the dialog on a project off screen:
// each of the five kinds writes its files, which the system's readers
// accept, and bad input ends with exit 1 and nothing written.

#include "tests/app/export/ExportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using exporttest::filesIn;

int motool(const std::string& arguments) {
    const std::string command = std::string(MOTOOL_PATH) + " " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MotoolRenderFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mo-render-files-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string scene = (fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "playback" / "scene" / "scene.mopj").string();
    fs::path folder;
};

TEST_F(MotoolRenderFilesTest, WritesEveryKind) {
    struct Row {
        const char* kind;
        std::set<std::string> files;
    } rows[] = {
        {"PNGs", {"scene_Turn.html", "scene_Turn_0004.png", "scene_Turn_0005.png", "scene_Turn_0006.png"}},
        {"AVI", {"scene_Turn.avi"}},
        {"AVI2", {"scene_Turn.avi"}},
        {"GIF", {"scene_Turn.gif", "scene_Turn_gif.html"}},
        {"APNG", {"scene_Turn0006.png", "scene_Turn_png.html"}},
    };
    for (const Row& row : rows) {
        const fs::path out = folder / row.kind;
        ASSERT_EQ(motool("render-files " + scene + " scene/Turn " + out.string() + " " + row.kind +
                         " --start 2 --end 8 --step 3 --file-number 4"),
                  0)
            << row.kind;
        EXPECT_EQ(filesIn(out.string()), row.files) << row.kind;
        if (std::string(row.kind).rfind("AVI", 0) == 0) {
            int frames = 0, width = 0, height = 0;
            ASSERT_TRUE(exporttest::ffprobeFrames((out / "scene_Turn.avi").string(), &frames, &width, &height));
            EXPECT_EQ(frames, 3) << row.kind;
            EXPECT_EQ(width, 128);
            EXPECT_EQ(height, 96);
        } else if (std::string(row.kind) == "GIF") {
            exporttest::AnimationInfo gif;
            ASSERT_TRUE(exporttest::pillowAnimation((out / "scene_Turn.gif").string(), &gif));
            EXPECT_EQ(gif.frames, 3);
            EXPECT_EQ(gif.durations, std::vector<int>(3, 100));
        } else {
            for (const std::string& name : row.files)
                if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
                    std::string report;
                    EXPECT_TRUE(exporttest::pngcheckPasses((out / name).string(), &report)) << report;
                }
        }
    }
}

TEST_F(MotoolRenderFilesTest, BadInputEndsWithExit1AndWritesNothing) {
    const fs::path broken = folder / "broken.mopj";
    std::ofstream(broken) << "<MotiloomProject><name>";
    const fs::path out = folder / "out";
    fs::create_directories(out);
    struct Row {
        const char* what;
        std::string arguments;
    } rows[] = {
        {"a broken project", broken.string() + " Turn " + out.string() + " PNGs"},
        {"no project", (folder / "none.mopj").string() + " Turn " + out.string() + " PNGs"},
        {"no such animation", scene + " scene/Walk " + out.string() + " GIF"},
        {"no such kind", scene + " scene/Turn " + out.string() + " MOV"},
        {"a kind in other letters than the settings keep", scene + " scene/Turn " + out.string() + " apng"},
        {"frames past the end", scene + " scene/Turn " + out.string() + " AVI --end 11"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(motool("render-files " + row.arguments), 1) << row.what;
        EXPECT_TRUE(filesIn(out.string()).empty()) << row.what;
    }
    EXPECT_EQ(motool("render-files " + scene + " scene/Turn " + out.string() + " AVI --step 0"), 2);
    EXPECT_FALSE(fs::exists(folder / "new"));
    EXPECT_EQ(motool("render-files " + broken.string() + " Turn " + (folder / "new").string() + " AVI"), 1);
    EXPECT_FALSE(fs::exists(folder / "new"));
}

} // namespace
