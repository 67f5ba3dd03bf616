// render-files runs the render jobs of the dialog on a project off screen:
// each of the five kinds writes its files, which the system's readers
// accept (the PNG frames with the pixels of render), and bad input ends
// with exit 1 and nothing written.

#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
    void TearDown() override {
        for (const fs::path& disk : disks) (void)std::system(("umount " + disk.string() + " > /dev/null 2>&1").c_str());
        fs::remove_all(folder);
    }
    // A tmpfs of 200 KiB mounted at a new folder of that path for the test;
    // false where none can be mounted.
    bool mountSmallDisk(const fs::path& disk) {
        fs::create_directories(disk);
        if (std::system(("mount -t tmpfs -o size=200k tmpfs " + disk.string() + " > /dev/null 2>&1").c_str()) != 0)
            return false;
        disks.push_back(disk);
        return true;
    }
    // render-files of scene/Turn into out as KIND with the options: its exit
    // status (-1 when it did not exit), what it wrote to standard error.
    int renderFiles(const fs::path& out, const std::string& kind, const std::string& options, std::string* messages) {
        const fs::path said = folder / "said.txt", errors = folder / "messages.txt";
        const std::string command = std::string(MOTOOL_PATH) + " render-files " + scene + " scene/Turn " +
                                    out.string() + " " + kind + " " + options + " > " + said.string() + " 2> " +
                                    errors.string();
        const int status = std::system(command.c_str());
        *messages = exporttest::readText(errors.string());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string scene = (fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "playback" / "scene" / "scene.mopj").string();
    fs::path folder;
    std::vector<fs::path> disks;   // mounted, unmounted at the end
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

// The PNG frames as the system's readers and the program's own decoder
// (motool decode) take them: opaque, the pixels of motool render to the
// byte; with alpha, the same straight pixels in every reader.
TEST_F(MotoolRenderFilesTest, PngFramesHoldThePixelsOfRenderInEveryReader) {
    const fs::path opaque = folder / "opaque";
    fs::copy(fs::path(scene).parent_path(), opaque, fs::copy_options::recursive);
    {
        const fs::path project = opaque / "scene.mopj";
        std::string text = exporttest::readText(project.string());
        const std::string anchor = "</exportBaseDirectory>";
        ASSERT_NE(text.find(anchor), std::string::npos);
        // Over the animation's own background, as render draws it.
        text.insert(text.find(anchor) + anchor.size(),
                    "<renderingSettings><bgColor>FF203040</bgColor><addAlphaChanel>0</addAlphaChanel>"
                    "</renderingSettings>");
        std::ofstream(project, std::ios::binary) << text;
    }
    struct Row {
        const char* what;
        std::string project;
        bool alpha;
    } rows[] = {
        {"opaque", (opaque / "scene.mopj").string(), false},
        {"with alpha", scene, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path out = folder / (row.alpha ? "frames-alpha" : "frames-opaque");
        ASSERT_EQ(motool("render-files " + row.project + " scene/Turn " + out.string() + " PNGs --start 2 --end 8 --step 3"),
                  0);
        bool translucent = false;
        for (const int frame : {2, 5, 8}) {
            const std::string png = (out / ("scene_Turn_000" + std::to_string((frame - 2) / 3) + ".png")).string();
            int width = 0, height = 0, frames = 0, decodedWidth = 0, decodedHeight = 0;
            qditest::Bytes pillow, ffmpeg, decoded;
            ASSERT_TRUE(qditest::pillowRGBA(png, &width, &height, &pillow)) << png;
            ASSERT_TRUE(exporttest::ffprobeFrames(png, &frames, &width, &height)) << png;
            EXPECT_EQ(width, 128);
            EXPECT_EQ(height, 96);
            ASSERT_TRUE(exporttest::ffmpegRgba(png, &ffmpeg)) << png;
            const std::string decodedPng = (folder / "decoded.png").string();
            ASSERT_EQ(motool("decode " + png + " " + decodedPng), 0);
            ASSERT_TRUE(qditest::pillowRGBA(decodedPng, &decodedWidth, &decodedHeight, &decoded));
            EXPECT_TRUE(ffmpeg == pillow) << "frame " << frame;
            EXPECT_TRUE(decoded == pillow) << "frame " << frame;
            for (std::size_t i = 3; i < pillow.size(); i += 4) translucent |= pillow[i] > 0 && pillow[i] < 255;
            if (row.alpha) continue;
            const std::string drawn = (folder / "drawn.png").string();
            ASSERT_EQ(motool("render " + row.project + " scene/Turn " + std::to_string(frame) + " " + drawn), 0);
            qditest::Bytes want;
            ASSERT_TRUE(qditest::pillowRGBA(drawn, &width, &height, &want));
            EXPECT_TRUE(pillow == want) << "frame " << frame;
        }
        EXPECT_EQ(translucent, row.alpha);
    }
}

// A render into a disk that fills up (a tmpfs of 200 KiB with one page of
// it left): the run fails with exit 1 and names the file it could not
// write, leaves no file of its own making (no movie, no animation, no page,
// no temporary), and the files of an earlier run under the same names are
// as they were.
TEST_F(MotoolRenderFilesTest, ARenderIntoAFullDiskLeavesNothingAndKeepsTheEarlierFiles) {
    const fs::path disk = folder / "disk";
    if (!mountSmallDisk(disk)) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Row {
        const char* kind;
        const char* output;
        std::set<std::string> earlier;
    } rows[] = {
        {"AVI", "scene_Turn.avi", {"scene_Turn.avi"}},
        {"AVI2", "scene_Turn.avi", {"scene_Turn.avi"}},
        {"GIF", "scene_Turn.gif", {"scene_Turn.gif", "scene_Turn_gif.html"}},
        {"APNG", "scene_Turn0000.png", {"scene_Turn0000.png", "scene_Turn_png.html"}},
        // The page, written first, goes once no frame could be written.
        {"PNGs", "scene_Turn_0000.png", {"scene_Turn_0000.png"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const fs::path out = disk / row.kind;
        fs::create_directories(out);
        for (const std::string& name : row.earlier) std::ofstream(out / name, std::ios::binary) << "earlier " << name;
        struct statvfs space {};
        ASSERT_EQ(::statvfs(disk.c_str(), &space), 0);
        const std::uintmax_t left = std::uintmax_t(space.f_bavail) * space.f_frsize;
        ASSERT_GT(left, 8192u);
        std::ofstream(out / "filler", std::ios::binary) << std::string(left - 4096, 'f');
        std::set<std::string> kept = row.earlier;
        kept.insert("filler");
        std::string messages;
        EXPECT_EQ(renderFiles(out, row.kind, "--start 0 --end 10 --file-number 0", &messages), 1);
        EXPECT_NE(messages.find("cannot write " + (out / row.output).string() + ": No space left on device"),
                  std::string::npos)
            << messages;
        EXPECT_EQ(filesIn(out.string()), kept);
        for (const std::string& name : row.earlier)
            EXPECT_TRUE(exporttest::readText((out / name).string()) == "earlier " + name) << name << " is not as it was";
        fs::remove_all(out);
    }
}

// A sequence into a disk with room for its page and two frames (a tmpfs,
// whose files of a few hundred bytes take a page each): the run fails at the
// third frame with exit 1 naming it, and its page plays the two frames
// written. The page of every frame, too long for nothing, makes room for it.
TEST_F(MotoolRenderFilesTest, ASequenceIntoADiskThatFillsUpLeavesAPageOfTheFramesWritten) {
    const fs::path disk = folder / "disk";
    if (!mountSmallDisk(disk)) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct statvfs space {};
    ASSERT_EQ(::statvfs(disk.c_str(), &space), 0);
    const std::uintmax_t page = space.f_frsize, left = std::uintmax_t(space.f_bavail) * page;
    ASSERT_GT(left, 4 * page);
    std::ofstream(disk / "filler", std::ios::binary) << std::string(left - 3 * page, 'f');
    std::string messages;
    EXPECT_EQ(renderFiles(disk, "PNGs", "--start 0 --end 10 --file-number 0", &messages), 1);
    EXPECT_NE(messages.find("cannot write " + (disk / "scene_Turn_0002.png").string()), std::string::npos) << messages;
    EXPECT_EQ(filesIn(disk.string()),
              (std::set<std::string>{"filler", "scene_Turn.html", "scene_Turn_0000.png", "scene_Turn_0001.png"}));
    EXPECT_EQ(exporttest::pageFiles(exporttest::readText((disk / "scene_Turn.html").string())),
              (std::vector<std::string>{"scene_Turn_0000.png", "scene_Turn_0001.png"}));
}

// An animation that cannot take its name (a folder of that name stands
// there): the run fails with exit 1 naming it, and leaves no page showing
// what is not there; an earlier page of that name stays as it was.
TEST_F(MotoolRenderFilesTest, AnAnimationThatCannotBeNamedLeavesNoPage) {
    struct Row {
        const char* kind;
        const char* animation;
        const char* page;
    } rows[] = {
        {"GIF", "scene_Turn.gif", "scene_Turn_gif.html"},
        {"APNG", "scene_Turn0000.png", "scene_Turn_png.html"},
    };
    for (const Row& row : rows)
        for (const bool earlierPage : {false, true}) {
            SCOPED_TRACE(std::string(row.kind) + (earlierPage ? " with an earlier page" : ""));
            const fs::path out = folder / (std::string(row.kind) + (earlierPage ? "-earlier" : ""));
            fs::create_directories(out / row.animation);
            std::set<std::string> kept{row.animation};
            if (earlierPage) {
                std::ofstream(out / row.page, std::ios::binary) << "earlier";
                kept.insert(row.page);
            }
            std::string messages;
            EXPECT_EQ(renderFiles(out, row.kind, "--start 0 --end 2 --file-number 0", &messages), 1);
            EXPECT_NE(messages.find("cannot write " + (out / row.animation).string() + ": Is a directory"),
                      std::string::npos)
                << messages;
            EXPECT_EQ(filesIn(out.string()), kept);
            if (earlierPage) {
                EXPECT_EQ(exporttest::readText((out / row.page).string()), "earlier");
            }
        }
}

// A file that cannot be written is named with the reason, whichever file of
// which kind it is: a folder standing at its name, or a pipe where a movie,
// which goes back to its header to finish it, should go (refused at once:
// no reader waits for it, and the pipe stays).
TEST_F(MotoolRenderFilesTest, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    const std::string folderThere = "Is a directory";
    const std::string pipeThere =
        "it is a pipe, and this output goes back over what it wrote to finish it, which only a regular file takes";
    struct Row {
        const char* what;
        const char* kind;
        const char* file;
        bool pipe;   // else a folder
        std::string reason;
    } rows[] = {
        {"a sequence's page", "PNGs", "scene_Turn.html", false, folderThere},
        {"a sequence's picture", "PNGs", "scene_Turn_0001.png", false, folderThere},
        {"a movie", "AVI", "scene_Turn.avi", false, folderThere},
        {"an animation", "GIF", "scene_Turn.gif", false, folderThere},
        {"a movie into a pipe", "AVI", "scene_Turn.avi", true, pipeThere},
        {"a movie of AVI 2.0 into a pipe", "AVI2", "scene_Turn.avi", true, pipeThere},
    };
    int place = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path out = folder / ("place" + std::to_string(++place));
        fs::create_directories(out);
        if (row.pipe) {
            ASSERT_EQ(::mkfifo((out / row.file).c_str(), 0600), 0);
        } else {
            fs::create_directory(out / row.file);
        }
        std::string messages;
        EXPECT_EQ(renderFiles(out, row.kind, "--start 0 --end 2 --file-number 0", &messages), 1);
        EXPECT_NE(messages.find("motool render-files: cannot write " + (out / row.file).string() + ": " + row.reason +
                                "\n"),
                  std::string::npos)
            << messages;
        EXPECT_EQ(fs::symlink_status(out / row.file).type(),
                  row.pipe ? fs::file_type::fifo : fs::file_type::directory);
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
