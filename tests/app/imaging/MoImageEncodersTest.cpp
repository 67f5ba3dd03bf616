// The formats a picture is written in, by its file's extension in any case:
// each file is of the format named, and Pillow reads the picture back from
// it (exactly where the format is lossless; the alpha only where it is
// asked for and the format holds it; JPEG at libjpeg's quality 75, as the
// pictures were always written). An extension not in the table gives a
// PNG; what is no picture gives nothing in any format.
#include "app/imaging/MoImageEncoders.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace qditest;

namespace {

TEST(MoImageEncoders, EachExtensionGivesItsFormatAndThePictureReadsBack) {
    // One flat colour, which JPEG keeps within a few levels, in rows padded
    // to a pitch of their own (of an odd width, which BMP pads again); a
    // translucent pixel shows whether the alpha is kept.
    const int width = 33, height = 16;
    const std::size_t pitch = std::size_t(width) * 4 + 8;
    Bytes rgba(pitch * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &rgba[std::size_t(y) * pitch + std::size_t(x) * 4];
            px[0] = 200;
            px[1] = 40;
            px[2] = 90;
            px[3] = x == 0 && y == 0 ? 128 : 255;
        }
    struct Row {
        const char* what;
        const char* extension;
        bool alpha;
        std::string magic;
        int tolerance;    // per channel
        bool alphaKept;   // the file holds the alpha asked for
    } rows[] = {
        {"png with alpha", ".png", true, "\x89PNG", 0, true},
        {"png without", ".png", false, "\x89PNG", 0, false},
        {"upper case", ".PNG", true, "\x89PNG", 0, true},
        {"jpeg", ".jpg", false, "\xFF\xD8\xFF", 8, false},
        {"jpeg, long", ".JPEG", true, "\xFF\xD8\xFF", 8, false},
        {"bmp", ".bmp", false, "BM", 0, false},
        {"bmp, alpha asked", ".BMP", true, "BM", 0, false},
        {"not in the table", ".tiff", true, "\x89PNG", 0, true},
        {"no extension", "", true, "\x89PNG", 0, true},
    };
    const std::string folder = makeTempDir();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::uint8_t> file;
        ASSERT_TRUE(MoImageEncoderFor(UnicodeString(std::string(row.extension)))(rgba.data(), width, height, pitch,
                                                                                 row.alpha, file));
        ASSERT_GE(file.size(), row.magic.size());
        EXPECT_EQ(std::string(file.begin(), file.begin() + std::ptrdiff_t(row.magic.size())), row.magic);
        const std::string path = folder + "/picture";
        writeFile(path, Bytes(file.begin(), file.end()));
        int readWidth = 0, readHeight = 0;
        Bytes read;
        ASSERT_TRUE(pillowRGBA(path, &readWidth, &readHeight, &read));
        ASSERT_EQ(readWidth, width);
        ASSERT_EQ(readHeight, height);
        int off = 0;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const std::uint8_t given = rgba[(i / 4 / width) * pitch + i % (std::size_t(width) * 4)];
            const int want = i % 4 == 3 && !row.alphaKept ? 255 : given;
            off += std::abs(int(read[i]) - want) > (i % 4 == 3 ? 0 : row.tolerance);
        }
        EXPECT_EQ(off, 0);
        if (row.magic == "\xFF\xD8\xFF") {
            // The first step of the luminance and chrominance tables: 16 and
            // 17 scaled to quality 75; and the density of 96 dots per inch.
            std::string steps;
            ASSERT_TRUE(run({"/usr/bin/python3", "-c",
                             "import sys\nfrom PIL import Image\ni = Image.open(sys.argv[1])\nq = i.quantization\n"
                             "print(q[0][0], q[1][0], i.info.get('dpi'))",
                             path},
                            &steps));
            EXPECT_EQ(steps, "8 9 (96, 96)\n");
        }
    }
    for (const char* extension : {".png", ".jpg", ".bmp"}) {
        SCOPED_TRACE(extension);
        const MoImageEncoder encode = MoImageEncoderFor(UnicodeString(std::string(extension)));
        std::vector<std::uint8_t> none{1, 2, 3};
        EXPECT_FALSE(encode(nullptr, width, height, pitch, false, none));
        EXPECT_TRUE(none.empty());
        none = {1, 2, 3};
        EXPECT_FALSE(encode(rgba.data(), width, height, std::size_t(width) * 4 - 1, false, none));
        EXPECT_TRUE(none.empty());
        EXPECT_FALSE(encode(rgba.data(), 0, height, pitch, false, none));
    }
}

// A picture whose JPEG outgrows the first blocks of the file, and a BMP of
// rows that need no padding, read back whole.
TEST(MoImageEncoders, LargerPicturesReadBack) {
    const int width = 512, height = 384;
    Bytes rgba(std::size_t(width) * height * 4);
    std::uint32_t random = 2463534242u;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        random ^= random << 13, random ^= random >> 17, random ^= random << 5;
        rgba[i] = std::uint8_t(random);
    }
    const std::string folder = makeTempDir();
    for (const char* extension : {".jpg", ".bmp"}) {
        SCOPED_TRACE(extension);
        std::vector<std::uint8_t> file;
        ASSERT_TRUE(MoImageEncoderFor(UnicodeString(std::string(extension)))(rgba.data(), width, height,
                                                                             std::size_t(width) * 4, false, file));
        const std::string path = folder + "/large" + extension;
        writeFile(path, Bytes(file.begin(), file.end()));
        int readWidth = 0, readHeight = 0;
        Bytes read;
        ASSERT_TRUE(pillowRGBA(path, &readWidth, &readHeight, &read));
        EXPECT_EQ(readWidth, width);
        EXPECT_EQ(readHeight, height);
        if (std::string(extension) == ".bmp") {
            for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
            EXPECT_TRUE(read == rgba);
        } else {
            EXPECT_GT(file.size(), std::size_t(64) << 10);   // the file grown past its first block
        }
    }
}

}  // namespace
