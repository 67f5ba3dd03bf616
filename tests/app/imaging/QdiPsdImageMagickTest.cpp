// PSD documents written by ImageMagick, the common case of a file from
// another tool: every layer decodes to the pixels ImageMagick reads from it,
// and opaque pixels to its reading of the merged image.
#include "app/imaging/qdimg/QdiDecoderImpl.h"
#include "tests/app/imaging/QdiTestSupport.h"

#include <gtest/gtest.h>

using namespace qditest;

namespace {

const char* const kConvert = "/usr/bin/convert";

struct MagickCase {
    const char* what;
    std::vector<std::string> command; // {src}, {small} and {out} are replaced
    int layers;
    bool cmyk;
    int tolerance; // 16-bit samples: ImageMagick rounds, the decoder keeps the high byte
    bool merged;   // compare with ImageMagick's merged image too (its grey one has no usable alpha)
};

void PrintTo(const MagickCase& c, std::ostream* os) { *os << c.what; }

const MagickCase kMagickCases[] = {
    // Zip-compressed layer channels and a negative layer count.
    {"rgba8", {kConvert, "{src}", "{out}"}, 1, false, 0, true},
    {"rgba16", {kConvert, "{src}", "-depth", "16", "{out}"}, 1, false, 1, true},
    {"rgba16_packbits", {kConvert, "{src}", "-depth", "16", "-compress", "RLE", "{out}"}, 1, false, 1, true},
    {"grey_alpha", {kConvert, "{src}", "-colorspace", "Gray", "{out}"}, 1, false, 0, false},
    {"cmyk_alpha", {kConvert, "{src}", "-colorspace", "CMYK", "{out}"}, 1, true, 0, false},
    // The first image is the merged one; the small layer sits at (5, 7).
    {"two_layers", {kConvert, "{src}", "{src}", "(", "{small}", "-repage", "+5+7", ")", "{out}"}, 2, false, 0, false},
};

class PsdFromImageMagick : public ::testing::TestWithParam<MagickCase> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new std::string(makeTempDir());
        // Gradients, hard edges, every alpha level and an opaque band.
        const std::string make = "import sys\nfrom PIL import Image\n"
                                 "w, h = 67, 45\nim = Image.new('RGBA', (w, h))\n"
                                 "im.putdata([((x * 255) // (w - 1), (y * 255) // (h - 1), (x * y) % 256,"
                                 " 255 if x < 20 else (x * 7 + y * 3) % 256) for y in range(h) for x in range(w)])\n"
                                 "im.save(sys.argv[1])\n"
                                 "Image.new('RGBA', (10, 8), (0, 90, 250, 128)).save(sys.argv[2])\n";
        ok_ = run({"/usr/bin/python3", "-c", make, *dir_ + "/src.png", *dir_ + "/small.png"});
    }
    static void TearDownTestSuite()
    {
        run({"/bin/rm", "-rf", *dir_});
        delete dir_;
    }

    static std::string* dir_;
    static bool ok_;
};

std::string* PsdFromImageMagick::dir_ = nullptr;
bool PsdFromImageMagick::ok_ = false;

// ImageMagick's reading of one image of the file as 8-bit samples of the
// given raw form ("rgba" or "cmyka").
Bytes magickSamples(const std::string& file, int index, const std::string& form)
{
    std::string out;
    if (!run({kConvert, file + "[" + std::to_string(index) + "]", "-depth", "8", form + ":-"}, &out))
        return {};
    return Bytes(out.begin(), out.end());
}

// What ImageMagick reads, as straight RGBA: the CMYK samples turned into
// screen colour by the decoder's own conversion.
Bytes expectedLayer(const std::string& file, int index, bool cmyk)
{
    if (!cmyk)
        return magickSamples(file, index, "rgba");
    const Bytes inks = magickSamples(file, index, "cmyka");
    Bytes rgba;
    for (std::size_t i = 0; i + 5 <= inks.size(); i += 5) {
        std::uint8_t bgr[3];
        qdimgdecoder::ConvertCMYKtoRGB(&inks[i], bgr);
        rgba.insert(rgba.end(), {bgr[2], bgr[1], bgr[0], inks[i + 4]});
    }
    return rgba;
}

TEST_P(PsdFromImageMagick, LayersDecodeAsImageMagickReadsThem)
{
    ASSERT_TRUE(ok_) << "Pillow could not make the sources";
    const MagickCase& c = GetParam();
    const std::string out = *dir_ + "/" + c.what + ".psd";
    std::vector<std::string> command;
    for (std::string arg : c.command) {
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{src}", *dir_ + "/src.png"},
                                         {"{small}", *dir_ + "/small.png"},
                                         {"{out}", out}}) {
            if (const auto at = arg.find(key); at != std::string::npos)
                arg.replace(at, key.size(), value);
        }
        command.push_back(arg);
    }
    ASSERT_TRUE(run(command)) << "convert failed";

    const Decoded d = decodeFile(out);
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(d.format, QDIFORMAT_PSD);
    ASSERT_EQ(int(d.layers.size()), c.layers);
    for (int k = 0; k < c.layers; ++k) {
        const Layer& l = d.layers[std::size_t(k)];
        const Bytes expected = expectedLayer(out, k + 1, c.cmyk);
        ASSERT_EQ(expected.size(), l.rgba.size()) << "layer " << k;
        int worstColour = 0, worstAlpha = 0;
        for (std::size_t i = 0; i < expected.size(); i += 4) {
            worstAlpha = std::max(worstAlpha, std::abs(int(l.rgba[i + 3]) - int(expected[i + 3])));
            if (expected[i + 3] == 0)
                continue; // colour under full transparency is not defined
            for (std::size_t ch = 0; ch < 3; ++ch)
                worstColour = std::max(worstColour, std::abs(int(l.rgba[i + ch]) - int(expected[i + ch])));
        }
        EXPECT_LE(worstColour, c.tolerance) << "layer " << k;
        EXPECT_LE(worstAlpha, c.tolerance) << "layer " << k;
    }

    // ImageMagick's merged image (png32 of image 0) of a one-layer file:
    // equal where opaque (it unmattes translucent colour from white).
    if (!c.merged)
        return;
    const std::string merged = *dir_ + "/" + c.what + "-merged.png";
    ASSERT_TRUE(run({kConvert, out + "[0]", "png32:" + merged}));
    int width = 0, height = 0;
    Bytes expected;
    ASSERT_TRUE(pillowRGBA(merged, &width, &height, &expected));
    const Layer& l = d.layers[0];
    ASSERT_EQ(expected.size(), l.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        if (expected[i + 3] != 255)
            continue;
        for (std::size_t ch = 0; ch < 4; ++ch)
            worst = std::max(worst, std::abs(int(l.rgba[i + ch]) - int(expected[i + ch])));
    }
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PsdFromImageMagick, ::testing::ValuesIn(kMagickCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
