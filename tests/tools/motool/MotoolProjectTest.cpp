// project-roundtrip writes a project that dumps like the original, and a
// project this program saved round-trips byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs motool with the arguments (or the whole command line, when asked),
// its standard output, or standard error, going to the file.
int motool(const std::string& arguments, const fs::path& output = "/dev/null", bool commandLine = false,
           bool errors = false) {
    const std::string command = (commandLine ? arguments : std::string(MOTOOL_PATH) + " " + arguments) +
                                (errors ? " 2> " + output.string() + " >/dev/null" : " > " + output.string() + " 2>/dev/null");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MotoolProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mo-motool-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "project" / "hero", folder / "in",
                 fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(MotoolProjectTest, RoundTripDumpsAlikeAndSavesByteForByte) {
    const fs::path in = folder / "in" / "hero.mopj";
    ASSERT_EQ(motool("project-roundtrip " + in.string() + " " + (folder / "out").string()), 0);
    ASSERT_EQ(motool("dump " + in.string(), folder / "a.txt"), 0);
    ASSERT_EQ(motool("dump " + (folder / "out" / "hero.mopj").string(), folder / "b.txt"), 0);
    EXPECT_FALSE(readFile(folder / "a.txt").empty());
    EXPECT_EQ(readFile(folder / "a.txt"), readFile(folder / "b.txt"));

    ASSERT_EQ(motool("project-roundtrip " + (folder / "out" / "hero.mopj").string() + " " + (folder / "out2").string()),
              0);
    for (const char* file : {"hero.mopj", "cellmaps/body.moce", "cellmaps/face.moce", "effects/spark.moee",
                             "anime/moves.moqe", "anime/hero.moae", "images/sheet.png"})
        EXPECT_EQ(readFile(folder / "out" / file), readFile(folder / "out2" / file)) << file;
}

// Every particle element of an emitter, with its values, survives the round
// trip: the tool installs the element registry as the program does.
TEST_F(MotoolProjectTest, EffectElementsAndTheirValuesRoundTrip) {
    const fs::path effect = folder / "in" / "effects" / "spark.moee";
    std::string text = readFile(effect);
    const std::pair<std::string, std::string> edits[] = {
        {"<priority>64</priority>", "<priority>40</priority>"},
        {"<maximumParticle>20</maximumParticle>", "<maximumParticle>75</maximumParticle>"},
        {"\t\t\t\t\t\t\t<angleVariance>45</angleVariance>\n\t\t\t\t\t\t</value>\n",
         "\t\t\t\t\t\t\t<angleVariance>45</angleVariance>\n\t\t\t\t\t\t</value>\n"
         "\t\t\t\t\t\t<value name=\"Delay\">\n\t\t\t\t\t\t\t<name>Delay</name>\n"
         "\t\t\t\t\t\t\t<DelayTime>12</DelayTime>\n\t\t\t\t\t\t</value>\n"
         "\t\t\t\t\t\t<value name=\"Gravity\">\n\t\t\t\t\t\t\t<name>Gravity</name>\n"
         "\t\t\t\t\t\t\t<Gravity>1.5 -4.25</Gravity>\n\t\t\t\t\t\t</value>\n"},
    };
    for (const auto& [from, to] : edits) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::ofstream(effect, std::ios::binary) << text;

    ASSERT_EQ(motool("project-roundtrip " + (folder / "in" / "hero.mopj").string() + " " + (folder / "out").string()), 0);
    // The fixture is in the form this program writes: the copy is the same.
    EXPECT_EQ(readFile(folder / "out" / "effects" / "spark.moee"), text);
}

// The dump shows the player profile as the program reads it: a profile the
// program ships stays, one it does not know becomes the default "any".
TEST_F(MotoolProjectTest, DumpKeepsThePlayerProfilesTheProgramKnows) {
    const fs::path in = folder / "in" / "hero.mopj";
    const std::string original = readFile(in);
    const std::string any = "<player>any</player>";
    ASSERT_NE(original.find(any), std::string::npos);
    const struct {
        const char* player;
        const char* shown;
    } cases[] = {{"standard", "standard"}, {"any", "any"}, {"nosuchplayer", "any"}};
    for (const auto& c : cases) {
        std::string text = original;
        text.replace(text.find(any), any.size(), std::string("<player>") + c.player + "</player>");
        std::ofstream(in, std::ios::binary) << text;
        ASSERT_EQ(motool("dump " + in.string(), folder / "dump.txt"), 0) << c.player;
        EXPECT_NE(readFile(folder / "dump.txt").find(std::string("<player>") + c.shown + "</player>"),
                  std::string::npos)
            << c.player;
    }
}

// Every file and folder below root with its kind and bytes, and each file's
// mode: two listings are equal when nothing was made, removed or changed.
std::string listing(const fs::path& root) {
    std::string out;
    if (!fs::exists(root)) return "(none)";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        out += fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            out += "/\n";
            continue;
        }
        out += " " + std::to_string(static_cast<unsigned>(entry.status().permissions())) + " " +
               std::to_string(entry.file_size()) + "\n" + readFile(entry.path()) + "\n";
    }
    return out;
}

// Reading commands, and a round trip's reading of its input, change nothing:
// not the project (its missing base folders stay missing), not HOME (no product data folder) and no temporary
// folder. Their only file is the output they are asked for.
TEST_F(MotoolProjectTest, ReadingCommandsChangeNothingOnDisk) {
    fs::remove_all(folder / "in" / "effects");
    const fs::path home = folder / "home", temp = folder / "tmp", output = folder / "output";
    fs::create_directories(home);
    fs::create_directories(temp);
    const auto listings = [&] { return listing(folder / "in") + listing(home) + listing(temp); };
    const std::string environment = "HOME=" + home.string() + " TMPDIR=" + temp.string() + " " + MOTOOL_PATH + " ";
    const std::string project = (folder / "in" / "hero.mopj").string();
    const struct {
        const char* what;
        std::string arguments;
        bool removeAnimations;
    } commands[] = {
        {"dump of a project", "dump " + project, false},
        {"dump of an animation pack", "dump " + (folder / "in" / "anime" / "hero.moae").string(), false},
        {"render", "render " + project + " hero/Setup 0 " + output.string(), false},
        {"dump of a project without its animation folder", "dump " + project, true},
    };
    // A round trip writes its OUTDIR and nothing of its input.
    {
        const std::string before = listings();
        EXPECT_EQ(motool(environment + "project-roundtrip " + project + " " + (folder / "roundtrip").string(), output,
                         true),
                  0);
        EXPECT_TRUE(fs::exists(folder / "roundtrip" / "hero.mopj"));
        EXPECT_EQ(listings(), before) << "round trip";
    }
    for (const auto& command : commands) {
        if (command.removeAnimations) fs::remove_all(folder / "in" / "anime");
        const std::string before = listings();
        EXPECT_EQ(motool(environment + command.arguments, output, true), 0) << command.what;
        EXPECT_NE(readFile(output), "") << command.what;
        EXPECT_EQ(listings(), before) << command.what;
    }
}

// A refused round trip ends with 1 and writes nothing; the project it
// deleted is no longer the controller's (a double delete under ASan).
TEST_F(MotoolProjectTest, RefusedRoundTripsEndCleanlyAndWriteNothing) {
    const fs::path in = folder / "in" / "hero.mopj", messages = folder / "messages";
    const std::string original = readFile(in);
    std::string outside = original;
    const std::string images = "<imageBaseDirectory>images</imageBaseDirectory>";
    outside.replace(outside.find(images), images.size(), "<imageBaseDirectory>../../x</imageBaseDirectory>");
    std::ofstream(folder / "taken") << "a file, not a folder";
    const struct {
        const char* what;
        const std::string& project;
        fs::path out;
        const char* message;
    } cases[] = {
        {"images outside OUTDIR", outside, folder / "out", "would be written outside OUTDIR"},
        {"OUTDIR is a file", original, folder / "taken", "cannot use the folder"},
    };
    // Where "../../x" leads from the project folder and from OUTDIR.
    const fs::path outsideFolder = folder.parent_path() / "x";
    const bool outsideExisted = fs::exists(outsideFolder);
    for (const auto& c : cases) {
        std::ofstream(in, std::ios::binary) << c.project;
        const std::string before = listing(folder);
        EXPECT_EQ(motool("project-roundtrip " + in.string() + " " + c.out.string(), messages, false, true), 1)
            << c.what;
        EXPECT_NE(readFile(messages).find(c.message), std::string::npos) << c.what << ": " << readFile(messages);
        fs::remove(messages);
        EXPECT_EQ(listing(folder), before) << c.what;
        EXPECT_EQ(fs::exists(outsideFolder), outsideExisted) << c.what;
    }
}

// An image that cannot be copied (a pipe or a socket where the cell map's
// image should be) is named and left out, the rest is written, and the run
// fails: the copy is not whole.
TEST_F(MotoolProjectTest, AnImageLeftOutFailsTheRun) {
    const fs::path in = folder / "in" / "hero.mopj", image = folder / "in" / "images" / "sheet.png";
    const fs::path messages = folder / "messages";
    const struct {
        const char* what;
        bool (*make)(const fs::path&);
    } cases[] = {
        {"pipe", [](const fs::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
        {"socket",
         [](const fs::path& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (path.native().size() >= sizeof address.sun_path) return false;
             std::copy(path.native().begin(), path.native().end(), address.sun_path);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             if (fd >= 0) ::close(fd);
             return bound;
         }},
    };
    for (const auto& c : cases) {
        fs::remove(image);
        ASSERT_TRUE(c.make(image)) << c.what;
        const fs::path out = folder / (std::string("out-") + c.what);
        EXPECT_EQ(motool("project-roundtrip " + in.string() + " " + out.string(), messages, false, true), 1)
            << c.what;
        EXPECT_NE(readFile(messages).find("cannot copy " + image.string()), std::string::npos)
            << c.what << ": " << readFile(messages);
        EXPECT_TRUE(fs::exists(out / "hero.mopj")) << c.what;
        EXPECT_FALSE(fs::exists(out / "images" / "sheet.png")) << c.what;
    }
}

TEST_F(MotoolProjectTest, BadInputIsRefusedWithoutWriting) {
    EXPECT_EQ(motool("project-roundtrip " + (folder / "none.mopj").string() + " " + (folder / "o").string()), 1);
    EXPECT_FALSE(fs::exists(folder / "o"));
    EXPECT_EQ(motool("dump " + (folder / "in" / "images" / "sheet.png").string()), 2);
    EXPECT_EQ(motool("dump"), 2);
}

} // namespace
