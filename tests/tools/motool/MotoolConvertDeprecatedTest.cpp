// convert-deprecated converts every project file below a folder as the
// folder command does; with --dry-run it writes nothing and counts alike.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Maps each file's relative path to its bytes, so comparing two maps finds added, removed and
// changed files alike. Empty folders do not show.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) found[fs::relative(entry.path(), folder).string()] = bytesOf(entry.path());
    return found;
}

TEST(MotoolConvertDeprecated, ATestRunWritesNothingAndCountsAsTheRealOne) {
    const fs::path folder = fs::temp_directory_path() / ("mo-motool-convert-" + std::to_string(::getpid()));
    // A run that was cut off may have left a folder under the same process id.
    fs::remove_all(folder);
    const fs::path data = fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "compat" / "deprecated";
    fs::create_directories(folder / "more");
    // Two projects, one in a subfolder: the counts add up.
    fs::copy(data, folder / "one", fs::copy_options::recursive);
    fs::copy(data, folder / "more" / "two", fs::copy_options::recursive);
    const auto before = filesBelow(folder);
    // The output file lies beside the folder, not in it, so it cannot turn up in the comparison of
    // files. The exit status must be 0 in both modes.
    const auto run = [&](const std::string& options) {
        const std::string command =
            std::string(MOTOOL_PATH) + " convert-deprecated " + folder.string() + options + " > " +
            (folder.parent_path() / "out.txt").string() + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::string out = bytesOf(folder.parent_path() / "out.txt");
        fs::remove(folder.parent_path() / "out.txt");
        // Keeps the text from the summary onward. If the summary is missing, rfind gives npos and
        // substr throws, which fails the test.
        return out.substr(out.rfind("2 project files"));
    };
    // Both projects are copies of the same data, so each contributes 17 of the 34.
    EXPECT_EQ(run(" --dry-run"), "2 project files: 34 succeeded, 0 failed (dry run: nothing written)\n");
    EXPECT_EQ(filesBelow(folder), before);
    EXPECT_EQ(run(""), "2 project files: 34 succeeded, 0 failed\n");
    const auto after = filesBelow(folder);
    EXPECT_NE(after.at("one/anime/walker.moae"), before.at("one/anime/walker.moae"));
    // The copy in the subfolder must convert to the same bytes, so the result does not depend on
    // where a project lies.
    EXPECT_EQ(after.at("more/two/anime/walker.moae"), after.at("one/anime/walker.moae"));
    // This cell map has to come through the real conversion unchanged.
    EXPECT_EQ(after.at("one/cellmaps/scene.moce"), before.at("one/cellmaps/scene.moce"));
    fs::remove_all(folder);
}

} // namespace
