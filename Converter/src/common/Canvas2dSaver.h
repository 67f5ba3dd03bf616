#pragma once
// Writes motions for an HTML5 canvas player, as JavaScript variables or as
// one JSON object per motion. The destructor writes the closing text.

#include "Converter/src/common/MoMotion.h"
#include "Converter/src/common/TextEncoding.h"

#include <memory>
#include <ostream>
#include <string>

class Canvas2dSaver {
public:
    struct Options {
        bool json = false;
        bool noSuffix = false;  // JavaScript: the animation variable without "_animation"
    };

    Canvas2dSaver(std::ostream& os, textenc::Encoding encoding, const Options& options, const std::string& header);
    ~Canvas2dSaver();
    Canvas2dSaver(const Canvas2dSaver&) = delete;
    Canvas2dSaver& operator=(const Canvas2dSaver&) = delete;

    // Writes the motion's own image list, when it has one.
    void writeImageList(const std::shared_ptr<const mo::MoMotion>& motion, const std::string& name);
    void writeImageList(const mo::MoImageListPtr& images, const std::string& name);
    // `images` may be empty: the motion's own list serves then.
    void writeAnimation(const std::shared_ptr<const mo::MoMotion>& motion, const mo::MoImageListPtr& images,
                        const std::string& name);
    void prewriteBlock();

private:
    std::string quoted(const std::string& text) const;

    std::ostream& m_os;
    textenc::Encoding m_encoding;
    Options m_options;
    bool m_blockWritten = false;
};
