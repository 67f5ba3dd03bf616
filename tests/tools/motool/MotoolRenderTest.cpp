// render draws a frame of the fixture scene as its reference picture shows
// it (made once by this program and checked by eye), draws it alike once
// the scene was saved and reopened, and refuses bad input.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

int motool(const std::string& arguments) {
    const std::string command = std::string(MOTOOL_PATH) + " " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Picture readPng(const fs::path& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return Picture();
    picture.width = int(image.width);
    picture.height = int(image.height);
    return picture;
}

class MotoolRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mo-render-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path data = fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "playback";
    fs::path folder;
};

TEST_F(MotoolRenderTest, FrameMatchesTheReferencePicture) {
    const fs::path out = folder / "frame.png";
    ASSERT_EQ(motool("render " + (data / "scene" / "scene.mopj").string() + " scene/Turn 5 " + out.string()), 0);
    const Picture got = readPng(out), want = readPng(data / "scene-turn-5.png");
    ASSERT_EQ(got.width, 128);
    ASSERT_EQ(got.height, 96);
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    int off = 0;
    for (std::size_t i = 0; i < got.rgba.size(); ++i) off += std::abs(int(got.rgba[i]) - int(want.rgba[i])) > 3;
    EXPECT_EQ(off, 0);
}

// The glow part's HIDE key in the setup animation decides whether it is
// drawn, in the fixture and in the scene saved by project-roundtrip.
TEST_F(MotoolRenderTest, ChildHideKeysStillWorkAfterSaving) {
    std::vector<std::uint8_t> pictures[2];
    for (const int hide : {0, 1}) {
        SCOPED_TRACE(hide);
        const fs::path in = folder / ("in" + std::to_string(hide)), out = folder / ("out" + std::to_string(hide));
        fs::copy(data / "scene", in, fs::copy_options::recursive);
        const fs::path pack = in / "anime" / "scene.moae";
        std::stringstream text;
        text << std::ifstream(pack, std::ios::binary).rdbuf();
        std::string scene = text.str();
        const std::string shown = "<attribute tag=\"HIDE\"><key time=\"0\"><value>0</value>";
        const auto at = scene.find(shown, scene.find("<partName>glow</partName>"));
        ASSERT_NE(at, std::string::npos);
        scene.replace(at, shown.size(),
                      "<attribute tag=\"HIDE\"><key time=\"0\"><value>" + std::to_string(hide) + "</value>");
        std::ofstream(pack, std::ios::binary) << scene;

        ASSERT_EQ(motool("render " + (in / "scene.mopj").string() + " scene/Turn 5 " + (folder / "a.png").string()), 0);
        ASSERT_EQ(motool("project-roundtrip " + (in / "scene.mopj").string() + " " + out.string()), 0);
        ASSERT_EQ(motool("render " + (out / "scene.mopj").string() + " scene/Turn 5 " + (folder / "b.png").string()), 0);
        const Picture before = readPng(folder / "a.png"), after = readPng(folder / "b.png");
        ASSERT_FALSE(before.rgba.empty());
        EXPECT_TRUE(before.rgba == after.rgba);
        pictures[hide] = before.rgba;
    }
    EXPECT_FALSE(pictures[0] == pictures[1]);
}

TEST_F(MotoolRenderTest, BadInputWritesNothing) {
    const fs::path out = folder / "frame.png";
    const std::string project = (data / "scene" / "scene.mopj").string();
    EXPECT_NE(motool("render " + project + " scene/Nothing 0 " + out.string()), 0);
    EXPECT_NE(motool("render " + project + " Turn -1 " + out.string()), 0);
    EXPECT_NE(motool("render " + (folder / "none.mopj").string() + " Turn 0 " + out.string()), 0);
    EXPECT_NE(motool("render " + project + " Turn"), 0);
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
