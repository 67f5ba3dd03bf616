#pragma once
// PNG output of the motool commands that write images: the program's own
// encoder.

#include "app/imaging/MoPngEncoder.h"
#include "platform/rtl/MoAtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace motool {

// RGBA rows pitch bytes apart, written with straight alpha (RGB without
// alpha) as the output the user named (MoWriteWholeFile): a failed write
// never leaves a broken file where a good one was, and a device or a pipe
// is written in place. False with errno set (0 when it could not be
// encoded).
inline bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch,
                     bool alpha = true)
{
    std::vector<std::uint8_t> file;
    errno = 0;
    if (pitch < 0 || !MoEncodePng(rgba, width, height, std::size_t(pitch), alpha, file))
        return false;
    return MoWriteWholeFile(path, file.data(), file.size(), MoWriteTarget::userOutput);
}

// ": " and why the last write failed ("Is a directory"), or nothing when it
// is not known.
inline std::string writeFailure()
{
    return errno ? std::string(": ") + std::strerror(errno) : std::string();
}

} // namespace motool
