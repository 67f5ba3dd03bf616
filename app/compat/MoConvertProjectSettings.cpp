// The project-wide part of a conversion: the Ver.4 options off, the curve
// options at their version-6 values and the deprecated attribute kinds
// dropped from the available ones unless keys of them were left.

#include "app/compat/MoDeprecatedFeaturesConverter.h"

#include "app/model/MoLocationString.h"
#include "app/project/MoProject.h"

bool changeProjectSettings_(MoProjectSettings& out, MoProject& project,
                            const MoDeprecatedFeaturesConverterSettings& settings) {
    using Kind = MoAttributeKind;
    if (&out != &project.settings_) out = project.settings_;
    const UnicodeString location = MoMakeProjectLocationString(&project);
    bool changed = false;
    if (out.strictVer4) {
        logConversionResult(true, location, u"InfoDepConv_TurnedOffV4Compatible");
        out.strictVer4 = false;
        changed = true;
    }
    if (out.dontUseMatrixForTransform) {
        // Parts turned about Z under a scaling parent may skew now.
        logConversionResult(false, location, u"InfoDepConv_TurnedOffDontUseMatrix");
        out.dontUseMatrixForTransform = false;
        changed = true;
    }
    const auto set = [&changed](bool& field, bool value) {
        if (field == value) return;
        field = value;
        changed = true;
    };
    set(out.rootPartFunctionAsVer4, false);
    set(out.restrictXYAsInteger, false);
    set(out.interpolateColorBlendAsVer4, true);
    set(out.interpolateVertexOffsetAsVer4, true);
    set(out.deprecatedFeaturesFound, false);
    if (!settings.destPlatform.IsEmpty() && settings.destPlatform != out.player) {
        logConversionResult(true, location, u"InfoDepConv_ChangedPlatform", {out.player, settings.destPlatform});
        out.player = settings.destPlatform;
        changed = true;
    }

    // The deprecated kinds stay available only while keys of them are left.
    const auto left = [&settings](Kind kind) {
        const auto it = settings.unconvertedKeyCounts.find(kind);
        return it != settings.unconvertedKeyCounts.end() && it->second != 0;
    };
    std::set<Kind> kinds{Kind::LSCX, Kind::LSCY, Kind::LALP, Kind::PCOL};
    for (Kind kind : out.availableAttributes)
        if ((kind != Kind::FLPH && kind != Kind::FLPV && kind != Kind::VCOL) || left(kind)) kinds.insert(kind);
    const AddsAttrFilter_ filter(std::move(kinds));
    out.initializeAvailableAttrs(&filter);
    if (out.availableAttributes != project.settings_.availableAttributes) changed = true;

    if (changed) logConversionResult(true, location, u"InfoDepConv_ChangedProjectSettings");
    return changed;
}
