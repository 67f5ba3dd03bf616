#include "Converter/src/common/FileUtil.h"

#include <algorithm>

std::string FileUtil::replaceBackslash(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string FileUtil::fileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
