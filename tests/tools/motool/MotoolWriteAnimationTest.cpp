// write-gif, write-apng and write-avi take their arguments alike and write
// through the program's writers: the images in order, as the system's
// readers see them; bad arguments end with exit 2, an output that cannot
// be made with exit 1, and neither leaves a file or changes the one there.

#include "tests/app/export/ExportTestSupport.h"
#include "tests/app/imaging/QdiTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using exporttest::filesIn;

// Runs the tool through the shell with its output discarded. The arguments are split at spaces, so
// paths in them must hold none. A run that did not exit normally gives -1, which matches no
// expected status.
int motool(const std::string& arguments) {
    const int status = std::system((std::string(MOTOOL_PATH) + " " + arguments + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MotoolWriteAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("mo-write-animation-" + std::to_string(::getpid()));
        fs::create_directories(folder / "in");
        // Three frames of 24 x 16, red, green and blue; one of another size.
        ASSERT_TRUE(qditest::run({"/usr/bin/python3", "-c",
                                  "import sys\nfrom PIL import Image\n"
                                  "for i, c in enumerate([(255, 0, 0), (0, 255, 0), (0, 0, 255)]):\n"
                                  "    Image.new('RGB', (24, 16), c).save(sys.argv[1] + '/f%d.png' % i)\n"
                                  "Image.new('RGB', (8, 8), (9, 9, 9)).save(sys.argv[1] + '/small.png')\n",
                                  (folder / "in").string()}));
        // The three frames of equal size, parted by spaces and ready to end a command line;
        // small.png is left out and serves only the refusal for mixed sizes.
        frames = (folder / "in/f0.png").string() + " " + (folder / "in/f1.png").string() + " " +
                 (folder / "in/f2.png").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    std::string frames;
};

TEST_F(MotoolWriteAnimationTest, EachCommandWritesTheFramesAndRefusesAlike) {
    struct Row {
        const char* command;
        const char* name;
    } rows[] = {{"write-gif", "out.gif"}, {"write-apng", "out.png"}, {"write-avi", "out.avi"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // Each command gets a folder of its own, so listing it shows the output and anything left
        // beside it.
        const fs::path outFolder = folder / row.command;
        fs::create_directories(outFolder);
        const std::string out = (outFolder / row.name).string();
        ASSERT_EQ(motool(std::string(row.command) + " " + out + " 10 " + frames), 0);
        EXPECT_EQ(filesIn(outFolder.string()), std::set<std::string>{row.name});
        int count = 0, width = 0, height = 0;
        if (std::string(row.command) == "write-avi") {
            ASSERT_TRUE(exporttest::ffprobeFrames(out, &count, &width, &height));
        } else {
            exporttest::AnimationInfo animation;
            ASSERT_TRUE(exporttest::pillowAnimation(out, &animation));
            count = animation.frames;
            width = animation.width;
            height = animation.height;
            // 10 frames a second is 100 ms a frame, so three frames read back as {100, 100, 100}.
            // The movie branch reads only the count and the size.
            EXPECT_EQ(animation.durations, std::vector<int>(3, 100));
        }
        EXPECT_EQ(count, 3);
        EXPECT_EQ(width, 24);
        EXPECT_EQ(height, 16);
        // The good output is replaced with a known text, so a refusal that rewrites, empties or
        // removes it shows in the checks below.
        std::ofstream(out, std::ios::binary) << "earlier";
        // Faults in the arguments expect 2. The last row expects 1: its arguments are good, but
        // its path lies beneath out, a regular file, so nothing can be created there.
        struct Refusal {
            const char* what;
            std::string arguments;
            int status;
        } refusals[] = {
            {"no input", out + " 10", 2},
            {"a rate of 0", out + " 0 " + frames, 2},
            {"a rate that is no number", out + " ten " + frames, 2},
            {"an input that does not load", out + " 10 " + (folder / "in/none.png").string(), 2},
            {"frames of two sizes", out + " 10 " + frames + " " + (folder / "in/small.png").string(), 2},
            {"a folder that is a file", out + "/x 10 " + frames, 1},
        };
        for (const Refusal& refusal : refusals) {
            EXPECT_EQ(motool(std::string(row.command) + " " + refusal.arguments), refusal.status) << refusal.what;
            EXPECT_EQ(filesIn(outFolder.string()), std::set<std::string>{row.name}) << refusal.what;
            EXPECT_EQ(exporttest::readText(out), "earlier") << refusal.what;
        }
    }
}

// The animations go into a pipe as they go into a file, byte for byte; a
// movie goes back to its header to finish it and is refused a pipe or a
// device at once, with the reason, before the pipe is opened: no reader
// waits for it, and what stands there stays.
TEST_F(MotoolWriteAnimationTest, AnimationsPassThroughAPipeAndAMovieIsRefusedOneAtOnce) {
    // Holds the error output of the latest run only, since the shell's redirection empties it each
    // time.
    const fs::path said = folder / "said.txt";
    // The timeout turns a command stuck on a pipe into a failed status after 60 seconds instead of
    // hanging the test.
    const auto run = [&](const std::string& arguments) {
        const int status = std::system(("timeout 60 " + std::string(MOTOOL_PATH) + " " + arguments + " > /dev/null 2> " +
                                        said.string())
                                           .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const char* command : {"write-gif", "write-apng"}) {
        SCOPED_TRACE(command);
        const fs::path file = folder / "file", pipe = folder / "pipe";
        // The plain file is written first and gives the bytes that the pipe must deliver.
        ASSERT_EQ(run(std::string(command) + " " + file.string() + " 10 " + frames), 0);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // Opening a FIFO for writing blocks until someone opens it for reading, so the reader is
        // set up before the command starts.
        MoPipeReader reader(pipe.string());
        EXPECT_EQ(run(std::string(command) + " " + pipe.string() + " 10 " + frames), 0) << exporttest::readText(said.string());
        EXPECT_TRUE(reader.take() == exporttest::readText(file.string()));
        // Still a FIFO afterwards: the tool wrote into it and did not put a regular file in its
        // place.
        EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
        // Both commands use the same two names, and mkfifo fails on a name that exists.
        fs::remove(pipe);
        fs::remove(file);
    }
    const fs::path pipe = folder / "movie.avi";
    // Nobody reads this pipe, so a command that opened it for writing would block until the
    // timeout and miss the expected status 1.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::vector<std::pair<fs::path, std::string>> places{{pipe, "a pipe"}};
    // The device case joins only where the node could be made; the pipe case runs regardless.
    if (MoMakeNullNode((folder / "null").string())) places.emplace_back(folder / "null", "a device");
    for (const auto& [place, kind] : places) {
        EXPECT_EQ(run("write-avi " + place.string() + " 10 " + frames), 1) << kind;
        EXPECT_EQ(exporttest::readText(said.string()),
                  "motool write-avi: cannot write " + place.string() + ": it is " + kind +
                      ", and this output goes back over what it wrote to finish it, which only a regular file "
                      "takes\n");
    }
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
    // A second place means the device node was made, so it must still be there unchanged.
    if (places.size() > 1) {
        EXPECT_TRUE(MoIsNullNode((folder / "null").string()));
    }
}

}  // namespace
