#pragma once
// Straight-alpha PNG output of the motool commands that write images.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace motool {

// Writes beside the target first and renames, so a failed write never
// leaves a broken file where a good one was.
inline bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch)
{
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return false;
    std::FILE* f = ::fdopen(fd, "wb");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    const bool written = f && png_image_write_to_stdio(&image, f, 0, rgba, pitch, nullptr);
    const bool closed = f ? std::fclose(f) == 0 : (::close(fd), false);
    if (!written || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace motool
