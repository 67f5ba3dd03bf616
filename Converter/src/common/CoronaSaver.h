#pragma once
// Writes motions as Lua tables for a Corona player: per motion a table of
// image file names and an animation table with frames, the distinct picture
// rectangles per image and the user data of the frames.

#include "Converter/src/common/MoMotion.h"
#include "Converter/src/common/TextEncoding.h"

#include <memory>
#include <ostream>
#include <string>

class CoronaSaver {
public:
    struct Options {
        bool noSuffix = false;  // the animation table without "_animation"
        bool module = false;    // a module declaration after the header comment
        bool noNull = false;    // null parts are left out of the frames
    };

    CoronaSaver(std::ostream& os, textenc::Encoding encoding, const Options& options, const std::string& header);
    CoronaSaver(const CoronaSaver&) = delete;
    CoronaSaver& operator=(const CoronaSaver&) = delete;

    void writeImageList(const std::shared_ptr<const mo::MoMotion>& motion, const std::string& name);
    void writeImageList(const mo::MoImageListPtr& images, const std::string& name);
    // `images` may be empty: the motion's own list serves then, if any.
    void writeAnimation(const std::shared_ptr<const mo::MoMotion>& motion, const mo::MoImageListPtr& images,
                        const std::string& name);
    void prewriteBlock() {}

private:
    std::ostream& m_os;
    textenc::Encoding m_encoding;
    Options m_options;
};
