#pragma once
// Reads an image list file (".mof", INI): the "Source" section maps numeric
// ids to image paths.

#include "Converter/src/common/MoMotion.h"

#include <memory>
#include <string>

class MofLoader {
public:
    // Never empty; a file that cannot be read, or has no "Source", throws.
    static std::shared_ptr<mo::MoImageList> load(const std::string& path);
};
