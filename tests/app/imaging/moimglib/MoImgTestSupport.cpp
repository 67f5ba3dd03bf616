/*
 * Brings pictures from the loader under test and from Pillow into one form, RGBA rows from the
 * top, so that maxDifference can compare them byte by byte. The outside programs run as child
 * processes through qditest::run, and the Pillow scripts answer with a text header followed by raw
 * pixels. Failure is told in the returned Image, by its code or by missing pixels. samplePixels
 * and writeRgbaPng make the input pictures.
 */
#include "tests/app/imaging/moimglib/MoImgTestSupport.h"

#include "app/imaging/moimglib/MoImgLoader.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace moimgtest {

Image legacyLoad(const std::string& path)
{
    Image out;
    std::unique_ptr<TBitmap> bitmap;
    try {
        bitmap.reset(moimglib::LoadImage(UnicodeString(path)));
    } catch (int code) {
        // Failure arrives as a thrown int, kept here for the test to compare; a null bitmap
        // without a throw leaves the code at -1.
        out.code = code;
        return out;
    }
    if (!bitmap)
        return out;
    // The load itself has succeeded, so a Map that fails below still gives code 0 and the size,
    // but no pixels, which maxDifference answers with 999.
    out.code = 0;
    out.width = bitmap->Width();
    out.height = bitmap->Height();
    TBitmapData data;
    if (!bitmap->Map(TMapAccess::Read, data))
        return out;
    for (int y = 0; y < out.height; ++y) {
        const auto* p = static_cast<const std::uint8_t*>(data.GetScanline(y));
        for (int x = 0; x < out.width; ++x, p += 4) {
            const bool bgra = data.PixelFormat == TPixelFormat::BGRA;
            // For BGRA the bytes 10, 20, 30, 255 become 30, 20, 10, 255.
            out.rgba.insert(out.rgba.end(), {bgra ? p[2] : p[0], p[1], bgra ? p[0] : p[2], p[3]});
        }
    }
    bitmap->Unmap(data);
    return out;
}

Image pillowLoad(const std::string& path, int frame)
{
    // Frame 0 is read without seeking: a layered document's merged image.
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1])\n"
                               "if int(sys.argv[2]): im.seek(int(sys.argv[2]))\n"
                               "im = im.convert('RGBA')\n"
                               "sys.stdout.buffer.write(b'%d %d\\n' % im.size)\n"
                               "sys.stdout.buffer.write(im.tobytes())\n";
    Image out;
    std::string text;
    if (!qditest::run({"/usr/bin/python3", "-c", script, path, std::to_string(frame)}, &text))
        return out;
    // The first newline ends the header; later ones may be pixel bytes, so the rest is taken by
    // position.
    const auto nl = text.find('\n');
    if (nl == std::string::npos || std::sscanf(text.c_str(), "%d %d", &out.width, &out.height) != 2)
        return out;
    out.rgba.assign(text.begin() + std::ptrdiff_t(nl) + 1, text.end());
    // A cut-off answer keeps code -1: 40 x 30 needs exactly 4800 bytes.
    if (out.rgba.size() == std::size_t(out.width) * std::size_t(out.height) * 4)
        out.code = 0;
    return out;
}

std::vector<Image> pillowLoadAll(const std::vector<std::string>& paths)
{
    // The pixels are made before the header is written, so an unreadable file yields one whole "0
    // 0 0" record and the files after it stay in step.
    const std::string script = "import sys\n"
                               "from PIL import Image\n"
                               "for p in sys.argv[1:]:\n"
                               "    try:\n"
                               "        im = Image.open(p).convert('RGBA')\n"
                               "        data = im.tobytes()\n"
                               "        sys.stdout.buffer.write(b'%d %d %d\\n' % (im.size[0], im.size[1], len(data)))\n"
                               "        sys.stdout.buffer.write(data)\n"
                               "    except Exception:\n"
                               "        sys.stdout.buffer.write(b'0 0 0\\n')\n";
    std::vector<std::string> argv{"/usr/bin/python3", "-c", script};
    argv.insert(argv.end(), paths.begin(), paths.end());
    std::string text;
    std::vector<Image> out(paths.size());
    if (!qditest::run(argv, &text))
        return out;
    std::size_t at = 0;
    for (Image& img : out) {
        const auto nl = text.find('\n', at);
        std::size_t length = 0;
        if (nl == std::string::npos ||
            std::sscanf(text.c_str() + at, "%d %d %zu", &img.width, &img.height, &length) != 3)
            break;
        img.rgba.assign(text.begin() + std::ptrdiff_t(nl) + 1, text.begin() + std::ptrdiff_t(nl + 1 + length));
        img.code = length > 0 ? 0 : -1;
        // Records lie end to end: for "2 1 8" the newline is at 5, the pixels fill 6 to 13 and the
        // next header starts at 14.
        at = nl + 1 + length;
    }
    return out;
}

bool magick(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"/usr/bin/convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    return qditest::run(argv);
}

Bytes samplePixels(int width, int height)
{
    Bytes px;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Cells of 6 x 5 pixels alternate. At the default size no gradient leaves 0 to 255;
            // red, for one, falls to 230 - 7 * 23 = 69.
            const bool edge = (x / 6 + y / 5) % 2 == 0;
            px.push_back(std::uint8_t(edge ? 230 - 7 * x : 20 + 9 * y));
            px.push_back(std::uint8_t((x * 11 + y * 5) & 255));
            px.push_back(std::uint8_t(edge ? 40 + 3 * y : 250 - 8 * x));
            // Columns 0 to 3 are opaque, 4 to 7 fully transparent, the others run from 60 to 204
            // down the rows.
            px.push_back(std::uint8_t(x < 4 ? 255 : x < 8 ? 0 : 60 + 9 * y));
        }
    }
    return px;
}

void writeRgbaPng(const std::string& path, int width, int height, const Bytes& rgba)
{
    // Colour type 6 at 8 bits is RGBA, so each row takes width * 4 bytes.
    qditest::PngSpec spec(width, height, 6, 8);
    for (int y = 0; y < height; ++y)
        spec.rows.emplace_back(rgba.begin() + std::ptrdiff_t(y) * width * 4,
                               rgba.begin() + std::ptrdiff_t(y + 1) * width * 4);
    qditest::writeFile(path, qditest::makePng(spec));
}

int maxDifference(const Image& a, const Image& b, bool withAlpha)
{
    // Empty pictures count as different, so two failed loads do not pass as equal.
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty())
        return 999;
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (withAlpha || i % 4 != 3)
            worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

} // namespace moimgtest
