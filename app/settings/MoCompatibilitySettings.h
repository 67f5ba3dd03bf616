#pragma once
// The stored settings of the export to an older editor version and of the
// deprecated-features converter, as the preferences keep them
// ("oldVersionExporterSettings", "deprecatedFeatureConverterSettings"), and
// the run state of each with its one log-line writer.

#include "app/serialization/MoEditorVersion.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"
#include "platform/rtl/VarRec.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

class MoAnimePack;
class MoCellMap;
class MoPartAnime;

const UnicodeString& enumToName(MoEditorVersionId value);
void nameToEnum(MoEditorVersionId* out, const UnicodeString& name);

class MoOldVersionExporterSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);
    void initResult() { infoCount = warningCount = 0; }

    MoEditorVersionId destVersion = MoEditorVersionId::v5_8;
    // Relative to the project file's folder when relative.
    UnicodeString outputFolder = u"./Exported/";
    bool openOutputFolder = true;
    bool dontPerform = false;
    bool logWarningOnly = true;
    bool removeSetup = true;
    // Not stored.
    bool centerDialog = false;
    std::int32_t infoCount = 0;
    std::int32_t warningCount = 0;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version);
};

// How a deprecated flip key is rewritten.
enum class MoFlipConvertType : int { invalid = -1, localScale, imageFlip, imageFlipOrLocalScale, num };

const UnicodeString& enumToName(MoFlipConvertType value);
void nameToEnum(MoFlipConvertType* out, const UnicodeString& name);

class MoDeprecatedFeaturesConverterSettings {
public:
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);
    void initResult() {
        unconvertedKeyCounts.clear();
        successCount = failureCount = 0;
    }

    MoFlipConvertType flipConvertType = MoFlipConvertType::localScale;
    bool dontPerform = false;
    bool logFailedOnly = true;
    UnicodeString destPlatform;
    float lowerLimitRate = 0.15f;
    bool convertToLocalScaleWithDontUseMatrix = true;
    // Not stored.
    bool includeInfoInReport = true;
    bool openedFromWarning = false;
    int successCount = 0;
    int failureCount = 0;
    std::map<MoAttributeKind, int> unconvertedKeyCounts;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version);
};

// The state of the converter while it runs. One conversion runs at a time,
// on the user-interface thread: nothing here is locked. The drivers load
// the counters and the log switch from the settings before a run and give
// the counters back after it; logConversionResult counts.
struct MoDeprecatedFeaturesConverterRun {
    using BakeFunction = void (*)(MoPartAnime* partAnime, const UnicodeString& location);

    void load(const MoDeprecatedFeaturesConverterSettings& settings);
    void store(MoDeprecatedFeaturesConverterSettings& settings) const;

    int successCount = 0;
    int failureCount = 0;
    bool logFailedOnly = true;
    // The pack being converted and the bake of the part walk under way.
    MoAnimePack* animePack = nullptr;
    BakeFunction bake = nullptr;
};

extern MoDeprecatedFeaturesConverterRun gDeprecatedFeaturesConverterRun;
// The cell maps of the pack being converted, by the map ids its cell
// references keep (null where a map is missing; not owned). Empty: cells
// are resolved through the references themselves.
extern std::vector<MoCellMap*> gConvertCellMapList;

// Counts one conversion step and logs it (unless it succeeded and only
// failures are logged): the location, a blank, "[Success]" or "[Failure]"
// in the UI language of the first line logged, then the text of
// "Message_" + id with the arguments. Successes at information level,
// failures as warnings; the line is written as it stands.
void logConversionResult(bool success, const UnicodeString& location, const UnicodeString& messageId,
                         std::initializer_list<TVarRec> args = {});

// The counters and the log switch of the running export to an older
// editor version; one export runs at a time, on the thread that runs
// commands.
struct MoOldVersionExportRun {
    int infoCount = 0;
    int warningCount = 0;
    bool logWarningOnly = true;
};
extern MoOldVersionExportRun gOldVersionExportRun;

// Counts one result of the export and logs it (information results only
// when more than warnings are logged): the location, a blank, "[Warning]"
// or "[Information]" in the UI language of the first line logged, then the
// text of "Message_Info_OVE_" + id with the arguments.
void logExportResult(bool isInfo, const UnicodeString& location, const UnicodeString& resultId,
                     std::initializer_list<TVarRec> args = {});
