#pragma once
// What the motool commands that write files share: a picture in the format
// its name says, through the program's own encoders, and why a write
// failed.

#include "app/imaging/MoImageEncoders.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/MoAtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace motool {

// The encoder of the format a picture's name says (".png", ".jpg", ".jpeg",
// ".bmp", in any case), PNG for a name without an extension (a device, a
// pipe: "/dev/stdout"); null for an extension no encoder takes.
inline MoImageEncoder imageEncoderFor(const std::string& path)
{
    const UnicodeString extension = TPath::GetExtension(UnicodeString(path));
    return MoImageEncoderNamed(extension.IsEmpty() ? UnicodeString(u".png") : extension);
}

// "motool COMMAND: PATH names no picture format ..." for a name whose
// extension imageEncoderFor refuses.
inline void refuseImageName(const char* command, const std::string& path)
{
    std::fprintf(stderr, "motool %s: %s names no picture format written here: it must end in %s\n", command,
                 path.c_str(), MoImageEncoderExtensions().ToUtf8().c_str());
}

// RGBA rows pitch bytes apart, in the format of the name (imageEncoderFor),
// with straight alpha where the format holds it and alpha is asked for, as
// the output the user named (MoWriteWholeFile): a failed write never leaves
// a broken file where a good one was, and a device or a pipe is written in
// place. False with errno set (0 when it could not be encoded).
inline bool writeImage(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch,
                       bool alpha = true)
{
    std::vector<std::uint8_t> file;
    errno = 0;
    const MoImageEncoder encode = imageEncoderFor(path);
    if (!encode || pitch < 0 || !encode(rgba, width, height, std::size_t(pitch), alpha, file))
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

// The same for the last write, by errno.
inline std::string writeFailure(const std::string& path) { return writeFailure(errno, path); }

} // namespace motool
