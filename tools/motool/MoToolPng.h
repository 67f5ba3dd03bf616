#pragma once
// Straight-alpha PNG output of the motool commands that write images.

#include "app/foundation/MoAtomicFile.h"

#include <png.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace motool {

// Encoded with libpng's fast settings (the pixels are what matters, not the
// size), then written beside the target and renamed, so a failed write
// never leaves a broken file where a good one was.
inline bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Room for the largest file the picture can make: encoded once.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<std::uint8_t[]> file(new (std::nothrow) std::uint8_t[size]);
    if (!file || !png_image_write_to_memory(&image, file.get(), &size, 0, rgba, pitch, nullptr))
        return false;
    MoAtomicFile out;
    if (!out.open(path, false))
        return false;
    out.write(file.get(), size);
    return out.commit();
}

} // namespace motool
