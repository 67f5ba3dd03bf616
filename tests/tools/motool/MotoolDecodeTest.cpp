// decode reads PSD documents written by ImageMagick, as an animator gets
// them from another tool: the picture is ImageMagick's own reading of the
// merged image where that is opaque, and the source's colours where it is
// translucent (ImageMagick reads the merged image matted on white).

#include "tests/app/imaging/QdiPsdWriter.h"
#include "tests/platform/rtl/MoTestHostileFiles.h"
#include "tests/tools/motool/MotoolTestPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using motooltest::Picture;
using motooltest::readPng;

int shell(const std::string& command) {
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MotoolDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("mo-decode-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Gradients, hard edges, many alpha levels and an opaque band; a
        // small translucent picture for a second layer.
        const std::string make =
            "import sys\nfrom PIL import Image\nw, h = 53, 37\nim = Image.new('RGBA', (w, h))\n"
            "im.putdata([((x * 255) // (w - 1), (y * 255) // (h - 1), (x * y) % 256,"
            " 255 if x < 16 else (x * 7 + y * 3) % 256) for y in range(h) for x in range(w)])\n"
            "im.save(sys.argv[1])\nImage.new('RGBA', (9, 6), (0, 90, 250, 128)).save(sys.argv[2])\n";
        ASSERT_EQ(shell("/usr/bin/python3 -c \"" + make + "\" " + (folder / "src.png").string() + " " +
                        (folder / "small.png").string()),
                  0);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(MotoolDecodeTest, PsdFromImageMagickReadsAsImageMagickReadsIt) {
    const std::string src = (folder / "src.png").string();
    const struct {
        const char* what;
        std::string options; // between the inputs and the output of convert
        bool cmyk;           // colours go through the program's own CMYK conversion
    } cases[] = {
        // The first image is the merged one, then the layers; decode gives the first layer.
        {"8-bit with two layers", src + " '(' " + (folder / "small.png").string() + " -repage +4+3 ')'", false},
        {"16-bit", "-depth 16", false},
        {"CMYK", "-colorspace CMYK", true},
    };
    const Picture source = readPng(src);
    ASSERT_EQ(source.width, 53);
    for (const auto& c : cases) {
        const std::string psd = (folder / "in.psd").string(), ours = (folder / "ours.png").string(),
                          theirs = (folder / "theirs.png").string();
        ASSERT_EQ(shell("/usr/bin/convert " + src + " " + c.options + " " + psd), 0) << c.what;
        ASSERT_EQ(shell(std::string(MOTOOL_PATH) + " decode " + psd + " " + ours), 0) << c.what;
        ASSERT_EQ(shell("/usr/bin/convert '" + psd + "[0]' png32:" + theirs), 0) << c.what;
        const Picture got = readPng(ours), magick = readPng(theirs);
        ASSERT_EQ(got.width, source.width) << c.what;
        ASSERT_EQ(got.height, source.height) << c.what;
        ASSERT_EQ(got.rgba.size(), magick.rgba.size()) << c.what;
        int worstOpaque = 0, worstTranslucent = 0, worstAlpha = 0;
        for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
            worstAlpha = std::max(worstAlpha, std::abs(int(got.rgba[i + 3]) - int(magick.rgba[i + 3])));
            for (std::size_t ch = 0; ch < 3; ++ch) {
                if (magick.rgba[i + 3] == 255)
                    worstOpaque = std::max(worstOpaque, std::abs(int(got.rgba[i + ch]) - int(magick.rgba[i + ch])));
                else if (source.rgba[i + 3] != 0)
                    worstTranslucent =
                        std::max(worstTranslucent, std::abs(int(got.rgba[i + ch]) - int(source.rgba[i + ch])));
            }
        }
        EXPECT_LE(worstAlpha, 1) << c.what;
        if (c.cmyk) continue; // ImageMagick turns inks into colours its own way
        EXPECT_LE(worstOpaque, 1) << c.what;
        EXPECT_LE(worstTranslucent, 1) << c.what;
    }
}

// Documents of shape, fill and text layers only: no layer's pixels count, and
// the document is its merged image.
TEST_F(MotoolDecodeTest, PsdWithoutShownLayersDecodesAsItsMergedImage) {
    using namespace qditest;
    LayerSpec shape(0, 0, 1, 1, {{0, {1}}, {1, {2}}, {2, {3}}});
    shape.flags = 0x10; // pixel data irrelevant
    PsdSpec s(PsdRGB, 8, 2, 1, {{10, 20}, {30, 40}, {50, 60}});
    s.layerSection = layerSection({shape, shape});
    const std::string psd = (folder / "shapes.psd").string();
    writeFile(psd, makePsd(s));
    for (const char* options : {"", " --layers"}) {
        const std::string out = (folder / "shapes.png").string();
        ASSERT_EQ(shell(std::string(MOTOOL_PATH) + " decode " + psd + " " + out + options), 0) << options;
        const Picture got = readPng(std::string(options).empty() ? out : (folder / "shapes-000.png").string());
        ASSERT_EQ(got.width, 2) << options;
        ASSERT_EQ(got.height, 1) << options;
        EXPECT_EQ(std::vector<std::uint8_t>(got.rgba.begin(), got.rgba.end()),
                  (std::vector<std::uint8_t>{10, 30, 50, 255, 20, 40, 60, 255}))
            << options;
    }
}

// A file cut short is refused whatever the command keeps of it: the merged
// image lies behind the layers, so a layered document that ends early fails
// before any layer is written.
TEST_F(MotoolDecodeTest, APsdThatEndsEarlyIsRefusedAndWritesNothing) {
    const struct {
        const char* what;
        std::string images; // convert's inputs
    } cases[] = {
        {"three layers", "-size 64x64 xc:red '(' -size 64x64 xc:blue ')' '(' -size 64x64 xc:green ')'"},
        {"one layer", "-size 64x64 xc:red"},
    };
    for (const auto& c : cases) {
        const std::string whole = (folder / "whole.psd").string(), cut = (folder / "cut.psd").string();
        ASSERT_EQ(shell("/usr/bin/convert " + c.images + " " + whole), 0) << c.what;
        qditest::Bytes bytes = qditest::readFile(whole);
        ASSERT_GT(bytes.size(), 100u) << c.what;
        bytes.resize(bytes.size() - 100);
        qditest::writeFile(cut, bytes);
        for (const char* options : {"", " --layers"}) {
            const fs::path out = folder / "out";
            fs::create_directories(out);
            const std::string errors = (folder / "errors.txt").string();
            const int status = std::system((std::string(MOTOOL_PATH) + " decode " + cut + " " + (out / "x.png").string() +
                                            options + " > /dev/null 2> " + errors)
                                               .c_str());
            ASSERT_TRUE(WIFEXITED(status)) << c.what << options;
            EXPECT_EQ(WEXITSTATUS(status), 1) << c.what << options;
            const qditest::Bytes said = qditest::readFile(errors);
            EXPECT_NE(std::string(said.begin(), said.end()).find("(code 105)"), std::string::npos)
                << c.what << options << ": " << std::string(said.begin(), said.end());
            EXPECT_TRUE(fs::is_empty(out)) << c.what << options;
            fs::remove_all(out);
        }
    }
}

// A pipe named as the image (a file that never ends) is refused at once
// with the decoder's error, as are a folder, a device and a socket, and
// nothing is written; a link to an image decodes it. The command runs
// with a deadline: one that waits on the pipe is stopped and fails.
TEST_F(MotoolDecodeTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    std::ifstream source((folder / "small.png").string(), std::ios::binary);
    const MoHostileFiles files(folder, ".png",
                               std::string(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()));
    for (const MoHostileEntry& entry : files.entries()) {
        // The loader's error, then the decoder's when it is asked for layers.
        for (const auto& [options, code] : {std::pair{"", 104}, std::pair{" --layers", 100}}) {
            const fs::path out = folder / "out";
            fs::create_directories(out);
            const std::string errors = (folder / "errors.txt").string();
            const int status = std::system(("timeout 20 " + std::string(MOTOOL_PATH) + " decode " + entry.path + " " +
                                            (out / "x.png").string() + options + " > /dev/null 2> " + errors)
                                               .c_str());
            ASSERT_TRUE(WIFEXITED(status)) << entry.what << options;
            const qditest::Bytes said = qditest::readFile(errors);
            const std::string text(said.begin(), said.end());
            if (entry.refusal == 0) {
                EXPECT_EQ(WEXITSTATUS(status), 0) << entry.what << options << ": " << text;
                EXPECT_FALSE(fs::is_empty(out)) << entry.what << options;
            } else {
                EXPECT_NE(WEXITSTATUS(status), 124) << entry.what << options << " held the command";
                EXPECT_EQ(WEXITSTATUS(status), 1) << entry.what << options;
                EXPECT_EQ(text, "motool decode: cannot decode " + entry.path + " (code " + std::to_string(code) + ")\n")
                    << entry.what << options;
                EXPECT_TRUE(fs::is_empty(out)) << entry.what << options;
            }
            fs::remove_all(out);
        }
    }
}

} // namespace
