#include "app/model/MoUserData.h"

#include "app/model/MoInterpolation.h"
#include "app/model/MoKeyValue.h"

UnicodeString MoUserData::ToString() const {
    return u"useInteger: " + toString(useInteger) + u" \n" + u"integer: " + toString(integer) + u" \n" +
           u"usePoint: " + toString(usePoint) + u" \n" + u"point: " + point.ToString() + u" \n" + u"useRect: " +
           toString(useRect) + u" \n" + u"rect: " + rect.ToString() + u" \n" + u"useString: " + toString(useString) +
           u" \n" + u"string: " + string + u" \n";
}

bool MoUserData::save(MoXmlOutputArchive& archive, unsigned int) const {
    if (useInteger) archive.save(makeXmlNameValue(u"integer", integer));
    if (usePoint) archive.save(makeXmlNameValue(u"point", point));
    if (useRect) archive.save(makeXmlNameValue(u"rect", rect));
    if (useString) archive.save(makeXmlNameValue(u"string", string));
    return true;
}

bool MoUserData::load(MoXmlInputArchive& archive, unsigned int) {
    useInteger = usePoint = useRect = useString = false;
    const int n = archive.childCount();
    for (int i = 0; i < n; ++i) {
        const UnicodeString childName = archive.childName(i);
        if (childName == u"integer") {
            useInteger = true;
            archive.load(makeXmlNameValue(childName, integer));
        } else if (childName == u"point") {
            usePoint = true;
            archive & makeXmlNameValue(childName, point);
        } else if (childName == u"rect") {
            useRect = true;
            archive & makeXmlNameValue(childName, rect);
        } else if (childName == u"string") {
            useString = true;
            archive.load(makeXmlNameValue(childName, string));
        }
    }
    return true;
}

void interpolate(MoInterpolationType type, const MoCurve& curve, float ratio, const MoUserData& from,
                 const MoUserData& to, MoUserData* out) {
    out->integer = MoTruncToInt(interpolate(type, ratio, static_cast<float>(from.integer),
                                            static_cast<float>(to.integer), &curve));
    interpolate(type, curve, ratio, from.point, to.point, &out->point);
    interpolate(type, curve, ratio, from.rect, to.rect, &out->rect);
}
