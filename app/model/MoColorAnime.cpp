/*
 * Reads, writes, prints and blends the colour values of animation keys. The target decides which
 * data counts: the single colour for a whole part, or the four corner colours. Blending two keys
 * passes down to blending single colours, where the project's setting chooses how the curve is
 * applied.
 */
#include "app/model/MoColorAnime.h"

#include "app/foundation/MoLog.h"
#include "app/model/MoCurve.h"
#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyValue.h"
#include "app/model/MoProjectSettings.h"
#include "app/serialization/MoCurrentProject.h"
#include "app/serialization/MoDocumentOwner.h"

#include <algorithm>

namespace {

// In the order of MoColorAnime::colors; saving and loading pair name and colour by index, so the
// two orders must change together.
const UnicodeString kColorCornerNames[4] = {u"LT", u"RT", u"LB", u"RB"};

} // namespace

UnicodeString MoColorValue::ToString() const {
    return u"rgba: " + rgba.ToString() + u" rate: " + toString(rate) + u" ";
}

bool MoColorValue::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive.save(makeXmlNameValue(u"rgba", rgba));
    archive.save(makeXmlNameValue(u"rate", rate));
    return true;
}

bool MoColorValue::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"rgba", rgba);
    archive & makeXmlNameValue(u"rate", rate);
    return true;
}

UnicodeString MoColorAnime::ToString() const {
    UnicodeString text = u"target: " + enumToName(target) + u" blendType: " + enumToName(blendType) + u" \n";
    text += u"color: " + color.ToString() + u" \n";
    const int used = target == MoColorBlendTarget::vertex ? 4 : 1;
    for (int i = 0; i < used; ++i) text += u"colors[i]: " + colors[i].ToString() + u" \n";
    return text;
}

bool MoColorAnime::save(MoXmlOutputArchive& archive, unsigned int) const {
    // Copies, because the enum serializer takes a non-const pointer and this method is const.
    MoColorBlendTarget t = target;
    MoBlendType b = blendType;
    serializeEnumByName(archive, u"target", &t, false);
    serializeEnumByName(archive, u"blendType", &b, false);
    if (target == MoColorBlendTarget::whole) {
        archive.save(makeXmlNameValue(u"color", color));
    } else {
        for (int i = 0; i < 4; ++i) archive.save(makeXmlNameValue(kColorCornerNames[i], colors[i]));
    }
    return true;
}

bool MoColorAnime::load(MoXmlInputArchive& archive, unsigned int) {
    serializeEnumByName(archive, u"target", &target, false);
    serializeEnumByName(archive, u"blendType", &blendType, false);
    // The target must be read first, as it tells which elements follow. The colours not in use
    // keep the values they had.
    if (target == MoColorBlendTarget::whole) {
        archive & makeXmlNameValue(u"color", color);
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        // Stops at the first missing corner; the corners read before it keep their new values.
        if (!(archive & makeXmlNameValue(kColorCornerNames[i], colors[i]))) {
            writeLog(MoLogLevel::error, u"Less number of colors in color blend anime.");
            return false;
        }
    }
    return true;
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoColorValue& from,
                 const MoColorValue& to, MoColorValue* out) {
    const MoDocumentOwner* project = MoCurrentProject();
    if (project && project->projectSettings().interpolateColorBlendAsVer4) {
        // The curve is spent on the ratio here, so the type must become linear or it would be
        // applied twice. If the curve gives 0.8 at ratio 0.5, a rate from 0 to 1 becomes 0.8.
        ratio = interpolate(type, ratio, 0.0f, 1.0f, &curve);
        type = MoInterpolationType::linear;
    }
    interpolate(type, curve, ratio, from.rgba, to.rgba, &out->rgba);
    // A curve may overshoot: from 0.5 to 1 at a shaped ratio of 1.2 the rate would be 1.1, and is
    // held at 1.
    out->rate = std::clamp(interpolate(type, ratio, from.rate, to.rate, &curve), 0.0f, 1.0f);
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoColorAnime& from,
                 const MoColorAnime& to, MoColorAnime* out) {
    out->target = from.target;
    out->blendType = from.blendType;
    const bool fromVertex = from.target == MoColorBlendTarget::vertex;
    const bool toVertex = to.target == MoColorBlendTarget::vertex;
    // Only the colours of the resulting target are written; the other fields of out keep their old
    // content, which operator== still compares.
    if (fromVertex || toVertex) {
        out->target = MoColorBlendTarget::vertex;
        for (int i = 0; i < 4; ++i)
            interpolate(type, curve, ratio, fromVertex ? from.colors[i] : from.color,
                        toVertex ? to.colors[i] : to.color, &out->colors[i]);
    } else {
        interpolate(type, curve, ratio, from.color, to.color, &out->color);
    }
}
