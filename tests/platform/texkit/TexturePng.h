#pragma once
// RGB PNG files for the tests and benchmarks that hand images to Debian's
// etc1tool.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace texfixture {

struct Rgb {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // 3 bytes each
};

inline bool writePng(const std::string& path, const Rgb& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

// Empty (0 x 0) when the file cannot be read.
inline Rgb readPng(const std::string& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Rgb image;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return image;
    png.format = PNG_FORMAT_RGB;
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        image.width = png.width;
        image.height = png.height;
    }
    return image;
}

// The colour of a BGRA image as RGB.
inline Rgb rgbOf(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height)
{
    Rgb image{width, height, {}};
    image.pixels.reserve(size_t(width) * height * 3);
    for (size_t i = 0; i < bgra.size(); i += 4)
        image.pixels.insert(image.pixels.end(), {bgra[i + 2], bgra[i + 1], bgra[i]});
    return image;
}

}  // namespace texfixture
