/*
 * Saves the playback settings of an instance key as named elements and loads them by walking the
 * children that are present. Loading resets fields first, so an element that is absent does not
 * leave a value from earlier use, except for speed.
 */
#include "app/model/MoInstanceAttr.h"

#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

bool MoInstanceAttr::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive.save(makeXmlNameValue(u"infinity", infinity));
    archive.save(makeXmlNameValue(u"reverse", reverse));
    archive.save(makeXmlNameValue(u"pingpong", pingpong));
    archive.save(makeXmlNameValue(u"independent", independent));
    archive.save(makeXmlNameValue(u"loopNum", loopNum));
    archive.save(makeXmlNameValue(u"startLabel", startLabel));
    archive.save(makeXmlNameValue(u"startOffset", startOffset));
    archive.save(makeXmlNameValue(u"endLabel", endLabel));
    archive.save(makeXmlNameValue(u"endOffset", endOffset));
    archive.save(makeXmlNameValue(u"speed", speed));
    return true;
}

bool MoInstanceAttr::load(MoXmlInputArchive& archive, unsigned int) {
    infinity = reverse = pingpong = independent = false;
    loopNum = 1;
    // The labels set here differ from the field initialisers "_start" and "_end", so a loaded
    // value without label elements is not the same as a newly made one.
    startLabel = u"top";
    startOffset = 0;
    endLabel = u"end";
    endOffset = 0;
    const int n = archive.childCount();
    for (int i = 0; i < n; ++i) {
        const UnicodeString field = archive.childName(i);
        // Each child is offered to every read below and at most one name matches, so element order
        // is free and unknown names are skipped.
        const auto read = [&](const char16_t* fieldName, auto& value) {
            if (field == fieldName) archive.load(makeXmlNameValue(field, value));
        };
        read(u"infinity", infinity);
        read(u"reverse", reverse);
        read(u"pingpong", pingpong);
        read(u"independent", independent);
        read(u"loopNum", loopNum);
        read(u"startLabel", startLabel);
        read(u"startOffset", startOffset);
        read(u"endLabel", endLabel);
        read(u"endOffset", endOffset);
        read(u"speed", speed);
    }
    return true;
}
