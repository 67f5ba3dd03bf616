// PKM files written by Debian's etc1tool, wrapped in the 52-byte PVR v3
// header that the image library's PKM reader builds, decode through
// qdipvr05 to the source within ETC1's error and exactly as etc1tool's own
// decoder reads them.

#include "texture/libqdipvr/qdipvr.h"

#include "tests/platform/rtl/MoTestFolder.h"
#include "tests/platform/texkit/PvrFileBuilder.h"
#include "tests/platform/texkit/TexturePng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using texfixture::readPng;
using texfixture::Rgb;
using texfixture::writePng;

// Smooth ramps with a brighter disc and a thin white line. ETC1 keeps one
// hue per half block and moves its brightness per pixel, so this is what it
// codes well; hue edges inside a block cost much more.
Rgb sourceImage(uint32_t width, uint32_t height)
{
    Rgb image{width, height, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const double dx = x - width / 2.0, dy = y - height / 2.0;
            const int lift = dx * dx + dy * dy < (height / 3.0) * (height / 3.0) ? 50 : 0;
            const int rgb[3] = {int(x * 200 / (width - 1)) + lift, int(y * 200 / (height - 1)) + lift, 90 + lift};
            for (const int v : rgb)
                image.pixels.push_back(uint8_t(x == 7 ? 255 : v));
        }
    }
    return image;
}

uint32_t bigEndian16(const std::vector<uint8_t>& bytes, size_t at) { return uint32_t(bytes[at]) << 8 | bytes[at + 1]; }

class EtcToolPkm : public ::testing::TestWithParam<std::pair<uint32_t, uint32_t>> {};

TEST_P(EtcToolPkm, DecodesLikeEtc1toolAndCloseToTheSource)
{
    if (std::system("command -v etc1tool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "etc1tool is not installed (scripts/deps.d/texture.txt)";
    const auto [width, height] = GetParam();
    const MoTestFolder folder;
    const std::filesystem::path& dir = folder.folder();
    const std::string png = (dir / "source.png").string(), pkm = (dir / "source.pkm").string(),
                      back = (dir / "decoded.png").string();
    const Rgb source = sourceImage(width, height);
    ASSERT_TRUE(writePng(png, source));
    ASSERT_EQ(std::system(("etc1tool '" + png + "' --encode -o '" + pkm + "' >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("etc1tool '" + pkm + "' --decode -o '" + back + "' >/dev/null").c_str()), 0);

    std::ifstream in(pkm, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GE(bytes.size(), 16u);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "PKM 10");
    const uint32_t extWidth = bigEndian16(bytes, 8), extHeight = bigEndian16(bytes, 10);
    EXPECT_EQ(extWidth, (width + 3) / 4 * 4);
    EXPECT_EQ(bigEndian16(bytes, 12), width);

    // The PKM reader's wrapping: v3, ETC1 (6), one level, data behind.
    pvrtest::V3 header;
    header.pixelFormat = 6;
    header.width = extWidth;
    header.height = extHeight;
    const size_t dataSize = (extWidth + 3) / 4 * ((extHeight + 3) / 4) * 8;
    ASSERT_GE(bytes.size(), 16 + dataSize);
    const auto file = header.file(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 16 + long(dataSize)));
    std::vector<uint8_t> bgra(size_t(qdipvr04(int(extWidth), int(extHeight), 1)));
    ASSERT_EQ(qdipvr05(file.data(), file.size(), bgra.data(), bgra.size()), 0);

    const Rgb reference = readPng(back);
    ASSERT_EQ(reference.width, width);
    ASSERT_EQ(reference.height, height);
    double squared = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* ours = bgra.data() + (size_t(y) * extWidth + x) * 4;
            const size_t i = (size_t(y) * width + x) * 3;
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(ours[2 - c], reference.pixels[i + c]) << "pixel " << x << "," << y << " channel " << c;
                squared += std::pow(double(ours[2 - c]) - source.pixels[i + c], 2);
            }
            ASSERT_EQ(ours[3], 255);
        }
    }
    const double rms = std::sqrt(squared / (double(width) * height * 3));
    EXPECT_LT(rms, 7.0);
    RecordProperty("rms_error", std::to_string(rms));
}

INSTANTIATE_TEST_SUITE_P(Sizes, EtcToolPkm,
                         ::testing::Values(std::pair{64u, 48u}, std::pair{66u, 30u}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
