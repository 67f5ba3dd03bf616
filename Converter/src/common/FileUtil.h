#pragma once

#include <string>

struct FileUtil {
    // Byte by byte: every 0x5C becomes 0x2F.
    static std::string replaceBackslash(const std::string& path);
    // The text after the last "/", or the whole text when it has none.
    static std::string fileNameOf(const std::string& path);
};
