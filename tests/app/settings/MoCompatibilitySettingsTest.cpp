// The stored settings of the converter and the export for older versions by
// their names, and the converter's one log-line writer.
#include "app/settings/MoCompatibilitySettings.h"
#include "tests/app/foundation/MoLogRecorder.h"
#include "tests/app/foundation/MoTestTexts.h"
#include "tests/app/model/MoModelXmlTestUtil.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(MoCompatibilitySettings, EnumerationsByName) {
    using V = MoEditorVersionId;
    using F = MoFlipConvertType;
    const struct {
        int value;
        const char16_t* versionName;
        const char16_t* flipName;
    } toName[] = {
        {-1, u"invalid", u"invalid"},
        {0, u"v5_8", u"localScale"},
        {1, u"v6_0", u"imageFlip"},
        {2, u"v6_2", u"imageFlipOrLocalScale"},
        {3, u"v6_4", u"not registered"},
        {4, u"v6_5", u"not registered"},
        {5, u"not registered", u"not registered"},
    };
    for (const auto& c : toName) {
        EXPECT_EQ(enumToName(static_cast<V>(c.value)), UnicodeString(c.versionName)) << c.value;
        EXPECT_EQ(enumToName(static_cast<F>(c.value)), UnicodeString(c.flipName)) << c.value;
    }
    const struct {
        const char16_t* name;
        int version;
        int flip;
    } fromName[] = {
        {u"v6_4", 3, -1},         {u"V6_4", -1, -1},     {u"v6_3", -1, -1},
        {u"invalid", -1, -1},     {u"imageFlip", -1, 1}, {u"imageflip", -1, -1},
        {u"not registered", -1, -1},
    };
    for (const auto& c : fromName) {
        V version = V::v6_5;
        F flip = F::imageFlip;
        nameToEnum(&version, c.name);
        nameToEnum(&flip, c.name);
        EXPECT_EQ(static_cast<int>(version), c.version) << UnicodeString(c.name).ToUtf8();
        EXPECT_EQ(static_cast<int>(flip), c.flip) << UnicodeString(c.name).ToUtf8();
    }
}

TEST(MoCompatibilitySettings, ConverterSettingsRoundTripInTheirElementOrder) {
    MoXmlScratch xml;
    MoDeprecatedFeaturesConverterSettings settings;
    settings.flipConvertType = MoFlipConvertType::imageFlipOrLocalScale;
    settings.dontPerform = true;
    settings.logFailedOnly = false;
    settings.destPlatform = u"custom";
    settings.lowerLimitRate = 0.25f;
    settings.convertToLocalScaleWithDontUseMatrix = false;
    // Neither the run's flags nor its results are stored.
    settings.openedFromWarning = true;
    settings.successCount = 7;
    settings.unconvertedKeyCounts[MoAttributeKind::FLPH] = 2;
    const std::string text = xml.write(settings);
    EXPECT_TRUE(std::regex_search(text, std::regex("<Item>\\s*<flipConvertType>imageFlipOrLocalScale</flipConvertType>"
                                                   "\\s*<dontPerform>1</dontPerform>\\s*<logFailedOnly>0</logFailedOnly>"
                                                   "\\s*<destPlatform>custom</destPlatform>"
                                                   "\\s*<convertToLocalScaleWithDontUseMatrix>0<"
                                                   "/convertToLocalScaleWithDontUseMatrix>"
                                                   "\\s*<lowerLimitRate>0.25</lowerLimitRate>\\s*</Item>")))
        << text;

    MoDeprecatedFeaturesConverterSettings read;
    ASSERT_TRUE(xml.read(text, read));
    EXPECT_EQ(read.flipConvertType, settings.flipConvertType);
    EXPECT_TRUE(read.dontPerform);
    EXPECT_FALSE(read.logFailedOnly);
    EXPECT_EQ(read.destPlatform, u"custom");
    EXPECT_EQ(read.lowerLimitRate, 0.25f);
    EXPECT_FALSE(read.convertToLocalScaleWithDontUseMatrix);
    EXPECT_FALSE(read.openedFromWarning);
    EXPECT_EQ(read.successCount, 0);
    EXPECT_TRUE(read.unconvertedKeyCounts.empty());

    // An unknown type is written as "invalid" and read back as -1; a missing
    // element keeps the value there is.
    settings.flipConvertType = MoFlipConvertType::invalid;
    const std::string invalid = xml.write(settings);
    EXPECT_NE(invalid.find("<flipConvertType>invalid</flipConvertType>"), std::string::npos);
    ASSERT_TRUE(xml.read(invalid, read));
    EXPECT_EQ(read.flipConvertType, MoFlipConvertType::invalid);
    MoDeprecatedFeaturesConverterSettings partial;
    ASSERT_TRUE(xml.read(MoXmlScratch::document("<flipConvertType>imageFlip</flipConvertType>"), partial));
    EXPECT_EQ(partial.flipConvertType, MoFlipConvertType::imageFlip);
    EXPECT_EQ(partial.lowerLimitRate, 0.15f);
    EXPECT_TRUE(partial.logFailedOnly);
}

class MoConversionResultLog : public ::testing::Test {
protected:
    void TearDown() override { gDeprecatedFeaturesConverterRun = MoDeprecatedFeaturesConverterRun(); }
    MoDeprecatedFeaturesConverterRun& run = gDeprecatedFeaturesConverterRun;
    MoLogRecorder log;
};

TEST_F(MoConversionResultLog, CountsEveryStepAndLogsFailuresAlways) {
    const MoTestTexts english(1);
    MoDeprecatedFeaturesConverterSettings settings;
    settings.successCount = 2;   // a folder run goes on from the counts so far
    run.load(settings);
    ASSERT_TRUE(run.logFailedOnly);
    logConversionResult(true, u"pf=a.mopj:", u"InfoDepConv_ChangedProjectSettings");
    logConversionResult(false, u"pf=100%d.mopj:", u"InfoDepConv_LocalScaleExisted");
    EXPECT_EQ(run.successCount, 3);
    EXPECT_EQ(run.failureCount, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, MoLogLevel::warning);
    // As it stands: the location's "%d" is not a format.
    EXPECT_EQ(log.lines[0].second,
              u"pf=100%d.mopj: [Failure]Failed to convert due to existing local scale key.");

    run.logFailedOnly = false;
    logConversionResult(true, u"x:", u"InfoDepConv_FlipAttr", {UnicodeString(u"Horizontal Flip"), UnicodeString(u"X")});
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].first, MoLogLevel::info);
    EXPECT_EQ(log.lines[1].second, u"x: [Success]Changed Horizontal Flip key to X key.");
    run.store(settings);
    EXPECT_EQ(settings.successCount, 4);
    EXPECT_EQ(settings.failureCount, 1);

    // The labels stay in the language of the first line.
    const MoTestTexts japanese(0);
    logConversionResult(true, u"y:", u"InfoDepConv_ChangedToPartsColor");
    EXPECT_EQ(log.lines.back().second.Pos(u"y: [Success]"), 1);
}

} // namespace
