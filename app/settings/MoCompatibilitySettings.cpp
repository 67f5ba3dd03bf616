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

// The two tags of a result log, "[" + the UI text of each kind + "]", made
// when its first line is written and kept: a later change of language
// leaves them.
class ResultTags {
public:
    explicit ResultTags(UnicodeString (*text)(bool good)) : text_(text) {}
    const UnicodeString& of(bool good) {
        if (good_.IsEmpty()) {
            good_ = u"[" + text_(true) + u"]";
            bad_ = u"[" + text_(false) + u"]";
        }
        return good ? good_ : bad_;
    }

private:
    UnicodeString (*text_)(bool good);
    UnicodeString good_, bad_;
};

// The body of both result logs: counts the result and, unless it is good
// and only bad ones are logged, writes its line as it stands (good ones at
// information level, bad ones as warnings).
void logResult(bool good, int& goodCount, int& badCount, bool badOnly, ResultTags& tags,
               const UnicodeString& location, const UnicodeString& textId, std::initializer_list<TVarRec> args) {
    ++(good ? goodCount : badCount);
    if (good && badOnly) return;
    const UnicodeString text =
        args.size() == 0 ? MoGetMessageDirect_(textId, {gMoNoArgsId}) : MoGetMessageDirect_(textId, args);
    writeLog(good ? MoLogLevel::info : MoLogLevel::warning, location + u" " + tags.of(good) + text, {gMoNoArgsId});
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
    const bool result = serialize(archive, version);
    // A name no version has (a newer program's, or a hand edit) must never
    // reach the export as a version id.
    if (destVersion < MoEditorVersionId::v5_8 || destVersion >= MoEditorVersionId::num)
        destVersion = MoEditorVersionId::v5_8;
    return result;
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
    static ResultTags tags([](bool success) { return formatStringTableText(success ? u"Success" : u"Failure"); });
    MoDeprecatedFeaturesConverterRun& run = gDeprecatedFeaturesConverterRun;
    logResult(success, run.successCount, run.failureCount, run.logFailedOnly, tags, location, u"Message_" + messageId,
              args);
}

MoOldVersionExportRun gOldVersionExportRun;

void logExportResult(bool isInfo, const UnicodeString& location, const UnicodeString& resultId,
                     std::initializer_list<TVarRec> args) {
    static ResultTags tags([](bool info) { return formatStringTableText(info ? u"Information" : u"Warning"); });
    MoOldVersionExportRun& run = gOldVersionExportRun;
    // Every result id has its row but ResourceFilePathIsAbsolute, whose line
    // carries the catalogue's text for a missing id.
    logResult(isInfo, run.infoCount, run.warningCount, run.logWarningOnly, tags, location,
              u"Message_" + (u"Info_OVE_" + resultId), args);
}
