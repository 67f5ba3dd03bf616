#pragma once

#include "Converter/src/common/TextEncoding.h"

#include <string>

struct FileUtil {
    // Byte by byte: every 0x5C becomes 0x2F.
    static std::string replaceBackslash(const std::string& path);
    // The same for a path held in the given encoding: in Shift_JIS the second
    // byte of a double-byte character belongs to the character and stays.
    static std::string replaceBackslash(const std::string& path, textenc::Encoding encoding);
    // The text after the last "/", or the whole text when it has none.
    static std::string fileNameOf(const std::string& path);
};
