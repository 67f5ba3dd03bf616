/*
 * Runs the motool program as a child process and judges it by its exit status, its printed text
 * and the files it leaves. The fixture gives its tests a scratch folder for targets and damaged
 * inputs, and the sample documents come from the test data folder. Round trips are checked twice:
 * by comparing dumps, then by comparing the bytes of two successive saves.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct ToolRun {
    int status;
    std::string out;
};

// The arguments pass through the shell unquoted, and error output is dropped. A status of -1 means
// that the pipe could not be opened or the command did not exit normally.
ToolRun motool(const std::string& args) {
    ToolRun r{-1, std::string()};
    FILE* pipe = ::popen((std::string(MOTOOL_PATH) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // The output is read to its end first; closing earlier could cut off a command that is still
    // writing.
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that cannot be opened reads as an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MotoolAnipackTest : public ::testing::Test {
protected:
    MotoolAnipackTest() {
        const char* data = std::getenv("MOTILOOM_TEST_DATA");
        fixture = std::string(data ? data : "tests/data") + "/model/anipack/hero.moae";
        // The process id keeps test processes running side by side out of each other's folder.
        folder = (std::filesystem::temp_directory_path() / ("mo-motool-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
    }
    ~MotoolAnipackTest() override { std::filesystem::remove_all(folder); }

    std::string fixture;
    std::string folder;
};

} // namespace

TEST_F(MotoolAnipackTest, HandWrittenPackRoundTripsValueForValue) {
    const std::string out = folder + "/out.moae";
    ASSERT_EQ(motool("anipack-roundtrip " + fixture + " " + out).status, 0);
    const ToolRun before = motool("dump " + fixture);
    const ToolRun after = motool("dump " + out);
    ASSERT_EQ(before.status, 0);
    // These samples also prove that the dump has content, as two empty dumps would compare equal
    // below.
    EXPECT_NE(before.out.find("/bonePosition[0] = 10 -20.5"), std::string::npos);
    EXPECT_NE(before.out.find("/meshList[0]/value[0] = 1 0 10000 2.50 -1.00,"), std::string::npos);
    EXPECT_NE(before.out.find("/cellmapNames[0]/value[1] = maps/skin.moce"), std::string::npos);
    EXPECT_NE(before.out.find("/curve[0] = 3 0.5 -2 -1.25"), std::string::npos);
    EXPECT_NE(before.out.find("/vchg[0] = 1 1 1.50 -2.00"), std::string::npos);
    EXPECT_TRUE(before.out == after.out);

    // A document this program saved comes back byte for byte.
    const std::string again = folder + "/again.moae";
    ASSERT_EQ(motool("anipack-roundtrip " + out + " " + again).status, 0);
    EXPECT_TRUE(readText(out) == readText(again));
}

TEST_F(MotoolAnipackTest, BadInputLeavesTheTargetAlone) {
    const std::string target = folder + "/keep.moae";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // motool runs.
    std::ofstream(target) << "good";
    std::ofstream(folder + "/broken.moae") << "<MotiloomAnimePack><Model>";
    EXPECT_EQ(motool("anipack-roundtrip " + folder + "/broken.moae " + target).status, 1);
    EXPECT_EQ(motool("anipack-roundtrip " + folder + "/missing.moae " + target).status, 1);
    EXPECT_EQ(readText(target), "good");
    // A missing argument gives status 2, unlike the 1 for input that cannot be read.
    EXPECT_EQ(motool("dump").status, 2);
    EXPECT_EQ(motool("dump " + folder + "/missing.moae").status, 1);
}

TEST(MotoolDump, ACellMapListsItsCellsAndTheirMeshes) {
    const char* data = std::getenv("MOTILOOM_TEST_DATA");
    const std::string map = std::string(data ? data : "tests/data") + "/cellmap/three.moce";
    const ToolRun run = motool("dump " + map);
    ASSERT_EQ(run.status, 0);
    const std::string cell = "/MotiloomCellMap/cells[0]/cell[2]/";
    // Each line is searched with its line break, so "divw[0] = 2" does not match a value of 20,
    // and the last entry demands an empty triangle list.
    for (const std::string& line : {cell + "ismesh[0] = 1", cell + "divtype[0] = boxdiv", cell + "divw[0] = 2",
                                   cell + "meshPointList[0]/value[1] = 8 0", std::string("/MotiloomCellMap/cells[0]/cell[0]/meshTriList[0] = ")})
        EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line;
    EXPECT_EQ(motool("dump " + map + ".missing.moce").status, 1);
}
