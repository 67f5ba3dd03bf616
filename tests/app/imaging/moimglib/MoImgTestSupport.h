#pragma once
// Helpers of the moimglib tests: files made by ImageMagick, and the older
// loader's result as plain RGBA.

#include "tests/app/imaging/QdiTestSupport.h"

#include <string>
#include <vector>

namespace moimgtest {

using qditest::Bytes;

struct Image {
    int code = -1; // 0, or the code LoadImage threw
    int width = 0, height = 0;
    Bytes rgba; // straight alpha, row 0 on top
};

// Loads through moimglib::LoadImage.
Image legacyLoad(const std::string& path);
// Pillow's reading of the file.
Image pillowLoad(const std::string& path, int frame = 0);
// Pillow's reading of several files in one run.
std::vector<Image> pillowLoadAll(const std::vector<std::string>& paths);

// Runs /usr/bin/convert with the arguments; true on success.
bool magick(const std::vector<std::string>& args);

// A 24 x 17 RGBA picture with gradients, hard edges and several alpha levels.
Bytes samplePixels(int width = 24, int height = 17);
// Writes RGBA rows as a PNG through libpng.
void writeRgbaPng(const std::string& path, int width, int height, const Bytes& rgba);

// Largest per-channel difference, or 999 when the sizes differ.
int maxDifference(const Image& a, const Image& b, bool withAlpha = true);

} // namespace moimgtest
