/*
 * Writes settings records to a small XML document and reads them back, checking the exact text and
 * the values that come out. Each test owns a temporary folder, and the helpers wrap the record's
 * element in a root named Test before handing it to the archive. Reading fills a record that
 * already exists, so the tests set fields beforehand to show which of them a missing key leaves
 * alone, resets or clamps. Where a key may be absent, a log recorder tells a silent default from a
 * reported one.
 */
#include "app/model/MoViewSettings.h"
#include "app/settings/MoBackupSettings.h"
#include "app/settings/MoEditorSettings.h"

#include "MoSettingsTestUtil.h"

TEST(MoViewSettings, ColoursAreWrittenAsArgbHexAndThePathColourFollowsTheRadii) {
    MoTestFolder folder;
    const std::string layout = moWriteRecord(folder, "layoutViewSettings", MoLayoutViewSettings());
    // The last literal spans three elements, so it also fixes their order and their two-tab
    // indentation. A field put between the handle radius and the path colour would break it.
    for (const char* line : {"<gridColor>C0AAAAAA</gridColor>", "<bgColor>FF606060</bgColor>",
                             "<guidelineColor>FFF8F810</guidelineColor>", "<setupBgColor>FF602020</setupBgColor>",
                             "<outsideColor>B2000000</outsideColor>",
                             "<scaleHandleHitRadius>12</scaleHandleHitRadius>\n\t\t<pathPreviewColor>FF00E6E6</"
                             "pathPreviewColor>\n\t\t<deformEditMode>"})
        EXPECT_NE(layout.find(line), std::string::npos) << line;
    EXPECT_NE(moWriteRecord(folder, "s", MoCellMapViewSettings()).find("<gridColor>C0AAAAAA<"), std::string::npos);
    EXPECT_NE(moWriteRecord(folder, "s", MoPreviewSettings()).find("<bgColor>FF606060<"), std::string::npos);
}

TEST(MoViewSettings, MissingPathColourAndOptionalTimelineKeys) {
    MoTestFolder folder;
    MoLayoutViewSettings layout;
    // A colour other than the default is set first, because the missing key must bring back
    // FF00E6E6 and not leave FF123456 standing.
    layout.pathPreviewColor.fromARGB(0xFF123456u);
    layout.gridSize = 7;
    ASSERT_TRUE(moReadRecord(folder, "<l><gridSize>16</gridSize></l>", "l", layout));
    EXPECT_EQ(layout.gridSize, 16);
    EXPECT_EQ(layout.pathPreviewColor.toARGB(), 0xFF00E6E6u);

    MoLogRecorder log;
    MoTimelineSettings timeline;
    // Just the first key is stored. The two other flags must come out true without a warning,
    // which is what makes their keys optional.
    ASSERT_TRUE(moReadRecord(folder, "<t><syncTimeSliderWhilePlaying>1</syncTimeSliderWhilePlaying></t>", "t",
                             timeline));
    EXPECT_TRUE(timeline.syncTimeSliderWhilePlaying);
    EXPECT_TRUE(timeline.copyFoldedKeyframes);
    EXPECT_TRUE(timeline.totalFrameLinkEndFrame);
    EXPECT_TRUE(log.matching(MoLogLevel::warning, u"Failed to read xml node").empty());

    // The first key is not optional.
    MoTimelineSettings empty;
    // A missing required key does not fail the read, it logs one warning. The recorder is the one
    // used above, so the count of 1 relies on the first read having logged none.
    ASSERT_TRUE(moReadRecord(folder, "<t/>", "t", empty));
    EXPECT_EQ(log.matching(MoLogLevel::warning, u"Failed to read xml node").size(), 1u);
}

TEST(MoEditorSettings, BrushesAndTheQuietCurveFrame) {
    MoTestFolder folder;
    MoManualWeightOption weights;
    // List entries are taken in document order whatever their tag, so the brush element becomes
    // the third entry. The stored index does not sort them: the entry with index 2 stays at place
    // 0.
    ASSERT_TRUE(moReadRecord(folder,
                             "<m><paintPower>0.25</paintPower><brushParams>"
                             "<value><index>2</index><name>soft</name></value>"
                             "<value><index>0</index><radius>10</radius><hardness>1</hardness></value>"
                             "<brush><name>third</name></brush>"
                             "</brushParams></m>",
                             "m", weights));
    EXPECT_EQ(weights.paintPower, 0.25f);
    ASSERT_EQ(weights.brushParams.size(), 3u);
    EXPECT_EQ(weights.brushParams[0].name, u"soft");
    // The first entry stores neither radius nor hardness, so 50 and 0.5 are the defaults of a new
    // brush.
    EXPECT_EQ(weights.brushParams[0].radius, 50.0f);
    EXPECT_EQ(weights.brushParams[0].hardness, 0.5f);
    EXPECT_EQ(weights.brushParams[1].radius, 10.0f);
    EXPECT_EQ(weights.brushParams[2].name, u"third");

    // An element that is present but has no children gives an empty list, and the read still
    // succeeds.
    MoManualWeightOption none;
    ASSERT_TRUE(moReadRecord(folder, "<m><brushParams/></m>", "m", none));
    EXPECT_TRUE(none.brushParams.empty());
    // Writing keeps the list order as well, so index 2 comes first.
    EXPECT_NE(moWriteRecord(folder, "m", weights).find("<brushParams>\n\t\t\t<value>\n\t\t\t\t<index>2</index>"),
              std::string::npos);

    MoLogRecorder log;
    MoCurveParameterSettings curve;
    ASSERT_TRUE(moReadRecord(folder, "<c><syncHandles>0</syncHandles></c>", "c", curve));
    EXPECT_FALSE(curve.syncHandles);
    // The frame is not stored, and its absence must stay out of the log, unlike the first key of
    // the timeline settings.
    EXPECT_EQ(curve.frame, 1);
    EXPECT_TRUE(log.matching(MoLogLevel::warning, u"Failed to read xml node").empty());
}

TEST(MoBackupSettings, IntervalAndIdleTimeAreBroughtIntoRangeOnReading) {
    MoTestFolder folder;
    struct Case { const char* stored; int interval; int timeToReady; };
    // The interval is held to 5..720, so 0 and -3 become 5 and 1000 becomes 720. The idle time has
    // a lower bound of 0, which turns -4 into 0. The last row stores nothing, so its interval of 5
    // comes from clamping the 3 set in the loop.
    const Case cases[] = {
        {"<interval>0</interval>", 5, 5},
        {"<interval>-3</interval>", 5, 5},
        {"<interval>7</interval>", 7, 5},
        {"<interval>1000</interval>", 720, 5},
        {"<interval>720</interval><timeToReady>-4</timeToReady>", 720, 0},
        {"", 5, 5},
    };
    for (const Case& c : cases) {
        MoBackupSettings settings;
        settings.interval = 3;   // the clamp runs also without the key
        ASSERT_TRUE(moReadRecord(folder, std::string("<b>") + c.stored + "</b>", "b", settings));
        EXPECT_EQ(settings.interval, c.interval) << c.stored;
        EXPECT_EQ(settings.timeToReady, c.timeToReady) << c.stored;
    }
    MoBackupSettings wide;
    wide.interval = 1000;
    // Writing does not clamp: 1000 goes out as it is and would become 720 on the next read.
    const std::string written = moWriteRecord(folder, "b", wide);
    EXPECT_NE(written.find("<enabled>1</enabled>\n\t\t<performWhileIdling>1</performWhileIdling>\n"
                           "\t\t<interval>1000</interval>\n\t\t<timeToReady>5</timeToReady>\n"
                           "\t\t<performWhenCrashed>1</performWhenCrashed>\n"),
              std::string::npos);
    EXPECT_EQ(written.find("folderName"), std::string::npos);
}

TEST(MoBackupSettings, ClampAndFlattenedNames) {
    EXPECT_EQ(clamp(7, 5, 720), 7);
    EXPECT_EQ(clamp(5, 5, 720), 5);
    EXPECT_EQ(clamp(721, 5, 720), 720);
    EXPECT_EQ(clamp(4, 5, 720), 5);
    // With crossed bounds the lower one wins: 1 is below 9, so the result is 9 even though the
    // upper bound is 3.
    EXPECT_EQ(clamp(1, 9, 3), 9);

    // Separators and colons become underscores one for one, and so do the dots of a "." or ".."
    // path step. "../" therefore gives three underscores, while the dot in "a.png" stays.
    EXPECT_EQ(replaceFilename(u"../images/a.png"), u"___images_a.png");
    EXPECT_EQ(replaceFilename(u"anime/walk.xml"), u"anime_walk.xml");
    EXPECT_EQ(replaceFilename(u"C:dir/./x"), u"C_dir___x");

    EXPECT_EQ(MoFitFileName(u"short.moce"), u"short.moce");
    // The character takes three bytes in UTF-8, so 120 of them and the five bytes of the extension
    // make 365, above the 255 checked below. The length that counts is in bytes, not characters.
    const UnicodeString longName = UnicodeString(u'\u3042', 120) + u".moae";   // 365 bytes
    const UnicodeString fitted = MoFitFileName(longName);
    EXPECT_LE(fitted.ToUtf8().size(), 255u);
    EXPECT_TRUE(fitted.EndsWith(u".moae"));
    EXPECT_TRUE(fitted.StartsWith(UnicodeString(u'\u3042', 10)));
    // The two names differ in their last character alone, far behind the cut, and must still give
    // different shortened names.
    EXPECT_NE(MoFitFileName(longName + u"x"), MoFitFileName(longName));
}
