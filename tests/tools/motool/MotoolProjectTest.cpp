// project-roundtrip writes a project that dumps like the original, and a
// project this program saved round-trips byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int motool(const std::string& arguments, const fs::path& output = "/dev/null") {
    const std::string command = std::string(MOTOOL_PATH) + " " + arguments + " > " + output.string() + " 2>/dev/null";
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

TEST_F(MotoolProjectTest, BadInputIsRefusedWithoutWriting) {
    EXPECT_EQ(motool("project-roundtrip " + (folder / "none.mopj").string() + " " + (folder / "o").string()), 1);
    EXPECT_FALSE(fs::exists(folder / "o"));
    EXPECT_EQ(motool("dump " + (folder / "in" / "images" / "sheet.png").string()), 2);
    EXPECT_EQ(motool("dump"), 2);
}

} // namespace
