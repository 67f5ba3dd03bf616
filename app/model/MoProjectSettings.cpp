/*
 * Reads, writes and applies a project's settings record. One serialize template serves both
 * directions, so an item's name and place in the element are written down once; save and load wrap
 * it and then run correctValues on the record. An item absent from the file mostly keeps what the
 * record held before, at first the values of the constructor and the member initialisers. The
 * image limits reach the image libraries through applyImageLoadLimits, not by loading.
 */
#include "app/model/MoProjectSettings.h"

#include "app/foundation/MoScopedValue.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/foundation/MoLog.h"
#include "app/imaging/moimglib/MoImgLib.h"
#include "app/imaging/qdimg/QdiLoadImage.h"
#include "app/model/MoAttributeTraits.h"
#include "app/model/MoResourceType.h"
#include "app/serialization/MoValueTextForms.h"
#include "app/model/MoAttributeKindList.h"
#include "app/model/MoPlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Known at compile time, so if constexpr drops the branch of the other direction and calls such as
// childCount and existsNode are asked of the input archive alone.
template <typename Archive>
constexpr bool kSaving = std::is_same_v<Archive, MoXmlOutputArchive>;

// Switches the input archive's warnings about missing items off for its
// life; nothing for the output archive.
template <typename Archive>
struct Quiet {
    explicit Quiet(Archive&) {}
};
template <>
struct Quiet<MoXmlInputArchive> : MoScopedValue<bool> {
    explicit Quiet(MoXmlInputArchive& archive) : MoScopedValue<bool>(&archive.logMissingValues, false) {}
};

// Whether an item is written for the editor version being saved.
bool writtenFor(MoEditorVersionId oldest) { return MoGetEditorVersionToSave() >= oldest; }

// An attribute kind list as "item" children; no element leaves it as it is.
template <typename Archive>
void serializeKinds(Archive& archive, const UnicodeString& name, std::vector<MoAttributeKind>& kinds) {
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(name);
    if constexpr (kSaving<Archive>) {
        MoSaveAttributeKinds(archive, kinds);
    } else {
        // Returns without popNode, since no element was entered.
        if (!previous) return;
        MoLoadAttributeKinds(archive, kinds);
    }
    archive.popNode(previous);
}

// Interpolation types as "item" children holding their names; a present
// element replaces the list, dropping unknown names.
template <typename Archive>
void serializeInterpolationTypes(Archive& archive, const UnicodeString& name,
                                 std::vector<MoInterpolationType>& types) {
    MoXmlRef<MoXmlNodeIntf> previous = archive.enterElement(name);
    if constexpr (kSaving<Archive>) {
        for (MoInterpolationType type : types) archive.save(makeXmlNameValue(u"item", enumToName(type)));
    } else {
        if (!previous) return;
        // Cleared only once the element is known to be there: a file without it keeps the default
        // list, while an empty element gives an empty list.
        types.clear();
        const std::int32_t n = archive.childCount();
        for (std::int32_t i = 0; i < n; ++i) {
            UnicodeString text;
            if (!archive.load(makeXmlNameValue(i, text))) continue;
            MoInterpolationType type;
            nameToEnum(&type, text);
            if (type != MoInterpolationType::invalid) types.push_back(type);
        }
    }
    archive.popNode(previous);
}

// The legacy "platform" item names a player by its old short name.
void readLegacyPlatform(MoXmlInputArchive& archive, UnicodeString& player) {
    UnicodeString platform;
    if (!(archive & makeXmlNameValue(u"platform", platform))) return;
    static const struct {
        const char16_t* platform;
        const char16_t* player;
    } kPlayers[] = {{u"unity", u"mop_for_unity"},
                    {u"html5", u"mop_for_html5"},
                    {u"cocos", u"mop_for_cocos2dx"},
                    {u"corona", u"mop_for_corona"}};
    // "html5" gives "mop_for_html5"; a platform outside the table leaves player as it was.
    for (const auto& entry : kPlayers)
        if (platform == entry.platform) player = entry.player;
}

} // namespace

MoProjectSettings::MoProjectSettings() {
    defaultSetAttributes = {MoAttributeKind::POSX, MoAttributeKind::POSY, MoAttributeKind::ROTZ,
                            MoAttributeKind::PRIO, MoAttributeKind::HIDE};
    // strictVer4 is still false from its initialiser here, so the list starts with the kinds of
    // the unrestricted profile. It does not follow later changes of strictVer4; whoever changes
    // the switch calls this again to rebuild the list.
    initializeAvailableAttrs(nullptr);
}

void MoProjectSettings::initializeAvailableAttrs(const AttrFilter* filter) {
    availableAttributes.clear();
    MoPlayerSettings any;
    getPlayerSettings(u"any", strictVer4, any);
    for (MoAttributeKind kind : any.attributes)
        if (!filter || (*filter)(kind)) availableAttributes.push_back(kind);
}

void MoProjectSettings::selectableInterpolationTypes(std::vector<MoInterpolationType>* types) const {
    types->clear();
    // Counts through the enumerators, so their order matters: those up to bezier are offered under
    // strictVer4, and acceleration and deceleration have to come after it. A new type placed
    // before bezier would also be offered to version-4 projects.
    const int last = strictVer4 ? static_cast<int>(MoInterpolationType::bezier)
                                : static_cast<int>(MoInterpolationType::deceleration);
    for (int type = 0; type <= last; ++type) types->push_back(static_cast<MoInterpolationType>(type));
}

void MoProjectSettings::availableCoordUnits(std::vector<MoCoordUnit>* units) const {
    *units = {MoCoordUnit::rate, MoCoordUnit::pix};
}

bool MoProjectSettings::restrictsValues(MoAttributeKind kind) const {
    return restrictXYAsInteger && (kind == MoAttributeKind::POSX || kind == MoAttributeKind::POSY);
}

double MoProjectSettings::restrictedValue(MoAttributeKind kind, double value) const {
    return restrictsValues(kind) ? std::trunc(value) : value;
}

// The limits are global variables, so the last record applied wins for the whole process. Clamping
// works on local copies and leaves the record as it is: a width of 20000 is applied as 16384 and a
// width of 0 as 1, each with a logged warning, while the members keep 20000 and 0.
void MoProjectSettings::applyImageLoadLimits() const {
    const auto clampLimit = [](const char16_t* what, int value, int ceiling) {
        const int limit = std::clamp(value, 1, ceiling);
        if (limit != value) MoLogWarn(UnicodeString(u"Image load limit out of range: ") + what + u"=" + IntToStr(value));
        return limit;
    };
    const int width = clampLimit(u"maxLoadableImageWidth", maxLoadableImageWidth, kMaxLoadableImageSideCeiling);
    const int height = clampLimit(u"maxLoadableImageHeight", maxLoadableImageHeight, kMaxLoadableImageSideCeiling);
    const int fileSize =
        clampLimit(u"maxLoadableImageFileSize", maxLoadableImageFileSize, kMaxLoadableImageFileSizeCeiling);
    // The two image libraries hold their own side limits; both are set from the same number so
    // that they agree on which images are too large.
    QDI_MAX_LOADABLE_WIDTH = width;
    moimglib::MAX_LOADABLE_WIDTH = width;
    QDI_MAX_LOADABLE_HEIGHT = height;
    moimglib::MAX_LOADABLE_HEIGHT = height;
    moimglib::MAX_LOADABLE_FSIZE = fileSize;
}

// Brings values from a file or a dialog back to ones the program can use: an instanceStackMax of 0
// becomes 1, 12000 becomes 9999. An export format missing from its list falls back to the member's
// initial value, moax or invalid.
void MoProjectSettings::correctValues() {
    instanceStackMax = std::clamp(instanceStackMax, 1, 9999);
    std::vector<MoFileFormat> formats;
    availableAnimeExportFormats(&formats);
    if (std::find(formats.begin(), formats.end(), exportAnimeFileFormat) == formats.end())
        exportAnimeFileFormat = MoFileFormat::moax;
    availableCellMapExportFormats(&formats);
    if (std::find(formats.begin(), formats.end(), exportCellMapFileFormat) == formats.end())
        exportCellMapFileFormat = MoFileFormat::invalid;
}

// The saving argument must match the archive type, as save and load pass it: some branches test
// the type, others the argument. Item names are the file format, so renaming one makes existing
// files lose that value on loading.
template <typename Archive>
bool MoProjectSettings::serialize(Archive& archive, unsigned int, bool saving) {
    archive & makeXmlNameValue(u"animeBaseDirectory", animeBaseDirectory);
    archive & makeXmlNameValue(u"cellMapBaseDirectory", cellMapBaseDirectory);
    archive & makeXmlNameValue(u"imageBaseDirectory", imageBaseDirectory);
    {
        // The braces end the silence after this one item, so a missing exportBaseDirectory is
        // reported again.
        Quiet<Archive> quiet(archive);
        archive & makeXmlNameValue(u"effectBaseDirectory", effectBaseDirectory);
    }
    archive & makeXmlNameValue(u"exportBaseDirectory", exportBaseDirectory);
    archive & makeXmlNameValue(u"queryExportBaseDirectory", queryExportBaseDirectory);
    archive & makeXmlNameValue(u"copyWhenImportImageIsOutside", copyWhenImportImageIsOutside);
    serializeEnumByName(archive, u"exportAnimeFileFormat", &exportAnimeFileFormat, false);
    serializeEnumByName(archive, u"exportCellMapFileFormat", &exportCellMapFileFormat, false);
    {
        Quiet<Archive> quiet(archive);
        archive & makeXmlNameValue(u"exportCellMap", exportCellMap);
        archive & makeXmlNameValue(u"copyImageWhenExportCellmap", copyImageWhenExportCellmap);
        archive & makeXmlNameValue(u"moConverterOptions", moConverterOptions);
    }
    if constexpr (kSaving<Archive>) {
        archive & makeXmlNameValue(u"player", player);
    } else {
        // The legacy item wins: when platform is present, a player item beside it is not read.
        if (archive.existsNode(u"platform")) readLegacyPlatform(archive, player);
        else archive & makeXmlNameValue(u"player", player);
    }
    // The version test limits writing only; loading tries the item whatever the version. Saving
    // for v6_2, for example, leaves out signal, coordUnit and the load limits but still writes
    // effectSettings and vertexAnimeFloat.
    if (!saving || writtenFor(MoEditorVersionId::v6_4)) {
        Quiet<Archive> quiet(archive);
        archive & makeXmlNameValue(u"signal", signal);
    }
    archive & makeXmlNameValue(u"strictVer4", strictVer4);

    // Stands at function level, so missing items go unreported from here to the end.
    Quiet<Archive> quiet(archive);
    archive & makeXmlNameValue(u"dontUseMatrixForTransform", dontUseMatrixForTransform);
    archive & makeXmlNameValue(u"rootPartFunctionAsVer4", rootPartFunctionAsVer4);
    archive & makeXmlNameValue(u"interpolateColorBlendAsVer4", interpolateColorBlendAsVer4);
    archive & makeXmlNameValue(u"interpolateVertexOffsetAsVer4", interpolateVertexOffsetAsVer4);
    archive & makeXmlNameValue(u"restrictXYAsInteger", restrictXYAsInteger);
    archive & makeXmlNameValue(u"inheritRatesNoKeySave", inheritRatesNoKeySave);
    if (!saving || writtenFor(MoEditorVersionId::v6_0))
        serializeInterpolationTypes(archive, u"availableInterpolationTypes", availableInterpolationTypes);
    serializeKinds(archive, u"availableAttributes", availableAttributes);
    // A missing feature list means no features.
    if (!saving) availableFeatures.clear();
    archive & makeXmlNameValue(u"availableFeatures", availableFeatures);
    serializeKinds(archive, u"defaultSetAttributes", defaultSetAttributes);
    // Has to follow the reading of the list. CELL is dropped from the record in memory, and the
    // next save then writes the list without it.
    if (!saving) {
        const auto cell = std::find(defaultSetAttributes.begin(), defaultSetAttributes.end(), MoAttributeKind::CELL);
        if (cell != defaultSetAttributes.end()) {
            defaultSetAttributes.erase(cell);
            writeLog(MoLogLevel::info, u"Cell attribute was removed from default attribute list.", {});
        }
    }
    serializeEnumByName(archive, u"wrapMode", &wrapMode, false);
    serializeEnumByNameOrDefault(archive, u"filterMode", &filterMode, false, MoTexFilterMode::linear);
    serializeEnumByName(archive, u"interpolationType", &interpolationType, false);
    if (!saving || writtenFor(MoEditorVersionId::v6_4)) serializeEnumByName(archive, u"coordUnit", &coordUnit, false);
    archive & makeXmlNameValue(u"renderingSettings", renderingSettings);
    if (!saving || writtenFor(MoEditorVersionId::v6_0)) archive & makeXmlNameValue(u"effectSettings", effectSettings);
    // The file's tags replace those a new project took from the preferences.
    if constexpr (!kSaving<Archive>) {
        // Tags are dropped only if the file brings its own; without the element the record keeps
        // those it had.
        if (archive.existsNode(u"cellTags")) cellTags.clear();
    }
    archive & makeXmlNameValue(u"cellTags", cellTags);
    if (!saving || writtenFor(MoEditorVersionId::v6_0)) {
        archive & makeXmlNameValue(u"useDecimalDigit", useDecimalDigit);
        archive & makeXmlNameValue(u"opacifyOutsideCanvasFrame", opacifyOutsideCanvasFrame);
        archive & makeXmlNameValue(u"convertImageToPMA", convertImageToPMA);
        archive & makeXmlNameValue(u"blendImageAsPMA", blendImageAsPMA);
        archive & makeXmlNameValue(u"unpremultiplyAlpha", unpremultiplyAlpha);
    }
    if (!saving || writtenFor(MoEditorVersionId::v6_2)) {
        // The archive call comes first and runs in both directions. On loading, a missing item
        // sets false instead of keeping the earlier value, which may be true in a record copied
        // from the preferences; on saving, the value is never touched.
        if (!(archive & makeXmlNameValue(u"vertexAnimeFloat", vertexAnimeFloat)) && !saving) vertexAnimeFloat = false;
    }
    if (!saving || writtenFor(MoEditorVersionId::v6_5)) {
        if (!(archive & makeXmlNameValue(u"allowNPOT", allowNPOT)) && !saving) allowNPOT = false;
        // The three image limits are stored as read, even out of range; they are clamped when
        // applied. instanceStackMax is clamped by correctValues.
        archive & makeXmlNameValue(u"maxLoadableImageWidth", maxLoadableImageWidth);
        archive & makeXmlNameValue(u"maxLoadableImageHeight", maxLoadableImageHeight);
        archive & makeXmlNameValue(u"maxLoadableImageFileSize", maxLoadableImageFileSize);
        archive & makeXmlNameValue(u"instanceStackMax", instanceStackMax);
    }
    if (!saving || writtenFor(MoEditorVersionId::v6_4)) {
        archive & makeXmlNameValue(u"selectedAttrSelPreset", selectedAttrSelPreset);
        for (int i = 0; i < kAttrSelPresetCount; ++i) {
            // Slot 0 is stored under "attrSelPresetNameA" and "attrSelPresetA", slot 9 under the
            // names ending in "J".
            const UnicodeString letter(static_cast<char16_t>(u'A' + i));
            archive & makeXmlNameValue(u"attrSelPresetName" + letter, attrSelPresetName[i]);
            serializeKinds(archive, u"attrSelPreset" + letter, attrSelPreset[i]);
        }
    }
    // Missing items do not count as failure, so save and load report true as well.
    return true;
}

bool MoProjectSettings::save(MoXmlOutputArchive& archive, unsigned int version) const {
    // The shared template takes its members as non-const because loading writes to them.
    // correctValues may also change the record here, even though save is const.
    auto* self = const_cast<MoProjectSettings*>(this);
    const bool result = self->serialize(archive, version, true);
    self->correctValues();
    return result;
}

bool MoProjectSettings::load(MoXmlInputArchive& archive, unsigned int version) {
    const bool result = serialize(archive, version, false);
    // Runs after all items are read, so callers see corrected values. The image limits are not
    // applied here; for the current project that takes a separate call of applyImageLoadLimits.
    correctValues();
    return result;
}
