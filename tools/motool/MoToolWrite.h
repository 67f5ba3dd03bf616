#pragma once
// What the motool commands that write files share: PNG output through the
// program's own encoder, and why a write failed.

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

// ": " and why a write of path failed with error ("Is a directory"), or
// nothing when it is not known (0).
inline std::string writeFailure(int error, const std::string& path)
{
    if (error == 0)
        return std::string();
    // The guard refuses a writer that seeks where no regular file stands.
    if (error == ESPIPE) {
        const char* kind = MoNoRegularFileAt(path);
        return std::string(": it is ") + (kind ? kind : "no regular file") +
               ", and this output goes back over what it wrote to finish it, which only a regular file takes";
    }
    return std::string(": ") + std::strerror(error);
}

// ": " and why the last write failed, by errno, or nothing when it is not
// known.
inline std::string writeFailure() { return writeFailure(errno, std::string()); }

} // namespace motool
