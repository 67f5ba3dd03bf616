#include "app/settings/MoCompatibilitySettings.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoStringTable.h"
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

MoDeprecatedFeaturesConverterRun gDeprecatedFeaturesConverterRun;
std::vector<MoCellMap*> gConvertCellMapList;

void MoDeprecatedFeaturesConverterRun::load(const MoDeprecatedFeaturesConverterSettings& settings) {
    successCount = settings.successCount;
    failureCount = settings.failureCount;
    logFailedOnly = settings.logFailedOnly;
}

void MoDeprecatedFeaturesConverterRun::store(MoDeprecatedFeaturesConverterSettings& settings) const {
    settings.successCount = successCount;
    settings.failureCount = failureCount;
}

void logConversionResult(bool success, const UnicodeString& location, const UnicodeString& messageId,
                         std::initializer_list<TVarRec> args) {
    MoDeprecatedFeaturesConverterRun& run = gDeprecatedFeaturesConverterRun;
    ++(success ? run.successCount : run.failureCount);
    if (success && run.logFailedOnly) return;
    // In the language of the first line, kept for the rest of the run.
    static const UnicodeString failure = u"[" + formatStringTableText(u"Failure") + u"]";
    static const UnicodeString succeeded = u"[" + formatStringTableText(u"Success") + u"]";
    const UnicodeString text = args.size() == 0 ? MoGetMessageDirect_(u"Message_" + messageId, {gMoNoArgsId})
                                                : MoGetMessageDirect_(u"Message_" + messageId, args);
    writeLog(success ? MoLogLevel::info : MoLogLevel::warning, location + u" " + (success ? succeeded : failure) + text,
             {gMoNoArgsId});
}
