/*
 * Lets code that knows only the two source interfaces read the preferences and project defaults
 * kept in gOptions. Both classes hold no data and look at gOptions on each call, so a replaced
 * object is picked up without installing the sources again. While it is null, the getters give
 * fixed defaults, false or a null pointer.
 */
#include "app/settings/MoOptionsSources.h"

#include "app/foundation/MoPreferences.h"
#include "app/project/MoProjectDefaults.h"
#include "app/settings/MoOptions.h"

namespace {

// The preferences the lower libraries read are those of gOptions, whichever
// object it points at.
class OptionsPreferenceSource final : public MoPreferenceSource {
public:
    MoLanguage language() const override { return gOptions ? gOptions->language : MoLanguage::en; }
    int undoBufferMax() const override { return gOptions ? gOptions->undoBufferMax : 100; }
    int curveHandleFrames() const override {
        // Without an options object the value comes from a freshly built settings struct, so the
        // default is kept in one place.
        return gOptions ? gOptions->curveParameterSettings.frame : MoCurveParameterSettings().frame;
    }
    bool curveHandlesSynced() const override {
        return gOptions ? gOptions->curveParameterSettings.syncHandles : MoCurveParameterSettings().syncHandles;
    }
    bool normalPartsLock() const override { return gOptions && gOptions->layoutViewSettings.normalPartsLock; }
    bool cellMapAutoLoad() const override { return gOptions && gOptions->cellMapAutoLoad; }
    void setCellMapAutoLoad(bool on) override {
        // An unchanged value returns early, which spares a write of the preference file.
        if (!gOptions || gOptions->cellMapAutoLoad == on) return;
        gOptions->cellMapAutoLoad = on;
        gOptions->saveToFile();
    }
};

// New projects and sequence animations start from the stored options.
class OptionsProjectDefaults final : public MoProjectDefaultsSource {
public:
    // The pointer leads into gOptions itself: later changes show through it, and it must not
    // outlive that object.
    const MoProjectSettings* projectSettings() const override { return gOptions ? &gOptions->projectSettings : nullptr; }
    const MoAnimationSettings* animationSettings() const override {
        return gOptions ? &gOptions->animeSettings : nullptr;
    }
    const MoTexPackSettings* texPackSettings() const override { return gOptions ? &gOptions->texPackSettings : nullptr; }
    const MoLayoutViewSettings* layoutViewSettings() const override {
        return gOptions ? &gOptions->layoutViewSettings : nullptr;
    }
};

} // namespace

MoPreferenceSource& MoOptionsPreferenceSource() {
    // Built on the first call; later calls return the same object.
    static OptionsPreferenceSource source;
    return source;
}

MoProjectDefaultsSource& MoOptionsProjectDefaults() {
    static OptionsProjectDefaults defaults;
    return defaults;
}
