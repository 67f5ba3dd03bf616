// Debian's etc1tool judges the ETC1 encoder: codes written as PKM decode
// exactly as the kit's decoder (and qdipvr05) reads them.

#include "tests/platform/texkit/TextureFixtures.h"
#include "tests/platform/texkit/TexturePng.h"
#include "tests/platform/rtl/MoTestFolder.h"
#include "tests/texture/libqdipvr/EncodedFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace texfixture;

// Encodes one generated image to ETC1 and has etc1tool decode the codes from a PKM file, first the
// bare blocks and then the payload of written PVR files. Each result must match the project's own
// reading exactly, with no tolerance, since ETC1 decoding is fully determined by the codes. Both
// sides are multiples of 4, as the block loops need.
constexpr int kWidth = 64, kHeight = 48;

// What etc1tool decodes from ETC1 codes of a kWidth x kHeight image.
texfixture::Rgb etc1toolDecode(const uint8_t* codes, size_t size, const std::string& name)
{
    const MoTestFolder folder;
    const std::filesystem::path& dir = folder.folder();
    const std::string pkm = (dir / (name + ".pkm")).string(), png = (dir / (name + ".png")).string();
    {
        // The inner scope closes the stream, so the file is complete on disk before etc1tool opens
        // it.
        std::ofstream out(pkm, std::ios::binary);
        // PKM sizes are 16-bit with the high byte first, so the zeros before them hold only for
        // sides up to 255.
        const uint8_t header[16] = {'P', 'K', 'M', ' ', '1', '0', 0, 0, 0, kWidth, 0, kHeight, 0, kWidth, 0, kHeight};
        out.write(reinterpret_cast<const char*>(header), 16);
        out.write(reinterpret_cast<const char*>(codes), std::streamsize(size));
    }
    EXPECT_EQ(std::system(("etc1tool '" + pkm + "' --decode -o '" + png + "' >/dev/null").c_str()), 0);
    return texfixture::readPng(png);
}

TEST(Etc1tool, DecodesOurEtc1CodesExactlyAsTheKitDoes)
{
    if (std::system("command -v etc1tool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "etc1tool is not installed (scripts/deps.d/texture.txt)";
    const std::vector<uint8_t> image = texfixture::photoLike(kWidth, kHeight);
    const std::vector<uint8_t> codes = etc1Codes(image, kWidth, kHeight);
    const texfixture::Rgb theirs = etc1toolDecode(codes.data(), codes.size(), "blocks");
    ASSERT_EQ(theirs.width, uint32_t(kWidth));
    const std::vector<uint8_t> ours = kitDecode(codes, kWidth, kHeight, 0);
    // Their pixels take 3 bytes and ours 4, so pixel 1 compares bytes 3 to 5 with 4 to 6; alpha is
    // left out.
    for (size_t i = 0; i < size_t(kWidth * kHeight); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(theirs.pixels[i * 3 + size_t(c)], ours[i * 4 + size_t(c)]) << "pixel " << i << " channel " << c;

    // The ETC1 payload of a type-2 file decodes as qdipvr05 reads the file.
    for (int version = 0; version <= 1; ++version) {
        const Written written = writeAndRead(image, kWidth, kHeight, 1, encodeOptions(QDIPVR_TYPE_ETC1, version));
        // ETC1 stores 4 x 4 pixels in 8 bytes, half a byte each: 64 * 48 / 2 is 1536 bytes, or 192
        // blocks.
        const texfixture::Rgb payload = etc1toolDecode(written.file.data() + written.dataOffset,
                                                       size_t(kWidth * kHeight / 2), "file");
        ASSERT_EQ(payload.width, uint32_t(kWidth));
        EXPECT_EQ(payload.pixels, texfixture::rgbOf(written.chain, kWidth, kHeight).pixels) << "v" << version + 2;
    }
}

}  // namespace
