/*
 * Prints, archives and interpolates a shader value, treating its four parameters by index and its
 * id as a text that cannot be blended.
 */
#include "app/model/MoShaderAnime.h"

#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyValue.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Indexes 0 to 3 give "param0" to "param3". Save and load both build their element names here, so
// a change would stop older files from matching.
UnicodeString paramName(int i) { return u"param" + IntToStr(i); }

} // namespace

UnicodeString MoShaderAnime::ToString() const {
    UnicodeString text = u"id: " + id + u" \n";
    for (float p : param) text += u"param[i]: " + toString(p) + u" \n";
    return text;
}

bool MoShaderAnime::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive.save(makeXmlNameValue(u"id", id));
    for (int i = 0; i < 4; ++i) archive.save(makeXmlNameValue(paramName(i), param[i]));
    return true;
}

bool MoShaderAnime::load(MoXmlInputArchive& archive, unsigned int) {
    archive.load(makeXmlNameValue(u"id", id));
    for (int i = 0; i < 4; ++i) archive.load(makeXmlNameValue(paramName(i), param[i]));
    return true;
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoShaderAnime& from,
                 const MoShaderAnime& to, MoShaderAnime* out) {
    out->id = from.id;
    // The different argument order selects the overload for single floats, so this does not
    // recurse. The id stays that of the from value even at ratio 1.
    for (int i = 0; i < 4; ++i) out->param[i] = interpolate(type, ratio, from.param[i], to.param[i], &curve);
}
