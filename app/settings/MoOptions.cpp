/*
 * Holds the preferences object that gOptions points to and moves it between memory and its XML
 * file. loadFromFile creates the object on first use and starts the read; readDocument checks root
 * and version, loadFromArchive takes over the values, and upgrade adapts settings from older
 * files. A full load that lacks entries counts as failed, which makes loadFromFile write the file
 * again from memory. A values-only load stops after the first few entries and never writes.
 * Changes to the recent projects are saved at once and reported through onChanged.
 */
#include "app/settings/MoOptions.h"

#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoScopedValue.h"
#include "app/foundation/MoShellUtil.h"
#include "app/serialization/MoEnumNames.h"
#include "app/serialization/MoUniqueName.h"
#include "app/serialization/MoValueTextForms.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

MoOptions* gOptions = nullptr;
UnicodeString gOptionFilePath;

namespace {

const UnicodeString kRootName(u"MotiloomOption");
// Accepted and not written by the archive.
const UnicodeString kNamespace(u"urn:motiloom/Motiloom/XML/Option");
// Written by writeDocument and compared with the stored version in readDocument. It has to be at
// least as high as every threshold in upgrade; with a higher threshold, that step would run again
// on files just saved.
const UnicodeString kDocumentVersion(u"2.00.03");
const UnicodeString kGuiDrawType(u"env.other.guiDrawType");

std::uint32_t versionNumber(const UnicodeString& text) {
    return MoVersionNumber(text, MoVersionNumber::ThreePart).integer(MoVersionNumber::FourPart);
}

// Converts a map item's text; false for a text of the wrong form.
bool convertText(const UnicodeString& text, UnicodeString& out) {
    out = text;
    return true;
}
bool convertText(const UnicodeString& text, int& out) { return TryStrToInt(text.Trim(), out); }
bool convertText(const UnicodeString& text, float& out) {
    double value;
    if (!TryStrToFloat(text.Trim(), value)) return false;
    out = static_cast<float>(value);
    return true;
}
bool convertText(const UnicodeString& text, bool& out) {
    // Numbers are tried first: "1" and "-2" give true, "0" gives false. Otherwise only "true" and
    // "false" count, in any letter case, and a text such as "yes" is rejected with out unchanged.
    int number;
    if (TryStrToInt(text.Trim(), number)) {
        out = number != 0;
        return true;
    }
    if (SameText(text.Trim(), u"true")) out = true;
    else if (SameText(text.Trim(), u"false")) out = false;
    else return false;
    return true;
}

// Merges a stored value map into the registered one: a stored entry
// replaces its key's value, an unknown key is added, an item without key or
// with a value of the wrong form is passed over. False without the element.
template <typename T>
bool loadValueMap(MoXmlInputArchive& archive, const char16_t* name, std::map<UnicodeString, T>& map) {
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(UnicodeString(name));
    if (!previous) return false;
    const std::int32_t n = archive.childCount();
    for (std::int32_t i = 0; i < n; ++i) {
        MoXmlRef<MoXmlNodeIntf> item = archive.enterElement(i);
        if (!item) continue;
        UnicodeString key, text;
        T value{};
        if (archive.load(makeXmlNameValue(u"key", key, true)) && archive.load(makeXmlNameValue(0, text)) &&
            convertText(text, value))
            map[key] = value;
        // Runs for rejected items too; otherwise the next enterElement(i) would look among the
        // children of this item instead of the map's.
        archive.popNode(item);
    }
    archive.popNode(previous);
    return true;
}

} // namespace

namespace mo_options_detail {

void reportMissingKey() { assertFailed(u"it != map.end()"); }

UnicodeString valueText(const UnicodeString& value) { return value; }
UnicodeString valueText(int value) { return IntToStr(value); }
UnicodeString valueText(float value) { return FloatToStr(value); }
UnicodeString valueText(bool value) { return value ? u"true" : u"false"; }

void reportNotFound(const UnicodeString& valueText, const UnicodeString& key) {
    // The value and key are data, not format: pass them as the argument.
    assertFailed(u"%s", {u"Not found value " + valueText + u"in " + key, UnicodeString()});
}

} // namespace mo_options_detail

// Each initValue call registers a key with its default and, for some texts, the list of choices;
// loadValueMap later lays the stored values over these. The language starts from the system's
// preferred one and holds until a file is loaded.
MoOptions::MoOptions() : language(MoLanguageFromCode(MoGetPreferredLanguage())) {
    classId = MoClassId::option;
    writeTarget = MoWriteTarget::ownFile;
    initValue<UnicodeString>(u"layout.treePosWherePartsAdd", u"nextToCurrent",
                             {u"nextToCurrent", u"topChild", u"bottomChild", u"topSibling", u"bottomSibling"});
    initValue<UnicodeString>(u"layout.layoutPopup", u"useOnSpace", {u"nouse", u"useOnSpace"});
    initValue(u"attribute.AbsNumBoxAcceptsMouseWheel", true);
    initValue(u"cellList.enableJumpToCellNamedInputKeyChar", true);
    initValue(u"cellList.cellTagFontSize", 11);
    initValue(u"edit.SetDefaultKeysForOtherAnimesWhenAddingPart", false);
    initValue(u"notification.showVer6Introduction", true);
    initValue(u"notification.showDontUpdateToCatalina", true);
    initValue(u"notification.showDontUpdateToCatalinaInterval", 14);
    initValue(u"notification.lastDateShowenDontUpdateToCatalina", 0);
    initValue(u"lastConvertDeprecatedFolder", "");
    initValue(kGuiDrawType, "GDIP", {u"DXHardware", u"DXSoftware", u"GDIP"});
}

void MoOptions::initValue(const UnicodeString& key, const char* defaultValue, std::vector<UnicodeString> choices) {
    if (choices.empty()) initValue<UnicodeString>(key, UnicodeString(defaultValue));
    else initValue<UnicodeString>(key, UnicodeString(defaultValue), std::move(choices));
}

// Returns the shared object whatever the outcome, so a requested quit shows only through
// quitRequestedOut, which may be null. A failed full load writes the file anew in three cases: it
// is missing, it is a preference document that could not be read completely, or it is something
// else and was first moved aside.
MoOptions* MoOptions::loadFromFile(const UnicodeString& path, bool valuesOnly, bool* quitRequestedOut,
                                   const MoDocumentIoOptions& options) {
    if (path.IsEmpty()) assertFailed(u"!path.IsEmpty()");
    if (!gOptions) gOptions = new MoOptions;
    MoOptions& self = *gOptions;
    self.path = path;
    self.loadValuesOnly = valuesOnly;
    self.rootRead_ = false;
    // The base method is named in full because this class's static loadFromFile hides it.
    if (!self.MoDocumentBase::loadFromFile(path, options) && !valuesOnly && !self.quitRequested) {
        // A file that is not a preference document at all is kept for the
        // user rather than written over.
        if (!self.fileMissing && !self.rootRead_) {
            const UnicodeString kept = MoGetUniqueFileName(path + u".bak", false, 999);
            bool moved = false;
            try {
                if (!kept.IsEmpty()) TFile::Move(path, kept);
                // Not reached when Move throws, so moved stays false and the file is not
                // overwritten below.
                moved = !kept.IsEmpty();
            } catch (const Exception&) {
            }
            if (!moved) {
                writeLog(MoLogLevel::error, u"Failed to keep the unreadable option file %s; it is not replaced.",
                         {path});
                if (quitRequestedOut) *quitRequestedOut = self.quitRequested;
                return gOptions;
            }
            writeLog(MoLogLevel::warning, u"The unreadable option file was kept as %s.", {kept});
        }
        // For a missing or moved file this writes what is in memory, the defaults on a first load;
        // for an incomplete one it writes the values read together with those that were lacking.
        self.saveToFile(path, options, true);
    }
    if (quitRequestedOut) *quitRequestedOut = self.quitRequested;
    return gOptions;
}

void MoOptions::destroy() {
    // Pointers handed out by loadFromFile dangle from here on. Resetting gOptions lets the next
    // loadFromFile create a new object with the constructor's defaults.
    delete gOptions;
    gOptions = nullptr;
}

UnicodeString MoOptions::defaultExtension() { return gMoFileExtOption; }

UnicodeString MoOptions::defaultFileFilter() {
    return Format(u"Option files (*.%s)|*.%s", {gMoFileExtOption, gMoFileExtOption});
}

bool MoOptions::writeDocument(MoXmlOutputArchive& archive) {
    if (!archive.createRootElement(kRootName, kNamespace, kDocumentVersion, UnicodeString(MoGetBuildEditionName())))
        return false;
    return save(archive, 0);
}

// Exceptions from reading end here: an int carries a message id to the first handler, and anything
// else is shown as an invalid file. Both ways return false.
bool MoOptions::readDocument(MoXmlInputArchive& archive) {
    quitRequested = false;
    try {
        UnicodeString root, versionText;
        if (!archive.readRootElement(&root, nullptr, &versionText, nullptr) || root != kRootName)
            throw static_cast<int>(MoMessageId::ErrorFileUnknownType);
        // Set before the version check and the load, so that loadFromFile never moves aside a file
        // with the right root, even if the rest fails.
        rootRead_ = true;
        const MoVersionNumber stored(versionText, MoVersionNumber::ThreePart);
        const bool valuesOnly = loadValuesOnly;
        // A failed version check alone does not stop the load; it takes a false result together
        // with quitRequested.
        if (!valuesOnly &&
            !checkFileVersion(stored, MoVersionNumber(kDocumentVersion, MoVersionNumber::ThreePart),
                              &quitRequested) &&
            quitRequested)
            return false;
        const bool result = load(archive, 0);
        if (result && onChanged) onChanged(this);
        // Runs after load so that stored values cannot overwrite its changes, and also when the
        // load was incomplete.
        if (!valuesOnly) upgrade(stored);
        return result;
    } catch (int messageId) {
        showMessage(static_cast<MoMessageId>(messageId), {MoPath::toMessagePath(path)});
    } catch (...) {
        showMessage(MoMessageId::ErrorFileLoadFailedInvalid, {MoPath::toMessagePath(path)});
    }
    return false;
}

// The steps are independent and add up. A file of 1.02.01 gets vertexAnimeFloat, the mask, bone
// and mesh features with the layout sizes, and a hidden curve editor, but not the effect feature,
// as it is not below 1.02.00. A file of 2.00.00 gets vertexAnimeFloat only. Layout changes touch
// slot 0 alone.
void MoOptions::upgrade(const MoVersionNumber& stored) {
    const std::uint32_t version = stored.integer(MoVersionNumber::FourPart);
    if (version < versionNumber(u"2.00.01")) projectSettings.vertexAnimeFloat = true;
    if (version < versionNumber(u"2.00.00")) {
        projectSettings.availableFeatures.insert({u"mask", u"bone", u"mesh"});
        uiLayoutSettings[0].RightPanelSplitter = 180;
        uiLayoutSettings[0].swsLayoutInfo.size.h = 190;
        projectSettings.initializeAvailableAttrs(nullptr);
    }
    if (version < versionNumber(u"1.02.00")) projectSettings.availableFeatures.insert(u"effect");
    if (version < versionNumber(u"1.02.02")) uiLayoutSettings[0].swsCurveEditor.isVisible = false;
}

bool MoOptions::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return saveToArchive(archive, version);
}

bool MoOptions::load(MoXmlInputArchive& archive, unsigned int version) { return loadFromArchive(archive, version); }

// Each name here has to match the one in loadFromArchive. The order may differ, as it already does
// for ToolBarSmallIcon and the value maps. An entry added only here would be written but never
// read back.
bool MoOptions::saveToArchive(MoXmlOutputArchive& archive, unsigned int version) const {
    MoDocumentBase::save(archive, version);
    // serializeEnumByName also serves loading and takes a pointer it can write through; this
    // method is const, so it passes a copy.
    MoLanguage written = language;
    serializeEnumByName(archive, u"language", &written, false);
    archive & makeXmlNameValue(u"fmxSettings", fmxSettings);
    archive & makeXmlNameValue(u"lastImportDirectory", lastImportDirectory);
    archive & makeXmlNameValue(u"lastProjectDirectory", lastProjectDirectory);
    archive & makeXmlNameValue(u"lastBootDate", lastBootDate);
    archive & makeXmlNameValue(u"lastUpdateCheckDate", lastUpdateCheckDate);
    archive & makeXmlNameValue(u"lastShowWarningForStarter", lastShowWarningForStarter);
    archive & makeXmlNameValue(u"lastRSSBuildDate", lastRSSBuildDate);
    archive & makeXmlNameValue(u"updateMode", updateMode);
    archive & makeXmlNameValue(u"undoBufferMax", undoBufferMax);
    archive & makeXmlNameValue(u"includeDependenciesAtExport", includeDependenciesAtExport);
    archive & makeXmlNameValue(u"addPosDiffAtTopToAllKeysWhenPartMoved", addPosDiffAtTopToAllKeysWhenPartMoved);
    archive & makeXmlNameValue(u"xmlParser", xmlParser);
    archive & makeXmlNameValue(u"logCommand", logCommand);
    archive & makeXmlNameValue(u"sendUsageStatistics", sendUsageStatistics);
    archive & makeXmlNameValue(u"adjustXYPosAfterCellPivotChange", adjustXYPosAfterCellPivotChange);
    archive & makeXmlNameValue(u"adjustXYPosEvenIfPartsAreLocked", adjustXYPosEvenIfPartsAreLocked);
    archive & makeXmlNameValue(u"enableNewImageLoader", enableNewImageLoader);
    archive & makeXmlNameValue(u"openedEffectEditor", openedEffectEditor);
    archive & makeXmlNameValue(u"dontQueryGoNotUndoableCommand", dontQueryGoNotUndoableCommand);
    archive & makeXmlNameValue(u"dontQueryDeleteFile", dontQueryDeleteFile);
    archive & makeXmlNameValue(u"cellMapAutoLoad", cellMapAutoLoad);
    archive & makeXmlNameValue(u"effectPlaySpeedAcceptsNegative", effectPlaySpeedAcceptsNegative);
    archive & makeXmlNameValue(u"newProjectCreateFolder", newProjectCreateFolder);
    archive & makeXmlNameValue(u"ToolBarSmallIcon", ToolBarSmallIcon);
    archive & makeXmlNameValue(u"backupSettings", backupSettings);
    archive & makeXmlNameValue(u"swsExportDialog", swsExportDialog);
    archive & makeXmlNameValue(u"swsAnimeSelector", swsAnimeSelector);
    archive & makeXmlNameValue(u"cellListViewSettings", cellListViewSettings);
    archive & makeXmlNameValue(u"cellMapViewSettings", cellMapViewSettings);
    archive & makeXmlNameValue(u"layoutViewSettings", layoutViewSettings);
    archive & makeXmlNameValue(u"frameControlViewSettings", frameControlViewSettings);
    archive & makeXmlNameValue(u"previewSettings", previewSettings);
    archive & makeXmlNameValue(u"projectSettings", projectSettings);
    archive & makeXmlNameValue(u"animeSettings", animeSettings);
    archive & makeXmlNameValue(u"texPackSettings", texPackSettings);
    archive & makeXmlNameValue(u"effectEditorSettings", effectEditorSettings);
    archive & makeXmlNameValue(u"curveParameterSettings", curveParameterSettings);
    archive & makeXmlNameValue(u"deprecatedFeatureConverterSettings", deprecatedFeatureConverterSettings);
    archive & makeXmlNameValue(u"oldVersionExporterSettings", oldVersionExporterSettings);
    archive & makeXmlNameValue(u"projectOptimizerOption", projectOptimizerOption);
    archive & makeXmlNameValue(u"manualWeightOption", manualWeightOption);
    archive.saveContainer(makeXmlNameValue(u"recentProjects", recentProjects));
    // The value maps are read back by loadValueMap, which merges entry by entry and so keeps
    // registered keys that the file lacks.
    archive & makeXmlNameValue(u"strValues", strValues);
    archive & makeXmlNameValue(u"intValues", intValues);
    archive & makeXmlNameValue(u"floatValues", floatValues);
    archive & makeXmlNameValue(u"boolValues", boolValues);
    archive & makeXmlNameValue(u"findAttributes", findAttributes);
    archive.saveArray(makeXmlNameValue(u"uiLayoutSettings", uiLayoutSettings[0]), kLayoutSlots);
    return true;
}

// Reads in two stages: the entries up to the value maps, where a values-only load stops, then the
// rest, followed by corrections to what was read. The result is false if a required entry was
// missing or an exception came up, but whatever was read until then stays in place.
bool MoOptions::loadFromArchive(MoXmlInputArchive& archive, unsigned int version) {
    bool incomplete = false;
    auto need = [&](bool read) {
        if (!read) incomplete = true;
    };
    MoDocumentBase::load(archive, version);
    try {
        need(serializeEnumByName(archive, u"language", &language, false));
        need(archive & makeXmlNameValue(u"fmxSettings", fmxSettings));
        need(archive & makeXmlNameValue(u"ToolBarSmallIcon", ToolBarSmallIcon));
        {
            // Keeps missing maps out of the log, though need still counts them; the block ends the
            // silence before the remaining entries.
            MoScopedValue<bool> quiet(&archive.logMissingValues, false);
            need(loadValueMap(archive, u"strValues", strValues));
            need(loadValueMap(archive, u"intValues", intValues));
            need(loadValueMap(archive, u"floatValues", floatValues));
            need(loadValueMap(archive, u"boolValues", boolValues));
        }
        // Leaves before the corrections below, so a stored env.other.guiDrawType is kept as read
        // and no parser is selected.
        if (loadValuesOnly) return !incomplete;

        need(archive & makeXmlNameValue(u"lastImportDirectory", lastImportDirectory));
        need(archive & makeXmlNameValue(u"lastProjectDirectory", lastProjectDirectory));
        need(archive & makeXmlNameValue(u"lastBootDate", lastBootDate));
        need(archive & makeXmlNameValue(u"lastUpdateCheckDate", lastUpdateCheckDate));
        need(archive & makeXmlNameValue(u"lastShowWarningForStarter", lastShowWarningForStarter));
        need(archive & makeXmlNameValue(u"lastRSSBuildDate", lastRSSBuildDate));
        need(archive & makeXmlNameValue(u"updateMode", updateMode));
        need(archive & makeXmlNameValue(u"undoBufferMax", undoBufferMax));
        need(archive & makeXmlNameValue(u"includeDependenciesAtExport", includeDependenciesAtExport));
        need(archive & makeXmlNameValue(u"addPosDiffAtTopToAllKeysWhenPartMoved",
                                        addPosDiffAtTopToAllKeysWhenPartMoved));
        {
            MoScopedValue<bool> quiet(&archive.logMissingValues, false);
            archive & makeXmlNameValue(u"xmlParser", xmlParser);
        }
        // Whatever name the file holds is replaced, so selectXmlParser below is given pugixml. The
        // read above bypasses need, so a file without the entry still counts as complete.
        xmlParser = u"pugixml";
        need(archive & makeXmlNameValue(u"logCommand", logCommand));
        need(archive & makeXmlNameValue(u"sendUsageStatistics", sendUsageStatistics));
        need(archive & makeXmlNameValue(u"adjustXYPosAfterCellPivotChange", adjustXYPosAfterCellPivotChange));
        need(archive & makeXmlNameValue(u"adjustXYPosEvenIfPartsAreLocked", adjustXYPosEvenIfPartsAreLocked));
        need(archive & makeXmlNameValue(u"enableNewImageLoader", enableNewImageLoader));
        need(archive & makeXmlNameValue(u"openedEffectEditor", openedEffectEditor));
        need(archive & makeXmlNameValue(u"dontQueryGoNotUndoableCommand", dontQueryGoNotUndoableCommand));
        need(archive & makeXmlNameValue(u"dontQueryDeleteFile", dontQueryDeleteFile));
        need(archive & makeXmlNameValue(u"cellMapAutoLoad", cellMapAutoLoad));
        need(archive & makeXmlNameValue(u"effectPlaySpeedAcceptsNegative", effectPlaySpeedAcceptsNegative));
        need(archive & makeXmlNameValue(u"newProjectCreateFolder", newProjectCreateFolder));

        need(archive & makeXmlNameValue(u"backupSettings", backupSettings));
        for (auto [key, window] : {std::pair{u"swsExportDialog", &swsExportDialog},
                                   std::pair{u"swsAnimeSelector", &swsAnimeSelector}}) {
            if (archive & makeXmlNameValue(UnicodeString(key), *window)) continue;
            // A window that cannot be read gets 520 by 480 instead of the size left in the object,
            // and the load counts as incomplete.
            incomplete = true;
            window->size.w = 520;
            window->size.h = 480;
        }
        need(archive & makeXmlNameValue(u"cellListViewSettings", cellListViewSettings));
        need(archive & makeXmlNameValue(u"cellMapViewSettings", cellMapViewSettings));
        need(archive & makeXmlNameValue(u"layoutViewSettings", layoutViewSettings));
        need(archive & makeXmlNameValue(u"frameControlViewSettings", frameControlViewSettings));
        need(archive & makeXmlNameValue(u"previewSettings", previewSettings));
        need(archive & makeXmlNameValue(u"projectSettings", projectSettings));
        need(archive & makeXmlNameValue(u"animeSettings", animeSettings));
        need(archive & makeXmlNameValue(u"texPackSettings", texPackSettings));
        need(archive & makeXmlNameValue(u"effectEditorSettings", effectEditorSettings));
        need(archive & makeXmlNameValue(u"curveParameterSettings", curveParameterSettings));
        need(archive & makeXmlNameValue(u"deprecatedFeatureConverterSettings", deprecatedFeatureConverterSettings));
        need(archive & makeXmlNameValue(u"oldVersionExporterSettings", oldVersionExporterSettings));
        need(archive & makeXmlNameValue(u"projectOptimizerOption", projectOptimizerOption));
        need(archive & makeXmlNameValue(u"manualWeightOption", manualWeightOption));

        need(archive.loadContainer(makeXmlNameValue(u"recentProjects", recentProjects)));
        // The result of loadArray is not used, so the presence of the element decides.
        // findAttributes is optional: its absence does not make the load incomplete.
        need(archive.existsNode(u"uiLayoutSettings"));
        archive.loadArray(makeXmlNameValue(u"uiLayoutSettings", uiLayoutSettings[0]), kLayoutSlots);
        archive & makeXmlNameValue(u"findAttributes", findAttributes);
    } catch (...) {
        // A full load carries on after an exception, so the recent list, the forced project flags
        // and the draw type are still set below.
        incomplete = true;
        if (loadValuesOnly) return false;
    }
    loadValuesOnly = false;
    selectXmlParser(xmlParser);

    std::deque<UnicodeString> cleaned;
    // Separators are unified before comparing, so two spellings of one path become one entry. The
    // first one is kept, which preserves the newest-first order: A, B, A becomes A, B.
    for (const UnicodeString& recent : recentProjects) {
        const UnicodeString normalised = MoPath::normalizeSeparators(recent);
        if (std::find(cleaned.begin(), cleaned.end(), normalised) == cleaned.end()) cleaned.push_back(normalised);
    }
    recentProjects = std::move(cleaned);

    // Has to be tested before the next line clears the flag. That flag and the ones after it get
    // fixed values whatever the file says, so a stored setting for them has no lasting effect.
    if (projectSettings.strictVer4) projectSettings.availableFeatures.insert(u"effect");
    projectSettings.strictVer4 = false;
    projectSettings.dontUseMatrixForTransform = false;
    projectSettings.rootPartFunctionAsVer4 = false;
    projectSettings.interpolateColorBlendAsVer4 = true;
    projectSettings.interpolateVertexOffsetAsVer4 = true;
    projectSettings.restrictXYAsInteger = false;

    // Derived from fmxSettings after the maps are read, so it wins over a stored entry. With useDX
    // off the result is GDIP whatever useDXSoftware says; with useDX on and useDXSoftware off it
    // is DXHardware. useDirect2D plays no part.
    setValue(kGuiDrawType, !fmxSettings.useDX           ? "GDIP"
                           : fmxSettings.useDXSoftware ? "DXSoftware"
                                                       : "DXHardware");
    return !incomplete;
}

// Adding C to A, B, C gives C, A, B. Paths are normalised as in loadFromArchive, so the same path
// is found however its separators were written. A project already in front changes nothing and
// causes neither a save nor an onChanged call.
void MoOptions::addRecentProject(const UnicodeString& projectPath) {
    const UnicodeString normalised = MoPath::normalizeSeparators(projectPath);
    if (!recentProjects.empty() && recentProjects.front() == normalised) return;
    const auto same = std::find(recentProjects.begin(), recentProjects.end(), normalised);
    // Erasing comes before push_front, which would invalidate the iterator.
    if (same != recentProjects.end()) recentProjects.erase(same);
    recentProjects.push_front(normalised);
    if (recentProjects.size() > static_cast<std::size_t>(kMaxRecentProjects)) recentProjects.pop_back();
    saveToFile();
    if (onChanged) onChanged(this);
}

void MoOptions::removeRecentProject(int index) {
    // A negative index turns into a very large unsigned number, so one test covers both ends. Such
    // a call neither saves nor notifies.
    if (static_cast<unsigned>(index) >= recentProjects.size()) return;
    recentProjects.erase(recentProjects.begin() + index);
    saveToFile();
    if (onChanged) onChanged(this);
}

const UnicodeString& MoOptions::getRecentProject(int index) const {
    if (static_cast<unsigned>(index) >= recentProjects.size()) return gMoEmptyString;
    return recentProjects[index];
}

// Looks in the choices registered for the key: layout.layoutPopup with index 1 gives useOnSpace.
// Index 2 is reported as out of 0~2, where the upper number is the list size and itself not
// allowed.
const UnicodeString& MoOptions::getValueFromIndex(const UnicodeString& key, int index) const {
    const std::vector<UnicodeString>& list = getValueList<UnicodeString>(key);
    const int size = static_cast<int>(list.size());
    if (index < 0 || index >= size) {
        const UnicodeString none;
        assertFailed(u"out of range->%s=%d is out of %d~%d", {u"index", index, 0, size, none});
        return gMoEmptyString;
    }
    return list[index];
}

const MoWindowLayout& MoOptions::workspaceLayout(int slot) const {
    if (slot < 0 || slot >= kLayoutSlots) {
        const UnicodeString none;
        assertFailed(u"out of range->%s=%d is out of %d~%d", {u"index", slot, 0, kLayoutSlots, none});
        static const MoWindowLayout empty;
        return empty;
    }
    return uiLayoutSettings[slot];
}

MoWindowLayout& MoOptions::workspaceLayout(int slot) {
    if (slot < 0 || slot >= kLayoutSlots) {
        const UnicodeString none;
        assertFailed(u"out of range->%s=%d is out of %d~%d", {u"index", slot, 0, kLayoutSlots, none});
        // What a caller writes here must never reach a slot or the next caller.
        static thread_local MoWindowLayout scratch;
        // Cleared on every bad call, so earlier writes are gone. As there is one object per
        // thread, a reference kept from an earlier bad call sees the change too.
        scratch = MoWindowLayout();
        return scratch;
    }
    return uiLayoutSettings[slot];
}

void MoOptions::setWorkspaceLayout(int slot, const MoWindowLayout& layout) {
    if (slot < 0 || slot >= kLayoutSlots) {
        const UnicodeString none;
        assertFailed(u"out of range->%s=%d is out of %d~%d", {u"index", slot, 0, kLayoutSlots, none});
        return;
    }
    uiLayoutSettings[slot] = layout;
}


// Only the start of the code counts, in any letter case: "ja-JP" gives ja and "zh_TW" gives zh.
// Every other text, the empty one included, gives en.
MoLanguage MoLanguageFromCode(const UnicodeString& code) {
    const UnicodeString lower = code.LowerCase();
    if (lower.StartsWith(u"ja")) return MoLanguage::ja;
    if (lower.StartsWith(u"zh")) return MoLanguage::zh;
    return MoLanguage::en;
}

