/*
 * Prints, stores and blends the four corner offsets of a vertex key; save and load share one table
 * of corner names, so a name's place in the table decides which offset it carries.
 */
#include "app/model/MoVertexAnime.h"

#include "app/foundation/MoLog.h"
#include "app/model/MoInterpolation.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

namespace {

const UnicodeString kOffsetCornerNames[4] = {u"LT", u"RT", u"LB", u"RB"};

} // namespace

UnicodeString MoVertexAnime::ToString() const {
    UnicodeString text;
    for (const MoVector2& offset : offsets) text += u"offsets[i]: " + offset.ToString() + u" ";
    return text;
}

bool MoVertexAnime::save(MoXmlOutputArchive& archive, unsigned int) const {
    for (int i = 0; i < 4; ++i) archive.save(makeXmlNameValue(kOffsetCornerNames[i], offsets[i]));
    return true;
}

bool MoVertexAnime::load(MoXmlInputArchive& archive, unsigned int) {
    for (int i = 0; i < 4; ++i) {
        // Corners are read in table order and the first missing one ends the read, so the offsets
        // before it have already been overwritten by then.
        if (!(archive & makeXmlNameValue(kOffsetCornerNames[i], offsets[i]))) {
            writeLog(MoLogLevel::error, u"Less number of offsets in vertex anime.");
            return false;
        }
    }
    return true;
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoVertexAnime& from,
                 const MoVertexAnime& to, MoVertexAnime* out) {
    // With w = 0.25, a corner going from x = 0 to x = 8 lands on 2.
    const float w = interpolate(type, ratio, 0.0f, 1.0f, &curve);
    for (int i = 0; i < 4; ++i)
        interpolate(MoInterpolationType::linear, curve, w, from.offsets[i], to.offsets[i], &out->offsets[i]);
}
