#pragma once
// PNG output of the motool commands that write images: the program's own
// encoder.

#include "app/foundation/MoAtomicFile.h"
#include "app/imaging/MoPngEncoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace motool {

// RGBA rows pitch bytes apart, written with straight alpha (RGB without
// alpha) beside the target and renamed, so a failed write never leaves a
// broken file where a good one was.
inline bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch,
                     bool alpha = true)
{
    std::vector<std::uint8_t> file;
    if (pitch < 0 || !MoEncodePng(rgba, width, height, std::size_t(pitch), alpha, file))
        return false;
    MoAtomicFile out;
    if (!out.open(path, false))
        return false;
    out.write(file.data(), file.size());
    return out.commit();
}

} // namespace motool
