#pragma once
// The editor preferences: one document ("MoOption_v6.moop" in the data
// folder, root "MotiloomOption") holding the fixed keys, the settings groups
// of the editors and views, the dotted-key options, the recent projects and
// four window layouts. Every part of the program reads and changes the
// fields of gOptions directly; whoever changes an option saves the whole
// document. The render thread reads the view settings while it draws.

#include "app/foundation/MoEnums.h"
#include "app/foundation/MoPreferences.h"  // MoCurrentLanguage
#include "app/model/MoAnimationSettings.h"
#include "app/model/MoAttributeKindList.h"
#include "app/model/MoProjectSettings.h"
#include "app/model/MoTexPackSettings.h"
#include "app/model/MoViewSettings.h"
#include "app/serialization/MoDocumentBase.h"
#include "app/settings/MoBackupSettings.h"
#include "app/settings/MoCompatibilitySettings.h"
#include "app/settings/MoEditorSettings.h"
#include "app/settings/MoProjectOptimizerOption.h"
#include "app/settings/MoWindowLayout.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class MoOptions : public MoDocumentBase {
public:
    template <typename T>
    using ValueMap = std::map<UnicodeString, T>;
    template <typename T>
    using ValueListMap = std::map<UnicodeString, std::vector<T>>;

    // Defaults everywhere; the language follows the system's preferred one;
    // the dotted-key options are registered.
    MoOptions();

    // Creates gOptions when there is none and reads the file into it. A
    // values-only read takes the early keys only and neither checks the
    // version nor upgrades nor ever writes. A full read that fails writes
    // the whole document at once, unless the user refused a newer file; a
    // file that could not be read at all is first kept beside it as
    // "*.bak". Never null.
    static MoOptions* loadFromFile(const UnicodeString& path, bool valuesOnly, bool* quitRequested,
                                   const MoDocumentIoOptions& options);
    static void destroy();
    static UnicodeString defaultExtension();
    static UnicodeString defaultFileFilter();

    UnicodeString ToString() const override { return UnicodeString(); }
    UnicodeString fileExtension() const override { return defaultExtension(); }
    UnicodeString fileFilter() const override { return defaultFileFilter(); }
    bool writeDocument(MoXmlOutputArchive& archive) override;
    bool readDocument(MoXmlInputArchive& archive) override;
    // The content inside the root element; load is true when complete.
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // ---- Dotted-key options ----
    // Registers a key: a given choice list replaces the key's list, then
    // the default replaces its value.
    template <typename T>
    void initValue(const UnicodeString& key, const T& defaultValue);
    template <typename T>
    void initValue(const UnicodeString& key, const T& defaultValue, std::vector<T> choices);
    void initValue(const UnicodeString& key, const char* defaultValue, std::vector<UnicodeString> choices = {});

    // A key never registered nor set is reported ("it != map.end()") and
    // reads as the type's zero value.
    template <typename T>
    const T& getValue(const UnicodeString& key) const;
    const UnicodeString& strValue(const UnicodeString& key) const { return getValue<UnicodeString>(key); }
    int intValue(const UnicodeString& key) const { return getValue<int>(key); }
    bool boolValue(const UnicodeString& key) const { return getValue<bool>(key); }
    // Adds the key when absent; no check against the choices, no save.
    template <typename T>
    void setValue(const UnicodeString& key, const T& value);
    void setValue(const UnicodeString& key, const char* value) { setValue(key, UnicodeString(value)); }

    template <typename T>
    const std::vector<T>& getValueList(const UnicodeString& key) const;
    const std::vector<UnicodeString>& strValueList(const UnicodeString& key) const {
        return getValueList<UnicodeString>(key);
    }
    // An index outside the list is reported and gives the zero value.
    const UnicodeString& getValueFromIndex(const UnicodeString& key, int index) const;
    const UnicodeString& strValueFromIndex(const UnicodeString& key, int index) const {
        return getValueFromIndex(key, index);
    }
    // -1, after a report, for a value that is not among the choices.
    template <typename T>
    int indexFromValue(const UnicodeString& key, const T& value) const;

    template <typename T>
    ValueMap<T>& getValues();
    template <typename T>
    ValueListMap<T>& getValueListMap_();

    // ---- Recent projects, newest first, at most ten ----
    // Each change is saved at once and reported through onChanged.
    void addRecentProject(const UnicodeString& path);
    void removeRecentProject(int index);
    // The empty text for an index outside the list.
    const UnicodeString& getRecentProject(int index) const;
    int getRecentProjectCount() const { return static_cast<int>(recentProjects.size()); }

    // ---- Window layouts: slot 0 is the arrangement at the last exit ----
    // A slot outside 0..3 is reported; reading it gives an empty layout and
    // storing into it does nothing. The writable form lets a caller change
    // the slot in place (applying a layout writes its clipped rectangles
    // back); out of range it gives a fresh scratch layout, not a slot.
    const MoWindowLayout& workspaceLayout(int slot) const;
    MoWindowLayout& workspaceLayout(int slot);
    void setWorkspaceLayout(int slot, const MoWindowLayout& layout);

    static constexpr int kMaxRecentProjects = 10;
    static constexpr int kLayoutSlots = 4;

    MoLanguage language;
    MoFmxSettings fmxSettings;
    UnicodeString lastImportDirectory;
    UnicodeString lastProjectDirectory;
    // Days counted from 30 December 1899.
    std::int32_t lastBootDate = 0;
    std::int32_t lastUpdateCheckDate = 0;
    std::int32_t lastShowWarningForStarter = 0;
    UnicodeString lastRSSBuildDate;
    // 0 do not show, 1 new information, 2 new versions.
    std::int32_t updateMode = 1;
    std::int32_t undoBufferMax = 100;
    bool includeDependenciesAtExport = true;
    bool addPosDiffAtTopToAllKeysWhenPartMoved = false;
    // Always "pugixml" after a load.
    UnicodeString xmlParser = u"pugixml";
    bool logCommand = false;
    bool sendUsageStatistics = true;
    bool adjustXYPosAfterCellPivotChange = true;
    bool adjustXYPosEvenIfPartsAreLocked = false;
    bool enableNewImageLoader = true;
    bool openedEffectEditor = false;
    bool dontQueryGoNotUndoableCommand = false;
    bool dontQueryDeleteFile = false;
    bool cellMapAutoLoad = false;
    bool effectPlaySpeedAcceptsNegative = false;
    bool newProjectCreateFolder = false;
    bool ToolBarSmallIcon = false;
    MoBackupSettings backupSettings;
    MoWindowSettings swsExportDialog;
    MoWindowSettings swsAnimeSelector;
    MoCellListViewSettings cellListViewSettings;
    MoCellMapViewSettings cellMapViewSettings;
    MoLayoutViewSettings layoutViewSettings;
    MoTimelineSettings frameControlViewSettings;
    MoPreviewSettings previewSettings;
    MoProjectSettings projectSettings;
    MoAnimationSettings animeSettings;
    MoTexPackSettings texPackSettings;
    MoEffectEditorSettings effectEditorSettings;
    MoCurveParameterSettings curveParameterSettings;
    MoAttributeKindList findAttributes;
    MoDeprecatedFeaturesConverterSettings deprecatedFeatureConverterSettings;
    MoOldVersionExporterSettings oldVersionExporterSettings;
    MoProjectOptimizer::Option projectOptimizerOption;
    MoManualWeightOption manualWeightOption;
    ValueMap<UnicodeString> strValues;
    ValueMap<int> intValues;
    ValueMap<float> floatValues;
    ValueMap<bool> boolValues;
    ValueListMap<UnicodeString> strValueLists;
    ValueListMap<int> intValueLists;
    ValueListMap<float> floatValueLists;
    ValueListMap<bool> boolValueLists;
    // Called after the content was read and after the recent projects
    // changed; the main window sets it.
    std::function<void(MoOptions*)> onChanged;
    std::deque<UnicodeString> recentProjects;
    // Set by every load: the read takes the early keys only, checks no
    // version and applies no upgrade.
    bool loadValuesOnly = false;
    // The user refused to read a newer file; cleared by every read.
    bool quitRequested = false;
    std::array<MoWindowLayout, kLayoutSlots> uiLayoutSettings;

private:
    bool saveToArchive(MoXmlOutputArchive& archive, unsigned int version) const;
    bool loadFromArchive(MoXmlInputArchive& archive, unsigned int version);
    void upgrade(const MoVersionNumber& stored);
    // Whether the last read found the root element of the kind.
    bool rootRead_ = false;
};

// The one preference object; null before start-up creates it.
extern MoOptions* gOptions;
// The preference document's path, set at start-up.
extern UnicodeString gOptionFilePath;

// The language of a preferred-language code such as "ja", "en-US", "zh-Hans".
MoLanguage MoLanguageFromCode(const UnicodeString& code);

// ---- Template members ----

template <>
inline MoOptions::ValueMap<UnicodeString>& MoOptions::getValues<UnicodeString>() { return strValues; }
template <>
inline MoOptions::ValueMap<int>& MoOptions::getValues<int>() { return intValues; }
template <>
inline MoOptions::ValueMap<float>& MoOptions::getValues<float>() { return floatValues; }
template <>
inline MoOptions::ValueMap<bool>& MoOptions::getValues<bool>() { return boolValues; }
template <>
inline MoOptions::ValueListMap<UnicodeString>& MoOptions::getValueListMap_<UnicodeString>() { return strValueLists; }
template <>
inline MoOptions::ValueListMap<int>& MoOptions::getValueListMap_<int>() { return intValueLists; }
template <>
inline MoOptions::ValueListMap<float>& MoOptions::getValueListMap_<float>() { return floatValueLists; }
template <>
inline MoOptions::ValueListMap<bool>& MoOptions::getValueListMap_<bool>() { return boolValueLists; }

namespace mo_options_detail {
void reportMissingKey();
UnicodeString valueText(const UnicodeString& value);
UnicodeString valueText(int value);
UnicodeString valueText(float value);
UnicodeString valueText(bool value);
void reportNotFound(const UnicodeString& valueText, const UnicodeString& key);
} // namespace mo_options_detail

template <typename T>
void MoOptions::initValue(const UnicodeString& key, const T& defaultValue) {
    setValue(key, defaultValue);
}

template <typename T>
void MoOptions::initValue(const UnicodeString& key, const T& defaultValue, std::vector<T> choices) {
    getValueListMap_<T>()[key] = std::move(choices);
    setValue(key, defaultValue);
}

template <typename T>
const T& MoOptions::getValue(const UnicodeString& key) const {
    const auto& map = const_cast<MoOptions*>(this)->getValues<T>();
    const auto it = map.find(key);
    if (it != map.end()) return it->second;
    mo_options_detail::reportMissingKey();
    static const T zero{};
    return zero;
}

template <typename T>
void MoOptions::setValue(const UnicodeString& key, const T& value) {
    getValues<T>()[key] = value;
}

template <typename T>
const std::vector<T>& MoOptions::getValueList(const UnicodeString& key) const {
    const auto& map = const_cast<MoOptions*>(this)->getValueListMap_<T>();
    const auto it = map.find(key);
    if (it != map.end()) return it->second;
    mo_options_detail::reportMissingKey();
    static const std::vector<T> none;
    return none;
}

template <typename T>
int MoOptions::indexFromValue(const UnicodeString& key, const T& value) const {
    const std::vector<T>& list = getValueList<T>(key);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    mo_options_detail::reportNotFound(mo_options_detail::valueText(value), key);
    return -1;
}
