#include "app/startup/MoServices.h"

#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effectrender/MoGLEffectDebugDraw.h"
#include "app/effects/MoEffectDebugDraw.h"
#include "app/foundation/MoPreferences.h"
#include "app/project/MoProjectDefaults.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoOptionsSources.h"

#include <gtest/gtest.h>

namespace {

class FixedPreferences final : public MoPreferenceSource {
public:
    MoLanguage language() const override { return MoLanguage::zh; }
    int undoBufferMax() const override { return 3; }
};

class NoDebugDraw final : public MoEffectDebugDraw {
public:
    void marker(float, float, float, const MoRgba<float>&, std::int32_t) override {}
    void line(float, float, float, float, const MoRgba<float>&, std::int32_t) override {}
    void fillFin(std::int32_t, std::int32_t, std::int32_t, float, float, const MoRgba<float>&, std::int32_t) override {}
};

} // namespace

TEST(MoServicesTest, TheFloorsServicesLiveAsLongAsTheServicesAndWhatWasThereComesBack) {
    FixedPreferences preferences;
    NoDebugDraw draw;
    MoSetPreferenceSource(&preferences);
    MoSetEffectDebugDraw(&draw);
    {
        const MoServices services;
        EXPECT_EQ(MoGetPreferenceSource(), &MoOptionsPreferenceSource());
        EXPECT_EQ(MoGetProjectDefaultsSource(), &MoOptionsProjectDefaults());
        EXPECT_EQ(MoGetEffectDebugDraw(), &MoGLEffectDebugDraw());
        EXPECT_NE(dynamic_cast<MoEffectRenderV3*>(MoMakeEffectRenderer().get()), nullptr);

        // Before start-up has loaded options, and after, the floors below
        // read what the options say.
        EXPECT_EQ(MoUndoBufferMax(), 100);
        EXPECT_EQ(MoGetProjectDefaultsSource()->projectSettings(), nullptr);
        gOptions = new MoOptions;
        gOptions->undoBufferMax = 7;
        EXPECT_EQ(MoUndoBufferMax(), 7);
        EXPECT_EQ(MoGetProjectDefaultsSource()->projectSettings(), &gOptions->projectSettings);
        delete gOptions;
        gOptions = nullptr;
    }
    EXPECT_EQ(MoGetPreferenceSource(), &preferences);
    EXPECT_EQ(MoGetProjectDefaultsSource(), nullptr);
    EXPECT_EQ(MoGetEffectDebugDraw(), &draw);
    EXPECT_EQ(dynamic_cast<MoEffectRenderV3*>(MoMakeEffectRenderer().get()), nullptr);
    MoSetEffectDebugDraw(nullptr);
    MoSetPreferenceSource(nullptr);
}
