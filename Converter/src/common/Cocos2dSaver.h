#pragma once
// Writes one motion for the Cocos2d player: the binary form ("moba",
// little-endian, offsets from the start of the file) or C source declaring
// the same tables as initialised arrays.

#include "Converter/src/common/MoMotion.h"
#include "Converter/src/common/TextEncoding.h"

#include <memory>
#include <ostream>
#include <string>

class Cocos2dSaver {
public:
    struct Options {
        bool affine = false;              // parts keep their own values; undrawn parts are kept
        bool notModifyImagePath = false;  // image paths as held, not only their file names
    };

    // The binary form needs an empty, seekable stream of its own; the C form
    // appends to whatever the stream holds.
    static void save(std::ostream& os, bool binary, textenc::Encoding encoding, const Options& options,
                     const std::shared_ptr<const mo::MoMotion>& motion, const mo::MoImageListPtr& fallbackImages,
                     const std::string& name, const std::string& header);
};
