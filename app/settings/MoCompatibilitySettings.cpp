#include "app/settings/MoCompatibilitySettings.h"

#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoValueTextForms.h"

namespace {

const UnicodeString kEditorVersionNames[] = {u"v5_8", u"v6_0", u"v6_2", u"v6_4", u"v6_5"};
const UnicodeString kFlipConvertTypeNames[] = {u"localScale", u"imageFlip", u"imageFlipOrLocalScale"};

template <typename E, int N>
void readName(E* out, const UnicodeString& name, const UnicodeString (&table)[N]) {
    *out = name == gInvalidEnumIndexString ? static_cast<E>(-1) : static_cast<E>(indexOfName(table, name, N));
}

} // namespace

const UnicodeString& enumToName(MoEditorVersionId value) {
    return enumNameAt(kEditorVersionNames, 5, static_cast<int>(value));
}

void nameToEnum(MoEditorVersionId* out, const UnicodeString& name) { readName(out, name, kEditorVersionNames); }

const UnicodeString& enumToName(MoFlipConvertType value) {
    return enumNameAt(kFlipConvertTypeNames, 3, static_cast<int>(value));
}

void nameToEnum(MoFlipConvertType* out, const UnicodeString& name) { readName(out, name, kFlipConvertTypeNames); }

template <typename Archive>
bool MoOldVersionExporterSettings::serialize(Archive& archive, unsigned int) {
    serializeEnumByName(archive, u"destVersion", &destVersion, false);
    archive & makeXmlNameValue(u"outputFolder", outputFolder);
    archive & makeXmlNameValue(u"openOutputFolder", openOutputFolder);
    archive & makeXmlNameValue(u"dontPerform", dontPerform);
    archive & makeXmlNameValue(u"logWarningOnly", logWarningOnly);
    archive & makeXmlNameValue(u"removeSetup", removeSetup);
    return true;
}

bool MoOldVersionExporterSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return const_cast<MoOldVersionExporterSettings*>(this)->serialize(archive, version);
}

bool MoOldVersionExporterSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version);
}

template <typename Archive>
bool MoDeprecatedFeaturesConverterSettings::serialize(Archive& archive, unsigned int) {
    serializeEnumByName(archive, u"flipConvertType", &flipConvertType, false);
    archive & makeXmlNameValue(u"dontPerform", dontPerform);
    archive & makeXmlNameValue(u"logFailedOnly", logFailedOnly);
    archive & makeXmlNameValue(u"destPlatform", destPlatform);
    // Exchanged in the reverse of their declaration order.
    archive & makeXmlNameValue(u"convertToLocalScaleWithDontUseMatrix", convertToLocalScaleWithDontUseMatrix);
    archive & makeXmlNameValue(u"lowerLimitRate", lowerLimitRate);
    return true;
}

bool MoDeprecatedFeaturesConverterSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return const_cast<MoDeprecatedFeaturesConverterSettings*>(this)->serialize(archive, version);
}

bool MoDeprecatedFeaturesConverterSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    return serialize(archive, version);
}
