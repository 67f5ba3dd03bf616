// motool's outputs where a device or a pipe stands, as a user names one: the
// picture goes into it in place, as any tool writes one, and it stays what
// it was; a socket or a folder is refused with a message naming it. The
// device is a node of the test's own folder, never the machine's.

#include "tests/app/imaging/QdiTestSupport.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"
#include "tests/tools/motool/MotoolTestPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MotoolOutputPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mo-outputs-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The exit status; what the tool said on standard error goes to said.
    int motool(const std::string& arguments) {
        const std::string command =
            "timeout 60 " + std::string(MOTOOL_PATH) + " " + arguments + " > /dev/null 2> " + (folder / "said").string();
        const int status = std::system(command.c_str());
        said = bytesOf(folder / "said");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
    std::string said;
    const fs::path data = std::getenv("MOTILOOM_TEST_DATA");
    // The commands that write a picture, each followed by its output.
    const struct Command {
        const char* what;
        std::string arguments;
    } commands[2] = {
        {"decode", "decode " + (data / "imaging" / "writers" / "scene.png").string() + " "},
        {"render", "render " + (data / "playback" / "pivots" / "pivots.mopj").string() + " pivots/Setup 0 "},
    };
};

TEST_F(MotoolOutputPlacesTest, ADeviceOrAPipeTakesThePictureInPlaceAndASocketOrAFolderIsRefused) {
    const bool nodes = MoMakeNullNode((folder / "null").string());
    for (const auto& command : commands) {
        const fs::path regular = folder / "regular.png";
        ASSERT_EQ(motool(command.arguments + regular.string()), 0) << command.what << ": " << said;
        const std::string picture = bytesOf(regular);
        ASSERT_GT(motooltest::readPng(regular).width, 0) << command.what;

        // A pipe with a reader: the reader gets the whole picture.
        const fs::path pipe = folder / "pipe.png";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        MoPipeReader reader(pipe.string());
        EXPECT_EQ(motool(command.arguments + pipe.string()), 0) << command.what << ": " << said;
        EXPECT_EQ(reader.take(), picture) << command.what;
        EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo) << command.what;
        fs::remove(pipe);

        // A device node, itself and through a link.
        if (nodes) {
            fs::create_symlink("null", folder / "null.png");
            for (const char* name : {"null", "null.png"}) {
                EXPECT_EQ(motool(command.arguments + (folder / name).string()), 0) << command.what << ": " << said;
                EXPECT_TRUE(MoIsNullNode((folder / "null").string())) << command.what << " into " << name;
            }
            EXPECT_TRUE(fs::is_symlink(folder / "null.png")) << command.what;
            fs::remove(folder / "null.png");
        }

        // What cannot take a picture is named.
        const int socket = MoBindSocket(folder, "socket.png");
        ASSERT_GE(socket, 0);
        fs::create_directory(folder / "folder.png");
        for (const char* name : {"socket.png", "folder.png"}) {
            const fs::path out = folder / name;
            EXPECT_EQ(motool(command.arguments + out.string()), 1) << command.what << " into " << name;
            EXPECT_NE(said.find("cannot write " + out.string()), std::string::npos) << command.what << ": " << said;
        }
        EXPECT_EQ(fs::symlink_status(folder / "socket.png").type(), fs::file_type::socket) << command.what;
        EXPECT_TRUE(fs::is_empty(folder / "folder.png")) << command.what;
        ::close(socket);
        fs::remove(folder / "socket.png");
        fs::remove(folder / "folder.png");
    }
}

// A picture is of the format its name says, the same picture in each; a
// name without an extension (a device's) gets a PNG; an extension that no
// encoder takes is refused with the reason, before anything is drawn.
TEST_F(MotoolOutputPlacesTest, APictureIsOfTheFormatItsNameSaysAndOtherExtensionsAreRefused) {
    const struct {
        const char* name;
        std::string magic;   // empty: refused
        bool lossless;
    } names[] = {
        {"out.png", "\x89PNG", true}, {"out.bmp", "BM", true},      {"OUT.BMP", "BM", true},
        {"out.jpg", "\xFF\xD8\xFF", false}, {"out.JPEG", "\xFF\xD8\xFF", false}, {"out", "\x89PNG", true},
        {"out.tif", "", false}, {"out.gif", "", false},
    };
    for (const auto& command : commands) {
        ASSERT_EQ(motool(command.arguments + (folder / "reference.png").string()), 0) << command.what << ": " << said;
        int width = 0, height = 0;
        qditest::Bytes reference;
        ASSERT_TRUE(qditest::pillowRGBA((folder / "reference.png").string(), &width, &height, &reference));
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(command.what) + " into " + name.name);
            const fs::path out = folder / name.name;
            if (name.magic.empty()) {
                EXPECT_EQ(motool(command.arguments + out.string()), 2);
                EXPECT_NE(said.find(out.string() + " names no picture format written here: it must end in .png, "
                                                   ".jpg, .jpeg, .bmp"),
                          std::string::npos)
                    << said;
                EXPECT_FALSE(fs::exists(out));
                continue;
            }
            ASSERT_EQ(motool(command.arguments + out.string()), 0) << said;
            EXPECT_EQ(bytesOf(out).substr(0, name.magic.size()), name.magic);
            int w = 0, h = 0;
            qditest::Bytes picture;
            ASSERT_TRUE(qditest::pillowRGBA(out.string(), &w, &h, &picture));
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
            if (name.lossless && command.what == std::string("render")) {
                EXPECT_TRUE(picture == reference);
            }
            fs::remove(out);
        }
    }
}

// An output named by a link is written at the file the link names, also
// one not made yet, and the link stays; a link into a folder that does not
// exist is refused with the reason and stays as it was.
TEST_F(MotoolOutputPlacesTest, ALinkLeadsToTheFileItNamesAndOneIntoNoFolderIsRefusedAndStays) {
    fs::create_directory(folder / "sub");
    fs::create_symlink("sub/x.png", folder / "ahead.png");
    fs::create_symlink("nowhere/x.png", folder / "dangling.png");
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        ASSERT_EQ(motool(command.arguments + (folder / "regular.png").string()), 0) << said;
        EXPECT_EQ(motool(command.arguments + (folder / "ahead.png").string()), 0) << said;
        EXPECT_TRUE(fs::is_symlink(folder / "ahead.png"));
        EXPECT_EQ(bytesOf(folder / "sub" / "x.png"), bytesOf(folder / "regular.png"));

        EXPECT_EQ(motool(command.arguments + (folder / "dangling.png").string()), 1);
        EXPECT_NE(said.find("cannot write " + (folder / "dangling.png").string() + ": No such file or directory"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(fs::is_symlink(folder / "dangling.png"));
        EXPECT_FALSE(fs::exists(folder / "nowhere"));
        fs::remove(folder / "sub" / "x.png");
        fs::remove(folder / "regular.png");
    }
}

} // namespace
