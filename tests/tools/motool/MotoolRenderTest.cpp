// render draws the frame the exporter writes: the fixture scene as its
// reference picture shows it (made by this program and checked by eye),
// alike once the scene was saved and reopened, opaque, with the canvas
// pivot's origin and without the editor's mesh lines, with colour keys
// blended into the texture by their blend type and rate; and it refuses
// bad input.

#include "tests/tools/motool/MotoolTestPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using motooltest::Picture;
using motooltest::readPng;

int motool(const std::string& arguments) {
    const std::string command = std::string(MOTOOL_PATH) + " " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Colour channels further apart than the rasteriser's rounding.
bool differs(const std::uint8_t* a, const std::uint8_t* b) {
    for (int c = 0; c < 4; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > 3) return true;
    return false;
}

class MotoolRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mo-render-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // A frame of the pivots fixture.
    Picture render(const std::string& anime) {
        const fs::path out = folder / (anime + ".png");
        EXPECT_EQ(motool("render " + (data / "pivots" / "pivots.mopj").string() + " pivots/" + anime + " 0 " + out.string()), 0);
        return readPng(out);
    }
    // A copy of the scene fixture named name whose pack text edit changed;
    // the copy's project file. edit returns false when it found nothing to change.
    fs::path editedScene(const std::string& name, const std::function<bool(std::string&)>& edit) {
        const fs::path in = folder / name;
        fs::copy(data / "scene", in, fs::copy_options::recursive);
        const fs::path pack = in / "anime" / "scene.moae";
        std::stringstream text;
        text << std::ifstream(pack, std::ios::binary).rdbuf();
        std::string scene = text.str();
        EXPECT_TRUE(edit(scene)) << name;
        std::ofstream(pack, std::ios::binary) << scene;
        return in / "scene.mopj";
    }
    fs::path data = fs::path(std::getenv("MOTILOOM_TEST_DATA")) / "playback";
    fs::path folder;
};

// The commands draw off screen: the libraries motool starts with hold
// nothing of Qt, whose loading and start were a tenth of a one-frame render's
// memory and time. (The loader lists them and ends, as ldd has it do.) An
// unoptimised build keeps code no command reaches, and Qt with it.
TEST_F(MotoolRenderTest, StartsWithoutTheToolkit) {
#if !defined(__OPTIMIZE__)
    GTEST_SKIP() << "an unoptimised build links what no command reaches";
#endif
    const std::string command = std::string("LD_TRACE_LOADED_OBJECTS=1 ") + MOTOOL_PATH;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string libraries;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) libraries.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_NE(libraries.find("libEGL"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
}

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
    EXPECT_TRUE(got.opaque()) << "a translucent part left the picture's alpha below 255";
}

TEST_F(MotoolRenderTest, MeshPartsOfASetupAnimationDrawWithoutTheEditorsLines) {
    // The left half holds the picture as a mesh part, the right half as an image part.
    const Picture got = render("Setup");
    ASSERT_EQ(got.width, 128);
    ASSERT_EQ(got.height, 96);
    EXPECT_TRUE(got.opaque());
    int off = 0;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < 64; ++x) off += differs(got.at(x, y), got.at(x + 64, y));
    EXPECT_EQ(off, 0);
}

TEST_F(MotoolRenderTest, TheCanvasPivotMovesTheOrigin) {
    const Picture centre = render("Centre");
    ASSERT_EQ(centre.width, 128);
    ASSERT_EQ(centre.height, 96);
    const std::uint8_t background[4] = {0x20, 0x30, 0x40, 0xFF};
    const struct {
        const char* what;
        const char* anime;
        int dx, dy;   // got(x, y) shows centre(x + dx, y + dy)
    } cases[] = {
        {"pivot (0, 0.5): half the height", "Low", 0, 48},
        {"pivot (-0.25, 0): a quarter of the width", "Left", 32, 0},
    };
    for (const auto& c : cases) {
        const Picture got = render(c.anime);
        ASSERT_EQ(got.width, centre.width) << c.what;
        ASSERT_EQ(got.height, centre.height) << c.what;
        EXPECT_TRUE(got.opaque()) << c.what;
        int off = 0;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                const int sx = x + c.dx, sy = y + c.dy;
                const bool inside = sx < centre.width && sy < centre.height;
                off += differs(got.at(x, y), inside ? centre.at(sx, sy) : background);
            }
        EXPECT_EQ(off, 0) << c.what;
    }
}

// The glow part's HIDE key in the setup animation decides whether it is
// drawn, in the fixture and in the scene saved by project-roundtrip.
TEST_F(MotoolRenderTest, ChildHideKeysStillWorkAfterSaving) {
    std::vector<std::uint8_t> pictures[2];
    for (const int hide : {0, 1}) {
        SCOPED_TRACE(hide);
        const fs::path out = folder / ("out" + std::to_string(hide));
        const fs::path in = editedScene("in" + std::to_string(hide), [&](std::string& scene) {
            const std::string shown = "<attribute tag=\"HIDE\"><key time=\"0\"><value>0</value>";
            const auto at = scene.find(shown, scene.find("<partName>glow</partName>"));
            if (at == std::string::npos) return false;
            scene.replace(at, shown.size(),
                          "<attribute tag=\"HIDE\"><key time=\"0\"><value>" + std::to_string(hide) + "</value>");
            return true;
        });

        ASSERT_EQ(motool("render " + in.string() + " scene/Turn 5 " + (folder / "a.png").string()), 0);
        ASSERT_EQ(motool("project-roundtrip " + in.string() + " " + out.string()), 0);
        ASSERT_EQ(motool("render " + (out / "scene.mopj").string() + " scene/Turn 5 " + (folder / "b.png").string()), 0);
        const Picture before = readPng(folder / "a.png"), after = readPng(folder / "b.png");
        ASSERT_FALSE(before.rgba.empty());
        EXPECT_TRUE(before.rgba == after.rgba);
        pictures[hide] = before.rgba;
    }
    EXPECT_FALSE(pictures[0] == pictures[1]);
}

// A colour key on the turn part of the setup animation, drawn over each of
// the quad's four texels: colour c, rate r, texel t (channels 0..1).
// Colour blend: mix c r + t (1 - r); mul t (c r + 1 - r); add t + c r;
// sub t - c r. Parts colour: mix c a + t (1 - a) with a the rate (whole) or
// the corner's alpha (vertex); mul, add, sub t op c.
TEST_F(MotoolRenderTest, ColourKeysBlendTheirColourIntoTheTexture) {
    const auto frame = [&](const std::string& name, const std::string& attribute) {
        const fs::path project = editedScene(name, [&](std::string& scene) {
            const std::string turn = "<partName>turn</partName><attributes>";
            const auto at = scene.find(turn);
            if (at == std::string::npos) return false;
            scene.insert(at + turn.size(), attribute);
            return true;
        });
        const fs::path out = folder / (name + ".png");
        EXPECT_EQ(motool("render " + project.string() + " scene/Setup 0 " + out.string()), 0);
        return readPng(out);
    };
    const Picture plain = frame("plain", "");
    ASSERT_EQ(plain.width, 128);
    ASSERT_EQ(plain.height, 96);
    // The centres of the quad's four texels and a background pixel beside it.
    const int points[5][2] = {{24, 40}, {40, 40}, {24, 56}, {40, 56}, {8, 48}};

    const float colour[3] = {192 / 255.0f, 64 / 255.0f, 128 / 255.0f};
    const struct Case {
        const char* tag;
        const char* type;
        bool vertex;
        float rate;
    } cases[] = {
        {"VCOL", "mix", false, 0}, {"VCOL", "mix", false, 0.5f}, {"VCOL", "mix", false, 1},
        {"VCOL", "mix", true, 0},  {"VCOL", "mix", true, 0.5f},  {"VCOL", "mix", true, 1},
        {"VCOL", "mul", false, 0}, {"VCOL", "mul", false, 0.5f}, {"VCOL", "mul", true, 1},
        {"VCOL", "add", false, 0}, {"VCOL", "add", false, 0.5f}, {"VCOL", "add", true, 1},
        {"VCOL", "sub", false, 0}, {"VCOL", "sub", false, 0.5f}, {"VCOL", "sub", true, 1},
        {"PCOL", "mix", false, 0.5f}, {"PCOL", "mix", true, 0.5f}, {"PCOL", "mul", false, 1},
        {"PCOL", "add", true, 1},     {"PCOL", "sub", false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string what = std::string(c.tag) + " " + c.type + (c.vertex ? " vertex" : " whole") + " rate " +
                                 std::to_string(c.rate);
        SCOPED_TRACE(what);
        // A parts colour on the corners mixes by the corner's alpha; a colour
        // blend keeps its colour opaque.
        const bool cornerAlpha = std::string(c.tag) == "PCOL" && c.vertex;
        char rgba[9];
        std::snprintf(rgba, sizeof rgba, "%02XC04080", cornerAlpha ? int(c.rate * 255 + 0.5f) : 255);
        std::string value = "<rgba>" + std::string(rgba) + "</rgba><rate>" + std::to_string(c.rate) + "</rate>";
        std::string colours;
        if (c.vertex)
            for (const char* corner : {"LT", "RT", "LB", "RB"})
                colours += std::string("<") + corner + ">" + value + "</" + corner + ">";
        else
            colours = "<color>" + value + "</color>";
        const Picture got =
            frame("case" + std::to_string(n++),
                  std::string("<attribute tag=\"") + c.tag + "\"><key time=\"0\"><value><target>" +
                      (c.vertex ? "vertex" : "whole") + "</target><blendType>" + c.type + "</blendType>" + colours +
                      "</value></key></attribute>");
        ASSERT_EQ(got.width, plain.width);
        ASSERT_EQ(got.height, plain.height);
        EXPECT_TRUE(got.opaque());
        const std::string type = c.type;
        for (const auto& point : points) {
            const std::uint8_t* before = plain.at(point[0], point[1]);
            const std::uint8_t* after = got.at(point[0], point[1]);
            const bool background = point[0] == 8;
            for (int ch = 0; ch < 3; ++ch) {
                const float t = before[ch] / 255.0f, v = colour[ch];
                // Parts colour weighs only its mix; the rest combine fully.
                const float r = std::string(c.tag) == "VCOL" || type == "mix" ? c.rate : 1.0f;
                float want = type == "mix"   ? v * r + t * (1 - r)
                             : type == "mul" ? t * (v * r + 1 - r)
                             : type == "add" ? t + v * r
                                             : t - v * r;
                if (background) want = t;
                want = std::clamp(want, 0.0f, 1.0f) * 255;
                EXPECT_NEAR(after[ch], want, 3) << "at " << point[0] << "," << point[1] << " channel " << ch;
            }
        }
    }
}

// A mask part hides the parts it influences where it covers them, a frame
// with masks drawing through a stencil of its own (a frame without has none).
TEST_F(MotoolRenderTest, AMaskHidesThePartsItInfluencesWhereItCoversThem) {
    const auto frame = [&](const std::string& name, bool masked) {
        const fs::path project = editedScene(name, [&](std::string& scene) {
            if (!masked) return true;
            const auto replace = [&](const std::string& from, const std::string& to) {
                const auto at = scene.find(from);
                if (at == std::string::npos) return false;
                scene.replace(at, from.size(), to);
                return true;
            };
            // The translucent part becomes a mask over the turning one,
            // which the masks influence.
            return replace("<name>mirror</name><arrayIndex>2</arrayIndex><parentIndex>0</parentIndex><type>normal",
                           "<name>mirror</name><arrayIndex>2</arrayIndex><parentIndex>0</parentIndex><type>mask") &&
                   replace("<name>turn</name><arrayIndex>1</arrayIndex>",
                           "<name>turn</name><maskInfluence>1</maskInfluence><arrayIndex>1</arrayIndex>") &&
                   replace("<attribute tag=\"POSX\"><key time=\"0\"><value>28</value></key></attribute>",
                           "<attribute tag=\"POSX\"><key time=\"0\"><value>-32</value></key></attribute>"
                           "<attribute tag=\"MASK\"><key time=\"0\"><value>255</value></key></attribute>");
        });
        const fs::path out = folder / (name + ".png");
        EXPECT_EQ(motool("render " + project.string() + " scene/Setup 0 " + out.string()), 0);
        return readPng(out);
    };
    const Picture plain = frame("plain", false), masked = frame("masked", true);
    ASSERT_EQ(plain.width, 128);
    ASSERT_EQ(masked.width, 128);
    const std::uint8_t* ground = plain.at(8, 48);
    for (const auto& [x, y] : {std::pair{24, 40}, {40, 40}, {24, 56}, {40, 56}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(differs(plain.at(x, y), ground)) << "the turning part is drawn there";
        EXPECT_FALSE(differs(masked.at(x, y), ground)) << "the mask hides it";
    }
    EXPECT_FALSE(differs(masked.at(8, 48), ground));
}

TEST_F(MotoolRenderTest, BadInputWritesNothing) {
    const fs::path out = folder / "frame.png";
    const std::string project = (data / "scene" / "scene.mopj").string();
    EXPECT_NE(motool("render " + project + " scene/Nothing 0 " + out.string()), 0);
    EXPECT_NE(motool("render " + project + " Turn -1 " + out.string()), 0);
    EXPECT_NE(motool("render " + (folder / "none.mopj").string() + " Turn 0 " + out.string()), 0);
    EXPECT_NE(motool("render " + project + " Turn"), 0);
    EXPECT_FALSE(fs::exists(out));

    // A frame out of range is refused naming the range.
    const fs::path said = folder / "said.txt";
    for (const char* frame : {"-1", "1000001"}) {
        const int status = std::system((std::string(MOTOOL_PATH) + " render " + project + " Turn " + frame + " " +
                                        out.string() + " > /dev/null 2> " + said.string())
                                           .c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << frame;
        std::stringstream text;
        text << std::ifstream(said).rdbuf();
        EXPECT_EQ(text.str(), "motool render: FRAME must be a whole number from 0 to 1000000, not '" +
                                  std::string(frame) + "'\n");
    }
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
