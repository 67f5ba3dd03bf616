/*
 * Writes and reads the playback settings of an effect key as named elements; reading sets no
 * defaults first, so the names in both methods must stay the same.
 */
#include "app/model/MoEffectAttr.h"

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

bool MoEffectAttr::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive.save(makeXmlNameValue(u"startTime", startTime));
    archive.save(makeXmlNameValue(u"speed", speed));
    archive.save(makeXmlNameValue(u"independent", independent));
    return true;
}

bool MoEffectAttr::load(MoXmlInputArchive& archive, unsigned int) {
    archive.load(makeXmlNameValue(u"startTime", startTime));
    archive.load(makeXmlNameValue(u"speed", speed));
    archive.load(makeXmlNameValue(u"independent", independent));
    return true;
}
