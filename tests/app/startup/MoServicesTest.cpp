/*
 * Checks that a MoServices object installs process-wide services when constructed and puts the
 * earlier ones back when destroyed. The tests install stubs or recording functions first, open an
 * inner scope that holds the services, and compare what the getters return inside and after it.
 * That state is global and the stubs are locals, so the tests clear what they installed before
 * they return.
 */
#include "app/startup/MoServices.h"

#include "app/effectrender/MoEffectRenderV3.h"
#include "app/effectrender/MoGLEffectDebugDraw.h"
#include "app/effects/MoEffectDebugDraw.h"
#include "app/foundation/MoPreferences.h"
#include "app/project/MoProjectDefaults.h"
#include "app/selection/MoFrameControlSelection.h"
#include "app/settings/MoOptions.h"
#include "app/settings/MoOptionsSources.h"
#include "app/undo/MoViewSink.h"
#include "platform/gl/MoGLPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The limit of 3 differs from the 100 and the 7 expected below, so an answer from this stub
// instead of the options would show.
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

class NoRows final : public MoTimelineRowSource {
public:
    void getDisplayedParts(std::vector<MoPart*>&) const override {}
    std::int32_t currentFrame() const override { return 0; }
    bool playRangeSet() const override { return false; }
    std::int32_t playRangeFirst() const override { return 0; }
    std::int32_t playRangeLast() const override { return 0; }
    std::int32_t playedFrameCount() const override { return -1; }
};

// Like the other empty stubs, it is told apart by its address; what its methods do plays no part.
class NoViews final : public MoViewSink {
public:
    void updateViews(const MoViewUpdateRequests&) override {}
    void respondChangeRequests(const MoViewUpdateRequests&) override {}
    void restoreContext(const MoUndoContext&) override {}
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
        // Renderers come from a factory call, so the kind of object is checked by its type, not
        // its address.
        EXPECT_NE(dynamic_cast<MoEffectRenderV3*>(MoMakeEffectRenderer().get()), nullptr);

        // Before start-up has loaded options, and after, the floors below
        // read what the options say.
        EXPECT_EQ(MoUndoBufferMax(), 100);
        // gOptions has to be null up to here: the undo limit then falls back to 100, and no
        // project settings are offered.
        EXPECT_EQ(MoGetProjectDefaultsSource()->projectSettings(), nullptr);
        gOptions = new MoOptions;
        gOptions->undoBufferMax = 7;
        EXPECT_EQ(MoUndoBufferMax(), 7);
        // The addresses must match: the source hands out the settings inside gOptions, not a copy,
        // so the pointer is good for no longer than that object.
        EXPECT_EQ(MoGetProjectDefaultsSource()->projectSettings(), &gOptions->projectSettings);
        delete gOptions;
        // Set to null at once, as the services still installed read this pointer.
        gOptions = nullptr;
    }
    EXPECT_EQ(MoGetPreferenceSource(), &preferences);
    // No defaults source was set before the scope, so what comes back is null.
    EXPECT_EQ(MoGetProjectDefaultsSource(), nullptr);
    EXPECT_EQ(MoGetEffectDebugDraw(), &draw);
    EXPECT_EQ(dynamic_cast<MoEffectRenderV3*>(MoMakeEffectRenderer().get()), nullptr);
    MoSetEffectDebugDraw(nullptr);
    MoSetPreferenceSource(nullptr);
}

// The editor's row source, view sink and project opener come from the
// options: without them the services leave what is there alone.
TEST(MoServicesTest, TheEditorsRowsViewPassAndProjectOpenerLiveAsLongAsTheServices) {
    // Static, so that the opener lambdas can reach it without a capture.
    static std::vector<std::string> opened;
    NoRows before, rows;
    NoViews beforeSink, sink;
    MoSetTimelineRowSource(&before);
    MoSetViewSink(&beforeSink);
    // The openers are told apart by the prefix they write, since the test compares no function for
    // them.
    MoSetProjectOpener([](const UnicodeString& path) { opened.push_back("before " + path.ToUtf8()); });
    {
        const MoServices services;
        EXPECT_EQ(MoGetTimelineRowSource(), &before);
        EXPECT_EQ(MoGetViewSink(), &beforeSink);
        MoOpenProjectInPlace(u"a.mopj");
    }
    {
        // These options fill the three members that the default ones in the scope above left
        // unset.
        MoServiceOptions options;
        options.timelineRowSource = &rows;
        options.viewSink = &sink;
        options.projectOpener = [](const UnicodeString& path) { opened.push_back("own " + path.ToUtf8()); };
        const MoServices services(options);
        EXPECT_EQ(MoGetTimelineRowSource(), &rows);
        EXPECT_EQ(MoGetViewSink(), &sink);
        MoOpenProjectInPlace(u"b.mopj");
    }
    EXPECT_EQ(MoGetTimelineRowSource(), &before);
    EXPECT_EQ(MoGetViewSink(), &beforeSink);
    MoOpenProjectInPlace(u"c.mopj");
    // One entry for each scope and one after: a.mopj went to the earlier opener, b.mopj to the one
    // in the options, and c.mopj to the earlier one again.
    EXPECT_EQ(opened, (std::vector<std::string>{"before a.mopj", "own b.mopj", "before c.mopj"}));
    MoSetProjectOpener(nullptr);
    MoSetViewSink(nullptr);
    MoSetTimelineRowSource(nullptr);
}

// The GL views in windows come from the options: without them every view is
// drawn off screen, as motool's are.
TEST(MoServicesTest, TheGLViewsInWindowsLiveAsLongAsTheServicesThatWereGivenThem) {
    // The options take its address, and as a static it outlives the services that use it.
    static MoGLOnScreen windows{[] { return true; }, [] { return 1; }, [] {},
                                [] { return std::unique_ptr<MoGLNativeView>(); }, [] { return false; }};
    // Choosing None drops the backend in use, so the Backend call after it has to choose anew.
    // Without that step a later check could see the choice made in an earlier scope.
    const auto chosen = [] {
        MoGLPlatform::UseBackend(MoGLBackend::None);
        return MoGLPlatform::Backend();
    };
    {
        const MoServices services;
        EXPECT_EQ(chosen(), MoGLBackend::Egl);
    }
    {
        MoServiceOptions options;
        options.glOnScreen = &windows;
        const MoServices services(options);
        EXPECT_EQ(chosen(), MoGLBackend::Qt);
    }
    EXPECT_EQ(chosen(), MoGLBackend::Egl);
    // Leaves no chosen backend behind for later tests.
    MoGLPlatform::UseBackend(MoGLBackend::None);
}
