#pragma once
// The settings a project decides for itself: base folders, export options,
// target player and version-4 switches, the lists of what the project may
// use, defaults of new keys and cell maps, rendering and effect-editor
// settings, cell tags, image-size limits and attribute-selection presets.
// The preferences keep one as the defaults of new projects
// ("projectSettings"); the project file stores one as "settings".

#include "app/foundation/MoAttributeKind.h"
#include "app/model/MoRenderingSettings.h"
#include "app/model/MoTag.h"
#include "app/foundation/MoEnums.h"

#include <array>
#include <set>
#include <vector>

class MoProjectSettings {
public:
    // Chooses attribute kinds; the base accepts every kind.
    class AttrFilter {
    public:
        virtual ~AttrFilter() = default;
        virtual bool operator()(MoAttributeKind) const { return true; }
    };

    static constexpr int kAttrSelPresetCount = 10;
    // Hard ceilings of the image load limits a settings record can set.
    static constexpr int kMaxLoadableImageSideCeiling = 16384;
    static constexpr int kMaxLoadableImageFileSizeCeiling = 1 << 30;

    MoProjectSettings();
    MoProjectSettings(const MoProjectSettings&) = default;
    MoProjectSettings& operator=(const MoProjectSettings&) = default;
    virtual ~MoProjectSettings() = default;

    // The items of the settings element; missing items keep their values.
    // Both directions end with correctValues.
    bool save(MoXmlOutputArchive& archive, unsigned int version) const;
    bool load(MoXmlInputArchive& archive, unsigned int version);

    // Replaces availableAttributes by the kinds of the player profile "any"
    // (the version-4 kinds with strictVer4) that the filter accepts; a null
    // filter accepts every kind.
    void initializeAvailableAttrs(const AttrFilter* filter);
    // The interpolation types the options dialog offers (not the stored list).
    void selectableInterpolationTypes(std::vector<MoInterpolationType>* types) const;
    void availableCoordUnits(std::vector<MoCoordUnit>* units) const;

    // Whether the project keeps the kind's values whole: X and Y positions
    // while restrictXYAsInteger is on. Every window and edit that sets a
    // value asks restrictedValue.
    bool restrictsValues(MoAttributeKind kind) const;
    // The value as the project keeps it for the kind: truncated toward zero
    // where it keeps the kind's values whole, else as given.
    double restrictedValue(MoAttributeKind kind, double value) const;

    // Sets the image library's load limits from this record, held within
    // 1 and the ceilings. Only the current project's record is applied, so
    // that reading or writing the preference defaults never replaces the
    // limits of the open project.
    void applyImageLoadLimits() const;

    UnicodeString animeBaseDirectory;
    UnicodeString cellMapBaseDirectory;
    UnicodeString imageBaseDirectory;
    UnicodeString effectBaseDirectory;
    UnicodeString exportBaseDirectory = u"Export";
    bool queryExportBaseDirectory = true;
    bool copyWhenImportImageIsOutside = true;
    MoFileFormat exportAnimeFileFormat = MoFileFormat::moax;
    MoFileFormat exportCellMapFileFormat = MoFileFormat::invalid;
    bool exportCellMap = false;
    bool copyImageWhenExportCellmap = true;
    UnicodeString moConverterOptions;
    // Player profile name; "custom" uses availableAttributes.
    UnicodeString player = u"any";
    // Name of the signal settings file without extension; empty: the default.
    UnicodeString signal;
    // Restricts the project to the features of the version-4 runtime.
    bool strictVer4 = false;
    bool dontUseMatrixForTransform = false;
    bool rootPartFunctionAsVer4 = false;
    // Colour entries shape the ratio by the curve first, then go linearly.
    bool interpolateColorBlendAsVer4 = true;
    bool interpolateVertexOffsetAsVer4 = true;
    bool restrictXYAsInteger = false;
    // Set by the deprecation check; never saved.
    bool deprecatedFeaturesFound = false;
    std::vector<MoInterpolationType> availableInterpolationTypes{
        MoInterpolationType::none,    MoInterpolationType::linear,       MoInterpolationType::hermite,
        MoInterpolationType::bezier, MoInterpolationType::acceleration, MoInterpolationType::deceleration};
    // The kinds a project of the player "custom" may use.
    std::vector<MoAttributeKind> availableAttributes;
    std::set<UnicodeString> availableFeatures{u"bone", u"effect", u"mask", u"mesh"};
    bool inheritRatesNoKeySave = true;
    // Images are converted to premultiplied alpha when loaded.
    bool convertImageToPMA = false;
    bool blendImageAsPMA = false;
    bool unpremultiplyAlpha = false;
    bool vertexAnimeFloat = false;
    bool allowNPOT = false;
    int maxLoadableImageWidth = 4096;
    int maxLoadableImageHeight = 4096;
    int maxLoadableImageFileSize = 73400320;
    // Deepest nesting of instance parts, 1 to 9999.
    int instanceStackMax = 100;
    // Kinds that get keys when a key is created for a part.
    std::vector<MoAttributeKind> defaultSetAttributes;
    // Texture modes of cell maps that do not override them.
    MoTexWrapMode wrapMode = MoTexWrapMode::clamp;
    MoTexFilterMode filterMode = MoTexFilterMode::linear;
    // Of the first key of a new track of an interpolatable kind.
    MoInterpolationType interpolationType = MoInterpolationType::linear;
    MoCoordUnit coordUnit = MoCoordUnit::rate;
    MoRenderingSettings renderingSettings;
    MoEffectSettings effectSettings;
    std::vector<MoTag> cellTags;
    int useDecimalDigit = 2;
    bool opacifyOutsideCanvasFrame = true;
    int selectedAttrSelPreset = 0;
    std::array<UnicodeString, kAttrSelPresetCount> attrSelPresetName;
    std::array<std::vector<MoAttributeKind>, kAttrSelPresetCount> attrSelPreset;

private:
    template <typename Archive>
    bool serialize(Archive& archive, unsigned int version, bool saving);
    // Holds instanceStackMax in range and the export formats in their lists.
    void correctValues();
};
