#include "app/model/MoTag.h"

bool MoTag::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive.save(makeXmlNameValue(u"name", name));
    archive.save(makeXmlNameValue(u"color", color));
    return true;
}

bool MoTag::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"name", name);
    archive & makeXmlNameValue(u"color", color);
    return true;
}

MoRgba<unsigned char> MoTag::textColor() const {
    const float luminance = 0.3f * color.r + 0.6f * color.g + 0.1f * color.b;
    if (luminance < 128.0f) return MoRgba<unsigned char>(255, 255, 255, 255);
    return MoRgba<unsigned char>(0, 0, 0, 255);
}
