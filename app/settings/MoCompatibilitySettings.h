#pragma once
// The stored settings of the export to an older editor version and of the
// deprecated-features converter, as the preferences keep them
// ("oldVersionExporterSettings", "deprecatedFeatureConverterSettings").

#include "app/serialization/MoEditorVersion.h"
#include "app/foundation/MoAttributeKind.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <cstdint>
#include <map>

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
