/*
 * Compares and archives two independent settings records. Each has one serialize template that
 * runs in both directions, so element names and their order are written down once. The save and
 * load methods only pick the archive type and the saving flag. The editor version being saved for
 * matters to the rendering settings alone.
 */
#include "app/model/MoRenderingSettings.h"

#include "app/serialization/MoEditorVersion.h"

// A field added to the class has to be added here too, or settings that differ only in that field
// compare as equal.
bool operator==(const MoRenderingSettings& a, const MoRenderingSettings& b) {
    return a.outputFolder == b.outputFolder && a.outputType == b.outputType && a.bgColor == b.bgColor &&
           a.addAnimeName == b.addAnimeName && a.addTimeStamp == b.addTimeStamp &&
           a.addAlphaChanel == b.addAlphaChanel && a.imageSizeRatioW == b.imageSizeRatioW &&
           a.imageSizeRatioH == b.imageSizeRatioH && a.imageSizeRatioFix == b.imageSizeRatioFix &&
           a.imageSizeIsPixcel == b.imageSizeIsPixcel && a.imageSizeExpansion0 == b.imageSizeExpansion0 &&
           a.imageSizeExpansion1 == b.imageSizeExpansion1 && a.imageSizeExpansion2 == b.imageSizeExpansion2 &&
           a.imageSizeExpansion3 == b.imageSizeExpansion3;
}

// The template can stay in this source file because save and load below instantiate it for both
// archive types.
template <typename Archive>
bool MoRenderingSettings::serialize(Archive& archive, unsigned int, bool saving) {
    archive & makeXmlNameValue(u"outputFolder", outputFolder);
    archive & makeXmlNameValue(u"outputType", outputType);
    archive & makeXmlNameValue(u"bgColor", bgColor);
    archive & makeXmlNameValue(u"addAnimeName", addAnimeName);
    archive & makeXmlNameValue(u"addTimeStamp", addTimeStamp);
    archive & makeXmlNameValue(u"addAlphaChanel", addAlphaChanel);
    // The oldest editor knows only the items above.
    if (saving && MoGetEditorVersionToSave() == MoEditorVersionId::v5_8) return true;
    // A save for v5_8 has already returned with six items written. Loading ignores that setting
    // and asks for these items as well, whichever editor the file came from.
    archive & makeXmlNameValue(u"imageSizeRatioW", imageSizeRatioW);
    archive & makeXmlNameValue(u"imageSizeRatioH", imageSizeRatioH);
    archive & makeXmlNameValue(u"imageSizeRatioFix", imageSizeRatioFix);
    archive & makeXmlNameValue(u"imageSizeIsPixcel", imageSizeIsPixcel);
    archive & makeXmlNameValue(u"imageSizeExpansion0", imageSizeExpansion0);
    archive & makeXmlNameValue(u"imageSizeExpansion1", imageSizeExpansion1);
    archive & makeXmlNameValue(u"imageSizeExpansion2", imageSizeExpansion2);
    archive & makeXmlNameValue(u"imageSizeExpansion3", imageSizeExpansion3);
    return true;
}

bool MoRenderingSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    // Loading assigns the fields, so serialize cannot be const; the cast lets a const object share
    // it for writing.
    return const_cast<MoRenderingSettings*>(this)->serialize(archive, version, true);
}

bool MoRenderingSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version, false);
}

// The saving flag goes unused because gridSize is written whatever editor version is being saved
// for.
template <typename Archive>
bool MoEffectSettings::serialize(Archive& archive, unsigned int, bool) {
    archive & makeXmlNameValue(u"gridSize", gridSize);
    return true;
}

bool MoEffectSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return const_cast<MoEffectSettings*>(this)->serialize(archive, version, true);
}

bool MoEffectSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version, false);
}
