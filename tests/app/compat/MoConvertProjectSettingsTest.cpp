// The project-wide part of a conversion.
#include "app/compat/MoDeprecatedFeaturesConverter.h"
#include "app/model/MoLocationString.h"
#include "app/project/MoProject.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = MoAttributeKind;

// The fixture calls changeProjectSettings_ on a project whose settings were already converted in
// SetUp, so a test sees the effect of just the one thing it changes. The call reads the project
// and the settings, writes its result into out, returns whether anything changed, and reports
// through the global gDeprecatedFeaturesConverterRun, whose lines the recorder log collects. That
// run must be loaded before the call and is replaced afterwards, because it is shared by whatever
// test comes next.
class MoConvertProjectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before load, because the run has a logFailedOnly flag of its own; with it left on,
        // the success lines the tests compare would not appear.
        settings.logFailedOnly = false;
        gDeprecatedFeaturesConverterRun.load(settings);
        // A project already at the version-6 values.
        changeProjectSettings_(project.settings_, project, settings);
        // The preparing pass above may have counted successes and logged lines. A fresh run puts
        // successCount back to 0, and clearing the recorder leaves each test with its own lines
        // only.
        gDeprecatedFeaturesConverterRun = MoDeprecatedFeaturesConverterRun();
        gDeprecatedFeaturesConverterRun.load(settings);
        log.lines.clear();
    }
    void TearDown() override { gDeprecatedFeaturesConverterRun = MoDeprecatedFeaturesConverterRun(); }

    // Strips the location in front of each line, starting at the bracket: for "p [Success]Done",
    // Pos gives 2 and the copy starts at 3, "[Success]Done". The length passed is more than what
    // remains and is cut to fit. A line without " [" gives Pos 0 and is kept whole.
    std::vector<UnicodeString> texts() const {
        std::vector<UnicodeString> out;
        for (const auto& [level, line] : log.lines) out.push_back(line.SubString(line.Pos(u" [") + 1, line.Length()));
        return out;
    }
    static bool has(const std::vector<Kind>& kinds, Kind kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }

    MoTestTexts english;
    MoProject project;
    MoDeprecatedFeaturesConverterSettings settings;
    MoLogRecorder log;
    MoProjectSettings out;
};

TEST_F(MoConvertProjectSettingsTest, NothingToChangeChangesNothing) {
    EXPECT_FALSE(changeProjectSettings_(out, project, settings));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(gDeprecatedFeaturesConverterRun.successCount, 0);
    // Naming the platform the project already has is not a change either.
    settings.destPlatform = project.settings_.player;
    EXPECT_FALSE(changeProjectSettings_(out, project, settings));
    EXPECT_TRUE(log.lines.empty());
}

// Each row moves one setting away from its converted value, and the result must come back fully
// converted with exactly the listed lines, in that order. The summary line closes every list, even
// where an option has a line of its own.
TEST_F(MoConvertProjectSettingsTest, EachOptionAndItsLine) {
    const struct {
        const char16_t* what;
        void (*set)(MoProjectSettings&);
        std::vector<UnicodeString> lines;   // with successes logged
    } cases[] = {
        {u"strict Ver.4", [](MoProjectSettings& s) { s.strictVer4 = true; },
         {u"[Success]Turned off Ver.4 compatible restriction option.", u"[Success]Changed project settings."}},
        {u"no matrix", [](MoProjectSettings& s) { s.dontUseMatrixForTransform = true; },
         {u"[Failure]Turned off the option \"Do not use matrix for transform.(Ver.4 compatible)\", as the result, the "
          u"parts rotated about Z-axis with scaling by parent may happen to skew.",
          u"[Success]Changed project settings."}},
        {u"root as Ver.4", [](MoProjectSettings& s) { s.rootPartFunctionAsVer4 = true; },
         {u"[Success]Changed project settings."}},
        {u"integer X/Y", [](MoProjectSettings& s) { s.restrictXYAsInteger = true; },
         {u"[Success]Changed project settings."}},
        {u"colour curves", [](MoProjectSettings& s) { s.interpolateColorBlendAsVer4 = false; },
         {u"[Success]Changed project settings."}},
        {u"vertex curves", [](MoProjectSettings& s) { s.interpolateVertexOffsetAsVer4 = false; },
         {u"[Success]Changed project settings."}},
        {u"deprecation shown", [](MoProjectSettings& s) { s.deprecatedFeaturesFound = true; },
         {u"[Success]Changed project settings."}},
    };
    // A copy, because each round overwrites project.settings_; without restoring from it, the
    // options of earlier rows would add their lines to later ones.
    const MoProjectSettings converted = project.settings_;
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.what).ToUtf8());
        project.settings_ = converted;
        c.set(project.settings_);
        log.lines.clear();
        EXPECT_TRUE(changeProjectSettings_(out, project, settings));
        EXPECT_EQ(texts(), c.lines);
        // Checks all the options whichever one the row set, so that fixing one cannot disturb
        // another.
        EXPECT_FALSE(out.strictVer4 || out.dontUseMatrixForTransform || out.rootPartFunctionAsVer4 ||
                     out.restrictXYAsInteger || out.deprecatedFeaturesFound);
        EXPECT_TRUE(out.interpolateColorBlendAsVer4 && out.interpolateVertexOffsetAsVer4);
        EXPECT_EQ(out.availableAttributes, converted.availableAttributes);
    }

    // Only the failure with only failures logged.
    project.settings_.strictVer4 = true;
    // Two options are set at once: with successes logged this would give a success line, a failure
    // line and the summary. With only failures logged, just the line about the matrix option
    // remains, at warning level.
    project.settings_.dontUseMatrixForTransform = true;
    log.lines.clear();
    // Changed on the run and not in settings, which SetUp has already loaded; the settings passed
    // to the call still ask for successes too.
    gDeprecatedFeaturesConverterRun.logFailedOnly = true;
    EXPECT_TRUE(changeProjectSettings_(out, project, settings));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, MoLogLevel::warning);
}

TEST_F(MoConvertProjectSettingsTest, AvailableAttributesLoseTheDeprecatedKindsAndGainTheirReplacements) {
    // Of the four kinds, POSX and IFLH stay, FLPH and VCOL go, and LSCX, LSCY, LALP and PCOL come
    // in. IFLV and POSY were not there and must not be added.
    project.settings_.availableAttributes = {Kind::POSX, Kind::FLPH, Kind::VCOL, Kind::IFLH};
    // The kind is present as a key of the map, so a test for mere presence would wrongly keep VCOL
    // in the list.
    settings.unconvertedKeyCounts[Kind::VCOL] = 0;   // an entry of 0 counts as none
    EXPECT_TRUE(changeProjectSettings_(out, project, settings));
    for (Kind kind : {Kind::POSX, Kind::IFLH, Kind::LSCX, Kind::LSCY, Kind::LALP, Kind::PCOL})
        EXPECT_TRUE(has(out.availableAttributes, kind)) << int(kind);
    for (Kind kind : {Kind::FLPH, Kind::VCOL, Kind::IFLV, Kind::POSY})
        EXPECT_FALSE(has(out.availableAttributes, kind)) << int(kind);
    // Only out is written.
    EXPECT_EQ(project.settings_.availableAttributes.size(), 4u);
}

TEST_F(MoConvertProjectSettingsTest, ANewPlatformIsNamedWithTheOldOne) {
    settings.destPlatform = u"custom";
    EXPECT_TRUE(changeProjectSettings_(out, project, settings));
    EXPECT_EQ(out.player, u"custom");
    // The platform line comes before the summary, and its "any" is the player the project had
    // before the call.
    EXPECT_EQ(texts(), (std::vector<UnicodeString>{u"[Success]Changed playback platform from any to custom.",
                                                   u"[Success]Changed project settings."}));
    // texts() cuts the location off, so it is checked here on the whole line: position 1 means
    // that the line begins with it.
    EXPECT_EQ(log.lines[0].second.Pos(MoMakeProjectLocationString(&project)), 1);
}

} // namespace
