/*
 * Checks how animation settings and guideline parameters pass through XML: odd input, a round trip
 * in the newest format, what older save versions omit, and how list entries find their slots. One
 * helper writes settings for a chosen save version, the other reads such text into an object that
 * already exists. Since a read goes over existing values, a test can tell a field that was read
 * from one that kept its earlier value. The version to save for is shared state, so it is switched
 * just for the length of one write.
 */
#include "app/model/MoAnimationSettings.h"

#include "MoAnimeTestUtil.h"
#include "MoModelTestUtil.h"
#include "tests/app/serialization/MoXmlReadOutcome.h"
#include "tests/platform/rtl/MoTestFolder.h"

#include <string>

namespace {

// The version holder must be a named local: its destructor restores the previous version, and a
// temporary would do so before the element is written.
std::string written(const MoAnimationSettings& settings, MoEditorVersionId version) {
    MoSaveVersion save(version);
    return moWriteElement([&](MoXmlOutputArchive& a) { a.save(makeXmlNameValue(u"settings", settings)); });
}

// False if loading, the root element or the settings element fails. If one of the first two fails,
// the read is not reached and the target stays unchanged.
bool readBack(const std::string& text, MoAnimationSettings* settings) {
    return moReadElement(text, [&](MoXmlInputArchive& a) { return (a & makeXmlNameValue(u"settings", *settings)); });
}

// Everything a settings read gives: result and every field, as the newest
// format writes them, read over settings that differ from the defaults.
std::string settingsReadResult(MoXmlInputArchive& archive, int index) {
    return moXmlReadOutcome(archive, index, [&] {
        MoAnimationSettings settings;
        // These values differ from the defaults 30, 11 and 10, so the output shows whether a field
        // was read, reset to its default or left alone: an untouched fps shows as -1, a reset one
        // as 30.
        settings.fps = -1;
        settings.frameCount = -2;
        settings.endFrame = -3;
        settings.sortMode = MoSortMode::z;
        // The second background entry is marked too, because a list with a single entry may not
        // reach it.
        settings.bgSettings[1].imagePath = u"before";
        settings.bgSettings[1].imageDisp = false;
        const bool ok = settings.loadFromArchive(archive, 0);
        // The fields are written even when the load fails, so a partial read shows up in the
        // result as well.
        return (ok ? "ok " : "failed ") + written(settings, MoEditorVersionId::v6_5);
    });
}

// Walks the tree depth first and adds one result line per settings element, in document order. It
// does not descend into a settings element, so one nested inside another is not collected.
void collectSettingsReads(MoXmlInputArchive& archive, std::string& out) {
    for (int i = 0; i < archive.childCount(); ++i) {
        if (archive.childName(i) == u"settings") {
            out += settingsReadResult(archive, i) + "\n";
            continue;
        }
        // Entering moves the archive's current node, and the child calls work on that node.
        // Without the pop below, the loop would go on with its index among the wrong node's
        // children. A failed enter is skipped without a pop.
        const auto previous = archive.enterElement(i);
        if (!previous) continue;
        collectSettingsReads(archive, out);
        archive.popNode(previous);
    }
}

} // namespace

TEST(MoAnimationSettingsTest, ReadsOfOddSettingsAndTheFixturesAsRecorded) {
    MoTestFolder folder;
    // The elements cover fields out of order, repeated or empty, stray text and comments, a name
    // in other case, a non-ASCII name, padded numbers, and values that do not fit the field, such
    // as 1e40 for a frame.
    const std::string odd =
        "<settings><outStartNum>4</outStartNum><bgSettings><value><imagePivot>1 2</imagePivot>"
        "<imagePath>b.png</imagePath></value></bgSettings><endFrame>7</endFrame><fps>12</fps></settings>"
        "<settings><fps>1</fps><fps>2</fps><sortMode>z</sortMode><sortMode>prio</sortMode><gridSize/>"
        "<frameCount></frameCount><canvasSize>9 9</canvasSize><canvasSize>8 8</canvasSize></settings>"
        "<settings>text<!--note--><sortMode>wobble</sortMode><Fps>3</Fps><startFrame>1e40</startFrame>"
        "<pivot>0.5</pivot><bgColor>zz</bgColor><gridColor/><ik_depth><b/>4</ik_depth></settings>"
        "<settings><bgSettings>text<value><imageDisp>0</imageDisp><imageDisp>1</imageDisp></value><value/>"
        "<value><imagePath>third</imagePath></value></bgSettings><bgSettings><value><imagePath>second"
        "</imagePath></value></bgSettings></settings>"
        "<settings><bgSettings/><\xC3\xA9>1</\xC3\xA9><fps>  5 </fps><endFrame>x</endFrame></settings>"
        "<settings/>"
        "<settings><frameCount>40</frameCount><fps>nan</fps></settings>";
    moCheckReadsOver("/model/reads/settings.txt", folder.file("odd.xml"), moTestDocument(odd),
                     {"/model/anipack/hero.moae", "/project/hero/anime/hero.moae", "/project/hero/anime/villain.moae",
                      "/playback/scene/anime/scene.moae", "/playback/pivots/anime/pivots.moae"},
                     collectSettingsReads);
}

TEST(MoAnimationSettingsTest, DefaultsSurviveTheNewestFormat) {
    // Only the sort mode and the second background entry are changed, so the other values expected
    // below are the defaults.
    MoAnimationSettings original;
    original.bgSettings[1].imagePath = u"bg/back.png";
    original.bgSettings[1].imageDisp = false;
    original.bgSettings[1].imagePivot = MoVector2(0.5f, 0.25f);
    original.sortMode = MoSortMode::z;
    MoAnimationSettings copy;
    ASSERT_TRUE(readBack(written(original, MoEditorVersionId::v6_5), &copy));
    EXPECT_EQ(copy.fps, 30);
    // Frames count from 0, so 11 frames end at frame 10.
    EXPECT_EQ(copy.frameCount, 11);
    EXPECT_EQ(copy.endFrame, 10);
    EXPECT_EQ(copy.ik_depth, 3);
    EXPECT_EQ(copy.sortMode, MoSortMode::z);
    EXPECT_EQ(copy.canvasSize, MoIntPoint(320, 320));
    EXPECT_EQ(copy.bgColor.toARGB(), 0xFF323232u);
    EXPECT_EQ(copy.gridColor.toARGB(), 0xFF808080u);
    EXPECT_EQ(copy.bgSettings[0].imagePath, UnicodeString());
    EXPECT_TRUE(copy.bgSettings[0].imageDisp);
    EXPECT_EQ(copy.bgSettings[1].imagePath, UnicodeString(u"bg/back.png"));
    EXPECT_FALSE(copy.bgSettings[1].imageDisp);
    // 0.25 has an exact binary form, so the comparison can be exact.
    EXPECT_EQ(copy.bgSettings[1].imagePivot.y, 0.25f);
}

TEST(MoAnimationSettingsTest, OlderVersionsLeaveOutWhatTheyDoNotKnow) {
    MoAnimationSettings settings;
    settings.frameCount = 25;
    settings.startFrame = 3;
    // The end is neither the default 10 nor the last frame 24, so the read below shows where its
    // value comes from.
    settings.endFrame = 7;
    const std::string v0 = written(settings, MoEditorVersionId::v5_8);
    EXPECT_EQ(v0.find("ik_depth"), std::string::npos);
    EXPECT_EQ(v0.find("startFrame"), std::string::npos);
    EXPECT_EQ(v0.find("bgSettings"), std::string::npos);
    EXPECT_NE(v0.find("outStartNum"), std::string::npos);
    // The background list is absent for v6_0 and present for v6_2, which places its start between
    // the two.
    EXPECT_EQ(written(settings, MoEditorVersionId::v6_0).find("bgSettings"), std::string::npos);
    EXPECT_NE(written(settings, MoEditorVersionId::v6_2).find("bgSettings"), std::string::npos);

    // Read without a play range: the end follows the length, with no warning.
    MoLogRecorder log;
    MoAnimationSettings fresh;
    ASSERT_TRUE(readBack(v0, &fresh));
    EXPECT_EQ(fresh.frameCount, 25);
    EXPECT_EQ(fresh.startFrame, 0);
    // Length 25 gives 25 - 1 = 24, not the saved 7, which shows that the end is derived from the
    // length.
    EXPECT_EQ(fresh.endFrame, 24);
    EXPECT_EQ(log.count(MoLogLevel::warning, u"Failed to read xml node"), 0);
}

TEST(MoAnimationSettingsTest, BackgroundEntriesAreReadByPosition) {
    MoAnimationSettings settings;
    // The text below has one entry, so this second slot must keep its value. The entry's tag name
    // plays no part.
    settings.bgSettings[1].imagePath = u"keep.png";
    ASSERT_TRUE(readBack("<settings><fps>24</fps><bgSettings>"
                         "<a><imagePath>one.png</imagePath></a>"
                         "</bgSettings></settings>",
                         &settings));
    EXPECT_EQ(settings.fps, 24);
    EXPECT_EQ(settings.bgSettings[0].imagePath, UnicodeString(u"one.png"));
    EXPECT_EQ(settings.bgSettings[1].imagePath, UnicodeString(u"keep.png"));

    // The same object is read again, so both slots hold old values that must be replaced. The
    // third entry reaches neither of them, and the read still succeeds.
    ASSERT_TRUE(readBack("<settings><bgSettings>"
                         "<value><imagePath>a.png</imagePath></value>"
                         "<other><imagePath>b.png</imagePath></other>"
                         "<value><imagePath>c.png</imagePath></value>"
                         "</bgSettings></settings>",
                         &settings));
    EXPECT_EQ(settings.bgSettings[0].imagePath, UnicodeString(u"a.png"));
    EXPECT_EQ(settings.bgSettings[1].imagePath, UnicodeString(u"b.png"));
}

TEST(MoAnimationSettingsTest, Guidelines) {
    MoGuidelineParam a;
    MoGuidelineParam b;
    EXPECT_TRUE(a == b);
    // One step of alpha, from 255 to 254, is enough to make two guidelines unequal.
    b.color.a = 254;
    EXPECT_FALSE(a == b);

    MoGuidelineParam read;
    ASSERT_TRUE(moReadElement("<g><lineType>2</lineType><dispType>1</dispType><position>-40</position></g>",
                              [&](MoXmlInputArchive& ar) { return (ar & makeXmlNameValue(u"g", read)); }));
    EXPECT_EQ(read.lineType, 2);
    EXPECT_EQ(read.position, -40);
    // The text has no color, so the default stays.
    EXPECT_EQ(read.color.toARGB(), 0xFF808080u);
}
