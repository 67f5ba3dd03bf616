#pragma once
// A PNG the tool wrote, read back as straight RGBA rows.

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace motooltest {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
    bool opaque() const {
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            if (rgba[i] != 255) return false;
        return !rgba.empty();
    }
};

// An empty picture when the file cannot be read.
inline Picture readPng(const std::filesystem::path& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return Picture();
    picture.width = int(image.width);
    picture.height = int(image.height);
    return picture;
}

} // namespace motooltest
