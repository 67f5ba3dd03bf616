// Files written by independent encoders (ImageMagick and Pillow of the
// system) decode to the pixels Pillow reads from them.
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qditest;

namespace {

// Runs each encoder command on one generated picture, then decodes the result twice, with Pillow
// and with the decoder under test, and compares the pixels. The suite builds the source picture
// once in a temporary directory that all cases share. A case is a table row: adding one needs a
// file name whose characters stay unique after the name generator at the end, a command with
// placeholders, the expected format and a colour tolerance.
struct EncoderCase {
    const char* name;   // file name; its extension picks the format
    std::vector<std::string> command; // {in} and {out} are replaced
    int format;         // expected format id
    int tolerance;      // per channel, for lossy codecs decoded with other settings
};

// GoogleTest picks this up by its name and argument type, so a failure shows the file name instead
// of the raw bytes of the struct.
void PrintTo(const EncoderCase& c, std::ostream* os) { *os << c.name; }

const char* const kPython = "/usr/bin/python3";
const char* const kConvert = "/usr/bin/convert";

// Pillow script: open {in}, apply the expression to im, save to {out}.
std::vector<std::string> pillow(const std::string& expression)
{
    // With -c, Python puts the arguments after the script into sys.argv from index 1: the input is
    // argv[1], the output argv[2].
    return {kPython, "-c",
            "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n" + expression + "\n", "{in}", "{out}"};
}

const EncoderCase kEncoderCases[] = {
    {"pil_rgba.png", pillow("im.save(sys.argv[2])"), 101, 0},
    {"im_interlaced.png", {kConvert, "{in}", "-interlace", "PNG", "{out}"}, 101, 0},
    {"im_rgba16.png", {kConvert, "{in}", "-depth", "16", "PNG64:{out}"}, 101, 0},
    {"im_palette.png", {kConvert, "{in}", "-colors", "50", "PNG8:{out}"}, 101, 0},
    {"pil_rgb.bmp", pillow("im.convert('RGB').save(sys.argv[2])"), 104, 0},
    {"pil_palette.bmp", pillow("im.convert('RGB').quantize(40).save(sys.argv[2])"), 104, 0},
    {"im_rgba.bmp", {kConvert, "{in}", "BMP:{out}"}, 104, 0},
    {"im_palette.bmp", {kConvert, "{in}", "-alpha", "off", "-type", "Palette", "BMP3:{out}"}, 104, 0},
    {"im_rle8.bmp", {kConvert, "{in}", "-alpha", "off", "-colors", "16", "-compress", "RLE", "BMP3:{out}"}, 104, 0},
    {"pil_palette.gif", pillow("im.convert('RGB').quantize(64).save(sys.argv[2])"), 103, 0},
    {"im_interlaced.gif", {kConvert, "{in}", "-alpha", "off", "-colors", "100", "-interlace", "GIF", "{out}"}, 103, 0},
    {"pil_rgb.jpg", pillow("im.convert('RGB').save(sys.argv[2], quality=90)"), 102, 3},
    {"pil_progressive.jpg", pillow("im.convert('RGB').save(sys.argv[2], quality=85, progressive=True)"), 102, 3},
    {"im_grey.jpg", {kConvert, "{in}", "-colorspace", "Gray", "-quality", "90", "{out}"}, 102, 3},
    // Layer channels in run-length form (the zip form: QdiPsdImageMagickTest).
    {"im_flat.psd", {kConvert, "{in}", "-alpha", "off", "-depth", "8", "-compress", "RLE", "{out}"}, 108, 0},
    {"im_rgba.psd", {kConvert, "{in}", "-depth", "8", "-compress", "RLE", "{out}"}, 108, 0},
    {"pil_lossless.webp", pillow("im.save(sys.argv[2], lossless=True)"), 111, 0},
    {"pil_lossy.webp", pillow("im.convert('RGB').save(sys.argv[2], quality=80)"), 111, 0},
};

class Encoders : public ::testing::TestWithParam<EncoderCase> {
protected:
    // A fatal assertion here would not stop the cases, so the result is stored and each case
    // checks it first.
    static void SetUpTestSuite()
    {
        dir_ = new std::string(makeTempDir());
        source_ = *dir_ + "/source.png";
        // A source with gradients, hard edges and every alpha level.
        const std::string make = "import sys\nfrom PIL import Image\n"
                                 "w, h = 67, 45\nim = Image.new('RGBA', (w, h))\n"
                                 "im.putdata([((x * 255) // (w - 1), (y * 255) // (h - 1), (x * y) % 256,"
                                 " 255 if x < 20 else (x * 7 + y * 3) % 256) for y in range(h) for x in range(w)])\n"
                                 "im.save(sys.argv[1])\n";
        ok_ = run({kPython, "-c", make, source_});
    }
    static void TearDownTestSuite()
    {
        run({"/bin/rm", "-rf", *dir_});
        delete dir_;
    }

    static std::string* dir_;
    static std::string source_;
    static bool ok_;
};

std::string* Encoders::dir_ = nullptr;
std::string Encoders::source_;
bool Encoders::ok_ = false;

TEST_P(Encoders, DecodesLikePillowReadsIt)
{
    ASSERT_TRUE(ok_) << "Pillow could not make the source image";
    const EncoderCase& c = GetParam();
    const std::string out = *dir_ + "/" + c.name;
    std::vector<std::string> command;
    // Each argument is copied, since the table is constant and its text is changed here.
    for (std::string arg : c.command) {
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{in}", source_}, {"{out}", out}}) {
            // The placeholder may sit inside an argument: PNG64:{out} keeps its prefix and only
            // the braces part becomes the path.
            if (const auto at = arg.find(key); at != std::string::npos)
                arg.replace(at, key.size(), value);
        }
        command.push_back(arg);
    }
    ASSERT_TRUE(run(command)) << "the encoder failed";
    int width = 0, height = 0;
    Bytes expected;
    // Pillow reads the encoder's output, not the source picture, so colours lost to quantising or
    // lossy coding are missing on both sides and do not count as errors.
    ASSERT_TRUE(pillowRGBA(out, &width, &height, &expected));

    const Decoded d = decodeFile(out);
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, c.format);
    ASSERT_FALSE(d.layers.empty());
    // Only the first layer is compared, and its size must match first, because the loop below
    // indexes both buffers with the same offsets.
    const Layer& l = d.layers[0];
    ASSERT_EQ(l.width, width);
    ASSERT_EQ(l.height, height);
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        // Alpha must match exactly, even for lossy files. The tolerance covers the three colour
        // channels alone.
        EXPECT_EQ(l.rgba[i + 3], expected[i + 3]) << "alpha of pixel " << i / 4;
        if (expected[i + 3] == 0)
            continue; // colour under full transparency is not defined
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(int(l.rgba[i + std::size_t(k)]) - int(expected[i + std::size_t(k)])));
    }
    // The limit applies to the largest single channel difference, not to an average.
    EXPECT_LE(worst, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, Encoders, ::testing::ValuesIn(kEncoderCases), [](const auto& info) {
    std::string n = info.param.name;
    // Test names allow no dots, so pil_rgba.png becomes pil_rgba_png. The cast matters because
    // isalnum is undefined for negative char values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

} // namespace
