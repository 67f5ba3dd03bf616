/*
 * Normalizes path separators and cuts file names out of paths, working on raw bytes.
 */
#include "Converter/src/common/FileUtil.h"

#include <algorithm>

std::string FileUtil::replaceBackslash(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string FileUtil::replaceBackslash(const std::string& path, textenc::Encoding encoding)
{
    if (encoding != textenc::SJIS)
        return replaceBackslash(path);
    std::string out = path;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Skips the trail byte too: in 0x83 0x5C the 0x5C stays. A lead byte at the end just ends
        // the loop.
        if (textenc::isSjisLeadByte(static_cast<unsigned char>(out[i])))
            ++i;
        else if (out[i] == '\\')
            out[i] = '/';
    }
    return out;
}

std::string FileUtil::fileNameOf(const std::string& path)
{
    // "a/b.png" gives "b.png"; "a/" gives an empty name.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
